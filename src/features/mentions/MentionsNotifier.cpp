/*
 * Keeps one mentions inbox and its unread count from several sources: a paged feed per
 * community-server address, the global feed, and live gateway events. Events are reduced to a
 * Mention and pass through maybeFlag, which raises the count; load and loadMore merge feed pages
 * into the list, and refreshUnreadCount replaces the count with the sum the feeds report. These
 * tasks interleave at each co_await, so each takes an alive token before waiting and reads the
 * state afresh afterwards. countGeneration_ and marksInFlight_ decide whether a count that arrives
 * late may still be applied.
 */
#include "features/mentions/MentionsNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/notifications/AppEventBus.h"
#include "core/servers/ServerState.h"
#include "core/services/AppLifecycle.h"
#include "core/state/Microtask.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/ConversationUnread.h"
#include "features/mentions/MentionsLog.h"
#include "features/mentions/SelfHeldRolesNotifier.h"
#include "models/Message.h"

#include <QJsonArray>

#include <set>

namespace ch {

namespace detail {
std::unique_ptr<MentionsNotifier> buildMentions(Ref& ref)
{
    return std::make_unique<MentionsNotifier>(ref);
}
} // namespace detail

namespace {

// A missing key and a value that is not a string both read as empty text, so callers test for
// empty rather than for presence.
QString textIn(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

MentionsState afterLoad(MentionsState s)
{
    s.isLoading = false;
    return s;
}

// Servers at a, b, a give [a, b]: each address once, in order of first appearance. The constructor
// compares two such lists, so leaving one of two servers that share an address starts no new
// count.
QStringList feedsOf(const ServerState& servers)
{
    QStringList out;
    for (const Server& s : servers.servers)
        if (!s.csUrl().isEmpty() && !out.contains(s.csUrl()))
            out.append(s.csUrl());
    return out;
}

} // namespace

MentionsNotifier::MentionsNotifier(Ref& ref) : Notifier(MentionsState{}), ref_(ref)
{
    // Another user (or a sign-out): the inbox starts over.
    ref.listen(currentUserIdProvider, [this](const std::optional<QString>* previous, const std::optional<QString>& next) {
        if (previous && *previous == next)
            return;
        setState(MentionsState{});
        if (next)
            startGuarded(refreshUnreadCount());
    });
    // A new map of held roles (a sign-in, another selected backend, a prefetch, an own role
    // update) may change what the count of the selected server holds.
    ref.listen(selfHeldRolesProvider, [this](const HeldRoles*, const HeldRoles&) { startGuarded(refreshUnreadCount()); });
    // Joining or leaving a server on another address adds or drops a feed.
    ref.listen(serverProvider, [this](const ServerState* previous, const ServerState& next) {
        if (!previous || feedsOf(*previous) != feedsOf(next))
            startGuarded(refreshUnreadCount());
    });
    ref.listen(csGatewayClientsProvider, [this](const CsGatewayClientsPtr*, const CsGatewayClientsPtr&) { attachCsGateways(); });
    ref.listen(qorGatewayClientProvider, [this](const std::shared_ptr<QorGatewayClient>*,
                                                const std::shared_ptr<QorGatewayClient>&) { attachQorGateway(); });
    attachQorGateway();
    // The gateway handlers capture this, so their subscriptions have to end together with the
    // notifier.
    ref.onDispose([this] {
        cancelCsGateways();
        qorEvents_.cancel();
    });
    // Runs after the constructor has returned, by which time the notifier may already be disposed;
    // the token is checked before any member is touched.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (!alive)
            return;
        attachCsGateways();
        if (ref_.read(currentUserIdProvider))
            startGuarded(refreshUnreadCount());
    });
}

void MentionsNotifier::cancelCsGateways()
{
    for (Subscription& s : csEvents_)
        s.cancel();
    csEvents_.clear();
}

// Starts from nothing each time: the old subscriptions go first, otherwise a client present in
// both the old and the new map would deliver its events twice.
void MentionsNotifier::attachCsGateways()
{
    cancelCsGateways();
    const CsGatewayClientsPtr clients = ref_.read(csGatewayClientsProvider);
    if (!clients)
        return;
    // One client may be entered under several addresses. It is listened to once, under the first
    // address met, so one message raises the count by one. The pointers serve only for identity
    // within this loop.
    std::set<const CsGatewayClient*> seen;
    for (const auto& [url, client] : clients->entries) {
        if (!client || !seen.insert(client.get()).second)
            continue;
        // The handler keeps its own copy of the address, since it outlives this loop and the map;
        // handleCsEvent compares that address with the one of the server an event names.
        const QString csUrl = url;
        csEvents_.push_back(client->events().listen([this, csUrl](const GatewayEvent& e) { handleCsEvent(e, csUrl); }));
    }
}

