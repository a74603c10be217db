/*
 * Keeps the channel lists of the server on show together with unread counts that span servers, and
 * feeds both from requests and gateway events. attach binds it to a set of gateway clients;
 * seedFrom and loadChannels then fetch counts and lists and subscribe channels not yet subscribed,
 * and onEvent counts messages or reloads. State changes are mirrored to unreadCountsProvider, and
 * a count that falls to 0 there is cleared here. Coroutines can outlive their callers, so after a
 * wait they check the alive token and a counter, attachment_ or loadGeneration_, before they touch
 * the state.
 */
#include "features/channels/ChannelNotifier.h"

#include "features/channels/ChannelsLog.h"
#include "features/channels/LastVisitedChannels.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/database/MessageCacheRepository.h"
#include "core/notifications/AppEventBus.h"
#include "core/notifications/MutePreferences.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "models/Message.h"

#include <QJsonObject>

namespace ch {

Q_LOGGING_CATEGORY(lcUnread, "corvidhall.unread")
Q_LOGGING_CATEGORY(lcChannels, "corvidhall.channels")

namespace {

// A message created this long before its channel was subscribed was already counted by the
// backend's unread figure.
constexpr qint64 subscribeSlackMs = 1000;
// How long after applyReorder onEvent may skip one reload event.
constexpr qint64 reorderWindowMs = 3000;

// An exception_ptr can't be inspected directly, so it is rethrown and caught by type; anything
// that isn't a std::exception ends as the fixed text. The pointer must not be null.
QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

ChannelState withLists(const ChannelState& s, QList<Channel> channels, QList<ChannelCategory> categories)
{
    ChannelState next = s;
    next.channels = std::move(channels);
    next.categories = std::move(categories);
    return next;
}

} // namespace

namespace detail {

std::unique_ptr<ChannelNotifier> buildChannelNotifier(Ref& ref)
{
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(5, QStringLiteral("channelProvider"),
                                  [](ProviderContainer& c) { c.invalidate(channelProvider); });
    ref.watch(currentUserIdProvider);
    return std::make_unique<ChannelNotifier>(ref);
}

} // namespace detail

ChannelNotifier::ChannelNotifier(Ref& ref)
    : Notifier(ChannelState{}), ref_(ref), clock_(Clock::instance())
{
    ref.listen(csGatewayClientsProvider, [this](const CsGatewayClientsPtr*, const CsGatewayClientsPtr& next) { attach(next); });
    ref.listen(serverProvider, [this](const ServerState* previous, const ServerState& next) {
        if (!previous)
            return;
        // Old ids minus new ids: with A, B, C before and A, C now, B remains and is dropped. A
        // server that was merely added leaves the set empty and the state untouched.
        QSet<QString> gone;
        for (const Server& server : previous->servers)
            gone.insert(server.serverId());
        for (const Server& server : next.servers)
            gone.remove(server.serverId());
        if (!gone.isEmpty())
            dropServers(gone);
    });
    ref.listen(unreadCountsProvider, [this](const ConversationUnreadCounts* previous, const ConversationUnreadCounts& next) {
        onEngineCounts(previous, next);
    });
    // Connected once for all writers: whichever method changes the state, the engine gets the
    // counts without a call of its own.
    connect(this, &ChannelNotifier::changed, this, &ChannelNotifier::mirrorCounts);
    ref.onDispose([this] {
        eventSubscriptions_.clear();
        subscribedChannelIds_.clear();
        subscribedAtMs_.clear();
    });
    // The first attach waits until the constructor has returned, since it can write state and
    // start requests. The token is checked because the notifier may be gone by the time the
    // microtask runs.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            attach(ref_.read(csGatewayClientsProvider));
    });
}

