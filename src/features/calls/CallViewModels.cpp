/*
 * Turns the call state, the ringing state and the direct-message list held by the provider
 * container into properties, tile rows and actions that QML can bind to. Getters read the
 * providers afresh on each call, so the models cache little: one keeps the remote camera and
 * screen flags that the room streams deliver, the tiles built from them and a revision counter.
 * Provider changes come in through subscriptions and go out as signals, while actions travel the
 * other way as detached tasks on the notifiers. Results come back through the providers, apart
 * from the outcome signal and the snack bars of a placed call.
 */
#include "features/calls/CallViewModels.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/ui/ViewRoutines.h"
#include "features/calls/CallNames.h"
#include "features/calls/CallsLog.h"
#include "features/calls/DmCallNotifier.h"
#include "features/calls/OngoingCallsNotifier.h"
#include "features/calls/RingControllerNotifier.h"
#include "features/common/DmListContract.h"
#include "models/UserIdentity.h"

#include <QPointer>

namespace ch {

namespace {

DmCallNotifier& calls(ProviderContainer& c)
{
    return c.read(dmCallNotifierProvider.notifier());
}

// Null both for a missing id and for an id the list does not hold; callers pass that null on to
// CallNames. The pointer is used within one synchronous call and never stored, because a list
// update may replace what it points to.
const DmChannel* dmOf(ProviderContainer& c, const std::optional<QString>& id)
{
    return id ? c.read(sharedDmListProvider).find(*id) : nullptr;
}

// Empty when nobody is signed in, so code that treats the own id as a real user has to check for
// that first.
QString ownIdOf(ProviderContainer& c)
{
    return c.read(currentUserIdProvider).value_or(QString());
}

} // namespace

// ---- the call ----

DmCallModel::DmCallModel(QObject* parent) : DmCallModel(ProviderContainer::app(), parent) {}

DmCallModel::DmCallModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container),
      tiles_({"id", "kind", "name", "identity", "isSelf", "speaking", "micLive"})
{
    // The tiles are rebuilt before the signal goes out, so a handler of changed() that looks at
    // them finds rows matching the new state.
    const auto onCall = [this](const auto*, const auto&) {
        rebuildTiles();
        emit changed();
    };
    subs_.push_back(container.listen(dmCallNotifierProvider, onCall));
    subs_.push_back(container.listen(sharedDmListProvider, onCall));
    // Ongoing calls of other direct messages affect neither the tiles nor the call properties, so
    // they have a signal of their own and leave the rest alone.
    subs_.push_back(container.listen(ongoingCallsProvider, [this](const auto*, const auto&) {
        ++ongoingRevision_;
        emit ongoingChanged();
    }));
    LiveKitVoiceRoom& room = calls(container).room();
    // Keeps just the users whose map value tests true, which lets contains() and keys() serve as
    // the answer later. A map with a track for "a" and a null entry for "b" becomes {"a": true}.
    const auto toFlags = [](const LiveKitVoiceRoom::TrackMap& map) {
        QMap<QString, bool> out;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value())
                out.insert(it.key(), true);
        }
        return out;
    };
    // The first map comes as a microtask that the subscription does not cancel: the alive token
    // keeps it from a model that is gone by then.
    subs_.push_back(room.listenRemoteCameraTracks([this, toFlags, alive = alive_.token()](const LiveKitVoiceRoom::TrackMap& map) {
        if (!alive)
            return;
        cameras_ = toFlags(map);
        // No changed() here: the properties it notifies read the call state and not the track
        // maps, and the tiles pointer itself is constant.
        rebuildTiles();
    }));
    subs_.push_back(room.listenRemoteScreenTracks([this, toFlags, alive = alive_.token()](const LiveKitVoiceRoom::TrackMap& map) {
        if (!alive)
            return;
        screens_ = toFlags(map);
        rebuildTiles();
    }));
    // A model created while a call is already running starts with its participants instead of
    // waiting for the next change.
    rebuildTiles();
}

