#pragma once

#include "core/audio/ClipPlayer.h"
#include "core/notifications/NotificationSettings.h"
#include "core/state/AliveToken.h"
#include "core/state/Clock.h"
#include "core/state/EventStream.h"
#include "core/websocket/GatewayEvent.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace ch {

enum class RingPhase { idle, ringing };

// What rings: equal when the phase is and the call is the same event.
struct RingState {
    RingPhase phase = RingPhase::idle;
    std::shared_ptr<const IncomingCallEvent> call;
    bool operator==(const RingState& o) const { return phase == o.phase && call == o.call; }
    static RingState idle() { return {}; }
};

// Rings for an incoming direct-message call: the chosen ringtone in a loop for at most 45 s,
// silent in do-not-disturb, until the call is answered, cancelled, ended or declined for the
// ringing direct message, or the user acts (stop). One call rings at a time; a second one that
// arrives while the first rings is dropped, and a call for the direct message whose call the
// user is already in does not ring. The ringtone always stops with the ringing, also when its
// start is still on the way.
class RingController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRingLimit{45000};

    struct Hooks {
        std::function<NotificationSoundChoice()> ringtone;
        std::function<bool()> doNotDisturb;
        // True when the user is in the call of this direct message already.
        std::function<bool(const QString& dmChannelId)> inCallFor;
    };

    RingController(ClipPlayer& player, EventStream<GatewayEvent>& events, Hooks hooks, Clock& clock = Clock::instance());
    ~RingController() override;

    const RingState& state() const { return state_; }
    EventStream<RingState>& states() { return states_; }

    void handleEvent(const GatewayEvent& event);
    void stop();
    // Stops the ringing and the player; nothing rings afterwards.
    QCoro::Task<void> dispose();

    // The bundled sound the choice names, else the bell.
    static QString ringtoneAsset(const NotificationSoundChoice& choice);

private:
    void start(const IncomingCallEvent& event);
    void setRingState(RingState next);
    QCoro::Task<void> playRingtone(quint64 ring);
    QCoro::Task<void> silence();

    ClipPlayer& player_;
    Hooks hooks_;
    Clock& clock_;
    RingState state_;
    EventStream<RingState> states_;
    Subscription events_;
    QPointer<ClockTimer> limit_;
    quint64 ring_ = 0;
    bool disposed_ = false;
    AliveFlag alive_;
};

} // namespace ch