// Starts over on a new set of clients. The old listeners go first, the subscribed ids are
// forgotten so that channels can be subscribed anew, and the raised attachment_ stops coroutines
// still working for the earlier clients. Counts in the state stay until fresh ones arrive.
void ChannelNotifier::attach(const CsGatewayClientsPtr& clients)
{
    eventSubscriptions_.clear();
    subscribedChannelIds_.clear();
    subscribedAtMs_.clear();
    ++attachment_;
    clients_ = clients;
    if (!clients || clients->isEmpty())
        return;
    // Several urls can lead to one client. Listening to it twice would raise a count by two for
    // one message.
    QList<CsGatewayClient*> seen;
    for (const auto& [url, client] : clients->entries) {
        if (!client || seen.contains(client.get()))
            continue;
        seen.append(client.get());
        eventSubscriptions_.push_back(
            client->events().listen([this, url = url](const GatewayEvent& event) { onEvent(url, event); }));
    }
    seedUnreadCounts(clients, attachment_);
    // The shown server's channels again, on the new clients (unless it has left the list).
    if (const std::optional<QString> loaded = state().loadedServerId(); loaded && ref_.read(serverProvider).find(*loaded))
        loadChannels(*loaded);
}

// --- Loading and subscribing ----------------------------------------------------------------

QCoro::Task<void> ChannelNotifier::loadChannels(QString serverId)
{
    // The task runs on even when its caller drops it, as attach and onEvent do, so serverId is
    // taken by value and the token tells after a wait whether the notifier still exists.
    const AliveToken alive = aliveToken();
    // Only the newest load may write its lists. If server A takes 1 and server B then takes 2, A's
    // late answer finds 1 against 2 and is discarded.
    const quint64 generation = ++loadGeneration_;
    const ChannelState& s = state();
    // The first channel tells whose lists these are. For another server the state starts fresh,
    // without the old lists, selection and collapse flags, but counts and the server map span
    // servers and are carried over.
    if (!s.channels.isEmpty() && s.channels.first().serverId() != serverId) {
        ChannelState next;
        next.isLoading = true;
        next.unreadCounts = s.unreadCounts;
        next.channelServerMap = s.channelServerMap;
        setState(std::move(next));
    } else {
        updateState([](const ChannelState& old) {
            ChannelState next = old;
            // A reload with rows on show doesn't raise the flag; the old rows stay until the
            // answer comes.
            next.isLoading = old.channels.isEmpty() && old.categories.isEmpty();
            return next;
        });
    }

    // Takes the flag back after a failure. The generation test keeps an overtaken load from ending
    // the loading state of the newer one; alive comes first because state() needs a living object.
    const auto settle = [&] {
        if (alive && generation == loadGeneration_ && state().isLoading)
            updateState([](const ChannelState& old) {
                ChannelState next = old;
                next.isLoading = false;
                return next;
            });
    };
    try {
        std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
        std::unique_ptr<ChannelApi> channelApi = api->channels();
        std::unique_ptr<ServerApi> serverApi = api->servers();
        // Both requests run at once.
        QCoro::Task<QList<Channel>> channelsTask = channelApi->getChannels(serverId);
        QCoro::Task<QList<ChannelCategory>> categoriesTask = serverApi->getCategories(serverId);
        // Nothing is written until both answers are in, so if either request fails neither list is
        // replaced and new channels never stand beside old categories.
        QList<Channel> channels = co_await std::move(channelsTask);
        QList<ChannelCategory> categories = co_await std::move(categoriesTask);
        if (!alive || generation != loadGeneration_)
            co_return;  // a later load (another server, or a reload) owns the lists
        updateState([&](const ChannelState& old) {
            ChannelState next = withLists(old, channels, std::move(categories));
            next.isLoading = false;
            return next;
        });
        // Subscribing comes after the lists are written, so the sidebar needn't wait for the cache
        // reads. Without a client nothing is marked as subscribed, which leaves the channels open
        // to a later load.
        if (std::shared_ptr<CsGatewayClient> client = ref_.read(activeCsGatewayClientProvider))
            co_await subscribeAll(std::move(channels), std::move(client));
    } catch (...) {
        qCDebug(lcUnread).noquote() << "[unread] channel load failed for" << serverId << ":" << describe(std::current_exception());
    }
    settle();
}

