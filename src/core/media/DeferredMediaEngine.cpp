#include "core/media/DeferredMediaEngine.h"

#include "core/media/MediaModule.h"

#include <stdexcept>

namespace ch::media {

namespace {

const char* const unavailable = "the media module is not installed";

// A room of an engine that could not be loaded: every connect fails saying why.
class UnavailableRoom final : public MediaRoomClient {
public:
    QCoro::Task<void> connect(QString, QString) override
    {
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

} // namespace

DeferredMediaEngine::DeferredMediaEngine() = default;
DeferredMediaEngine::~DeferredMediaEngine() = default;

MediaEngine* DeferredMediaEngine::engine() const
{
    if (!tried_) {
        tried_ = true;
        if (const MediaModuleApi* api = mediaModule()) {
            engine_.reset(api->createEngine());
            auto* self = const_cast<DeferredMediaEngine*>(this);
            QObject::connect(engine_.get(), &MediaEngine::devicesChanged, self, &MediaEngine::devicesChanged);
            QObject::connect(engine_.get(), &MediaEngine::desktopCaptureError, self, &MediaEngine::desktopCaptureError);
        }
    }
    return engine_.get();
}

std::unique_ptr<MediaRoomClient> DeferredMediaEngine::createRoom(RoomOptions options)
{
    if (MediaEngine* e = engine())
        return e->createRoom(std::move(options));
    return std::make_unique<UnavailableRoom>();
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
    MediaEngine* e = engine();
    if (!e)
        throw std::runtime_error(unavailable);
    co_return co_await e->createLocalAudioTrack(std::move(capture));
}

QCoro::Task<bool> DeferredMediaEngine::setDeepFilterEnabled(bool enabled)
{
    if (MediaEngine* e = engine())
        co_return co_await e->setDeepFilterEnabled(enabled);
    co_return false;
}

bool DeferredMediaEngine::desktopCaptureAvailable() const
{
    const MediaEngine* e = engine();
    return e && e->desktopCaptureAvailable();
}

} // namespace ch::media
