/*
 * Plays short sounds through a small pool of reusable clip players. The public play methods pick
 * an asset and a log name and share play(), which takes a player from acquire(), loads the asset
 * and starts it. stop() and dispose() work on their own copy of the player list because the pool
 * can change while they wait.
 */
#include "core/notifications/SoundService.h"

#include "core/notifications/NotificationsLog.h"

#include <array>

namespace ch {
namespace {

// Indexed by the numeric value of VoiceSound, so the order must match the enum.
constexpr std::array<const char*, 8> kVoiceAssets{
    "assets/sounds/voice_join.wav",   "assets/sounds/voice_leave.wav",    "assets/sounds/voice_mute.wav",
    "assets/sounds/voice_unmute.wav", "assets/sounds/voice_deafen.wav",   "assets/sounds/voice_undeafen.wav",
    "assets/sounds/whisper_start.wav", "assets/sounds/whisper_end.wav"};

} // namespace

QString voiceSoundAsset(VoiceSound sound)
{
    return QString::fromLatin1(kVoiceAssets[size_t(sound)]);
}

SoundService::SoundService(PlayerFactory factory) : m_factory(std::move(factory)) {}

SoundService::~SoundService() = default;

std::shared_ptr<ClipPlayer> SoundService::acquire()
{
    if (int(m_pool.size()) < kPoolSize) {
        std::shared_ptr<ClipPlayer> player = m_factory();
        m_pool.push_back(player);
        return player;
    }
    // Once the pool is full, the fifth sound takes player 0, the sixth player 1, and the ninth
    // player 0 again.
    std::shared_ptr<ClipPlayer> player = m_pool[size_t(m_next)];
    m_next = (m_next + 1) % kPoolSize;
    return player;
}

QCoro::Task<void> SoundService::play(QString asset, QString what)
{
    try {
        // The player is chosen now, before any wait, so that consecutive calls take different ones.
        std::shared_ptr<ClipPlayer> player = acquire();
        // The asset must be set before playback starts, and an exception from either step, or from
        // creating the player, ends in the log below.
        co_await player->setAsset(asset);
        co_await player->play();
    } catch (const std::exception& e) {
        qCDebug(lcNotifications).noquote() << QStringLiteral("[SoundService] ") + what + QStringLiteral(" failed: ")
                + QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> SoundService::playMessageSound(MessageSound sound)
{
    return play(messageSoundAsset(sound), QStringLiteral("message"));
}

QCoro::Task<void> SoundService::playVoiceSound(VoiceSound sound)
{
    return play(voiceSoundAsset(sound), QStringLiteral("voice"));
}

QCoro::Task<void> SoundService::playRaritySpinSound()
{
    return play(raritySpinAsset, QStringLiteral("rarity-spin"));
}

QCoro::Task<void> SoundService::playRarityWinSound()
{
    return play(rarityWinAsset, QStringLiteral("rarity-win"));
}

QCoro::Task<void> SoundService::stop()
{
    const std::vector<std::shared_ptr<ClipPlayer>> players = m_pool;
    for (const std::shared_ptr<ClipPlayer>& player : players) {
        try {
            co_await player->stop();
        } catch (...) {
        }
    }
}

QCoro::Task<void> SoundService::dispose()
{
    // Empties the pool before the first wait, so a sound requested meanwhile gets a new player and
    // a second dispose() does not release these again.
    const std::vector<std::shared_ptr<ClipPlayer>> players = std::exchange(m_pool, {});
    m_next = 0;
    for (const std::shared_ptr<ClipPlayer>& player : players) {
        try {
            co_await player->dispose();
        } catch (...) {
        }
    }
}

} // namespace ch
