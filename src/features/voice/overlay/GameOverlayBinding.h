#pragma once

#include "core/overlay/GameOverlay.h"
#include "core/state/Providers.h"
#include "features/voice/VoiceChannelState.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

namespace ch {

class ClockTimer;

// What the overlay binding follows of server voice.
struct OverlayVoiceView {
    bool connected = false;
    std::optional<QString> channelId;
    std::optional<QString> serverId;
    QList<VoiceParticipant> participants;
    bool operator==(const OverlayVoiceView&) const = default;
};

namespace detail {
OverlayVoiceView buildOverlayVoiceView(Ref& ref);
}

inline const Provider<OverlayVoiceView> overlayVoiceViewProvider{"overlayVoiceViewProvider", &detail::buildOverlayVoiceView};

// Switches the speaker overlay on while the user is in server voice, the overlay is switched on
// in the voice settings and the system can show it (bridging a voice drop of up to 4 s), and
// turns the participants into entries by the configured variant: speakers, lingering 1500 ms
// after they stop; everyone with the speakers highlighted; or speakers followed by those who
// spoke within the recent window. Nobody speaking at switch-on shows the own entry for 2 s.
class GameOverlayBinding : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrace{4000};
    static constexpr std::chrono::milliseconds kLinger{1500};
    static constexpr std::chrono::milliseconds kSelfPreview{2000};

    explicit GameOverlayBinding(Ref& ref);
    ~GameOverlayBinding() override;

    void init();
    void dispose();
    bool isActive() const { return active_; }
    // Sends the entries of the moment again (after a preview drew its own on the same overlay).
    void pushCurrentEntries();

private:
    void syncEnabled();
    QCoro::Task<void> enable();
    void disable();
    void applyParticipants(const QList<VoiceParticipant>& participants);
    void applySpeakersOnly(const QList<VoiceParticipant>& participants);
    void applyAllWithHighlight(const QList<VoiceParticipant>& participants);
    void applySpeakersPlusRecent(const QList<VoiceParticipant>& participants);
    void showSelfPreview();
    OverlaySpeaker resolveEntry(const QString& userId, OverlayEntryState state);
    void cancelAllLinger();
    void clearRecentHistory();
    void cancelSelfPreview();
    void cancelGrace();
    GameOverlay& overlay();

    Ref& ref_;
    std::shared_ptr<GameOverlay> overlay_;
    bool active_ = false;
    bool disposed_ = false;
    QPointer<ClockTimer> grace_;
    QPointer<ClockTimer> selfPreview_;
    QHash<QString, QPointer<ClockTimer>> lingerTimers_;
    QSet<QString> lingering_;
    QSet<QString> lastSpeakers_;
    QHash<QString, qint64> lastSpoke_;
    QPointer<ClockTimer> recentRefresh_;
    Subscription events_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Kept alive by the application's root for the whole run.
inline const Provider<std::shared_ptr<GameOverlayBinding>> gameOverlayBindingProvider{
    "gameOverlayBindingProvider", [](Ref& ref) {
        auto binding = std::make_shared<GameOverlayBinding>(ref);
        binding->init();
        ref.onDispose([binding] { binding->dispose(); });
        return binding;
    }};

} // namespace ch
