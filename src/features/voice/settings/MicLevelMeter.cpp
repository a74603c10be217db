/*
 * Opens a capture track for the microphone test and emits one level per update of the engine's
 * meter. start() first runs stop(), then awaits the track, attaches the meter and tries the
 * loopback; release() undoes all of it and is shared by stop() and the destructor. generation_
 * ties the steps together: a start keeps its track only if the number is unchanged after the
 * await.
 */
#include "features/voice/settings/MicLevelMeter.h"

#include "core/media/MediaLog.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace ch {

namespace {
// Bands asked of the engine's meter; the level follows the loudest.
constexpr int kBands = 7;
} // namespace

MicLevelMeter::MicLevelMeter(media::MediaEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {}

MicLevelMeter::~MicLevelMeter()
{
    ++generation_;
    release();
}

media::AudioCaptureOptions MicLevelMeter::captureOptions(const VoiceSettings& settings)
{
    media::AudioCaptureOptions options;
    options.deviceId = settings.inputDeviceId;
    // DeepFilterNet replaces the engine's suppression; the test does not switch it on.
    options.noiseSuppression = settings.noiseFilter == NoiseFilter::standard;
    options.echoCancellation = settings.echoCancellation;
    options.autoGainControl = settings.autoGainControl;
    options.highPassFilter = false;
    options.typingNoiseDetection = true;
    return options;
}

double MicLevelMeter::levelOf(const QVariantList& bands)
{
    double loudest = 0.0;
    for (const QVariant& band : bands) {
        bool numeric = false;
        const double v = band.toDouble(&numeric);
        if (!numeric || std::isnan(v))
            continue;
        loudest = std::max(loudest, v);
    }
    // Bands of 0.2, "x" and 0.7 give 0.7, a loudest band of 1.4 gives 1.0, and an empty list gives
    // 0.
    return std::clamp(loudest, 0.0, 1.0);
}

QCoro::Task<void> MicLevelMeter::start(VoiceSettings settings)
{
    QPointer<MicLevelMeter> self(this);
    co_await stop();
    if (!self)
        co_return;
    // Read after stop(), which advances it itself. If a first start holds 1 and a second start
    // moves the number to 2, the first finds the difference when it resumes and stops its own
    // track.
    const quint64 generation = generation_;
    media::AudioCaptureOptions options = captureOptions(settings);
    std::shared_ptr<media::LocalMediaTrack> track;
    // The failure is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the second attempt needs one.
    std::exception_ptr failure;
    try {
        track = co_await engine_.createLocalAudioTrack(options);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!options.deviceId)
            std::rethrow_exception(failure);
        // The chosen device may be gone: the system default, once.
        options.deviceId.reset();
        track = co_await engine_.createLocalAudioTrack(options);
    }
    // self is tested first, since generation_ can only be read while the object exists. The track
    // is still local here, so release() would not find it and it has to be stopped by hand.
    if (!self || generation != generation_) {
        if (track)
            track->stop();
        co_return;
    }
    track_ = std::move(track);
    visualizer_ = track_->createLevelMeter(kBands);
    connect(visualizer_.get(), &media::AudioLevelMeter::levels, this,
            [this](const QVariantList& bands) { emit level(levelOf(bands)); });
    visualizer_->start();
    try {
        loopback_ = track_->createLoopback();
    } catch (const std::exception& e) {
        qCWarning(lcVoiceRoom).noquote() << "[MicLevelMeter] loopback unavailable:" << e.what();
    }
}

QCoro::Task<void> MicLevelMeter::stop()
{
    ++generation_;
    release();
    co_return;
}

// Tears down in reverse order of creation: the loopback and the meter were made from the track, so
// the track goes last. Members that are already empty are skipped, which makes repeated calls
// harmless.
void MicLevelMeter::release()
{
    loopback_.reset();
    if (visualizer_) {
        auto visualizer = std::move(visualizer_);
        // Disconnected before stopping, so that a last update cannot emit a level for a test that
        // has ended.
        visualizer->disconnect(this);
        visualizer->stop();
    }
    if (track_) {
        auto track = std::move(track_);
        track->stop();
    }
}

} // namespace ch
