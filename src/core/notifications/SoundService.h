#pragma once

#include "core/audio/ClipPlayer.h"
#include "core/notifications/NotificationSettings.h"
#include "core/state/Providers.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace ch {

// The cues of a voice session.
CH_ENUM(VoiceSound, join, leave, mute, unmute, deafen, undeafen, whisperStart, whisperEnd);

// "assets/sounds/voice_join.wav", …
QString voiceSoundAsset(VoiceSound sound);
inline const QString raritySpinAsset = QStringLiteral("assets/sounds/spin_tick.wav");
inline const QString rarityWinAsset = QStringLiteral("assets/sounds/spin_win.wav");

// Plays the application's own short sounds over a pool of at most four clip players used in
// turn, so that a few sounds can overlap without a player per sound: the first four sounds get
// new players, then the oldest is reused (whether or not its sound has finished). The play
// operations finish once playback has started and never fail: a failure is logged as
// "[SoundService] <what> failed: <error>" and the failing player stays in the pool.
class SoundService {
public:
    using PlayerFactory = std::function<std::unique_ptr<ClipPlayer>()>;
    static constexpr int kPoolSize = 4;

    explicit SoundService(PlayerFactory factory = createPlatformMediaPlayer);
    ~SoundService();

    QCoro::Task<void> playMessageSound(MessageSound sound);
    QCoro::Task<void> playVoiceSound(VoiceSound sound);
    QCoro::Task<void> playRaritySpinSound();
    QCoro::Task<void> playRarityWinSound();
    // Stops every player in turn; one that fails does not keep the others playing.
    QCoro::Task<void> stop();
    // Releases the players; the pool is empty afterwards.
    QCoro::Task<void> dispose();

    int poolSize() const { return int(m_pool.size()); }
    int nextIndex() const { return m_next; }

private:
    std::shared_ptr<ClipPlayer> acquire();
    QCoro::Task<void> play(QString asset, QString what);

    PlayerFactory m_factory;
    std::vector<std::shared_ptr<ClipPlayer>> m_pool;
    int m_next = 0;
};

inline const Provider<std::shared_ptr<SoundService>> soundServiceProvider{
    "soundServiceProvider", [](Ref& ref) {
        auto service = std::make_shared<SoundService>();
        ref.onDispose([service] { [[maybe_unused]] auto done = service->dispose(); });
        return service;
    }};

// Which sound setting a picked device sound is for.
CH_ENUM(SoundPickerTarget, notification, ringtone);

// The platform's picker of device sounds. The desktop offers none, so the settings list only the
// app's own sounds.
class SoundPicker {
public:
    bool offersDeviceSounds() const { return false; }
    QCoro::Task<std::optional<NotificationSoundChoice>> pick(SoundPickerTarget) { co_return std::nullopt; }
};

inline const Provider<std::shared_ptr<SoundPicker>> soundPickerProvider{
    "soundPickerProvider", [](Ref&) { return std::make_shared<SoundPicker>(); }};

} // namespace ch
