/*
 * Keeps the signed-in user's list of direct messages, with its order, unread counts and gateway
 * subscriptions. A load replaces the list, subscribes each entry, replays messages that came too
 * early and then asks the service for counts; between loads, gateway events edit the list in
 * place. Counts are held twice, in this state and in the conversation engine, so a change to them
 * here must be followed by mirrorCounts. Coroutines take an alive token before their first await
 * and test it before touching the object again.
 */
#include "features/dms/DmListNotifier.h"

#include "core/state/Clock.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/notifications/AppEventBus.h"
#include "core/state/Microtask.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/ConversationUnread.h"
#include "models/Message.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDms, "corvidhall.dms")

namespace ch {

namespace detail {
std::unique_ptr<DmListNotifier> buildDmListNotifier(Ref& ref)
{
    // The callback captures nothing and works on the container it is given, so it does not depend
    // on the notifier built below, which the invalidation discards.
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(6, QStringLiteral("dmListProvider"),
                                  [](ProviderContainer& c) { c.invalidate(dmListProvider); });
    return std::make_unique<DmListNotifier>(ref);
}
} // namespace detail

DmListNotifier::DmListNotifier(Ref& ref) : Notifier(DmListState{}), ref_(ref)
{
    // 1. Another user (or a sign-out): forget everything without unsubscribing.
    ref.listen(currentUserIdProvider, [this](const std::optional<QString>* previous, const std::optional<QString>& next) {
        // True only when a known user is replaced. From "a" to none, the state is cleared and
        // nothing is loaded; from "a" to "b", it is cleared and reloaded; from none to "a", it is
        // only loaded.
        if (previous && *previous && *previous != next) {
            events_.cancel();
            subscribed_.clear();
            subscribedOrder_.clear();
            awaitingListing_.clear();
            setState(DmListState{});
            // With the state now empty, this drops the former user's counts from the engine too.
            mirrorCounts();
        }
        // Signing in (also the first time): the list of the user who is now signed in. The
        // Part relies on the store being built after sign-in; the root services keep it from
        // the start, so a sign-in must load it.
        if (next && (!previous || *previous != next))
            scheduleReload();
    });
    // 2.–3. The global client, and every client made after it.
    attach(ref.read(qorGatewayClientProvider), false);
    // The new client knows none of the subscriptions made through the old one, hence the true,
    // which sends them again.
    ref.listen(qorGatewayClientProvider, [this](const std::shared_ptr<QorGatewayClient>*,
                                                const std::shared_ptr<QorGatewayClient>& next) { attach(next, true); });
    // The conversation engine clears a count when its conversation opens or is seen. Whatever it
    // holds already counts as mirrored, so that the first mirror drops what this list lacks.
    mirror_.assumeWritten(ref.read(unreadCountsProvider).dms);
    ref.listen(unreadCountsProvider, [this](const ConversationUnreadCounts*, const ConversationUnreadCounts&) {
        onEngineCounts();
    });
    // 4. Disposal.
    ref.onDispose([this] {
        // Listening stops first, so no event is handled while the subscriptions are being given
        // back. The client may outlive this store, so it is told of each one.
        events_.cancel();
        if (client_)
            for (const QString& id : subscribedOrder_)
                client_->dmUnsubscribe(id);
        subscribed_.clear();
        subscribedOrder_.clear();
    });
    // 5. The first load.
    scheduleMicrotask([this, alive = aliveToken()] {
        // Deferred until the constructor has returned. By then the store may be gone or nobody
        // signed in, so both are tested.
        if (alive && ref_.read(currentUserIdProvider))
            startGuarded(loadDms());
    });
}

DmListNotifier::~DmListNotifier() = default;

// Moves the store to another client, or to none. With none, subscribedOrder_ is kept, so the next
// client can be given the same subscriptions. The old listener is cancelled first, so no event is
// handled twice.
void DmListNotifier::attach(std::shared_ptr<QorGatewayClient> client, bool resubscribe)
{
    events_.cancel();
    client_ = std::move(client);
    if (!client_)
        return;
    events_ = client_->events().listen([this](const GatewayEvent& e) { handleEvent(e); });
    if (resubscribe)
        for (const QString& id : subscribedOrder_)
            client_->dmSubscribe(id);
}

// Repeated calls for an id do nothing, so each load may call this for its whole list. The set
// answers the lookup and the list keeps the order for a later replay; both must change together.
// Without a client the id is only recorded, and attach sends it later.
void DmListNotifier::subscribe(const QString& id)
{
    if (subscribed_.contains(id))
        return;
    subscribed_.insert(id);
    subscribedOrder_.append(id);
    if (client_)
        client_->dmSubscribe(id);
}

std::optional<QString> DmListNotifier::ownId() const
{
    return ref_.read(currentUserIdProvider);
}

std::optional<QString> DmListNotifier::activeDmId() const
{
    const std::optional<ConversationRef>& active = ref_.read(activeConversationProvider);
    // An open server channel gives none as well, since only a DmRef counts here.
    if (active)
        if (const auto* dm = std::get_if<DmRef>(&*active))
            return dm->dmChannelId;
    return std::nullopt;
}

// For changes that touch only the counts. The state is set first because mirrorCounts reads the
// counts from it.
void DmListNotifier::setCounts(QHash<QString, int> counts)
{
    setState(state().copyWith({.unreadCounts = std::move(counts)}));
    mirrorCounts();
}

// A clear made in the engine and not heard of yet is taken in first: the counts it cleared are
// read, and only what came since still counts.
void DmListNotifier::mirrorCounts()
{
    // A copy, which takeClears edits; the state is replaced only if it reports a change.
    QHash<QString, int> mine = state().unreadCounts;
    if (mirror_.takeClears(ref_.read(unreadCountsProvider).dms, mine))
        setState(state().copyWith({.unreadCounts = mine}));
    const auto engine = [this]() -> ConversationUnreadCountsNotifier& { return ref_.read(unreadCountsProvider.notifier()); };
    // These writes change the counts that onEngineCounts listens to. The map passed in is a local
    // copy, so it stays the same throughout.
    mirror_.write(
        mine, [&](const QString& id, int count) { engine().setDmCount(id, count); },
        [&](const QString& id) { engine().clearDmUnread(id); });
}

// Takes over clears and writes nothing back, so a change made by mirrorCounts cannot set off
// another round of writes.
void DmListNotifier::onEngineCounts()
{
    QHash<QString, int> mine = state().unreadCounts;
    if (mirror_.takeClears(ref_.read(unreadCountsProvider).dms, mine))
        setState(state().copyWith({.unreadCounts = std::move(mine)}));
}

// Fetches the list and hands it to applyDmList. On failure the old list stays and only isLoading
// is reset. If the store has gone during the request, nothing is touched.
QCoro::Task<void> DmListNotifier::loadDms()
{
    const AliveToken alive = aliveToken();
    // Also holds off scheduleReload while the request runs.
    setState(state().copyWith({.isLoading = true}));
    std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
    QList<DmChannel> answer;
    if (!api) {
        setState(state().copyWith({.isLoading = false}));
        co_return;
    }
    try {
        answer = co_await api->dms()->getDms();
    } catch (const std::exception& e) {
        if (!alive)
            co_return;
        qCDebug(lcDms).noquote() << "[DmListNotifier] loadDms failed: " << e.what();
        setState(state().copyWith({.isLoading = false}));
        co_return;
    } catch (...) {
        if (!alive)
            co_return;
        qCDebug(lcDms).noquote() << "[DmListNotifier] loadDms failed: unknown error";
        setState(state().copyWith({.isLoading = false}));
        co_return;
    }
    if (!alive)
        co_return;
    applyDmList(answer);
}

// Makes a fetched list the current one. The order counts: the list is set before the replay,
// because onMessageCreate treats a message of an unlisted conversation as too early.
void DmListNotifier::applyDmList(const QList<DmChannel>& answer, bool fetchCounts)
{
    setState(state().copyWith({.dmChannels = sortDmsByRecency(answer), .isLoading = false}));
    QStringList ids;
    ids.reserve(answer.size());
    for (const DmChannel& dm : answer) {
        ids.append(dm.dmChannelId());
        subscribe(dm.dmChannelId());
    }
    // Messages that arrived before their direct message was listed.
    const QList<Awaiting> waiting = std::exchange(awaitingListing_, {});
    // The queue was emptied just above, so a held message gets one chance: it is counted now, or
    // dropped if it is older than the limit or its conversation is still not listed.
    const qint64 oldest = Clock::instance().nowMs() - std::chrono::milliseconds(kAwaitingMaxAge).count();
    for (const Awaiting& w : waiting)
        if (w.arrivedMs >= oldest && state().find(w.data.value(QLatin1String("channel_id")).toString()))
            onMessageCreate(w.data);
    // Comes after the replay, so the service's figure replaces the local one and is not added to
    // it: a replayed message makes the count 1, and an answer of 3 then sets it to 3, not 4.
    if (fetchCounts && !ids.isEmpty())
        startGuarded(fetchUnreadCounts(ids));
}

// The ids are taken by value because the task goes on after the caller's list is gone.
QCoro::Task<void> DmListNotifier::fetchUnreadCounts(QStringList ids)
{
    const AliveToken alive = aliveToken();
    QHash<QString, DmUnreadCount> answer;
    try {
        answer = co_await ref_.read(apiClientProvider)->dms()->getDmUnreadCounts(ids);
    } catch (const std::exception& e) {
        if (alive)
            qCDebug(lcDms).noquote() << "[DmListNotifier] fetchUnreadCounts failed: " << e.what();
        co_return;
    }
    // An empty answer is taken as no information and leaves all counts as they are.
    if (!alive || answer.isEmpty())
        co_return;
    // Read after the await, since the user may have opened another conversation meanwhile. The
    // open one is skipped, so that it does not turn unread in front of the user.
    const std::optional<QString> active = activeDmId();
    QHash<QString, int> counts = state().unreadCounts;
    // An id the answer lacks keeps its local count. With local counts B=2 and C=1, and an answer
    // of A=3 and B=0, the result is A=3 and C=1.
    for (const QString& id : ids) {
        auto it = answer.constFind(id);
        if (it == answer.cend() || (active && *active == id))
            continue;
        const int n = it->unreadCount;
        if (n < 1)
            counts.remove(id);  // the service has none: a local count falls with it
        else
            counts.insert(id, n);
    }
    setCounts(std::move(counts));
}

// The test is made twice because several events in a row can each queue a microtask before any
// load begins; once the first has set isLoading, the later ones find it and do nothing.
void DmListNotifier::scheduleReload()
{
    if (state().isLoading)
        return;
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive && !state().isLoading)
            startGuarded(loadDms());
    });
}