void MentionsNotifier::attachQorGateway()
{
    // Assigning the new subscription is conditional, so the old one is cancelled first; without a
    // client nothing stays attached.
    qorEvents_.cancel();
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        qorEvents_ = client->events().listen([this](const GatewayEvent& e) { handleQorEvent(e); });
}

// Brings the three event kinds that can mention someone into one Mention. Any other kind leaves m
// empty and ends after the visit. Forum events carry no author name here, so their notification
// goes out without one, and a post is represented by its title.
void MentionsNotifier::handleCsEvent(const GatewayEvent& event, const QString& csUrl)
{
    std::optional<Mention> m;
    try {
        std::visit(Overloaded{
                       [&](const MessageCreateEvent& e) {
                           const Message message = Message::fromJson(e.data);
                           m = Mention{message.mentions(), message.channelId(), textIn(e.data, "server_id"), message.authorId(),
                                       message.author() ? std::optional<QString>(message.author()->displayName()) : std::nullopt,
                                       message.content()};
                       },
                       [&](const ForumPostCreateEvent& e) {
                           m = Mention{MentionEntity::listFromJson(e.data.value(QLatin1String("mentions"))), textIn(e.data, "channel_id"),
                                       textIn(e.data, "server_id"), textIn(e.data, "author_user_id"), std::nullopt,
                                       textIn(e.data, "title")};
                       },
                       [&](const ForumCommentCreateEvent& e) {
                           m = Mention{MentionEntity::listFromJson(e.data.value(QLatin1String("mentions"))), textIn(e.data, "channel_id"),
                                       textIn(e.data, "server_id"), textIn(e.data, "author_user_id"), std::nullopt,
                                       textIn(e.data, "content")};
                       },
                       [](const auto&) {},
                   },
                   event);
    } catch (const DataError&) {
        return;  // an unreadable message is not flagged
    }
    if (!m)
        return;
    // The sender must host the server it speaks for.
    const Server* server = ref_.read(serverProvider).find(m->serverId);
    if (!server || server->csUrl() != csUrl)
        return;
    maybeFlag(*m);
}

void MentionsNotifier::handleQorEvent(const GatewayEvent& event)
{
    const auto* e = std::get_if<DmMessageCreateEvent>(&event);
    if (!e)
        return;
    Mention m;
    try {
        m.mentions = MentionEntity::listFromJson(e->data.value(QLatin1String("mentions")));
    } catch (const DataError&) {
        return;
    }
    // The channel id is taken from dm_channel_id and, when that is missing or empty, from
    // channel_id. maybeFlag compares it with the conversation on screen and uses it as the key of
    // the per-channel count.
    m.channelId = textIn(e->data, "dm_channel_id");
    if (m.channelId.isEmpty())
        m.channelId = textIn(e->data, "channel_id");
    m.authorId = textIn(e->data, "author_id");
    if (const QJsonValue name = e->data.value(QLatin1String("author_name")); name.isString())
        m.authorName = name.toString();
    m.text = textIn(e->data, "content");
    // serverId stays empty for a direct message, so maybeFlag looks up no held roles; isDm keeps
    // it off the event bus.
    m.isDm = true;
    maybeFlag(m);
}