// Takes the server's figure only for channels not subscribed before; the others are counted live.
// With 4 counted here and 3 in a reloaded list, 4 stays, whereas a new channel reported with 3
// starts at 3, unless it is on screen.
QCoro::Task<void> ChannelNotifier::subscribeAll(QList<Channel> channels, std::shared_ptr<CsGatewayClient> client)
{
    // The bookkeeping and the counts first, in one write, so that no event arriving while the
    // cache is read can be overwritten by it.
    QHash<QString, int> counts = state().unreadCounts;
    QHash<QString, QString> servers = state().channelServerMap;
    const qint64 now = clock_.nowMs();
    const std::optional<QString> onScreen = onScreenChannel();
    QStringList fresh;
    for (const Channel& channel : channels) {
        servers.insert(channel.channelId(), channel.serverId());
        if (subscribedChannelIds_.contains(channel.channelId()))
            continue;
        subscribedChannelIds_.insert(channel.channelId());
        subscribedAtMs_.insert(channel.channelId(), now);
        if (channel.channelId() != onScreen)
            counts.insert(channel.channelId(), int(channel.unreadCount()));
        fresh.append(channel.channelId());
    }
    if (fresh.isEmpty())
        co_return;
    writeCounts(std::move(counts), std::move(servers));
    co_await subscribeOn(std::move(client), std::move(fresh), attachment_);
}

// Works through the ids one after the other. The client may be null only if channelIds is empty,
// which applySeed ensures by collecting ids only when it has a client.
QCoro::Task<void> ChannelNotifier::subscribeOn(std::shared_ptr<CsGatewayClient> client, QStringList channelIds,
                                               quint64 attachment)
{
    const AliveToken alive = aliveToken();
    // Once per channel, with the last message the cache knows, from which the server replays
    // what was missed. A first subscription without it would let live messages in ahead of the
    // replay, and would make the client forget the last id it remembers for its next session.
    for (const QString& channelId : channelIds) {
        const std::optional<QString> lastId = co_await lastKnownMessageId(channelId);
        // The clients may have been replaced during the cache read; the remaining ids are then no
        // longer sent to the old one.
        if (!alive || attachment != attachment_)
            co_return;
        client->subscribe(channelId, lastId);
    }
}

// Subscribes one channel, taken to belong to the selected server. Unlike subscribeAll it sends the
// request even if the channel is already marked as subscribed, and it leaves the count alone.
QCoro::Task<void> ChannelNotifier::subscribeChannel(QString channelId)
{
    // Without its server in the map the channel's messages could never be counted.
    if (const std::optional<QString> serverId = ref_.read(serverProvider).selectedServerId;
        serverId && state().channelServerMap.value(channelId) != *serverId) {
        QHash<QString, QString> servers = state().channelServerMap;
        servers.insert(channelId, *serverId);
        writeCounts(state().unreadCounts, std::move(servers));
    }
    // A known channel keeps its first time. Moving it forward would let onMessage reject messages
    // created between the two calls as already counted.
    if (!subscribedChannelIds_.contains(channelId)) {
        subscribedChannelIds_.insert(channelId);
        subscribedAtMs_.insert(channelId, clock_.nowMs());
    }
    // Without a client the channel still counts as subscribed; nothing is sent.
    std::shared_ptr<CsGatewayClient> client = ref_.read(activeCsGatewayClientProvider);
    if (!client)
        co_return;
    QStringList ids;
    ids.append(channelId);
    co_await subscribeOn(std::move(client), std::move(ids), attachment_);
}

// A failed read gives the same result as an empty cache, nullopt, so it costs the replay point but
// not the subscription.
QCoro::Task<std::optional<QString>> ChannelNotifier::lastKnownMessageId(QString channelId)
{
    try {
        std::shared_ptr<MessageCacheRepository> cache = ref_.read(messageCacheProvider);
        co_return co_await cache->getLastKnownMessageId(channelId);
    } catch (...) {
        qCDebug(lcUnread).noquote() << "[unread] no cached last message for" << channelId << ":" << describe(std::current_exception());
    }
    co_return std::nullopt;
}