static const DmCallState& callState(ProviderContainer& c)
{
    return c.read(dmCallNotifierProvider);
}

QString DmCallModel::phase() const
{
    switch (callState(*container_).phase) {
    case DmCallPhase::idle: return QStringLiteral("idle");
    case DmCallPhase::calling: return QStringLiteral("calling");
    case DmCallPhase::connecting: return QStringLiteral("connecting");
    case DmCallPhase::connected: return QStringLiteral("connected");
    }
    // Reached only by a value outside the four enumerators. The switch has no default, so a
    // compiler can warn when a new phase is added without a name here.
    return QStringLiteral("idle");
}

bool DmCallModel::active() const { return callState(*container_).phase != DmCallPhase::idle; }
QString DmCallModel::dmChannelId() const { return callState(*container_).dmChannelId.value_or(QString()); }
bool DmCallModel::isGroup() const { return callState(*container_).isGroup; }
bool DmCallModel::selfMuted() const { return callState(*container_).selfMuted; }
bool DmCallModel::selfDeafened() const { return callState(*container_).selfDeafened; }
bool DmCallModel::cameraOn() const { return callState(*container_).cameraOn; }
bool DmCallModel::screensharing() const { return callState(*container_).screensharing; }

QString DmCallModel::title() const
{
    // Depends on the direct-message list as well as the call, which is why the constructor also
    // listens to the list.
    return CallNames::callTitle(dmOf(*container_, callState(*container_).dmChannelId), ownIdOf(*container_));
}

QString DmCallModel::statusText() const
{
    switch (callState(*container_).phase) {
    case DmCallPhase::calling: return tr("Calling…");
    case DmCallPhase::connecting: return tr("Connecting…");
    case DmCallPhase::connected: return tr("In call");
    case DmCallPhase::idle: break;
    }
    return {};
}

QString DmCallModel::emptyText() const
{
    // Every phase other than calling gives the connecting text, including connected, where the
    // stage may be empty until the participants arrive.
    return callState(*container_).phase == DmCallPhase::calling ? tr("Calling…") : tr("Connecting…");
}

bool DmCallModel::isActiveFor(const QString& dmChannelId) const { return callState(*container_).isActiveFor(dmChannelId); }

QStringList DmCallModel::ongoingIds() const
{
    const QSet<QString>& ids = container_->read(ongoingCallsProvider);
    // A QSet has no dependable order; sorting keeps the list the same for the same ids, so views
    // do not reshuffle.
    QStringList out(ids.begin(), ids.end());
    out.sort();
    return out;
}

bool DmCallModel::isOngoing(const QString& dmChannelId) const
{
    return container_->read(ongoingCallsProvider).contains(dmChannelId);
}

// Builds the full row list from the call state and the two track maps, then hands it to the keyed
// model in one go. It has to run after a change to any of those inputs; the constructor's
// listeners see to that.
void DmCallModel::rebuildTiles()
{
    const DmCallState& s = callState(*container_);
    const DmChannel* dm = dmOf(*container_, s.dmChannelId);
    const QString me = ownIdOf(*container_);
    const std::optional<User> self = container_->read(currentUserProvider);
    // The member record of the direct message wins. The signed-in user's own record covers the
    // case where the list lacks the channel or the member, and an id known to neither is shown
    // with the id itself as its name.
    const auto identityOf = [&](const QString& id) {
        if (const DmChannelMember* m = CallNames::memberOf(dm, id))
            return UserIdentity::fromDmMember(*m);
        if (id == me && self)
            return UserIdentity::fromUser(*self);
        return UserIdentity::fromId(id, id);
    };
    QList<KeyedRow> rows;
    for (const DmCallParticipant& p : s.participants) {
        const UserIdentity who = identityOf(p.userId);
        // The room reports remote tracks only, so the own camera comes from the call state and
        // that of the others from the track flags.
        const bool camera = p.userId == me ? s.cameraOn : cameras_.contains(p.userId);
        // The cells follow the role order given to tiles_ in the constructor: id, kind, name,
        // identity, isSelf, speaking, micLive. A change to one list must be made in the other too.
        rows.append({p.userId,
                     {p.userId, camera ? QStringLiteral("camera") : QStringLiteral("avatar"), who.displayName,
                      QVariant::fromValue(who), p.userId == me, p.speaking, p.micLive}});
    }
    QStringList sharing = screens_.keys();
    // The own share is not among the remote tracks and is added from the state. The check for an
    // empty id avoids a tile without a user, the one for a duplicate avoids two rows with one key.
    if (s.screensharing && !me.isEmpty() && !sharing.contains(me))
        sharing.append(me);
    for (const QString& id : sharing) {
        const UserIdentity who = identityOf(id);
        // The prefix keeps the keys distinct: when "u1" is a participant who also shares a screen,
        // the rows are "u1" and "screen:u1". Speaking and mic state belong to the participant row,
        // so both are false here.
        rows.append({QStringLiteral("screen:") + id,
                     {QStringLiteral("screen:") + id, QStringLiteral("screenshare"), who.displayName, QVariant::fromValue(who),
                      id == me, false, false}});
    }
    // The screen flags may still hold entries when the call has ended, and those alone would
    // produce tiles. Without a call the list must be empty.
    if (s.phase == DmCallPhase::idle)
        rows.clear();
    tiles_.apply(std::move(rows));
}

