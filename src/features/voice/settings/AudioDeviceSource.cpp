/*
 * Reads the engine's input or output devices and asks a second time when the first answer looks
 * unfinished. inputs() and outputs() both go through list(), which queries, lets warmUp() decide
 * whether a probe is due, and queries again. Both directions share the probe state, so an input
 * and an output request can wait for the same probe.
 */
#include "features/voice/settings/AudioDeviceSource.h"

#include "core/diagnostics/Scrub.h"
#include "core/media/MediaLog.h"
#include "core/state/Clock.h"

#include <QCoroSignal>

namespace ch {

namespace {
constexpr qint64 kProbeSpacingMs = 3000;
}

LiveKitAudioDeviceSource::LiveKitAudioDeviceSource(media::MediaEngine& engine, QObject* parent) : QObject(parent), engine_(engine)
{
    connect(&engine_, &media::MediaEngine::devicesChanged, this, [this] { deviceChange_.add({}); });
}

bool LiveKitAudioDeviceSource::looksIncomplete(const QList<media::MediaDevice>& devices)
{
    if (devices.size() <= 1)
        return true;
    return std::any_of(devices.begin(), devices.end(), [](const media::MediaDevice& d) { return d.id.isEmpty() || d.label.isEmpty(); });
}

QCoro::Task<QList<AudioDevice>> LiveKitAudioDeviceSource::inputs()
{
    co_return co_await list(true);
}

QCoro::Task<QList<AudioDevice>> LiveKitAudioDeviceSource::outputs()
{
    co_return co_await list(false);
}

QCoro::Task<QList<AudioDevice>> LiveKitAudioDeviceSource::list(bool inputs)
{
    // (No co_await inside a conditional expression: GCC 12 evaluates both arms.)
    QList<media::MediaDevice> devices = co_await query(inputs);
    if (looksIncomplete(devices)) {
        // The second reading is taken as it is, even when it is still incomplete or warmUp()
        // returned without probing, so a call makes at most two queries.
        co_await warmUp();
        devices = co_await query(inputs);
    }
    QList<AudioDevice> out;
    for (const auto& d : devices)
        out.append({d.id, d.label});
    co_return out;
}

QCoro::Task<QList<media::MediaDevice>> LiveKitAudioDeviceSource::query(bool inputs)
{
    if (inputs)
        co_return co_await engine_.audioInputs();
    co_return co_await engine_.audioOutputs();
}

QCoro::Task<void> LiveKitAudioDeviceSource::warmUp()
{
    if (probing_) {
        co_await qCoro(this, &LiveKitAudioDeviceSource::probeFinished);
        co_return;
    }
    const qint64 now = Clock::instance().nowMs();
    // After a probe started at 10000 ms, a call at 12000 returns at once and one at 13000 may
    // probe again. The time is stored before the probe runs, so a failed probe counts too.
    if (lastProbeAtMs_ && now - *lastProbeAtMs_ < kProbeSpacingMs)
        co_return;
    lastProbeAtMs_ = now;
    co_await runProbe();
}

QCoro::Task<void> LiveKitAudioDeviceSource::runProbe()
{
    probing_ = true;
    QString failure;
    // A std::exception must end here: if it left the method, probing_ would stay set and later
    // callers would wait for a signal that never comes.
    try {
        auto track = co_await engine_.createLocalAudioTrack(media::AudioCaptureOptions{});
        if (track)
            track->stop();
    } catch (const std::exception& e) {
        failure = scrubSecrets(QString::fromUtf8(e.what()));
    }
    if (!failure.isEmpty())
        qCWarning(lcVoiceRoom).noquote() << "[AudioDeviceSource] warm-up probe failed — " + failure;
    probing_ = false;
    emit probeFinished();
}

} // namespace ch