// Sends one request per backend, not per server: three servers of which two share a url make two
// requests. Servers without a url are passed over.
void ChannelNotifier::seedUnreadCounts(const CsGatewayClientsPtr& clients, quint64 attachment)
{
    const ServerState& servers = ref_.read(serverProvider);
    QStringList urls;
    for (const Server& server : servers.servers)
        if (!server.csUrl().isEmpty() && !urls.contains(server.csUrl()))
            urls.append(server.csUrl());
    // Every backend at once; each one's counts are written as soon as they arrive, so a slow or
    // silent backend holds up nobody else.
    for (const QString& url : urls) {
        const QString target = url;
        seedFrom(target, clients, attachment);
    }
}

// Handles one backend; a failure ends just this task and leaves the existing counts in place.
QCoro::Task<void> ChannelNotifier::seedFrom(QString url, CsGatewayClientsPtr clients, quint64 attachment)
{
    const AliveToken alive = aliveToken();
    UnreadCounts counts;
    try {
        std::unique_ptr<ChannelApi> channels = ref_.read(apiClientProvider)->channels();
        counts = co_await channels->getAllUnreadCounts(url);
    } catch (...) {
        qCDebug(lcUnread).noquote() << "[unread] seed failed for " + url + ": " + describe(std::current_exception());
        co_return;
    }
    if (!alive || attachment != attachment_)
        co_return;
    // A null client is allowed: the counts are still applied, only the subscriptions are left out.
    std::shared_ptr<CsGatewayClient> client = clients ? clients->find(url) : nullptr;
    co_await applySeed(url, std::move(counts), std::move(client));
}

// Merges one backend's counts into the state. A channel missing from the reply keeps its count,
// while one that is named gets the reported figure even if already subscribed, unless it is on
// screen.
QCoro::Task<void> ChannelNotifier::applySeed(QString url, UnreadCounts counts, std::shared_ptr<CsGatewayClient> client)
{
    const AliveToken alive = aliveToken();
    const quint64 attachment = attachment_;
    // A backend speaks only for the servers it serves.
    const ServerState& servers = ref_.read(serverProvider);
    QHash<QString, int> next = state().unreadCounts;
    QHash<QString, QString> map = state().channelServerMap;
    const std::optional<QString> onScreen = onScreenChannel();
    const qint64 now = clock_.nowMs();
    QStringList fresh;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Server* server = servers.find(it.value().serverId);
        if (!server || server->csUrl() != url)
            continue;
        map.insert(it.key(), it.value().serverId);
        if (it.key() != onScreen)
            next.insert(it.key(), it.value().count);
        if (client && !subscribedChannelIds_.contains(it.key())) {
            subscribedChannelIds_.insert(it.key());
            subscribedAtMs_.insert(it.key(), now);
            fresh.append(it.key());
        }
    }
    // Compared first so that a reply with no news causes no state change and no mirroring.
    if (map != state().channelServerMap || next != state().unreadCounts)
        writeCounts(std::move(next), std::move(map));
    // Each channel on its own server's gateway, with the last message this client has seen.
    co_await subscribeOn(std::move(client), std::move(fresh), attachment);
}

// --- Events ---------------------------------------------------------------------------------

bool ChannelNotifier::servesServer(const QString& csUrl, const QString& serverId) const
{
    const Server* server = ref_.read(serverProvider).find(serverId);
    return server && server->csUrl() == csUrl;
}

// Goes in two steps, from channel to server and from server to url. If either is unknown the
// answer is false and the message isn't counted.
bool ChannelNotifier::deliveredByOwnServer(const QString& csUrl, const QString& channelId) const
{
    auto it = state().channelServerMap.constFind(channelId);
    return it != state().channelServerMap.cend() && servesServer(csUrl, it.value());
}

