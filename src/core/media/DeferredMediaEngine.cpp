/*
 * Puts off loading the media module until a request needs it. DeferredMediaEngine::engine makes
 * the real engine at most once, and the other methods pass their call to it or give a fallback
 * when there is none. createRoom hands out a DeferredRoom, which in turn makes its real room on
 * first need and repeats that room's signals as its own, so listeners can connect before the real
 * room exists.
 */
#include "core/media/DeferredMediaEngine.h"

#include "core/media/MediaModule.h"

#include <functional>
#include <stdexcept>

namespace ch::media {

namespace {

const char* const unavailable = "the media module is not installed";

// A room of an engine that could not be loaded: every connect fails saying why.
class UnavailableRoom final : public MediaRoomClient {
public:
    QCoro::Task<void> connect(QString, QString) override
    {
        // The co_return after the throw is never reached, but it makes this function a coroutine.
        // The exception is thus kept in the task and thrown where the caller awaits it, not out of
        // the call itself.
        throw std::runtime_error(unavailable);
        co_return;
    }
    QCoro::Task<void> disconnect() override { co_return; }
    std::shared_ptr<LocalParticipant> localParticipant() const override { return nullptr; }
    QList<ParticipantPtr> remoteParticipants() const override { return {}; }
    QStringList enabledPublishCodecs() const override { return {}; }
    QCoro::Task<void> setAudioOutputDevice(QString) override { co_return; }
    QCoro::Task<QList<StatsEntry>> publisherStatsReport() override { co_return QList<StatsEntry>{}; }
};

// A room as the client holds it from start-up (the voice notifier makes its room at once): the
// engine's room is made, and the media module opened, by the first request that needs more than
// "not connected".
class DeferredRoom final : public MediaRoomClient {
public:
    using Make = std::function<std::unique_ptr<MediaRoomClient>()>;
    // The maker is only stored here; room() calls it later.
    explicit DeferredRoom(Make make) : make_(std::move(make)) {}

    QCoro::Task<void> connect(QString url, QString token) override { return room().connect(std::move(url), std::move(token)); }
    QCoro::Task<void> disconnect() override
    {
        // Disconnecting a room that was never opened must not load the module. This function is no
        // coroutine and hands on the real room's task, so it needs an already finished task for
        // this case.
        if (!room_)
            return [] () -> QCoro::Task<void> { co_return; }();
        return room_->disconnect();
    }
    // The three getters answer as an unconnected room would until the real one exists. They must
    // not call room(), or merely looking at the state would open the module.
    std::shared_ptr<LocalParticipant> localParticipant() const override { return room_ ? room_->localParticipant() : nullptr; }
    QList<ParticipantPtr> remoteParticipants() const override { return room_ ? room_->remoteParticipants() : QList<ParticipantPtr>{}; }
    QStringList enabledPublishCodecs() const override { return room_ ? room_->enabledPublishCodecs() : QStringList{}; }
    QCoro::Task<void> setAudioOutputDevice(QString deviceId) override { return room().setAudioOutputDevice(std::move(deviceId)); }
    QCoro::Task<QList<StatsEntry>> publisherStatsReport() override { return room().publisherStatsReport(); }

private:
    MediaRoomClient& room()
    {
        // The signals are connected before the new room is used, so what it emits during its first
        // connect reaches this object's listeners too. A signal added to MediaRoomClient needs a
        // line here, or listeners of a deferred room will not receive it.
        if (!room_) {
            room_ = make_();
            forward(&MediaRoomClient::disconnected);
            forward(&MediaRoomClient::participantConnected);
            forward(&MediaRoomClient::participantDisconnected);
            forward(&MediaRoomClient::activeSpeakersChanged);
            forward(&MediaRoomClient::localSpeakingChanged);
            forward(&MediaRoomClient::connectionQualityChanged);
            forward(&MediaRoomClient::trackPublished);
            forward(&MediaRoomClient::trackSubscribed);
            forward(&MediaRoomClient::trackUnsubscribed);
            forward(&MediaRoomClient::trackMuted);
            forward(&MediaRoomClient::trackUnmuted);
            forward(&MediaRoomClient::localTrackPublished);
            forward(&MediaRoomClient::localTrackUnpublished);
            forward(&MediaRoomClient::permissionsChanged);
        }
        return *room_;
    }
    template <class Signal>
    void forward(Signal signal)
    {
        // Connects the real room's signal to the same signal of this object, so the arguments pass
        // through unchanged.
        QObject::connect(room_.get(), signal, this, signal);
    }

