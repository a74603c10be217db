/*
 * Decides for each level sample whether the microphone transmits and reports the decision when it
 * changes. onLevel() keeps the time of the last loud sample, asks gateShouldTransmit() and applies
 * the mute on top.
 */
#include "features/voice/settings/VoiceActivityGate.h"

#include "core/state/Clock.h"

#include <cmath>

namespace ch {

bool gateShouldTransmit(bool wasOpen, std::chrono::microseconds sinceLastLoud, double level, double threshold)
{
    if (!std::isnan(threshold) && !(threshold > 0))
        return true;
    if (level >= threshold)
        return true;
    // With a threshold of 0.3, an open gate and a level of 0.1, a loud sample 100 ms ago keeps the
    // gate open and one 200 ms ago closes it.
    return wasOpen && sinceLastLoud <= kVoiceActivityHangover;
}

VoiceActivityDriver::VoiceActivityDriver(std::function<void(bool)> setTransmitting, std::function<double()> threshold,
                                         std::function<bool()> isMuted, Now now)
    : setTransmitting_(std::move(setTransmitting)), threshold_(std::move(threshold)), isMuted_(std::move(isMuted)), now_(std::move(now))
{
    if (!now_)
        now_ = [] { return std::chrono::microseconds(Clock::instance().nowMs() * 1000); };
}

void VoiceActivityDriver::onLevel(double level)
{
    const std::chrono::microseconds now = now_();
    const double t = threshold_();
    if (level >= t)
        lastLoudAt_ = now;
    // Without a loud sample so far, a day stands in as the age, far beyond the hold time.
    const std::chrono::microseconds since = lastLoudAt_ ? now - *lastLoudAt_ : std::chrono::hours(24);
    open_ = gateShouldTransmit(open_, since, level, t);
    // Muting changes only what is reported; open_ goes on following the voice, so the first sample
    // after unmuting reports the true gate.
    const bool decision = isMuted_() ? false : open_;
    // An empty lastEmitted_ differs from both true and false, so the first sample after
    // construction or reset() is reported.
    if (lastEmitted_ != decision) {
        lastEmitted_ = decision;
        setTransmitting_(decision);
    }
}

void VoiceActivityDriver::reset()
{
    open_ = false;
    lastLoudAt_.reset();
    lastEmitted_.reset();
}

} // namespace ch
