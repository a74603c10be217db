#pragma once

#include "core/media/MediaEngine.h"
#include "core/media/MediaEngineProvider.h"
#include "core/state/EventStream.h"
#include "core/state/Providers.h"
#include "core/voice/AudioDevice.h"

#include <QCoroTask>
#include <QObject>

#include <optional>
#include <variant>

namespace ch {

// The audio devices the user can pick, from the media engine.
class AudioDeviceSource {
public:
    virtual ~AudioDeviceSource() = default;
    virtual QCoro::Task<QList<AudioDevice>> inputs() = 0;
    virtual QCoro::Task<QList<AudioDevice>> outputs() = 0;
    // Fires whenever the engine reports a change of the device set.
    virtual EventStream<std::monostate>& onDeviceChange() = 0;
};

// When the engine's list looks incomplete (at most one entry, or one without id or label), a
// capture track is opened and stopped once to warm the engine up and the list is read again.
// At most one probe runs at a time (callers share it) and at most one starts every 3 s.
class LiveKitAudioDeviceSource final : public QObject, public AudioDeviceSource {
    Q_OBJECT
public:
    explicit LiveKitAudioDeviceSource(media::MediaEngine& engine, QObject* parent = nullptr);

    QCoro::Task<QList<AudioDevice>> inputs() override;
    QCoro::Task<QList<AudioDevice>> outputs() override;
    EventStream<std::monostate>& onDeviceChange() override { return deviceChange_; }

    static bool looksIncomplete(const QList<media::MediaDevice>& devices);

signals:
    void probeFinished();

private:
    QCoro::Task<QList<AudioDevice>> list(bool inputs);
    QCoro::Task<QList<media::MediaDevice>> query(bool inputs);
    QCoro::Task<void> warmUp();
    QCoro::Task<void> runProbe();

    media::MediaEngine& engine_;
    bool probing_ = false;
    std::optional<qint64> lastProbeAtMs_;
    EventStream<std::monostate> deviceChange_;
};

inline const Provider<std::shared_ptr<AudioDeviceSource>> audioDeviceSourceProvider{
    "audioDeviceSourceProvider", [](Ref& ref) -> std::shared_ptr<AudioDeviceSource> {
        return std::make_shared<LiveKitAudioDeviceSource>(*ref.read(mediaEngineProvider));
    }};

} // namespace ch