void DmCallModel::start(const QString& dmChannelId, bool isGroup)
{
    // The view may destroy this model while the call is being placed, so the coroutine gets a
    // guarded pointer and tests it before emitting.
    QPointer<DmCallModel> self(this);
    // The lambda captures nothing and takes what it needs as parameters, since parameters are
    // moved into the coroutine frame while captures would die with the temporary lambda at the
    // first suspension.
    runCallTask(
        [](QPointer<DmCallModel> model, DmCallNotifier& notifier, QString id, bool group) -> QCoro::Task<void> {
            const DmCallStartOutcome outcome = co_await notifier.startInDm(id, group);
            // The snack bars do not depend on the model, so the user hears of a busy partner or a
            // failure even after the view has closed.
            if (outcome == DmCallStartOutcome::busy)
                ViewRoutines::instance()->showAppSnackBar(tr("This person is busy in another call"), SnackBarOptions::error());
            else if (outcome == DmCallStartOutcome::failed)
                ViewRoutines::instance()->showAppSnackBar(tr("Could not start the call"), SnackBarOptions::error());
            if (model)
                emit model->startFinished(outcome == DmCallStartOutcome::connected ? QStringLiteral("connected")
                                          : outcome == DmCallStartOutcome::busy  ? QStringLiteral("busy")
                                                                                 : QStringLiteral("failed"));
        }(self, calls(*container_), dmChannelId, isGroup),
        "DmCallNotifier.startInDm");
}

// The boolean result is dropped. Views learn how the join went from the phase, which passes
// through connecting and ends in connected or idle.
void DmCallModel::join(const QString& dmChannelId, bool isGroup)
{
    runCallTask([](DmCallNotifier& n, QString id, bool group) -> QCoro::Task<void> { co_await n.joinCall(id, group); }(
                    calls(*container_), dmChannelId, isGroup),
                "DmCallNotifier.joinCall");
}

void DmCallModel::leave() { runCallTask(calls(*container_).leave(), "DmCallNotifier.leave"); }
void DmCallModel::toggleMute() { runCallTask(calls(*container_).toggleMute(), "DmCallNotifier.toggleMute"); }
void DmCallModel::toggleDeafen() { runCallTask(calls(*container_).toggleDeafen(), "DmCallNotifier.toggleDeafen"); }
void DmCallModel::toggleCamera() { runCallTask(calls(*container_).toggleCamera(), "DmCallNotifier.toggleCamera"); }
void DmCallModel::cycleCamera() { runCallTask(calls(*container_).cycleCamera(), "DmCallNotifier.cycleCamera"); }