// Dispatches by event type at compile time; a type without a branch is ignored. An event that is
// handled by its serverId must come from that server's own backend. A return inside the lambda
// ends just the handling of this event.
void ChannelNotifier::onEvent(const QString& csUrl, const GatewayEvent& event)
{
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, MessageCreateEvent>) {
                onMessage(csUrl, e.data);
            } else if constexpr (std::is_same_v<E, ForumPostCreateEvent>) {
                onForumPost(csUrl, e.data);
            } else if constexpr (std::is_same_v<E, ChannelCreateEvent> || std::is_same_v<E, RoleUpdateEvent>
                                 || std::is_same_v<E, RoleDeleteEvent>) {
                if (servesServer(csUrl, e.serverId))
                    reloadShown(e.serverId);
            } else if constexpr (std::is_same_v<E, ChannelUpdateEvent>) {
                if (!servesServer(csUrl, e.serverId) || !state().isShown(e.serverId))
                    return;
                // Skips one reload event after a local reorder: with a reorder at 10000 ms the
                // limit is 13000, so an event at 10400 clears the limit and returns, and another
                // at 10500 loads again. An event without reload set isn't held back.
                if (e.reload && suppressReloadUntilMs_ && clock_.nowMs() < *suppressReloadUntilMs_) {
                    suppressReloadUntilMs_.reset();
                    return;
                }
                loadChannels(e.serverId);
            } else if constexpr (std::is_same_v<E, ChannelDeleteEvent>) {
                if (servesServer(csUrl, e.serverId) && state().isShown(e.serverId))
                    removeChannel(e.channelId);
            } else if constexpr (std::is_same_v<E, ChannelOverrideUpdateEvent>) {
                // The server comes from the loaded lists, not from the event, so an override
                // change reported by that server's backend reloads them whichever channel is
                // meant.
                if (const std::optional<QString> loaded = state().loadedServerId(); loaded && servesServer(csUrl, *loaded))
                    loadChannels(*loaded);
            } else if constexpr (std::is_same_v<E, MemberRoleUpdateEvent>) {
                // Only a change to the user's own roles leads to a reload; those of other members
                // are ignored.
                if (servesServer(csUrl, e.serverId) && ref_.read(currentUserIdProvider) == e.userId)
                    reloadShown(e.serverId);
            }
        },
        event);
}

// loadChannels replaces the lists on show, so an event about some other server must not get that
// far.
void ChannelNotifier::reloadShown(const QString& serverId)
{
    if (state().isShown(serverId))
        loadChannels(serverId);
}

// Goes by the active conversation, not by selectedChannelId. No conversation, or one that isn't a
// CsChannelRef, gives nullopt, which equals no channel id in the callers' comparisons.
std::optional<QString> ChannelNotifier::onScreenChannel()
{
    if (const std::optional<ConversationRef>& active = ref_.read(activeConversationProvider))
        if (const auto* channel = std::get_if<CsChannelRef>(&*active))
            return channel->channelId;
    return std::nullopt;
}

void ChannelNotifier::mirrorCounts()
{
    // Every change in one write: one per channel would copy the engine's table as many times.
    QHash<QString, int> changed;
    // Ids passed to the second callback come without a count and are sent as 0, so the engine
    // doesn't keep an old number for them.
    mirror_.write(
        state().unreadCounts, [&](const QString& id, int count) { changed.insert(id, count); },
        [&](const QString& id) { changed.insert(id, 0); });
    ref_.read(unreadCountsProvider.notifier()).setChannelCounts(changed);
}