// Takes a mention through its filters in order: signed out or written by the user, not aimed at
// the user or a held role, already visible on screen. What passes changes the count, reloads an
// open list and, for a server mention, is announced on the event bus.
void MentionsNotifier::maybeFlag(const Mention& m)
{
    const std::optional<QString> me = ref_.read(currentUserIdProvider);
    if (!me || m.authorId == *me)
        return;
    const QSet<QString> held = m.serverId.isEmpty() ? QSet<QString>() : ref_.read(selfHeldRolesProvider).value(m.serverId);
    if (!isSelfMentioned(m.mentions, me, held))
        return;
    // The conversation on screen, while the window is in front, needs no count.
    if (const std::optional<ConversationRef> active = ref_.read(activeConversationProvider)) {
        const QString activeChannel = std::visit(Overloaded{[](const CsChannelRef& r) { return r.channelId; },
                                                            [](const DmRef& r) { return r.dmChannelId; }},
                                                 *active);
        if (activeChannel == m.channelId && ref_.read(appLifecycleProvider)->state() == Qt::ApplicationActive)
            return;
    }
    // Raised before the state changes, so a count already on its way cannot overwrite this
    // increment. Example: a count asked at generation 5 finds 6 when it returns and is dropped.
    ++countGeneration_;
    MentionsState next = state();
    // A mention without a channel id still raises the global count, but gets no per-channel entry
    // under an empty key.
    if (!m.channelId.isEmpty())
        ++next.perChannelUnread[m.channelId];
    ++next.globalUnread;
    // Read before next is moved from. The event lacks the fields of an inbox item, so a filled
    // list is loaded again rather than extended; an empty one is left for the next load().
    const bool listed = !next.items.isEmpty();
    setState(std::move(next));
    if (listed)
        startGuarded(load());
    if (!m.isDm)
        AppEventBus::instance().add(MentionNotification{m.channelId, m.authorName, m.text});
}

QStringList MentionsNotifier::serverFeeds() const
{
    return feedsOf(ref_.read(serverProvider));
}

// No id, an unlisted server and an empty address all give none. safePage relies on that: none is
// unequal to every address, so an item without a known server is removed from a community server's
// page.
std::optional<QString> MentionsNotifier::feedOf(const std::optional<QString>& serverId) const
{
    const Server* server = serverId ? ref_.read(serverProvider).find(*serverId) : nullptr;
    if (!server || server->csUrl().isEmpty())
        return std::nullopt;
    return server->csUrl();
}

QCoro::Task<MentionInboxPage> MentionsNotifier::safePage(QString csUrl, int limit, std::optional<QString> before)
{
    // Taken before the first wait, as the notifier may be gone when the reply comes. The filter
    // below reads ref_ and therefore runs only while the token is alive.
    const AliveToken alive = aliveToken();
    const bool global = csUrl.isEmpty();
    MentionInboxPage page;
    try {
        // Held in a local so that the client outlives the request awaited on it.
        std::unique_ptr<MentionApi> api = ref_.read(apiClientProvider)->mentions();
        if (global)
            page = co_await api->getQorMentions(limit, before);
        else
            page = co_await api->getMentions(limit, before, csUrl);
    } catch (...) {
        qCDebug(lcMentions).noquote() << "[MentionsNotifier] feed page failed: " + mentionsFailureText(std::current_exception());
        co_return MentionInboxPage{};
    }
    // A community server lists mentions only for the servers it hosts.
    if (!global && alive)
        page.mentions.removeIf([&](const MentionInboxItem& item) { return feedOf(item.serverId) != csUrl; });
    co_return page;
}

// Fetches the first page of every feed and replaces the list with the merged result. The old items
// stay in the state while it runs, so a list on screen does not vanish during a reload.
QCoro::Task<void> MentionsNotifier::load()
{
    const AliveToken alive = aliveToken();
    updateState([](MentionsState s) {
        s.isLoading = true;
        s.error.reset();
        return s;
    });
    try {
        // Every feed is asked at once.
        auto csTask = serverPages(serverFeeds(), {});
        auto qorTask = safePage(QString(), pageSize, std::nullopt);
        ServerPages cs = co_await std::move(csTask);
        const MentionInboxPage qor = co_await std::move(qorTask);
        if (!alive)
            co_return;
        // Read again after the waits: the unread counts may have changed meanwhile, and only the
        // list, cursors and loading fields are replaced here.
        MentionsState next = state();
        next.items = mergeMentionFeeds(cs.items + qor.mentions);
        next.csCursors = std::move(cs.cursors);
        next.qorCursor = qor.nextCursor;
        // A server feed is listed in csCursors only while it has a further page, so an empty map
        // means that all of them are at their end.
        next.csExhausted = next.csCursors.isEmpty();
        next.qorExhausted = !qor.nextCursor;
        next.isLoading = false;
        setState(std::move(next));
    } catch (...) {
        if (!alive)
            co_return;
        MentionsState next = afterLoad(state());
        next.error = mentionsFailureText(std::current_exception());
        setState(std::move(next));
    }
}