    Make make_;
    std::unique_ptr<MediaRoomClient> room_;
};

} // namespace

DeferredMediaEngine::DeferredMediaEngine() = default;
DeferredMediaEngine::~DeferredMediaEngine() = default;

MediaEngine* DeferredMediaEngine::engine() const
{
    // tried_ is set before the attempt and never reset, so a missing module is looked for once and
    // engine_ stays null from then on.
    if (!tried_) {
        tried_ = true;
        if (const MediaModuleApi* api = mediaModule()) {
            engine_.reset(api->createEngine());
            // The method is const because desktopCaptureAvailable calls it, but a signal can be
            // repeated only by a non-const receiver. Both engine signals are passed on so that
            // listeners need to know only this object.
            auto* self = const_cast<DeferredMediaEngine*>(this);
            QObject::connect(engine_.get(), &MediaEngine::devicesChanged, self, &MediaEngine::devicesChanged);
            QObject::connect(engine_.get(), &MediaEngine::desktopCaptureError, self, &MediaEngine::desktopCaptureError);
        }
    }
    return engine_.get();
}

std::unique_ptr<MediaRoomClient> DeferredMediaEngine::createRoom(RoomOptions options)
{
    // The maker keeps a pointer to this engine and runs at the room's first use, which may be much
    // later, so the engine must outlive the rooms it has handed out. The options are kept by the
    // maker for that moment.
    return std::make_unique<DeferredRoom>([this, options = std::move(options)]() -> std::unique_ptr<MediaRoomClient> {
        if (MediaEngine* e = engine())
            return e->createRoom(options);
        return std::make_unique<UnavailableRoom>();
    });
}

QCoro::Task<QList<MediaDevice>> DeferredMediaEngine::audioInputs()
{
    if (MediaEngine* e = engine())
        co_return co_await e->audioInputs();
    co_return QList<MediaDevice>{};
}

QCoro::Task<QList<MediaDevice>> DeferredMediaEngine::audioOutputs()
{
    if (MediaEngine* e = engine())
        co_return co_await e->audioOutputs();
    co_return QList<MediaDevice>{};
}

QCoro::Task<QList<MediaDevice>> DeferredMediaEngine::videoInputs()
{
    if (MediaEngine* e = engine())
        co_return co_await e->videoInputs();
    co_return QList<MediaDevice>{};
}

QCoro::Task<std::shared_ptr<LocalMediaTrack>> DeferredMediaEngine::createLocalAudioTrack(AudioCaptureOptions capture)
{
    // There is no empty track to fall back on, so a missing engine becomes an exception in the
    // task.
    MediaEngine* e = engine();
    if (!e)
        throw std::runtime_error(unavailable);
    co_return co_await e->createLocalAudioTrack(std::move(capture));
}

QCoro::Task<QStringList> DeferredMediaEngine::videoSenderCodecs()
{
    if (MediaEngine* e = engine())
        co_return co_await e->videoSenderCodecs();
    // Throws where the device lists return empty, so a missing module is not mistaken for an
    // engine without codecs.
    throw std::runtime_error(unavailable);
}

QCoro::Task<bool> DeferredMediaEngine::setDeepFilterEnabled(bool enabled)
{
    if (MediaEngine* e = engine())
        co_return co_await e->setDeepFilterEnabled(enabled);
    co_return false;
}

bool DeferredMediaEngine::desktopCaptureAvailable() const
{
    // Even this plain question opens the module if nothing has done so before.
    const MediaEngine* e = engine();
    return e && e->desktopCaptureAvailable();
}

} // namespace ch::media
