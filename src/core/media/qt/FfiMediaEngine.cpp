/*
 * Offers rooms, tracks, device lists and codec names to the client by passing calls on to the room
 * client, Qt's device lists and the engine library. The three list methods share one device
 * watcher, made by the first of them to run, and its signals are passed on as devicesChanged. The
 * coroutine methods contain no co_await, so their bodies run through without suspending.
 */
#include "core/media/qt/FfiMediaEngine.h"

#include "core/media/qt/FfiRoomClient.h"
#include "core/media/qt/VideoCapturer.h"
#include "platform/media_engine/FfiClient.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

namespace ch::media {

namespace {

// Ids become text by the same conversion AudioPlayout uses to compare them, so an id from
// audioOutputs can be given to its setOutputDevice.
QList<MediaDevice> toDevices(const QList<QAudioDevice>& devices)
{
    QList<MediaDevice> out;
    for (const QAudioDevice& d : devices)
        out.append({QString::fromUtf8(d.id()), d.description()});
    return out;
}

} // namespace

FfiMediaEngine::FfiMediaEngine()
{
    // The device watcher is made on first use of a device list, not with the engine object.
}

std::unique_ptr<MediaRoomClient> FfiMediaEngine::createRoom(RoomOptions options)
{
    auto room = std::make_unique<FfiRoomClient>(std::move(options), connectTimeout);
    // Each room's signal is forwarded through the engine, so a listener connects once and not to
    // every room.
    connect(room.get(), &FfiRoomClient::screenCaptureEnded, this, &MediaEngine::desktopCaptureError);
    return room;
}

QCoro::Task<QList<MediaDevice>> FfiMediaEngine::audioInputs()
{
    // Watching starts before the list is read, so a later change to it is signalled.
    watchDevices();
    co_return toDevices(QMediaDevices::audioInputs());
}

QCoro::Task<QList<MediaDevice>> FfiMediaEngine::audioOutputs()
{
    watchDevices();
    co_return toDevices(QMediaDevices::audioOutputs());
}

QCoro::Task<QList<MediaDevice>> FfiMediaEngine::videoInputs()
{
    watchDevices();
    QList<MediaDevice> out;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        out.append({QString::fromUtf8(d.id()), d.description()});
    co_return out;
}

void FfiMediaEngine::watchDevices()
{
    // Without this guard each list request would add another watcher, and one change would be
    // signalled several times.
    if (devices_)
        return;
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioInputsChanged, this, &MediaEngine::devicesChanged);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &MediaEngine::devicesChanged);
    connect(devices_, &QMediaDevices::videoInputsChanged, this, &MediaEngine::devicesChanged);
}

QCoro::Task<std::shared_ptr<LocalMediaTrack>> FfiMediaEngine::createLocalAudioTrack(AudioCaptureOptions capture)
{
    // A capture track needs no room: the engine's audio source and track stand alone.
    co_return makeLocalAudioTrack(capture);
}

QCoro::Task<QStringList> FfiMediaEngine::videoSenderCodecs()
{
    QStringList out;
    const auto* codecs = livekit::proto::VideoCodec_descriptor();
    // Goes by position, not by enum number, so gaps in the numbering do no harm. The names keep
    // the enum's spelling: VP8 becomes "video/VP8".
    for (int i = 0; i < codecs->value_count(); ++i) {
        // H.265 has only hardware encoders in this engine, which this platform does not offer it.
        if (codecs->value(i)->number() != livekit::proto::H265)
            out.append(QStringLiteral("video/") + QString::fromStdString(codecs->value(i)->name()));
    }
    co_return out;
}

// The argument is ignored, and false is the answer to both switching on and switching off.
QCoro::Task<bool> FfiMediaEngine::setDeepFilterEnabled(bool)
{
    co_return false;
}

bool FfiMediaEngine::desktopCaptureAvailable() const
{
    return screenCaptureAvailable();
}

void FfiMediaEngine::shutDown()
{
    // The check avoids calling instance() when the library was not loaded.
    if (FfiClient::isLoaded())
        FfiClient::instance().dispose();
}

} // namespace ch::media