// Sends list events to their handlers and turns call events into notifications on the application
// bus. The generic lambda ignores the other event types.
void DmListNotifier::handleEvent(const GatewayEvent& event)
{
    std::visit(Overloaded{
                   [this](const DmMessageCreateEvent& e) { onMessageCreate(e.data); },
                   [this](const DmChannelUpdateEvent& e) { onChannelUpdate(e.dmChannel); },
                   [this](const DmChannelDeleteEvent& e) { forget(e.dmChannelId); },
                   [this](const DmMemberAddEvent& e) { onMemberAdd(e.dmChannelId, e.member); },
                   [this](const DmMemberRemoveEvent& e) { onMemberRemove(e.dmChannelId, e.userId); },
                   [this](const IncomingCallEvent& e) {
                       // The name is none when the conversation is not listed or the caller is not
                       // among its members.
                       AppEventBus::instance().add(IncomingCallNotification{e.dmChannelId, memberName(e.dmChannelId, e.from)});
                   },
                   [this](const CallStartedEvent& e) {
                       // A call the user started needs no notice to the same user.
                       if (const std::optional<QString> me = ownId(); me && *me == e.from)
                           return;
                       AppEventBus::instance().add(CallStartedNotification{e.dmChannelId, memberName(e.dmChannelId, e.from)});
                   },
                   [](const CallAnsweredEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                   [](const CallDeclinedEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                   [](const CallCancelEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                   [](const CallEndedEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                   [](const auto&) {},
               },
               event);
}

// Moves the conversation to its new place in the list, counts the message if it is unread, and
// announces it. Data that cannot be parsed is ignored. applyDmList also calls this for held
// messages, so both paths count in the same way.
void DmListNotifier::onMessageCreate(const QJsonObject& data)
{
    Message message;
    try {
        message = Message::fromJson(data);
    } catch (...) {
        return;
    }
    const QString channelId = message.channelId();
    const DmChannel* listed = state().find(channelId);
    if (!listed) {
        // An unlisted, unsubscribed channel is probably a new conversation, so the raw message
        // waits for the reload. If the id is already subscribed, the message is not held.
        if (!subscribed_.contains(channelId)) {
            // The queue is bounded: when it is full, the oldest message gives way to the new one.
            if (awaitingListing_.size() >= kAwaitingMax)
                awaitingListing_.removeFirst();
            awaitingListing_.append(Awaiting{data, Clock::instance().nowMs()});
            scheduleReload();
        }
        return;
    }
    QList<DmChannel> list;
    list.reserve(state().dmChannels.size());
    // Only the time of the last message changes; the sort below uses the new list to place the
    // conversation.
    for (const DmChannel& dm : state().dmChannels)
        list.append(dm.dmChannelId() == channelId ? dm.copyWith({.lastMessageAt = message.createdAt()}) : dm);
    QHash<QString, int> counts = state().unreadCounts;
    const std::optional<QString> active = activeDmId();
    const std::optional<QString> me = ownId();
    // With no known user this is false, and the message counts as someone else's.
    const bool own = me && *me == message.authorId();
    // A missing entry starts at 0, so the first unread message makes it 1. Own messages and those
    // in the open conversation add nothing.
    if (!own && !(active && *active == channelId))
        counts[channelId] += 1;
    // Order and count change in one step, so a listener does not see the moved conversation with
    // its old count.
    setState(state().copyWith({.dmChannels = sortDmsByRecency(list), .unreadCounts = std::move(counts)}));
    mirrorCounts();
    // Independent of the count: a message in the open conversation is announced too.
    if (!own)
        AppEventBus::instance().add(
            NewMessageNotification{channelId, memberName(channelId, message.authorId()), message.content(), true});
}

std::optional<QString> DmListNotifier::memberName(const QString& dmId, const QString& userId) const
{
    if (const DmChannel* dm = state().find(dmId))
        for (const DmChannelMember& m : dm->members())
            if (m.userId() == userId)
                return m.displayName();
    return std::nullopt;
}

void DmListNotifier::onChannelUpdate(const QJsonObject& raw)
{
    DmChannel update;
    try {
        update = DmChannel::fromJson(raw);
    } catch (...) {
        return;
    }
    // An update never adds a conversation; one that is not listed is ignored.
    const DmChannel* listed = state().find(update.dmChannelId());
    if (!listed)
        return;
    // An update may come without its last message. The known one is then carried over, or the
    // replacement would lose it.
    if (!update.lastMessage() && listed->lastMessage())
        update = update.copyWith({.lastMessage = Message(*listed->lastMessage())});
    replaceDm(update);
}

void DmListNotifier::replaceDm(const DmChannel& dm)
{
    QList<DmChannel> list = state().dmChannels;
    bool found = false;
    for (DmChannel& d : list)
        if (d.dmChannelId() == dm.dmChannelId()) {
            d = dm;
            found = true;
        }
    if (!found)
        return;
    // Sorted again because the replacement may bring another time.
    setState(state().copyWith({.dmChannels = sortDmsByRecency(list)}));
}

// Used when a conversation is deleted and when the user is removed from it. The list, the counts,
// the engine and the subscription all let go of the id.
void DmListNotifier::forget(const QString& id)
{
    QList<DmChannel> list = state().dmChannels;
    list.removeIf([&](const DmChannel& d) { return d.dmChannelId() == id; });
    QHash<QString, int> counts = state().unreadCounts;
    counts.remove(id);
    setState(state().copyWith({.dmChannels = std::move(list), .unreadCounts = std::move(counts)}));
    mirrorCounts();
    if (client_)
        client_->dmUnsubscribe(id);
    // Once the id is gone from here, a later message for it is treated as new again:
    // onMessageCreate holds it and schedules a reload.
    subscribed_.remove(id);
    subscribedOrder_.removeAll(id);
}

void DmListNotifier::onMemberRemove(const QString& dmId, const QString& userId)
{
    // If the user is the one removed, the whole conversation goes, not just a member.
    if (const std::optional<QString> me = ownId(); me && *me == userId) {
        forget(dmId);
        return;
    }
    if (!state().find(dmId))
        return;
    QList<DmChannel> list = state().dmChannels;
    for (DmChannel& d : list)
        if (d.dmChannelId() == dmId) {
            QList<DmChannelMember> members = d.members();
            members.removeIf([&](const DmChannelMember& m) { return m.userId() == userId; });
            d = d.copyWith({.members = members});
        }
    setState(state().copyWith({.dmChannels = std::move(list)}));
}

void DmListNotifier::onMemberAdd(const QString& dmId, const QJsonObject& raw)
{
    // The event brings only a member, not the conversation, so an unlisted one has to be fetched.
    if (!state().find(dmId)) {
        scheduleReload();
        return;
    }
    DmChannelMember member;
    try {
        member = DmChannelMember::fromJson(raw);
    } catch (...) {
        return;
    }
    QList<DmChannel> list = state().dmChannels;
    for (DmChannel& d : list) {
        if (d.dmChannelId() != dmId)
            continue;
        // A member already present ends the handler without a state change, so a repeated event
        // does no harm.
        for (const DmChannelMember& m : d.members())
            if (m.userId() == member.userId())
                return;
        QList<DmChannelMember> members = d.members();
        members.append(member);
        d = d.copyWith({.members = members});
    }
    setState(state().copyWith({.dmChannels = std::move(list)}));
}

// Returns the id of the one-to-one conversation with the user, now selected and subscribed,
// creating it if the list has none. Failure to create gives none, not an exception.
QCoro::Task<std::optional<QString>> DmListNotifier::openOrCreateDm(QString userId)
{
    const AliveToken alive = aliveToken();
    // While the list is empty and still loading, waits up to 5 times 80 ms, 400 ms in all, so that
    // an existing conversation can be found. After that it goes on with what there is.
    for (int i = 0; i < 5 && state().isLoading && state().dmChannels.isEmpty(); ++i) {
        co_await ClockDelay{std::chrono::milliseconds(80)};
        if (!alive)
            co_return std::nullopt;
    }
    for (const DmChannel& dm : state().dmChannels) {
        // A group may contain the user too, but it is not the private conversation asked for.
        if (dm.isGroup())
            continue;
        for (const DmChannelMember& m : dm.members())
            if (m.userId() == userId) {
                // Copied before selectDm replaces the state, because dm refers into the old list.
                const QString id = dm.dmChannelId();
                selectDm(id);
                subscribe(id);
                co_return id;
            }
    }
    setState(state().copyWith({.isLoading = true}));
    try {
        DmChannel created = co_await ref_.read(apiClientProvider)->dms()->createDm(userId);
        if (!alive)
            co_return std::nullopt;
        // Read anew after the await, as events may have changed the list. An entry with the same
        // id is removed first, so the conversation is not listed twice.
        QList<DmChannel> list = state().dmChannels;
        list.removeIf([&](const DmChannel& d) { return d.dmChannelId() == created.dmChannelId(); });
        list.append(created);
        const QString id = created.dmChannelId();
        // The list, the selection and the end of loading go out together, so the selected id is in
        // the list from the start.
        setState(state().copyWith({.dmChannels = sortDmsByRecency(list), .selectedDmId = id, .isLoading = false}));
        subscribe(id);
        co_return id;
    } catch (...) {
        if (alive)
            setState(state().copyWith({.isLoading = false}));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> DmListNotifier::createGroup(QStringList memberIds, std::optional<QString> name)
{
    const AliveToken alive = aliveToken();
    // Not caught here, unlike in openOrCreateDm: a refused group reaches the caller as an
    // exception, and none means only that the store has gone.
    DmChannel created = co_await ref_.read(apiClientProvider)->dms()->createGroup(memberIds, name);
    if (!alive)
        co_return std::nullopt;
    QList<DmChannel> list = state().dmChannels;
    list.removeIf([&](const DmChannel& d) { return d.dmChannelId() == created.dmChannelId(); });
    list.append(created);
    const QString id = created.dmChannelId();
    setState(state().copyWith({.dmChannels = sortDmsByRecency(list), .selectedDmId = id}));
    subscribe(id);
    co_return id;
}

void DmListNotifier::selectDm(const QString& dmId)
{
    setState(state().copyWith({.selectedDmId = dmId}));
}

void DmListNotifier::deselectDm()
{
    // A separate flag is needed because copyWith keeps a field that is not given, so leaving out
    // selectedDmId would keep the selection.
    setState(state().copyWith({.clearSelectedDm = true}));
}

void DmListNotifier::clearUnread(const QString& dmId)
{
    // Without an entry there is nothing to clear, and no state change or mirroring is set off.
    // Otherwise setCounts passes the removal on to the engine.
    if (!state().unreadCounts.contains(dmId))
        return;
    QHash<QString, int> counts = state().unreadCounts;
    counts.remove(dmId);
    setCounts(std::move(counts));
}

} // namespace ch
