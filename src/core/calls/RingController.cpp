/*
 * Turns call events into a published ringing state and a looping ringtone. An incoming call takes
 * a new ring number, sets the state, arms the limit timer and starts the ringtone coroutine; the
 * call's other events, the timer or the user lead to stop. The ring number ties these together:
 * stop and dispose raise it, so a timer callback or a suspended coroutine from an earlier ring can
 * tell that it is out of date.
 */
#include "core/calls/RingController.h"

#include "core/utils/Overloaded.h"

#include <QLoggingCategory>

namespace ch {

Q_LOGGING_CATEGORY(lcRing, "corvidhall.ring")

RingController::RingController(ClipPlayer& player, EventStream<GatewayEvent>& events, Hooks hooks, Clock& clock)
    : player_(player), hooks_(std::move(hooks)), clock_(clock)
{
    events_ = events.listen([this](const GatewayEvent& e) { handleEvent(e); });
}

RingController::~RingController()
{
    // The listener captured a bare `this`, so it must not be called once the controller is gone.
    events_.cancel();
}

QString RingController::ringtoneAsset(const NotificationSoundChoice& choice)
{
    if (choice.kind() == SoundKind::bundled && choice.bundledId()) {
        // An id that names no MessageSound falls through to the bell as well.
        if (const std::optional<MessageSound> sound = enumFromName<MessageSound>(*choice.bundledId()))
            return messageSoundAsset(*sound);
    }
    return messageSoundAsset(MessageSound::bell);
}

void RingController::handleEvent(const GatewayEvent& event)
{
    // An event about another direct message leaves the current ring alone.
    const auto stopIfRinging = [this](const QString& dmChannelId) {
        if (state_.phase == RingPhase::ringing && state_.call && state_.call->dmChannelId == dmChannelId)
            stop();
    };
    std::visit(Overloaded{
                   [this](const IncomingCallEvent& e) { start(e); },
                   [&](const CallAnsweredEvent& e) { stopIfRinging(e.dmChannelId); },
                   [&](const CallCancelEvent& e) { stopIfRinging(e.dmChannelId); },
                   [&](const CallEndedEvent& e) { stopIfRinging(e.dmChannelId); },
                   [&](const CallDeclinedEvent& e) { stopIfRinging(e.dmChannelId); },
                   [](const auto&) {},
               },
               event);
}

void RingController::start(const IncomingCallEvent& event)
{
    if (disposed_ || state_.phase == RingPhase::ringing)
        return;
    if (hooks_.inCallFor && hooks_.inCallFor(event.dmChannelId))
        return;
    const quint64 ring = ++ring_;
    // This has to come before playRingtone, which gives up in any phase but ringing.
    setRingState({RingPhase::ringing, std::make_shared<const IncomingCallEvent>(event)});
    if (limit_)
        limit_->stop();
    limit_ = clock_.singleShot(kRingLimit, this, [this, ring] {
        if (ring == ring_)
            stop();
    });
    // Do-not-disturb skips only the sound: the state is still published and the limit still runs.
    // A hook that is not set counts as off.
    if (!(hooks_.doNotDisturb && hooks_.doNotDisturb()))
        playRingtone(ring);
}

void RingController::setRingState(RingState next)
{
    state_ = std::move(next);
    states_.add(state_);
}

// Every step checks that this ring is still the current one: a stop that came while the
// ringtone was being opened must not be followed by it starting to play.
QCoro::Task<void> RingController::playRingtone(quint64 ring)
{
    const AliveToken alive = alive_.token();
    // `alive` is tested first because the other operands read members, which are gone when the
    // controller is.
    const auto stale = [&] { return !alive || disposed_ || ring != ring_ || state_.phase != RingPhase::ringing; };
    try {
        const NotificationSoundChoice choice = hooks_.ringtone ? hooks_.ringtone() : NotificationSettings::defaultRingtone();
        co_await player_.setAsset(ringtoneAsset(choice));
        if (stale())
            co_return;
        co_await player_.setLoop(true);
        if (stale())
            co_return;
        co_await player_.play();
        // stale() is also true for a destroyed controller, so `alive` is asked again before
        // calling a member.
        if (alive && stale())
            co_await silence();
    } catch (const std::exception& e) {
        qCDebug(lcRing) << "[ring] the ringtone could not play:" << e.what();
    }
}

QCoro::Task<void> RingController::silence()
{
    try {
        co_await player_.setLoop(false);
        co_await player_.stop();
    } catch (const std::exception& e) {
        qCDebug(lcRing) << "[ring] the ringtone could not stop:" << e.what();
    }
}

void RingController::stop()
{
    // Raised even when nothing rings, so a ringtone still being opened finds itself stale.
    ++ring_;
    if (limit_)
        limit_->stop();
    if (state_.phase == RingPhase::ringing)
        setRingState(RingState::idle());
    silence();
}

QCoro::Task<void> RingController::dispose()
{
    // start() checks this flag, so a direct call of handleEvent cannot ring after this either.
    disposed_ = true;
    ++ring_;
    if (limit_)
        limit_->stop();
    events_.cancel();
    co_await silence();
}

} // namespace ch