// The parameters are taken by value because they must live in the coroutine across its waits;
// callers pass temporaries. A feed with no entry in after is asked from its start.
QCoro::Task<MentionsNotifier::ServerPages> MentionsNotifier::serverPages(QStringList feeds, QHash<QString, QString> after)
{
    std::vector<QCoro::Task<MentionInboxPage>> tasks;
    for (const QString& url : feeds) {
        const auto cursor = after.constFind(url);
        tasks.push_back(safePage(url, pageSize, cursor != after.constEnd() ? std::optional<QString>(*cursor) : std::nullopt));
    }
    // tasks[i] belongs to feeds[i], as both follow the same order. The requests are already
    // running, so awaiting them one by one takes about as long as the slowest.
    ServerPages out;
    for (size_t i = 0; i < tasks.size(); ++i) {
        const MentionInboxPage page = co_await std::move(tasks[i]);
        out.items += page.mentions;
        // A feed without a further page is at its end.
        if (page.nextCursor)
            out.cursors.insert(feeds[qsizetype(i)], *page.nextCursor);
    }
    co_return out;
}

QCoro::Task<void> MentionsNotifier::loadMore()
{
    // A second call during a running one would ask for the same cursors again, so it returns at
    // once, as does a call when every feed is at its end.
    if (state().isLoadingMore || (state().csExhausted && state().qorExhausted))
        co_return;
    const AliveToken alive = aliveToken();
    updateState([](MentionsState s) {
        s.isLoadingMore = true;
        return s;
    });
    try {
        const MentionsState at = state();
        // Only feeds with a cursor are asked. With three feeds of which one has more, this sends
        // one server request, and the cursors it returns become the new map.
        auto csTask = serverPages(at.csCursors.keys(), at.csCursors);
        const bool askQor = !at.qorExhausted && at.qorCursor;
        // When the global feed is at its end, a task that yields an empty page takes its place, so
        // the code below awaits and merges both cases alike.
        auto qorTask = askQor ? safePage(QString(), pageSize, at.qorCursor) : []() -> QCoro::Task<MentionInboxPage> { co_return MentionInboxPage{}; }();
        ServerPages cs = co_await std::move(csTask);
        const MentionInboxPage qor = co_await std::move(qorTask);
        if (!alive)
            co_return;
        MentionsState next = state();
        next.items = mergeMentionFeeds(next.items + cs.items + qor.mentions);
        next.csCursors = std::move(cs.cursors);
        if (qor.nextCursor)
            next.qorCursor = qor.nextCursor;
        next.csExhausted = next.csCursors.isEmpty();
        next.qorExhausted = next.qorExhausted || !qor.nextCursor;
        next.isLoadingMore = false;
        setState(std::move(next));
    } catch (...) {
        if (!alive)
            co_return;
        MentionsState next = state();
        next.isLoadingMore = false;
        next.error = mentionsFailureText(std::current_exception());
        setState(std::move(next));
    }
}

// Asks every feed for its unread total and stores the sum. Each call takes a new generation, so of
// several overlapping counts only the latest can be applied.
QCoro::Task<void> MentionsNotifier::refreshUnreadCount()
{
    const AliveToken alive = aliveToken();
    const int generation = ++countGeneration_;
    // A count asked while a mark is under way may not include it yet. The wish is noted, and
    // markAllRead asks again when the last mark is done.
    if (marksInFlight_ > 0)
        recountAfterMarks_ = true;
    try {
        // A page size of 1 is enough, since only totalUnread is used. Totals of 3 and 4 from two
        // servers and 1 from the global feed give 8.
        std::vector<QCoro::Task<MentionInboxPage>> tasks;
        for (const QString& url : serverFeeds())
            tasks.push_back(safePage(url, 1, std::nullopt));
        tasks.push_back(safePage(QString(), 1, std::nullopt));
        int total = 0;
        for (auto& task : tasks)
            total += (co_await std::move(task)).totalUnread;
        // A count asked for before a later change of it (a mark, a dismissal, a live mention,
        // another count) is out of date.
        if (!alive || generation != countGeneration_)
            co_return;
        if (marksInFlight_ > 0)
            co_return;
        MentionsState next = state();
        next.globalUnread = total;
        setState(std::move(next));
    } catch (...) {
    }
}

