/*
 * Holds one status per user id and merges updates from two gateways, member lists and the user's
 * own choices. Gateway clients can be replaced, so followGlobal() and followServer() drop the old
 * subscription and attach to the current client. Remote paths skip the own id before writing;
 * applyPresence() does not, which lets local callers set the own entry. Each change copies the
 * state, edits the copy and publishes it with setState().
 */
#include "features/presence/PresenceNotifier.h"

#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/state/Microtask.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"

#include <QJsonArray>

namespace ch {

// The match is exact and case-sensitive; any other text, the empty one included, gives offline.
UserStatus presenceFromWire(const QString& text)
{
    if (text == QLatin1String("online"))
        return UserStatus::online;
    if (text == QLatin1String("idle"))
        return UserStatus::idle;
    if (text == QLatin1String("dnd"))
        return UserStatus::dnd;
    return UserStatus::offline;
}

namespace detail {
std::unique_ptr<PresenceNotifier> buildPresenceNotifier(Ref& ref)
{
    // The callback captures nothing and gets the container passed in, so it stays valid after this
    // store and its Ref are gone.
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(6, QStringLiteral("presenceNotifierProvider"),
                                  [](ProviderContainer& c) { c.invalidate(presenceNotifierProvider); });
    return std::make_unique<PresenceNotifier>(ref);
}
} // namespace detail

PresenceNotifier::PresenceNotifier(Ref& ref) : Notifier(PresenceState{}), ref_(ref)
{
    ref.onDispose([this] {
        global_.cancel();
        server_.cancel();
    });
    ref.listen(qorGatewayClientProvider,
               [this](const std::shared_ptr<QorGatewayClient>*, const std::shared_ptr<QorGatewayClient>&) { followGlobal(); });
    ref.listen(activeCsGatewayClientProvider,
               [this](const std::shared_ptr<CsGatewayClient>*, const std::shared_ptr<CsGatewayClient>&) { followServer(); });
    ref.listen(currentUserIdProvider, [this](const std::optional<QString>*, const std::optional<QString>&) {
        setOwnOnlineIfUnknown();
    });
    // The listeners above handle later changes; this makes the first attachment once construction
    // is complete. If a listener has already attached, following again is harmless, because the
    // old subscription is cancelled first.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (!alive)
            return;
        followGlobal();
        followServer();
        setOwnOnlineIfUnknown();
    });
}

std::optional<QString> PresenceNotifier::ownId() const
{
    return ref_.read(currentUserIdProvider);
}

// An existing entry is left alone, so a repeated call cannot turn a chosen dnd back to online. The
// change is local; nothing is sent to the gateway.
void PresenceNotifier::setOwnOnlineIfUnknown()
{
    if (const std::optional<QString> me = ownId(); me && !state().contains(*me))
        applyPresence(*me, UserStatus::online);
}

void PresenceNotifier::followGlobal()
{
    // Cancelled even when there is no new client, so events from a replaced connection no longer
    // reach the store.
    global_.cancel();
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        global_ = client->events().listen([this](const GatewayEvent& e) { onGlobalEvent(e); });
}

void PresenceNotifier::followServer()
{
    server_.cancel();
    if (const std::shared_ptr<CsGatewayClient> client = ref_.read(activeCsGatewayClientProvider))
        server_ = client->events().listen([this](const GatewayEvent& e) { onServerEvent(e); });
}

void PresenceNotifier::onGlobalEvent(const GatewayEvent& event)
{
    std::visit(Overloaded{
                   [this](const ReadyEvent& e) { seedFromReady(e.data); },
                   [this](const PresenceUpdateEvent& e) { applyRemotePresence(e.userId, e.status); },
                   [](const auto&) {},
               },
               event);
}

// Only single updates are taken from the server gateway; the friends snapshot is read from the
// global one.
void PresenceNotifier::onServerEvent(const GatewayEvent& event)
{
    if (const auto* e = std::get_if<PresenceUpdateEvent>(&event))
        applyRemotePresence(e->userId, e->status);
}

void PresenceNotifier::applyPresence(const QString& userId, UserStatus status)
{
    if (userId.isEmpty())
        return;
    PresenceState next = state();
    next.statuses.insert(userId, status);
    setState(std::move(next));
}

void PresenceNotifier::applyRemotePresence(const QString& userId, UserStatus status)
{
    // An echo of the own status, perhaps an older one, must not overwrite what was set locally.
    // With no user signed in, every id is accepted.
    if (const std::optional<QString> me = ownId(); me && *me == userId)
        return;
    applyPresence(userId, status);
}

// Publishes once for the whole list: 500 updates cause one state change, not 500. If an id occurs
// twice, the later status wins.
void PresenceNotifier::applyRemoteBatch(const QList<QPair<QString, UserStatus>>& updates)
{
    if (updates.isEmpty())
        return;
    const std::optional<QString> me = ownId();
    PresenceState next = state();
    for (const auto& [id, status] : updates)
        if (!id.isEmpty() && (!me || *me != id))
            next.statuses.insert(id, status);
    setState(std::move(next));
}

void PresenceNotifier::updatePresence(UserStatus status)
{
    // Without a global client the status is not sent and not queued.
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        client->updatePresence(status);
}

void PresenceNotifier::chooseOwnStatus(UserStatus status)
{
    const std::optional<QString> me = ownId();
    if (!me)
        return;
    updatePresence(status);
    PresenceState next = state();
    next.statuses.insert(*me, status);
    // The count marks a pick by hand even when the status stays the same: choosing idle during an
    // automatic idle leaves the status but moves the count from 3 to 4, and AwayDetector then
    // gives up its claim. Status and count are published together, so no listener sees one without
    // the other.
    ++next.ownChoices;
    setState(std::move(next));
}

// Given statuses replace stored ones, while users absent from the map keep theirs.
void PresenceNotifier::seedFrom(const QHash<QString, UserStatus>& statuses)
{
    if (statuses.isEmpty())
        return;
    const std::optional<QString> me = ownId();
    PresenceState next = state();
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        if (!me || *me != it.key())
            next.statuses.insert(it.key(), it.value());
    setState(std::move(next));
}

void PresenceNotifier::seedFromReady(const QJsonObject& data)
{
    const QJsonValue friends = data.value(QLatin1String("friends"));
    // Return before touching the state, so a snapshot without a friends array causes no change.
    if (!friends.isArray())
        return;
    const std::optional<QString> me = ownId();
    PresenceState next = state();
    for (const QJsonValue& v : friends.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QJsonValue id = o.value(QLatin1String("user_id"));
        // A malformed entry is skipped by itself; the rest of the list is still applied.
        if (!id.isString())
            continue;
        const QString userId = id.toString();
        if (me && *me == userId)
            continue;
        // A missing or non-string status becomes an empty string through toString() and is
        // therefore stored as offline.
        next.statuses.insert(userId, presenceFromWire(o.value(QLatin1String("status")).toString()));
    }
    setState(std::move(next));
}

} // namespace ch