// The way back from the engine. Only a fall from non-zero to 0 clears a channel, say from 3 to 0;
// one that was absent or 0 before is left alone. The exchange ends by itself because clearUnread
// returns at once when the count is 0.
void ChannelNotifier::onEngineCounts(const ConversationUnreadCounts* previous, const ConversationUnreadCounts& next)
{
    for (auto it = next.channels.cbegin(); it != next.channels.cend(); ++it)
        if (it.value() == 0 && previous && previous->channels.value(it.key()) != 0)
            clearUnread(it.key());
    // The engine's counts were reset (a new session): it hears every count again.
    const QHash<QString, int>& mine = state().unreadCounts;
    ConversationUnreadCountsNotifier& engine = ref_.read(unreadCountsProvider.notifier());
    // Tests for a missing entry, not for a value of 0: an entry of 0 means the channel was read,
    // and sending the count again would undo that.
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        if (it.value() != 0 && !next.channels.contains(it.key()))
            engine.setChannelCount(it.key(), it.value());
}

// A chain of early returns decides whether a message counts. They must all come before raise; the
// mute test comes later, in announce, so a muted channel still gains unread messages but sends no
// notification.
void ChannelNotifier::onMessage(const QString& csUrl, const QJsonObject& raw)
{
    std::optional<Message> message;
    try {
        message = Message::fromJson(raw);
    } catch (const std::exception& e) {
        // Remote data: dropped here, never a fatal error report.
        qCDebug(lcUnread).noquote() << "[unread] unreadable message skipped:" << e.what();
        return;
    }
    const QString channelId = message->channelId();
    if (!subscribedChannelIds_.contains(channelId))
        return;
    // Filters replayed history by age. With a subscription at 50000 and the slack of 1000, a
    // message created at 48999 is taken as already counted and one at 49000 is counted.
    if (auto it = subscribedAtMs_.constFind(channelId); it != subscribedAtMs_.cend()
        && message->createdAt().toQDateTime().toMSecsSinceEpoch() < it.value() - subscribeSlackMs)
        return;
    if (const std::optional<QString> me = ref_.read(currentUserIdProvider); me && *me == message->authorId())
        return;
    if (onScreenChannel() == channelId)
        return;
    if (!deliveredByOwnServer(csUrl, channelId))
        return;
    raise(channelId);
    const std::optional<QString> serverId = state().channelServerMap.contains(channelId)
                                                ? std::optional<QString>(state().channelServerMap.value(channelId))
                                                : std::nullopt;
    announce(channelId, serverId, message->content());
}

// Applies the same tests as onMessage, read straight from the JSON. Only channel_id is required:
// without a usable creation time the age test is left out, and without an author the post counts
// as someone else's.
void ChannelNotifier::onForumPost(const QString& csUrl, const QJsonObject& raw)
{
    const QString channelId = raw.value(QLatin1String("channel_id")).toString();
    if (channelId.isEmpty() || !subscribedChannelIds_.contains(channelId))
        return;
    const QJsonValue created = raw.value(QLatin1String("created_at"));
    if (auto it = subscribedAtMs_.constFind(channelId); created.isString() && it != subscribedAtMs_.cend()) {
        const std::optional<DateTime> at = DateTime::parseIso(created.toString());
        if (at && at->toQDateTime().toMSecsSinceEpoch() < it.value() - subscribeSlackMs)
            return;
    }
    const QJsonValue author = raw.value(QLatin1String("author_user_id"));
    if (const std::optional<QString> me = ref_.read(currentUserIdProvider); me && author.isString() && *me == author.toString())
        return;
    if (onScreenChannel() == channelId)
        return;
    if (!deliveredByOwnServer(csUrl, channelId))
        return;
    raise(channelId);
    const QJsonValue server = raw.value(QLatin1String("server_id"));
    // The event's own server_id wins over the map; the result is used only for the mute test in
    // announce.
    std::optional<QString> serverId;
    if (server.isString())
        serverId = server.toString();
    else if (state().channelServerMap.contains(channelId))
        serverId = state().channelServerMap.value(channelId);
    announce(channelId, serverId, raw.value(QLatin1String("title")).toString());
}