// Clears the counts at once and then tells the services. The items keep their isRead, so an open
// list still shows which mentions were new. Without items there is no id to send, and only the
// local counts are cleared.
QCoro::Task<void> MentionsNotifier::markAllRead()
{
    const AliveToken alive = aliveToken();
    const QList<MentionInboxItem> items = state().items;
    ++countGeneration_;
    {
        MentionsState next = state();
        next.globalUnread = 0;
        next.perChannelUnread.clear();
        if (!items.isEmpty())
            next.lastReadMentionId = items.constFirst().mentionId;
        setState(std::move(next));
    }
    if (items.isEmpty())
        co_return;
    // From here until the decrement below, arriving counts are set aside. Nothing between the two
    // may return early while the notifier is alive, or no count would be applied again.
    ++marksInFlight_;
    // The newest mention of each feed is its mark.
    std::optional<QString> globalMark;
    QHash<QString, QString> serverMarks;
    // Takes the first item met for each feed, which depends on the list running from newest to
    // oldest. An item whose server is no longer listed has no feed and sets no mark.
    for (const MentionInboxItem& item : items) {
        if (item.kind == MentionSourceKind::dm) {
            if (!globalMark)
                globalMark = item.mentionId;
        } else if (const std::optional<QString> feed = feedOf(item.serverId); feed && !serverMarks.contains(*feed)) {
            serverMarks.insert(*feed, item.mentionId);
        }
    }
    try {
        std::unique_ptr<MentionApi> api = ref_.read(apiClientProvider)->mentions();
        std::vector<QCoro::Task<void>> marks;
        for (auto [url, id] : serverMarks.asKeyValueRange())
            marks.push_back(api->markMentionsRead(id, url));
        if (globalMark) {
            const QString globalId = *globalMark;
            marks.push_back(api->markQorMentionsRead(globalId));
        }
        // Every mark is awaited even after one fails, so one unreachable server does not keep the
        // others from finishing. Only the last failure is kept for the log.
        std::exception_ptr failure;
        for (auto& mark : marks) {
            try {
                co_await std::move(mark);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    } catch (...) {
        if (alive)
            qCDebug(lcMentions).noquote() << "[MentionsNotifier] markAllRead failed: " + mentionsFailureText(std::current_exception());
    }
    if (!alive)
        co_return;
    // A count still on its way was asked before the services had the mark.
    ++countGeneration_;
    // The flag is read and cleared only when the last mark ends: with two under way, the first to
    // finish leaves it set, and the second starts the one recount.
    if (--marksInFlight_ == 0 && std::exchange(recountAfterMarks_, false))
        startGuarded(refreshUnreadCount());
}

// Removes the item before the service answers. The item comes by value, since the caller's may lie
// in the very list that setState replaces here.
QCoro::Task<void> MentionsNotifier::deleteMention(MentionInboxItem item)
{
    const AliveToken alive = aliveToken();
    const bool wasUnread = !item.isRead;
    const QList<MentionInboxItem> before = state().items;
    ++countGeneration_;
    {
        MentionsState next = state();
        next.items.removeIf([&](const MentionInboxItem& i) { return i.mentionId == item.mentionId; });
        // The list can still hold an unread item after markAllRead has set the count to 0; the
        // lower bound keeps it at 0 rather than -1.
        if (wasUnread)
            next.globalUnread = std::max(0, next.globalUnread - 1);
        setState(std::move(next));
    }
    try {
        std::unique_ptr<MentionApi> api = ref_.read(apiClientProvider)->mentions();
        const QString id = item.mentionId;
        const bool global = item.kind == MentionSourceKind::dm;
        // A direct message goes to the global service and needs no address; any other item goes to
        // the feed of its server.
        const std::optional<QString> feed = global ? std::nullopt : feedOf(item.serverId);
        co_await api->deleteMention(id, global, feed);
    } catch (...) {
        if (!alive)
            co_return;
        qCDebug(lcMentions).noquote() << "[MentionsNotifier] deleteMention failed, restoring: "
                                             + mentionsFailureText(std::current_exception());
        ++countGeneration_;
        MentionsState next = state();
        next.items = before;
        if (wasUnread)
            ++next.globalUnread;
        setState(std::move(next));
    }
}

} // namespace ch
