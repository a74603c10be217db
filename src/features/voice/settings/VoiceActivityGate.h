#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace ch {

// The hold time after the last loud sample.
inline constexpr std::chrono::milliseconds kVoiceActivityHangover{150};

// Whether the microphone transmits: always with a threshold of 0 or below, when the level
// reaches the threshold, or while the gate was open and the last loud sample is at most 150 ms
// old. A threshold that is not a number skips the first rule; a level that is not a number is
// never loud.
bool gateShouldTransmit(bool wasOpen, std::chrono::microseconds sinceLastLoud, double level, double threshold);

// Turns level samples into open/close decisions for the published microphone, reporting only
// changes. It has no timer: the hangover is measured when the next sample arrives.
class VoiceActivityDriver {
public:
    using Now = std::function<std::chrono::microseconds()>;

    VoiceActivityDriver(std::function<void(bool)> setTransmitting, std::function<double()> threshold,
                        std::function<bool()> isMuted, Now now = {});

    void onLevel(double level);
    // Forgets the history: the next sample reports its decision whatever was reported before.
    void reset();

    bool isOpen() const { return open_; }

private:
    std::function<void(bool)> setTransmitting_;
    std::function<double()> threshold_;
    std::function<bool()> isMuted_;
    Now now_;
    bool open_ = false;
    std::optional<std::chrono::microseconds> lastLoudAt_;
    std::optional<bool> lastEmitted_;
};

} // namespace ch
