#pragma once

#include "features/presence/PresenceState.h"

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace ch {

// The presence store. Fed by the global gateway (READY "friends", PRESENCE_UPDATE),
// by the selected community server's gateway (PRESENCE_UPDATE) and by the member lists that are
// loaded (seedFrom). The own entry is set locally only: online at sign-in, then by the status menu
// and the away detector, and never by a remote update.
class PresenceNotifier final : public Notifier<PresenceState> {
    Q_OBJECT
public:
    explicit PresenceNotifier(Ref& ref);

    // Sets one user's status locally (any id, the own one included).
    void applyPresence(const QString& userId, UserStatus status);
    // A status that came from a gateway; ignored for the own user id.
    void applyRemotePresence(const QString& userId, UserStatus status);
    // Sends the own status with the PRESENCE_UPDATE command on the current global gateway client;
    // does not touch the map.
    void updatePresence(UserStatus status);
    // The status the user picked by hand: sent, applied to the own entry, and counted.
    void chooseOwnStatus(UserStatus status);
    // Merges the map into the store, skipping the own id; nothing for an empty map.
    void seedFrom(const QHash<QString, UserStatus>& statuses);
    // The READY snapshot's "friends" list (ignored when it is not a list).
    void seedFromReady(const QJsonObject& data);

    // Applies many remote updates as one change (the benchmark's fan-out; a gateway burst).
    void applyRemoteBatch(const QList<QPair<QString, UserStatus>>& updates);

private:
    std::optional<QString> ownId() const;
    void onGlobalEvent(const GatewayEvent& event);
    void onServerEvent(const GatewayEvent& event);
    void followGlobal();
    void followServer();
    void setOwnOnlineIfUnknown();

    Ref& ref_;
    Subscription global_;
    Subscription server_;
};

namespace detail {
std::unique_ptr<PresenceNotifier> buildPresenceNotifier(Ref& ref);
}

// Kept for the life of the container; the per-user session reset invalidates it.
inline const NotifierProvider<PresenceNotifier> presenceNotifierProvider{"presenceNotifierProvider",
                                                                         &detail::buildPresenceNotifier};

// One user's status, offline for an unknown id; watching it rebuilds only for that user.
inline const ProviderFamily<UserStatus, QString> userPresenceProvider{
    "userPresenceProvider",
    [](Ref& ref, const QString& userId) {
        return ref.watch(presenceNotifierProvider.select(
            [userId](const PresenceState& s) { return s.getPresence(userId); }));
    }};

} // namespace ch
