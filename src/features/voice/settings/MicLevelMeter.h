#pragma once

#include "core/media/MediaEngine.h"
#include "core/media/MediaEngineProvider.h"
#include "core/state/Providers.h"
#include "core/voice/VoiceSettings.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>

#include <memory>

namespace ch {

// The microphone test's capture: its own track from the chosen microphone (the system default
// when that one cannot be opened), processed as the voice connection would, with a level between
// 0 and 1 per meter update and the capture played back on the current output (without playback
// when the output refuses; the levels still come). Starts and stops overlap freely: every stop advances the generation
// first, and a start that finds the generation moved after an await releases what it got, so a
// stop always beats a pending start and of two starts only the later one stays.
class MicLevelMeter : public QObject {
    Q_OBJECT
public:
    explicit MicLevelMeter(media::MediaEngine& engine, QObject* parent = nullptr);
    ~MicLevelMeter() override;

    // Fails when no capture track can be made (after the retry on the default device) or the
    // meter cannot start; the caller then stops.
    QCoro::Task<void> start(VoiceSettings settings);
    // Releases everything; safe at any time.
    QCoro::Task<void> stop();
    bool running() const { return track_ != nullptr; }

    // The capture options of the voice connection's microphone for these settings.
    static media::AudioCaptureOptions captureOptions(const VoiceSettings& settings);
    // The loudest band, 0..1; entries that are not numbers count as 0, NaN is skipped.
    static double levelOf(const QVariantList& bands);

signals:
    void level(double value);

private:
    void release();

    media::MediaEngine& engine_;
    std::shared_ptr<media::LocalMediaTrack> track_;
    std::unique_ptr<media::AudioLevelMeter> visualizer_;
    std::unique_ptr<QObject> loopback_;
    quint64 generation_ = 0;
};

// One meter for the process.
inline const Provider<std::shared_ptr<MicLevelMeter>> micLevelMeterProvider{
    "micLevelMeterProvider",
    [](Ref& ref) { return std::make_shared<MicLevelMeter>(*ref.read(mediaEngineProvider)); }};

} // namespace ch