void ChannelNotifier::announce(const QString& channelId, const std::optional<QString>& serverId, const QString& body)
{
    if (ref_.read(mutePreferencesProvider).isMuted(channelId, serverId))
        return;
    AppEventBus::instance().add(NewMessageNotification{channelId, std::nullopt, body, false});
}

// Replaces both tables whole. Callers build them from copies of the current state, so they must
// not wait between copy and write, or events counted in the meantime would be lost.
void ChannelNotifier::writeCounts(QHash<QString, int> counts, QHash<QString, QString> channelServers)
{
    updateState([&](const ChannelState& old) {
        ChannelState next = old;
        next.unreadCounts = std::move(counts);
        next.channelServerMap = std::move(channelServers);
        return next;
    });
}

void ChannelNotifier::raise(const QString& channelId)
{
    updateState([&](const ChannelState& old) {
        ChannelState next = old;
        next.unreadCounts.insert(channelId, old.unreadOf(channelId) + 1);
        return next;
    });
}

// --- Local edits ----------------------------------------------------------------------------

const ChannelState& ChannelNotifier::selectChannel(const QString& channelId)
{
    updateState([&](const ChannelState& old) {
        ChannelState next = old;
        next.selectedChannelId = channelId;
        return next;
    });
    return state();
}

// Stores 0 instead of removing the entry. The early return avoids a needless change signal and
// stops the echo between this notifier and the engine.
void ChannelNotifier::clearUnread(const QString& channelId)
{
    if (state().unreadOf(channelId) == 0)
        return;
    updateState([&](const ChannelState& old) {
        ChannelState next = old;
        next.unreadCounts.insert(channelId, 0);
        return next;
    });
}

// Replaces a channel with the same id, because the reload set off by a ChannelCreateEvent may have
// brought it in already; appending would then list it twice.
void ChannelNotifier::addChannel(const Channel& channel)
{
    QList<Channel> channels = state().channels;
    auto it = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.channelId() == channel.channelId(); });
    if (it != channels.end())
        *it = channel;
    else
        channels.append(channel);
    updateState([&](const ChannelState& old) { return withLists(old, std::move(channels), old.categories); });
}

// An id that isn't in the list is not added, unlike in addChannel.
void ChannelNotifier::updateChannel(const Channel& channel)
{
    QList<Channel> channels = state().channels;
    for (Channel& c : channels)
        if (c.channelId() == channel.channelId())
            c = channel;
    updateState([&](const ChannelState& old) { return withLists(old, std::move(channels), old.categories); });
}

void ChannelNotifier::removeChannel(const QString& channelId)
{
    QList<Channel> channels = state().channels;
    channels.removeIf([&](const Channel& c) { return c.channelId() == channelId; });
    updateState([&](const ChannelState& old) {
        ChannelState next = withLists(old, std::move(channels), old.categories);
        // The selection must not point to a channel that has left the list.
        if (next.selectedChannelId == channelId)
            next.selectedChannelId.reset();
        return next;
    });
}

// Replaces or appends, as addChannel does, so that adding a known category doesn't duplicate it.
void ChannelNotifier::addCategory(const ChannelCategory& category)
{
    QList<ChannelCategory> categories = state().categories;
    auto it = std::find_if(categories.begin(), categories.end(),
                           [&](const ChannelCategory& c) { return c.categoryId() == category.categoryId(); });
    if (it != categories.end())
        *it = category;
    else
        categories.append(category);
    updateState([&](const ChannelState& old) { return withLists(old, old.channels, std::move(categories)); });
}

void ChannelNotifier::renameCategory(const QString& categoryId, const QString& name)
{
    QList<ChannelCategory> categories = state().categories;
    for (ChannelCategory& c : categories)
        if (c.categoryId() == categoryId)
            c = c.copyWith({.name = name});
    updateState([&](const ChannelState& old) { return withLists(old, old.channels, std::move(categories)); });
}