void DmCallModel::toggleScreenShare()
{
    // The notifier chooses the direction from the same state; the request counts only when a share
    // begins. A default-constructed one stands for the default screen and quality.
    const bool sharing = callState(*container_).screensharing;
    runCallTask(calls(*container_).toggleScreenShare(sharing ? std::nullopt : std::optional<media::ScreenShareRequest>(media::ScreenShareRequest{})),
                "DmCallNotifier.toggleScreenShare");
}

// ---- the ringing ----

IncomingCallModel::IncomingCallModel(QObject* parent) : IncomingCallModel(ProviderContainer::app(), parent) {}

IncomingCallModel::IncomingCallModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container)
{
    // The list is watched too, because the caller's name and identity are looked up in it and may
    // arrive after the ringing has begun.
    const auto onChange = [this](const auto*, const auto&) { emit changed(); };
    subs_.push_back(container.listen(ringControllerProvider, onChange));
    subs_.push_back(container.listen(sharedDmListProvider, onChange));
}

// Gives the event only in the ringing phase, so a call left in the state by another phase does not
// show. Sharing ownership keeps the event valid for the caller even if the ring state changes
// meanwhile.
static std::shared_ptr<const IncomingCallEvent> ringingCall(ProviderContainer& c)
{
    const RingState& s = c.read(ringControllerProvider);
    return s.phase == RingPhase::ringing ? s.call : nullptr;
}

bool IncomingCallModel::ringing() const { return ringingCall(*container_) != nullptr; }

QString IncomingCallModel::dmChannelId() const
{
    const auto call = ringingCall(*container_);
    return call ? call->dmChannelId : QString();
}

QString IncomingCallModel::callerId() const
{
    const auto call = ringingCall(*container_);
    return call ? call->from : QString();
}

QString IncomingCallModel::callerName() const
{
    const auto call = ringingCall(*container_);
    if (!call)
        return {};
    return CallNames::callerName(container_->read(sharedDmListProvider).find(call->dmChannelId), call->from);
}

QVariant IncomingCallModel::callerIdentity() const
{
    const auto call = ringingCall(*container_);
    if (!call)
        return {};
    const DmChannel* dm = container_->read(sharedDmListProvider).find(call->dmChannelId);
    if (const DmChannelMember* m = CallNames::memberOf(dm, call->from))
        return QVariant::fromValue(UserIdentity::fromDmMember(*m));
    // A caller who is not in the member list still gets an identity, made from the id and the same
    // fallback name that callerName() shows.
    return QVariant::fromValue(UserIdentity::fromId(call->from, callerName()));
}

void IncomingCallModel::accept()
{
    // Copied before the ringing stops: once the phase is no longer ringing, dmChannelId() returns
    // an empty string and there would be nothing left to join. Without a ringing call the action
    // does nothing.
    const QString id = dmChannelId();
    if (id.isEmpty())
        return;
    runCallTask(
        [](RingControllerNotifier& ring, DmCallNotifier& notifier, QString dm) -> QCoro::Task<void> {
            co_await ring.answer();
            co_await notifier.joinCall(dm, false);
        }(container_->read(ringControllerProvider.notifier()), calls(*container_), id),
        "IncomingCallOverlay.accept");
}

void IncomingCallModel::decline()
{
    const QString id = dmChannelId();
    if (id.isEmpty())
        return;
    runCallTask(
        [](std::shared_ptr<ApiClient> api, RingControllerNotifier& ring, QString dm) -> QCoro::Task<void> {
            // Sent first; the ringing stops without waiting for the answer.
            QCoro::Task<void> request = api->declineCall(dm);
            // QCoro tasks start running when they are called, so the request is already on its way
            // at this point and is only awaited further down.
            co_await ring.answer();
            try {
                co_await std::move(request);
            } catch (const std::exception& e) {
                // A failed decline is logged at debug level and goes no further, as the ringing
                // has already ended for the user.
                qCDebug(lcCalls) << "[ring] decline failed:" << e.what();
            }
        }(container_->read(apiClientProvider), container_->read(ringControllerProvider.notifier()), id),
        "IncomingCallOverlay.decline");
}

} // namespace ch
