/*
 * Runs one voice session on a single room as a set of coroutines that may overlap. Joins, leaves
 * and a lost room each raise generation_, and a join or leave compares its own number after
 * waiting to learn whether it still owns the session. roomBusy_ keeps connects and disconnects
 * apart, with roomSettled waking those that wait. Room events and finished operations build a new
 * state and pass it through setState, which stores it and informs the owner's hook. Code that
 * resumes after a wait checks an alive token first, because the object may be gone by then.
 */
#include "features/voice/VoiceStateMachine.h"

#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "features/voice/VoiceLog.h"

#include <QCoroSignal>
#include <QJsonArray>

#include <stdexcept>

namespace ch {

VoiceStateMachine::VoiceStateMachine(LiveKitVoiceRoom& room, Clock* clock, QObject* parent)
    : QObject(parent), room_(room), clock_(clock ? *clock : Clock::instance()), state_(VoiceChannelState::initial())
{
    fetchVoiceToken = [](QString, QString) -> QCoro::Task<VoiceToken> {
        throw std::logic_error("token fetcher not yet initialised");
        // Never reached, but it makes the lambda a coroutine, so the exception is held in the task
        // and appears where join awaits it.
        co_return VoiceToken{};
    };
}

VoiceStateMachine::~VoiceStateMachine()
{
    dispose();
}

QString VoiceStateMachine::connectFailedText()
{
    return tr("Could not connect to voice — please try again");
}

QString VoiceStateMachine::connectionLostText()
{
    return tr("The voice connection was lost — join the channel again");
}

void VoiceStateMachine::setState(VoiceChannelState next)
{
    // Stored before the hook runs, so a hook that reads state() already sees the new value.
    state_ = std::move(next);
    if (onStateChange)
        onStateChange(state_);
}

void VoiceStateMachine::announce(const QString& channelId, const QString& action, bool muted, bool deafened)
{
    if (onAnnounce)
        onAnnounce(channelId, action, muted, deafened);
}

void VoiceStateMachine::sound(VoiceSound s)
{
    if (onVoiceSound)
        onVoiceSound(s);
}

// On the next turn of the event loop, after the change that raised it has been published.
void VoiceStateMachine::trigger(SoundboardTrigger t)
{
    // The microtask can run after this object is destroyed, so the token is captured and tested
    // before any member is touched.
    const AliveToken alive = alive_.token();
    scheduleMicrotask([this, alive, t] {
        if (alive && !disposed_ && onTrigger)
            onTrigger(t, std::nullopt);
    });
}

void VoiceStateMachine::subscribeRoom()
{
    speakersSub_ = room_.activeSpeakers().listen([this](const QSet<QString>& ids) { applySpeakers(ids); });
    liveMicsSub_ = room_.liveMics().listen([this](const QSet<QString>& ids) { applyLiveMics(ids); });
    qualitySub_ = room_.connectionQuality().listen([this](const QString& q) { applyQuality(q); });
    lostSub_ = room_.onUnexpectedDisconnect().listen([this](const LiveKitVoiceRoom::Nothing&) { onRoomLost(); });
    shareEndedSub_ = room_.onScreenShareEnded().listen([this](const LiveKitVoiceRoom::Nothing&) {
        // The task handle is dropped here; a QCoro task starts at once and carries on without it.
        [[maybe_unused]] auto done = onScreenShareEnded();
    });
}

void VoiceStateMachine::cancelRoomSubscriptions()
{
    lostSub_.cancel();
    shareEndedSub_.cancel();
    speakersSub_.cancel();
    liveMicsSub_.cancel();
    qualitySub_.cancel();
}

// Stops the pending speaking holds and forgets who was shown as speaking, so a late timer cannot
// change the roster of the next channel. An entry may be null if its timer is already gone.
void VoiceStateMachine::cancelHolds()
{
    for (const auto& timer : std::as_const(holds_)) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    holds_.clear();
    shownSpeaking_.clear();
}

QCoro::Task<void> VoiceStateMachine::roomIdle()
{
    const AliveToken alive = alive_.token();
    // A loop rather than a single wait: one signal can wake several waiters, and the first to
    // resume may take the room again before the next one looks.
    while (alive && roomBusy_)
        co_await qCoro(this, &VoiceStateMachine::roomSettled);
}

QCoro::Task<bool> VoiceStateMachine::disconnectRoom(quint64 generation)
{
    const AliveToken alive = alive_.token();
    co_await roomIdle();
    // Checked before the room is touched: an operation overtaken while it waited must leave the
    // room to the later one.
    if (!alive || generation != generation_)
        co_return false;
    roomBusy_ = true;
    try {
        co_await room_.disconnect();
    } catch (const std::exception& e) {
        // A failed disconnect is logged and counts as finished. If it escaped here, roomBusy_
        // would stay true and later joins and leaves would wait forever.
        qCWarning(lcVoiceSession) << "[voice] room disconnect failed:" << e.what();
    }
    if (!alive)
        co_return false;
    roomBusy_ = false;
    emit roomSettled();
    co_return generation == generation_;
}

void VoiceStateMachine::announceJoin(const QString& channelId)
{
    announcedIn_ = channelId;
    announce(channelId, QStringLiteral("join"), state_.selfMuted, state_.selfDeafened);
}

void VoiceStateMachine::announceLeave(const QString& channelId)
{
    // After a switch from A to B, announcedIn_ is B, so a late leave for A sends nothing. The
    // reset below likewise makes a second leave for the same channel silent.
    if (announcedIn_ != channelId)
        return;
    announcedIn_.reset();
    announce(channelId, QStringLiteral("leave"), false, false);
}

QCoro::Task<void> VoiceStateMachine::join(QString serverId, QString channelId)
{
    // A repeated request for the channel already joined or being joined changes nothing, and does
    // not raise the generation, so the running join continues.
    if ((state_.connected || state_.connecting) && state_.channelId == channelId)
        co_return;
    const AliveToken alive = alive_.token();
    // Marks earlier operations as overtaken. Example: join A takes 1 and join B takes 2; when A's
    // token arrives, 1 no longer equals 2 and A stops without touching the state.
    const quint64 generation = ++generation_;

    if (state_.connected || state_.connecting) {
        // A switch (also how a move by a moderator is carried out): the old channel is left first.
        if (state_.channelId)
            announceLeave(*state_.channelId);
        cancelRoomSubscriptions();
        cancelHolds();
        if (!co_await disconnectRoom(generation))
            co_return;
    }

    // The room is not connected while the new one is joined, so the state does not say so either.
    setState(state_.copyWith({.channelId = channelId, .serverId = serverId, .connecting = true, .connected = false}));
    // The flags as they are: mute and deafen carry over a switch.
    announceJoin(channelId);
    // Subscribed before connecting, so what the room reports during the connect is not missed.
    subscribeRoom();

    VoiceToken token;
    // The exception is kept and handled after the try block, because co_await is not allowed
    // inside a catch handler.
    std::exception_ptr tokenError;
    try {
        token = co_await fetchVoiceToken(serverId, channelId);
    } catch (...) {
        tokenError = std::current_exception();
    }
    if (!alive || generation != generation_)
        co_return;
    if (tokenError) {
        co_await fail(generation, channelId, tokenError);
        co_return;
    }

    // The room may have been taken by another operation while the token was fetched, so it must be
    // free, and this join still current, before connecting.
    co_await roomIdle();
    if (!alive || generation != generation_)
        co_return;
    roomBusy_ = true;
    std::exception_ptr error;
    try {
        co_await room_.connect(token.url, token.token);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive)
        co_return;
    if (generation != generation_) {
        // Overtaken by a later join or leave while connecting: that one owns the room now.
        if (!error && room_.isConnected()) {
            try {
                co_await room_.disconnect();
            } catch (const std::exception& e) {
                qCWarning(lcVoiceSession) << "[voice] room disconnect failed:" << e.what();
            }
            if (!alive)
                co_return;
        }
        // Released only after the unwanted connection is down, so the waiting operation starts on
        // a disconnected room.
        roomBusy_ = false;
        emit roomSettled();
        co_return;
    }
    roomBusy_ = false;
    emit roomSettled();
    if (error) {
        co_await fail(generation, channelId, error);
        co_return;
    }
    setState(state_.copyWith({.connecting = false, .connected = true}));
    sound(VoiceSound::join);
}

// A join that failed: the error is shown, the room streams are dropped and the server is told
// that the user is not in the channel after all.
QCoro::Task<void> VoiceStateMachine::fail(quint64 generation, QString channelId, std::exception_ptr error)
{
    // The callers have already compared the generation, so it is not tested again. The state keeps
    // channelId but is neither connected nor connecting, which lets a retry on the same channel
    // pass join's early return.
    Q_UNUSED(generation);
    const QString text = errorTextFor(error, connectFailedText());
    qCWarning(lcVoiceSession).noquote() << "[voice] join failed:" << text;
    cancelRoomSubscriptions();
    announceLeave(channelId);
    setState(state_.copyWith({.connecting = false, .connected = false, .error = text}));
    co_return;
}

QCoro::Task<void> VoiceStateMachine::leave(std::optional<QString> reason)
{
    // Raised before any wait, so a join still fetching its token or connecting stops at its next
    // check.
    const quint64 generation = ++generation_;
    // Copied now, because state_ can change while the disconnect is awaited.
    const std::optional<QString> channel = state_.channelId;
    // Room events are cut off before the disconnect, so a requested leave is not reported as a
    // lost connection.
    speakersSub_.cancel();
    cancelHolds();
    liveMicsSub_.cancel();
    qualitySub_.cancel();
    lostSub_.cancel();
    shareEndedSub_.cancel();
    // Overtaken by a join while the room went down: that join owns the state and the room now.
    if (!co_await disconnectRoom(generation))
        co_return;
    if (channel)
        announceLeave(*channel);
    sound(VoiceSound::leave);
    VoiceChannelState idle = VoiceChannelState::initial();
    idle.error = std::move(reason);
    setState(std::move(idle));
}

void VoiceStateMachine::onRoomLost()
{
    if (disposed_)
        return;
    // Stops a join or leave still in progress from publishing its result over the lost state.
    ++generation_;
    cancelHolds();
    // The server would otherwise keep showing the user in a channel they can no longer hear.
    if (state_.channelId)
        announceLeave(*state_.channelId);
    VoiceChannelState next = state_.copyWith({.connecting = false, .connected = false, .error = connectionLostText()});
    // copyWith keeps a channelId that is not given, so it has to be cleared on the copy.
    next.channelId.reset();
    setState(std::move(next));
}

QCoro::Task<void> VoiceStateMachine::onScreenShareEnded()
{
    if (!state_.selfScreensharing)
        co_return;
    const AliveToken alive = alive_.token();
    try {
        co_await room_.setScreenShareEnabled(false);
    } catch (const std::exception& e) {
        qCWarning(lcVoiceSession) << "[voice] stopping the ended screen share failed:" << e.what();
    }
    // Reached even if the stop call threw, because the share has already ended and the state must
    // say so.
    if (alive && !disposed_)
        setState(state_.copyWith({.selfScreensharing = false, .clearActiveScreenshareQuality = true}));
}

void VoiceStateMachine::applyRoster(const QJsonObject& roster)
{
    if (!(state_.connected || state_.connecting) || !state_.channelId
        || roster.value(QLatin1String("channel_id")).toString() != *state_.channelId)
        return;
    // Speaking and microphone flags come from the room, so they are carried over by user id;
    // otherwise each roster update would reset them for people still talking.
    QHash<QString, VoiceParticipant> known;
    for (const VoiceParticipant& p : state_.participants)
        known.insert(p.userId(), p);
    QList<VoiceParticipant> next;
    const QJsonArray list = roster.value(QLatin1String("participants")).toArray();
    next.reserve(list.size());
    for (const QJsonValue& value : list) {
        if (!value.isObject())
            throw DataError(QStringLiteral("VoiceParticipant"), QStringLiteral("participants"), QStringLiteral("expected an object"));
        VoiceParticipant p = VoiceParticipant::fromJson(value.toObject());
        if (const auto it = known.constFind(p.userId()); it != known.constEnd())
            p = p.copyWith({.speaking = it->speaking(), .micLive = it->micLive()});
        next.append(std::move(p));
    }
    setState(state_.copyWith({.participants = std::move(next), .error = state_.error}));
}

void VoiceStateMachine::applySpeakers(const QSet<QString>& active)
{
    if (disposed_)
        return;
    // Someone who speaks again loses the pending hold. Example: silent at 100 ms, the hold would
    // end at 800 ms; active again at 500 ms, it is stopped and the mark stays on without a
    // flicker.
    for (const QString& id : active) {
        if (const auto timer = holds_.take(id); timer) {
            timer->stop();
            timer->deleteLater();
        }
        shownSpeaking_.insert(id);
    }
    const QSet<QString> shown = shownSpeaking_;
    for (const QString& id : shown) {
        // A hold already running is not restarted, so the 700 ms count from the first report
        // without that person.
        if (active.contains(id) || holds_.contains(id))
            continue;
        holds_.insert(id, clock_.singleShot(kSpeakingHold, this, [this, id] {
            holds_.remove(id);
            shownSpeaking_.remove(id);
            showSpeakers();
        }));
    }
    showSpeakers();
}

void VoiceStateMachine::showSpeakers()
{
    QList<VoiceParticipant> next;
    next.reserve(state_.participants.size());
    for (const VoiceParticipant& p : state_.participants)
        next.append(p.copyWith({.speaking = shownSpeaking_.contains(p.userId())}));
    // The error is passed along because copyWith drops it when it is not given; a speaker update
    // must not wipe a message still on show.
    setState(state_.copyWith({.participants = std::move(next), .error = state_.error}));
}

void VoiceStateMachine::applyLiveMics(const QSet<QString>& live)
{
    if (disposed_)
        return;
    QList<VoiceParticipant> next;
    next.reserve(state_.participants.size());
    // The set is the complete list of live microphones, so a participant missing from it is marked
    // as not live.
    for (const VoiceParticipant& p : state_.participants)
        next.append(p.copyWith({.micLive = live.contains(p.userId())}));
    setState(state_.copyWith({.participants = std::move(next), .error = state_.error}));
}

void VoiceStateMachine::applyQuality(const QString& quality)
{
    if (!disposed_)
        setState(state_.copyWith({.error = state_.error, .connectionQuality = quality}));
}

QCoro::Task<void> VoiceStateMachine::toggleMute()
{
    const AliveToken alive = alive_.token();
    const bool muted = !state_.selfMuted;
    // In push-to-talk mode mayOpen is false, so unmuting leaves the microphone closed while the
    // state shows unmuted. If the room call throws, the state is not changed.
    co_await room_.setMicrophoneEnabled(!muted && mayOpen());
    if (!alive)
        co_return;
    setState(state_.copyWith({.selfMuted = muted}));
    sound(muted ? VoiceSound::mute : VoiceSound::unmute);
    trigger(muted ? SoundboardTrigger::selfMute : SoundboardTrigger::selfUnmute);
    if (state_.channelId)
        announce(*state_.channelId, QStringLiteral("update"), muted, state_.selfDeafened);
}

QCoro::Task<void> VoiceStateMachine::toggleDeafen()
{
    const AliveToken alive = alive_.token();
    const bool deafened = !state_.selfDeafened;
    co_await room_.setDeafened(deafened);
    if (!alive)
        co_return;
    bool muted = true;
    if (deafened) {
        // Deafening also mutes and remembers the earlier choice. Someone unmuted stores false and
        // is unmuted again on undeafen; someone already muted stores true and stays muted.
        setState(state_.copyWith({.selfMuted = true, .selfDeafened = true, .mutedBeforeDeafen = state_.selfMuted}));
    } else {
        muted = state_.mutedBeforeDeafen.value_or(false);
        setState(state_.copyWith({.selfMuted = muted, .selfDeafened = false, .clearMutedBeforeDeafen = true}));
    }
    co_await room_.setMicrophoneEnabled(!muted && mayOpen());
    if (!alive)
        co_return;
    sound(deafened ? VoiceSound::deafen : VoiceSound::undeafen);
    if (state_.channelId)
        announce(*state_.channelId, QStringLiteral("update"), muted, deafened);
}

QCoro::Task<void> VoiceStateMachine::beginMicTest()
{
    if (!state_.connected)
        co_return;
    const AliveToken alive = alive_.token();
    co_await room_.setMicrophoneEnabled(false);
    if (alive)
        setState(state_.copyWith({.micTestActive = true}));
}

QCoro::Task<void> VoiceStateMachine::endMicTest(bool micEnabled)
{
    if (!state_.micTestActive)
        co_return;
    const AliveToken alive = alive_.token();
    // Without a connection only the test flag is cleared, and the room's microphone is left alone.
    if (state_.connected)
        co_await room_.setMicrophoneEnabled(micEnabled);
    if (alive)
        setState(state_.copyWith({.micTestActive = false}));
}

QCoro::Task<void> VoiceStateMachine::toggleScreenShare(std::optional<ScreenshareQuality> quality)
{
    if (!state_.connected)
        co_return;
    const AliveToken alive = alive_.token();
    const bool on = !state_.selfScreensharing;
    try {
        co_await room_.setScreenShareEnabled(on, quality);
    } catch (const std::exception& e) {
        qCWarning(lcVoiceSession) << "[voice] screen share toggle failed:" << e.what();
        // The state is left as it was, so after a failed start or stop the next toggle tries the
        // same direction again.
        co_return;
    }
    if (!alive)
        co_return;
    // Starting without a quality clears the stored one, so the value of an earlier share does not
    // linger.
    if (on)
        setState(state_.copyWith({.selfScreensharing = true, .activeScreenshareQuality = quality,
                                  .clearActiveScreenshareQuality = !quality}));
    else
        setState(state_.copyWith({.selfScreensharing = false, .clearActiveScreenshareQuality = true}));
    trigger(on ? SoundboardTrigger::screenshareStart : SoundboardTrigger::screenshareStop);
}

QCoro::Task<void> VoiceStateMachine::restartScreenShare(ScreenshareQuality quality)
{
    const AliveToken alive = alive_.token();
    co_await room_.setScreenShareEnabled(false);
    if (!alive)
        co_return;
    // Needed before the toggle, which picks its direction from selfScreensharing: still true, it
    // would stop the share again instead of starting it.
    setState(state_.copyWith({.selfScreensharing = false, .clearActiveScreenshareQuality = true}));
    co_await toggleScreenShare(quality);
}

void VoiceStateMachine::beginWhisper(const WhisperSessionState& session)
{
    // Only the state changes here, not the room's microphone. The caller keeps the earlier mute
    // flag and hands it back to endWhisper.
    setState(state_.copyWith({.selfMuted = true, .whisperActive = true, .whisperSession = session}));
}

void VoiceStateMachine::endWhisper(bool wasMuted)
{
    setState(state_.copyWith({.selfMuted = wasMuted, .whisperActive = false, .clearWhisperSession = true}));
}

void VoiceStateMachine::applyWhisperInvite(std::optional<QString> channelName, const QString& senderId,
                                           const QString& senderName)
{
    VoiceChannelState next = state_.copyWith({.incomingWhisperFrom = senderId, .incomingWhisperName = senderName});
    // Assigned directly, so an invite without a channel name also clears the name left by a
    // previous invite.
    next.incomingWhisperChannel = std::move(channelName);
    setState(std::move(next));
}

void VoiceStateMachine::clearIncomingWhisper()
{
    setState(state_.copyWith({.clearIncomingWhisper = true}));
}

void VoiceStateMachine::dismissError()
{
    if (state_.error)
        setState(state_.copyWith({}));
}

void VoiceStateMachine::dispose()
{
    // May be called before the destructor calls it again; the second call does nothing. The room
    // itself is not disconnected here.
    if (disposed_)
        return;
    disposed_ = true;
    cancelRoomSubscriptions();
    cancelHolds();
}

} // namespace ch