// Removes the category entry alone; its channels keep their category id until a load or an update
// changes them.
void ChannelNotifier::removeCategory(const QString& categoryId)
{
    QList<ChannelCategory> categories = state().categories;
    categories.removeIf([&](const ChannelCategory& c) { return c.categoryId() == categoryId; });
    updateState([&](const ChannelState& old) { return withLists(old, old.channels, std::move(categories)); });
}

// A missing entry means open, so the first toggle collapses the category. loadChannels drops the
// flags when it replaces another server's channels.
void ChannelNotifier::toggleCategoryCollapse(const QString& categoryId)
{
    updateState([&](const ChannelState& old) {
        ChannelState next = old;
        next.categoryCollapsed.insert(categoryId, !old.categoryCollapsed.value(categoryId, false));
        return next;
    });
}

// Shows the new order without waiting for a reload. Updates are indexed by id first, so each list
// is walked once; for an id given twice the last one counts, and items not named keep their place.
void ChannelNotifier::applyReorder(const QList<ChannelPositionUpdate>& channelUpdates,
                                   const QList<CategoryPositionUpdate>& categoryUpdates)
{
    QHash<QString, ChannelPositionUpdate> byChannel;
    for (const ChannelPositionUpdate& u : channelUpdates)
        byChannel.insert(u.channelId, u);
    QHash<QString, int> byCategory;
    for (const CategoryPositionUpdate& u : categoryUpdates)
        byCategory.insert(u.categoryId, u.position);

    QList<Channel> channels = state().channels;
    for (Channel& c : channels)
        if (auto it = byChannel.constFind(c.channelId()); it != byChannel.cend())
            c = c.copyWith({.categoryId = it->categoryId, .position = it->position, .topLevelPosition = it->topLevelPosition});
    QList<ChannelCategory> categories = state().categories;
    for (ChannelCategory& c : categories)
        if (auto it = byCategory.constFind(c.categoryId()); it != byCategory.cend())
            c = c.copyWith({.position = it.value()});
    updateState([&](const ChannelState& old) { return withLists(old, std::move(channels), std::move(categories)); });
    // Counted from the local edit; a further reorder moves the limit on.
    suppressReloadUntilMs_ = clock_.nowMs() + reorderWindowMs;
}

void ChannelNotifier::dropServers(const QSet<QString>& serverIds)
{
    // A server the user left or that was deleted takes its channels and counts along; the rest
    // of the state, and the sidebar of another server, stay as they are.
    updateState([&](const ChannelState& old) {
        // Built up from an empty state: whatever isn't copied below is gone. If the loaded server
        // is among those dropped, lists, selection and collapse flags stay empty.
        ChannelState next;
        const std::optional<QString> loaded = old.loadedServerId();
        if (!loaded || !serverIds.contains(*loaded)) {
            next.channels = old.channels;
            next.categories = old.categories;
            next.categoryCollapsed = old.categoryCollapsed;
            next.selectedChannelId = old.selectedChannelId;
            next.isLoading = old.isLoading;
        }
        for (auto it = old.channelServerMap.cbegin(); it != old.channelServerMap.cend(); ++it) {
            if (serverIds.contains(it.value())) {
                // Forgetting the subscription lets the channel be subscribed and counted afresh if
                // the server comes back.
                subscribedChannelIds_.remove(it.key());
                subscribedAtMs_.remove(it.key());
                continue;
            }
            next.channelServerMap.insert(it.key(), it.value());
        }
        // Servers are looked up in the old map, since the new one no longer holds the dropped
        // channels.
        for (auto it = old.unreadCounts.cbegin(); it != old.unreadCounts.cend(); ++it)
            if (!serverIds.contains(old.channelServerMap.value(it.key())))
                next.unreadCounts.insert(it.key(), it.value());
        return next;
    });
}

// The gateway listeners stay attached, but with no subscribed ids onMessage and onForumPost count
// nothing until channels are subscribed again.
void ChannelNotifier::clear()
{
    subscribedChannelIds_.clear();
    subscribedAtMs_.clear();
    setState(ChannelState{});
}

} // namespace ch
