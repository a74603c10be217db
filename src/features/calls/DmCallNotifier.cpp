/*
 * Runs the user's single direct-message call by keeping three things in step: the service's call
 * requests, a media room, and the published state. A start or join first clears other calls and
 * server voice, takes a generation number, sets the connecting phase, asks the service for
 * credentials, connects the room and then binds its streams to the participant list. Gateway
 * events and the loss of the room can change or end the call at any suspension point. Code that
 * resumes after a wait therefore compares its generation, and the object's alive token, before it
 * writes state.
 */
#include "features/calls/DmCallNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/media/MediaEngineProvider.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/calls/CallsLog.h"
#include "features/common/SoundboardContract.h"
#include "features/common/VoiceContract.h"

#include <stdexcept>
#include <utility>

namespace ch {

namespace detail {
std::unique_ptr<DmCallNotifier> buildDmCallNotifier(Ref& ref)
{
    return std::make_unique<DmCallNotifier>(ref);
}
} // namespace detail

DmCallNotifier::DmCallNotifier(Ref& ref)
    : Notifier(DmCallState::idle()), ref_(ref), engine_(ref.read(mediaEngineProvider)),
      room_(std::make_unique<LiveKitVoiceRoom>(*engine_))
{
    room_->onStaleInputDevice = [this] { ref_.read(forgetInputDeviceProvider)(); };
    // A room lost in the middle of a call ends the call on the service as well: nothing stays
    // half connected.
    own(room_->onUnexpectedDisconnect().listen([this](const LiveKitVoiceRoom::Nothing&) {
        // Leaving sets the phase to idle before it disconnects, so a disconnect reported after
        // that does not start a second leave.
        if (state().phase != DmCallPhase::idle) {
            qCInfo(lcCalls) << "[DmCall] the media room was lost; leaving the call";
            runCallTask(leave(), "DmCallNotifier.leave");
        }
    }));
    // Attaches to the client that exists now; the listener below repeats this whenever the
    // provider supplies another one.
    follow();
    ref.listen(qorGatewayClientProvider,
               [this](const std::shared_ptr<QorGatewayClient>*, const std::shared_ptr<QorGatewayClient>&) { follow(); });
    ref.onDispose([this] {
        gateway_.cancel();
        unbindRoom();
        // Operations still suspended find their generation outdated and leave the state alone.
        ++op_;
        if (room_->isConnected())
            runCallTask(disconnectQuietly(), "DmCallNotifier.dispose");
    });
}

DmCallNotifier::~DmCallNotifier() = default;

void DmCallNotifier::follow()
{
    // The old subscription goes first, so events of a replaced client are no longer handled.
    // Without a client there is simply no subscription until the provider changes.
    gateway_.cancel();
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        gateway_ = client->events().listen([this](const GatewayEvent& e) { handleEvent(e); });
}

// Another call of the user ends before this one begins (the service would otherwise keep the user
// in it), and server voice is left.
QCoro::Task<void> DmCallNotifier::prepare(QString dmChannelId)
{
    const AliveToken alive = aliveToken();
    // A call in the same direct message is not left: joining it while it is still being placed
    // must not hang it up on the service.
    if (state().phase != DmCallPhase::idle && state().dmChannelId != dmChannelId) {
        co_await leave();
        if (!alive)
            co_return;
    }
    // Both providers hold callables, hence the second pair of parentheses: the first read asks
    // whether server voice is connected, the second starts leaving it.
    if (ref_.read(serverVoiceConnectedProvider)())
        co_await ref_.read(leaveServerVoiceProvider)();
}

QCoro::Task<void> DmCallNotifier::connectRoom(const CallCredentials& credentials)
{
    const AliveToken alive = aliveToken();
    // A join again of the same call (answered while it was still being placed) starts over on a
    // fresh connection.
    if (room_->isConnected()) {
        co_await disconnectQuietly();
        // Thrown to get out of the caller's try block. startInDm and joinCall catch it, find the
        // alive token expired and return without touching the state.
        if (!alive)
            throw std::runtime_error("disposed");
    }
    co_await room_->connect(credentials.url, credentials.token);
}

QCoro::Task<void> DmCallNotifier::applyVoiceSettings()
{
    const VoiceSettings settings = ref_.read(sharedVoiceSettingsProvider);
    // The microphone opens at once only for an unmuted user outside push-to-talk. With
    // push-to-talk it starts closed even when selfMuted is false.
    const bool micEnabled = !state().selfMuted && settings.inputMode != VoiceInputMode::pushToTalk;
    co_await room_->applyAudioSettings(settings, voiceConfig(), micEnabled);
}

QCoro::Task<void> DmCallNotifier::disconnectQuietly()
{
    // Exceptions end here, so callers can put this last in their clean-up without a handler of
    // their own.
    try {
        co_await room_->disconnect();
    } catch (const std::exception& e) {
        qCDebug(lcCalls) << "[DmCall] disconnect failed:" << e.what();
    }
}

// An operation that a newer one overtook: it lets go of the room only when no call uses it now.
void DmCallNotifier::abandon(quint64 op)
{
    Q_UNUSED(op);
    // Any phase but idle means a newer operation owns the room, and disconnecting would cut its
    // call.
    if (state().phase == DmCallPhase::idle && room_->isConnected())
        runCallTask(disconnectQuietly(), "DmCallNotifier.abandon");
}

QCoro::Task<DmCallStartOutcome> DmCallNotifier::startInDm(QString dmChannelId, bool isGroup)
{
    // Asking again for the call that is already active counts as success and sends no second
    // request.
    if (state().isActiveFor(dmChannelId))
        co_return DmCallStartOutcome::connected;
    const AliveToken alive = aliveToken();
    co_await prepare(dmChannelId);
    if (!alive)
        co_return DmCallStartOutcome::failed;
    // Taken after prepare(), because leaving another call raises the counter as well. With op_ at
    // 4, the leave makes it 5 and this operation gets 6; a number taken earlier would already be
    // outdated here.
    const quint64 op = ++op_;
    answeredWhilePlacing_ = false;
    // Published before the request, so that gateway events arriving while it runs can be matched
    // to this direct message.
    setState(DmCallState::fresh(DmCallPhase::connecting, dmChannelId, isGroup));
    try {
        const CallStartResult result = co_await ref_.read(apiClientProvider)->startCall(dmChannelId);
        // Overtaken before it touched the room, so there is nothing to let go of; the newer
        // operation owns the state.
        if (!current(op, alive))
            co_return DmCallStartOutcome::failed;
        if (result.busy) {
            setState(DmCallState::idle());
            co_return DmCallStartOutcome::busy;
        }
        // A result without credentials passes empty ones on to the room. The temporary lives until
        // the whole co_await has finished, so the reference parameter stays valid across the
        // suspension.
        co_await connectRoom(result.credentials.value_or(CallCredentials{}));
        if (!current(op, alive)) {
            if (alive)
                abandon(op);
            co_return DmCallStartOutcome::failed;
        }
        // Answered before the room was up (both sides called each other at once): in the call.
        const bool answered = std::exchange(answeredWhilePlacing_, false);
        // A group call has no partner to wait for and is connected at once. A direct call goes to
        // calling and becomes connected on the answer event, unless that event came during
        // connecting and set the flag.
        setState(DmCallState::fresh(isGroup || answered ? DmCallPhase::connected : DmCallPhase::calling, dmChannelId, isGroup));
        // Comes after the state is set, because binding writes the current participants into it.
        bindRoom();
        // Still inside the try block: if the audio settings fail, the call is taken down and
        // reported as failed.
        co_await applyVoiceSettings();
        co_return DmCallStartOutcome::connected;
    } catch (const std::exception& e) {
        qCWarning(lcCalls).noquote() << "DmCallNotifier.startInDm error:" << e.what();
    }
    // The clean-up stands outside the handler because C++ forbids co_await in a catch block. An
    // overtaken operation stops here, or it would reset the newer call to idle.
    if (!current(op, alive))
        co_return DmCallStartOutcome::failed;
    unbindRoom();
    setState(DmCallState::idle());
    co_await disconnectQuietly();
    co_return DmCallStartOutcome::failed;
}

QCoro::Task<bool> DmCallNotifier::joinCall(QString dmChannelId, bool isGroup)
{
    // Only a connected call counts as joined. In the calling or connecting phase of the same
    // direct message the join goes ahead and replaces the attempt under way.
    if (state().phase == DmCallPhase::connected && state().dmChannelId == dmChannelId)
        co_return true;
    const AliveToken alive = aliveToken();
    co_await prepare(dmChannelId);
    if (!alive)
        co_return false;
    const quint64 op = ++op_;
    // The room may still be bound from the calling phase of this call; its streams must not feed
    // participants into the new attempt.
    unbindRoom();
    setState(DmCallState::fresh(DmCallPhase::connecting, dmChannelId, isGroup));
    try {
        const CallCredentials credentials = co_await ref_.read(apiClientProvider)->answerCall(dmChannelId);
        if (!current(op, alive))
            co_return false;
        co_await connectRoom(credentials);
        if (!current(op, alive)) {
            if (alive)
                abandon(op);
            co_return false;
        }
        setState(DmCallState::fresh(DmCallPhase::connected, dmChannelId, isGroup));
        bindRoom();
        co_await applyVoiceSettings();
        co_return true;
    } catch (const std::exception& e) {
        qCWarning(lcCalls).noquote() << "DmCallNotifier.joinCall error:" << e.what();
    }
    if (!current(op, alive))
        co_return false;
    unbindRoom();
    setState(DmCallState::idle());
    co_await disconnectQuietly();
    co_return false;
}

QCoro::Task<void> DmCallNotifier::leave()
{
    // The generation, the bindings and the state all change before the first suspension, so views
    // see the call end at once and older operations are outdated even if the service is slow to
    // reply. The channel id is copied first, since the idle state no longer serves to find it.
    ++op_;
    const std::optional<QString> dmChannelId = state().dmChannelId;
    unbindRoom();
    setState(DmCallState::idle());
    const AliveToken alive = aliveToken();
    if (dmChannelId) {
        try {
            co_await ref_.read(apiClientProvider)->leaveCall(*dmChannelId);
        } catch (const std::exception& e) {
            // A failed request does not keep the user in the media room; the disconnect below
            // follows regardless.
            qCDebug(lcCalls) << "[DmCall] leave request failed:" << e.what();
        }
        if (!alive)
            co_return;
    }
    co_await disconnectQuietly();
}

QCoro::Task<void> DmCallNotifier::endForServerVoice()
{
    if (state().phase != DmCallPhase::idle)
        co_await leave();
}

// Ends the call locally without a leave request, for the cases where the service itself has
// reported that the call is over.
void DmCallNotifier::tearDown()
{
    ++op_;
    unbindRoom();
    setState(DmCallState::idle());
    runCallTask(disconnectQuietly(), "DmCallNotifier.tearDown");
}

void DmCallNotifier::handleEvent(const GatewayEvent& event)
{
    const auto endIfOurs = [this](const QString& id) {
        if (state().isActiveFor(id))
            tearDown();
    };
    // Events about other direct messages are ignored, and the generic last handler accepts every
    // remaining event type, so std::visit covers the whole variant.
    std::visit(Overloaded{
                   [&](const CallEndedEvent& e) { endIfOurs(e.dmChannelId); },
                   [&](const CallCancelEvent& e) { endIfOurs(e.dmChannelId); },
                   [&](const CallDeclinedEvent& e) { endIfOurs(e.dmChannelId); },
                   [this](const CallAnsweredEvent& e) {
                       if (state().dmChannelId != e.dmChannelId)
                           return;
                       if (state().phase == DmCallPhase::calling)
                           setState(state().withPhase(DmCallPhase::connected));
                       else if (state().phase == DmCallPhase::connecting)
                           answeredWhilePlacing_ = true;
                   },
                   [this](const SoundboardGatewayEvent& e) {
                       // Soundboard events are passed on only during a connected call, and not to
                       // a user who has deafened themselves.
                       if (state().phase == DmCallPhase::connected && !state().selfDeafened)
                           ref_.read(soundboardEventSinkProvider)(e.type, e.data, state().dmChannelId);
                   },
                   [](const auto&) {},
               },
               event);
}

void DmCallNotifier::bindRoom()
{
    // Drops earlier subscriptions and clears the sets, so binding twice does not mix the data of
    // two calls.
    unbindRoom();
    speakersSub_ = room_->activeSpeakers().listen([this](const QSet<QString>& ids) {
        sets_.speakers = orderedIds(ids);
        recompute();
    });
    micsSub_ = room_->liveMics().listen([this](const QSet<QString>& ids) {
        sets_.liveMics = orderedIds(ids);
        recompute();
    });
    rosterSub_ = room_->roster().listen([this](const QSet<QString>& ids) {
        sets_.roster = orderedIds(ids);
        recompute();
    });
    // Taken directly from the room, so people who are already there appear without waiting for the
    // next roster change.
    sets_.roster = orderedIds(room_->currentRoster());
    recompute();
}

void DmCallNotifier::unbindRoom()
{
    rosterSub_.cancel();
    speakersSub_.cancel();
    micsSub_.cancel();
    sets_ = {};
}

void DmCallNotifier::recompute()
{
    // A late stream event must not put participants into an idle state.
    if (state().phase == DmCallPhase::idle)
        return;
    const DmCallState next = recomputeParticipants(state(), sets_);
    // Writing only real differences spares the listeners updates that change nothing, as speaker
    // and mic events may come often.
    if (next != state())
        setState(next);
    QStringList ids = sets_.unionIds();
    // The pinned share moves to the front and the others keep their order: with ids a, b, c and c
    // pinned, the room is asked for c, a, b.
    if (const std::optional<QString> pinned = pinnedScreenShareOf(ids, room_->localIdentity())) {
        ids.removeOne(*pinned);
        ids.prepend(*pinned);
    }
    runCallTask(room_->watchScreenShares(ids), "DmCallNotifier.watchScreenShares");
}

// ---- the own switches: only in the media room, never sent to a server ----

QCoro::Task<void> DmCallNotifier::toggleMute()
{
    if (state().phase == DmCallPhase::idle)
        co_return;
    const bool muted = !state().selfMuted;
    const AliveToken alive = aliveToken();
    // A switch notes the current generation without raising it, so it does not overtake a start or
    // join. If the call ends during the wait, the numbers differ and the new state is not touched.
    const quint64 op = op_;
    co_await room_->setMicrophoneEnabled(!muted);
    if (current(op, alive))
        setState(state().withSelfMuted(muted));
}

QCoro::Task<void> DmCallNotifier::toggleDeafen()
{
    if (state().phase == DmCallPhase::idle)
        co_return;
    const bool deafened = !state().selfDeafened;
    const AliveToken alive = aliveToken();
    const quint64 op = op_;
    co_await room_->setDeafened(deafened);
    if (!current(op, alive))
        co_return;
    // Deafening also mutes, and undeafening does not undo that. An unmuted user who deafens and
    // undeafens ends up muted, with the microphone still off, until toggleMute is called.
    if (deafened) {
        setState(state().withSelfMuted(true).withSelfDeafened(true));
        co_await room_->setMicrophoneEnabled(false);
    } else {
        setState(state().withSelfDeafened(false));
        co_await room_->setMicrophoneEnabled(!state().selfMuted);
    }
}

QCoro::Task<void> DmCallNotifier::toggleCamera()
{
    if (state().phase == DmCallPhase::idle)
        co_return;
    const bool on = !state().cameraOn;
    const AliveToken alive = aliveToken();
    const quint64 op = op_;
    co_await room_->setCameraEnabled(on);
    // Written only after the room has switched: if setCameraEnabled throws, the state keeps its
    // old value and the exception reaches whoever awaits the task.
    if (current(op, alive))
        setState(state().withCameraOn(on));
}

QCoro::Task<void> DmCallNotifier::toggleScreenShare(std::optional<media::ScreenShareRequest> quality)
{
    if (state().phase == DmCallPhase::idle)
        co_return;
    const bool on = !state().screensharing;
    const AliveToken alive = aliveToken();
    const quint64 op = op_;
    // The quality matters only when a share starts; a stop passes none, whatever the caller gave.
    co_await room_->setScreenShareEnabled(on, on ? quality : std::nullopt);
    if (current(op, alive))
        setState(state().withScreensharing(on));
}

QCoro::Task<void> DmCallNotifier::switchCamera(QString deviceId)
{
    // Without a running camera there is nothing to switch, so the call does nothing and the chosen
    // device is not remembered here.
    if (state().cameraOn)
        co_await room_->switchCamera(std::move(deviceId));
}

QCoro::Task<void> DmCallNotifier::cycleCamera()
{
    if (state().cameraOn)
        co_await room_->cycleCamera();
}

} // namespace ch
