#pragma once

#include "core/audio/ClipPlayer.h"
#include "core/state/Notifier.h"
#include "features/soundboard/SoundboardCache.h"
#include "features/soundboard/SoundboardState.h"
#include "models/SoundboardEvents.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ch {

class Clock;
class SoundboardApi;

// The one place that plays soundboard clips. Playing is never local: playSound and playCombo only
// ask the server, which sends the play operation to everyone in the channel, the sender included;
// every client plays what arrives for the channel it is in, unless it ignores the sender.
//
// Each clip gets its own player, at most kMaxPlayers at once (a further clip stops the oldest).
// A clip plays from the checked cache file when there is one, else it streams its http or https
// address and is cached (hash checked) once it started. No operation throws to its caller.
class SoundboardNotifier final : public Notifier<SoundboardState> {
    Q_OBJECT
public:
    static constexpr int kMaxPlayers = 8;

    struct Services {
        std::function<std::unique_ptr<ClipPlayer>()> createPlayer;
        // A fresh REST area per request; null in tests that play only.
        std::function<std::unique_ptr<SoundboardApi>()> api;
        std::function<bool(const QString& userId)> isIgnored;
        std::shared_ptr<SoundboardCache> cache;
        Clock* clock = nullptr;  // the installed clock when null
    };

    explicit SoundboardNotifier(Services services);
    ~SoundboardNotifier() override;

    QCoro::Task<void> loadLibrary(QString serverId);
    // One soundboard gateway operation with the channel the user is in now (none: not in one).
    void handleGatewayEvent(const QString& name, const QJsonObject& data, const std::optional<QString>& channelId);
    QCoro::Task<void> playSound(QString serverId, QString channelId, QString soundId);
    QCoro::Task<void> playCombo(QString serverId, QString channelId, QString comboId);
    // Ends every clip at once, drops combo steps not yet started and empties both badge maps.
    void stopAll();
    void setUserVolume(const QString& userId, double volume);

    int playerCount() const { return int(players_.size()); }
    // Combo steps scheduled and not yet started.
    int pendingSteps() const;

private:
    struct Clip {
        std::shared_ptr<ClipPlayer> player;
        Subscription completion;
        std::function<void()> onDone;
    };

    void onPlay(const SoundboardPlayEvent& event, const std::optional<QString>& channelId);
    void onComboPlay(const SoundboardComboPlayEvent& event, const std::optional<QString>& channelId);
    void onSoundReady(const SoundboardSoundReadyEvent& event);
    bool accepts(const QString& eventChannelId, const QString& sender, const std::optional<QString>& channelId) const;
    // Sets the sender's badge and animation, plays the clip, and clears them when it is over (each
    // only while it still holds this clip's value).
    void startClip(const QString& sender, const QString& emoji, const std::optional<SoundboardAnimation>& animation,
                   const QString& contentHash, const QString& url, double volume);
    QCoro::Task<void> playUrl(int id, QString contentHash, QString url, double volume);
    void finish(int id);
    void releaseAll();

    Services services_;
    Clock& clock_;
    std::map<int, Clip> players_;
    int nextPlayerId_ = 0;
    quint64 animationPlays_ = 0;
    QPointer<QObject> steps_;  // parent of the timers of combo steps not yet started
};

} // namespace ch
