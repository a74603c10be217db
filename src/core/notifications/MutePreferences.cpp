/*
 * Holds the mute lists in memory as the notifier's state and mirrors them to the preference store
 * under keys scoped to the user. The state starts empty, load() fills it, and each toggle replaces
 * the whole value and then writes the one list it changed. Without a signed-in user nothing is
 * read or written, so toggles last only as long as the notifier.
 */
#include "core/notifications/MutePreferences.h"

#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QPointer>

namespace ch {
namespace {

// removeAll() returns how many entries it removed, so zero means the id was absent and is
// appended. Toggling "a" in [a, b] gives [b]; toggling it again gives [b, a].
QStringList toggled(QStringList ids, const QString& id)
{
    if (!ids.removeAll(id))
        ids.append(id);
    return ids;
}

} // namespace

MutePreferencesNotifier::MutePreferencesNotifier(Ref& ref, std::optional<QString> userId)
    : Notifier(MutePreferences()), m_store(ref.read(preferenceStoreProvider)), m_userId(std::move(userId))
{
    // The notifier may be destroyed or disposed before the microtask runs, so both are checked.
    scheduleMicrotask([self = QPointer<MutePreferencesNotifier>(this)] {
        if (self && !self->isDisposed())
            self->load();
    });
}

QString MutePreferencesNotifier::serverKey(const QString& userId)
{
    return PreferenceStore::userKey(userId, mutedServerIdsKey);
}

QString MutePreferencesNotifier::channelKey(const QString& userId)
{
    return PreferenceStore::userKey(userId, mutedChannelIdsKey);
}

void MutePreferencesNotifier::load()
{
    if (!m_userId)
        return;
    PreferenceStore& store = *m_store;
    const auto read = [&](const QString& scoped, const QString& legacy) {
        // A list under the scoped key wins, and the legacy key is then left untouched.
        if (std::optional<QStringList> ids = store.getStringList(scoped))
            return *ids;
        std::optional<QStringList> ids = store.getStringList(legacy);
        if (!ids)
            return QStringList();
        // Written under the new key before the old one is removed, so the ids are stored under at
        // least one key throughout.
        store.setStringList(scoped, *ids);
        store.remove(legacy);
        return *ids;
    };
    const QStringList servers = read(serverKey(*m_userId), mutedServerIdsKey);
    const QStringList channels = read(channelKey(*m_userId), mutedChannelIdsKey);
    setState(MutePreferences(servers, channels));
}

void MutePreferencesNotifier::store(const QString& key, const QStringList& ids)
{
    if (m_userId)
        m_store->setStringList(key, ids);
}

void MutePreferencesNotifier::toggleServer(const QString& serverId)
{
    const QStringList servers = toggled(state().mutedServerIds(), serverId);
    setState(MutePreferences(servers, state().mutedChannelIds()));
    if (m_userId)
        store(serverKey(*m_userId), servers);
}

void MutePreferencesNotifier::toggleChannel(const QString& channelId)
{
    const QStringList channels = toggled(state().mutedChannelIds(), channelId);
    setState(MutePreferences(state().mutedServerIds(), channels));
    if (m_userId)
        store(channelKey(*m_userId), channels);
}

namespace detail {
std::unique_ptr<MutePreferencesNotifier> buildMutePreferences(Ref& ref)
{
    return std::make_unique<MutePreferencesNotifier>(ref, ref.watch(currentUserIdProvider));
}
} // namespace detail

} // namespace ch
