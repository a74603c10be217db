#pragma once

#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ch {

// What one user's session leaves in the client beyond its tokens, and how to remove it, so that
// the next user (or the next sign-in) starts clean.
//
// - Per-user providers: every provider that holds one user's data is listed here (in the order
//   they are reset) and invalidated by clearUserSession; they rebuild lazily for the next user.
//   The selected community server is listed from the start; the server list and the features add
//   theirs, when first built, with registerPerUserProvider(order, name, [](ProviderContainer& c) { c.invalidate(p); }).
// - The cache database: one clearer, set by the app (setCacheClearer).
// - The gateways: disconnectors, called at sign-out (addGatewayDisconnector).
class UserSessionRegistry {
public:
    using Invalidator = std::function<void(ProviderContainer&)>;
    using CacheClearer = std::function<QCoro::Task<void>()>;
    using Disconnector = std::function<void()>;

    struct Entry {
        int order;
        QString name;
        Invalidator invalidate;
    };

    UserSessionRegistry();

    // Adds (or, for an existing name, replaces) a per-user provider. Lower orders reset first.
    void registerPerUserProvider(int order, QString name, Invalidator invalidate);
    std::vector<Entry> perUserProviders() const;

    void setCacheClearer(CacheClearer clearer) { cacheClearer_ = std::move(clearer); }
    const CacheClearer& cacheClearer() const { return cacheClearer_; }

    void addGatewayDisconnector(Disconnector disconnect) { disconnectors_.push_back(std::move(disconnect)); }
    // Calls every disconnector; a failing one does not stop the others.
    void disconnectGateways() const;

private:
    std::vector<Entry> entries_;
    CacheClearer cacheClearer_;
    std::vector<Disconnector> disconnectors_;
};

// The registry of this container (one per process in the app; tests get their own).
inline const Provider<std::shared_ptr<UserSessionRegistry>> userSessionRegistryProvider{
    "userSessionRegistryProvider", [](Ref&) { return std::make_shared<UserSessionRegistry>(); }};

// Preference keys of the mute lists, removed by the reset.
inline const QString mutedServerIdsKey = QStringLiteral("muted_server_ids");
inline const QString mutedChannelIdsKey = QStringLiteral("muted_channel_ids");
// The last visited channel per server, removed with them.
inline const QString lastVisitedChannelsKey = QStringLiteral("last_visited_channels");
// The id of the last user who signed in on this installation.
inline const QString lastUserIdKey = QStringLiteral("last_user_id");

// Empties the cache database, invalidates the per-user providers in their order and removes the
// mute lists and the last visited channels. Never fails.
QCoro::Task<void> clearUserSession(ProviderContainer& container);

} // namespace ch
