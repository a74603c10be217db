#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace ch {

class PreferenceStore;

// The servers and channels the user has muted, each in the order they were added. The channel
// list mutes server channels; the notification service also looks direct-message channels up.
class MutePreferences {
public:
    MutePreferences() = default;
    MutePreferences(QStringList mutedServerIds, QStringList mutedChannelIds)
        : m_servers(std::move(mutedServerIds)), m_channels(std::move(mutedChannelIds))
    {
    }

    const QStringList& mutedServerIds() const { return m_servers; }
    const QStringList& mutedChannelIds() const { return m_channels; }
    bool isServerMuted(const QString& serverId) const { return m_servers.contains(serverId); }
    bool isChannelMuted(const QString& channelId) const { return m_channels.contains(channelId); }
    // The channel is muted, or a server id is given and that server is muted.
    bool isMuted(const QString& channelId, const std::optional<QString>& serverId = std::nullopt) const
    {
        return isChannelMuted(channelId) || (serverId && isServerMuted(*serverId));
    }

    bool operator==(const MutePreferences&) const = default;

private:
    QStringList m_servers;
    QStringList m_channels;
};

// The signed-in user's mute lists. Stored per user ("<user id>:muted_server_ids",
// "<user id>:muted_channel_ids"), so that signing out and in again keeps them; the unscoped keys
// of earlier versions are taken over by the first user who loads them and then removed. Empty at
// once, loaded in a microtask; rebuilt when another user signs in.
class MutePreferencesNotifier final : public Notifier<MutePreferences> {
    Q_OBJECT
public:
    MutePreferencesNotifier(Ref& ref, std::optional<QString> userId);

    void toggleServer(const QString& serverId);
    void toggleChannel(const QString& channelId);

    static QString serverKey(const QString& userId);
    static QString channelKey(const QString& userId);

private:
    void load();
    void store(const QString& key, const QStringList& ids);

    std::shared_ptr<PreferenceStore> m_store;
    std::optional<QString> m_userId;
};

namespace detail {
std::unique_ptr<MutePreferencesNotifier> buildMutePreferences(Ref& ref);
}

inline const NotifierProvider<MutePreferencesNotifier> mutePreferencesProvider{"mutePreferencesProvider",
                                                                               &detail::buildMutePreferences};

} // namespace ch
