#include "core/auth/UserSession.h"

#include "core/api/SelectedCsUrl.h"
#include "core/auth/AuthLog.h"
#include "core/storage/PreferenceStore.h"

#include <algorithm>

namespace ch {

UserSessionRegistry::UserSessionRegistry()
{
    // The per-user holder the sign-in itself has; the server list (order 2) and the features
    // list theirs when they are first built.
    registerPerUserProvider(3, QStringLiteral("selectedCsUrlProvider"),
                            [](ProviderContainer& c) { c.invalidate(selectedCsUrlProvider); });
}

void UserSessionRegistry::registerPerUserProvider(int order, QString name, Invalidator invalidate)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries_.end())
        entries_.erase(it);
    Entry entry{order, std::move(name), std::move(invalidate)};
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry,
                               [](const Entry& a, const Entry& b) { return a.order < b.order; });
    entries_.insert(at, std::move(entry));
}

std::vector<UserSessionRegistry::Entry> UserSessionRegistry::perUserProviders() const
{
    return entries_;
}

void UserSessionRegistry::disconnectGateways() const
{
    for (const Disconnector& disconnect : disconnectors_) {
        try {
            if (disconnect)
                disconnect();
        } catch (const std::exception& e) {
            qCWarning(lcAuth).noquote() << "[AUTH] gateway disconnect failed (ignoring):" << e.what();
        } catch (...) {
            qCWarning(lcAuth).noquote() << "[AUTH] gateway disconnect failed (ignoring)";
        }
    }
}

QCoro::Task<void> clearUserSession(ProviderContainer& container)
{
    std::shared_ptr<UserSessionRegistry> registry;
    try {
        registry = container.read(userSessionRegistryProvider);
    } catch (...) {
    }

    // 1. The cache database. A failure here must not keep the rest from running.
    if (registry && registry->cacheClearer()) {
        try {
            UserSessionRegistry::CacheClearer clearer = registry->cacheClearer();
            co_await clearer();
        } catch (const std::exception& e) {
            qCWarning(lcAuth).noquote() << "[AUTH] clearUserSession: cache clear failed (ignoring):" << e.what();
        } catch (...) {
            qCWarning(lcAuth).noquote() << "[AUTH] clearUserSession: cache clear failed (ignoring)";
        }
    }

    // 2. Per-user providers, in order.
    if (registry) {
        for (const UserSessionRegistry::Entry& entry : registry->perUserProviders()) {
            try {
                entry.invalidate(container);
            } catch (...) {
                qCWarning(lcAuth).noquote() << "[AUTH] clearUserSession: reset of" << entry.name << "failed (ignoring)";
            }
        }
    }

    // 3. The mute lists.
    try {
        const std::shared_ptr<PreferenceStore> preferences = container.read(preferenceStoreProvider);
        preferences->remove(mutedServerIdsKey);
        preferences->remove(mutedChannelIdsKey);
        // The last visited channel per server belongs to the user too; left behind it would open
        // the previous user's channels for the next one.
        preferences->remove(lastVisitedChannelsKey);
    } catch (...) {
        qCWarning(lcAuth).noquote() << "[AUTH] clearUserSession: removing the mute lists failed (ignoring)";
    }
    co_return;
}

} // namespace ch
