/*
 * Turns the settings store's member list into searchable rows, rebuilt in full whenever the store,
 * the search text, the language or the server id changes. Loading state, permissions and member
 * lookups are read from the store on demand, whereas the viewer's rank is kept from the last
 * rebuild. A kick runs as a detached coroutine and reports only a failure.
 */
#include "features/servers/MembersTabModel.h"

#include "features/servers/MemberGrouping.h"
#include "features/servers/ServerSettingsState.h"

#include "core/auth/AuthNotifier.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ViewRoutines.h"

namespace ch {

MembersTabModel::MembersTabModel(QObject* parent) : MembersTabModel(ProviderContainer::app(), parent) {}

MembersTabModel::MembersTabModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container),
      rows_({"userId", "name", "initial", "joined", "rank"}, this)
{
}

void MembersTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    store_ = {};
    if (!serverId.isEmpty())
        store_ = container_->listen(serverSettingsProvider(serverId), [this](const auto*, const auto&) { rebuild(); });
    emit serverIdChanged();
    rebuild();
}

void MembersTabModel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    emit searchChanged();
    rebuild();
}

void MembersTabModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    emit searchChanged();
    rebuild();
}

bool MembersTabModel::matches(const Member& member, const QString& search)
{
    if (search.isEmpty())
        return true;
    const QString needle = search.toLower();
    // Both sides are lowered, so "ANN" finds "Joanna".
    return member.effectiveName().toLower().contains(needle) || member.userId().toLower().contains(needle);
}

bool MembersTabModel::loading() const
{
    return serverId_.isEmpty() || container_->read(serverSettingsProvider(serverId_)).isLoading;
}

qint64 MembersTabModel::permissions() const
{
    return serverId_.isEmpty() ? 0 : container_->read(serverSettingsProvider(serverId_)).permissions;
}

QString MembersTabModel::emptyText() const
{
    // Silent while loading, so that an unfilled list is not reported as having no members.
    if (loading() || rows_.rowCountValue() > 0)
        return {};
    return search_.isEmpty() ? QStringLiteral("No members") : QStringLiteral("No results for \"%1\"").arg(search_);
}

void MembersTabModel::rebuild()
{
    QList<KeyedRow> rows;
    viewerRank_ = -1;
    if (!serverId_.isEmpty()) {
        const ServerSettingsState& state = container_->read(serverSettingsProvider(serverId_));
        // A prefix test: "de" and "de-AT" both select German dates, and other values, the empty
        // one included, select English.
        const Texts texts(language_.startsWith(QLatin1String("de")) ? Language::German : Language::English);
        const AppDateFormatter dates(texts, container_->read(timezoneProvider));
        const QString viewer = container_->read(currentUserIdProvider).value_or(QString());
        for (const Member& m : state.members) {
            const std::optional<qint64> rank = memberRoleRank(m.roleIds(), state.roles);
            // Taken before the search filter, so the viewer's rank stays known when the search
            // hides the viewer's own row.
            if (m.userId() == viewer)
                viewerRank_ = rank ? int(*rank) : -1;
            if (!matches(m, search_))
                continue;
            const QString name = m.effectiveName();
            // The user id is the row's key and its first value; the other values follow the order
            // of the names given to rows_ in the constructor. A member named "anna" gets the
            // initial "A", one without a name "?".
            rows.append({m.userId(),
                         {m.userId(), name, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(),
                          QStringLiteral("Joined ") + dates.formatDate(m.joinedAt().toQDateTime()), rank ? int(*rank) : -1}});
        }
    }
    // Applied before changed() goes out, because emptyText() looks at the row count.
    rows_.apply(std::move(rows));
    emit changed();
}

QVariant MembersTabModel::memberOf(const QString& userId) const
{
    if (serverId_.isEmpty())
        return {};
    for (const Member& m : container_->read(serverSettingsProvider(serverId_)).members)
        if (m.userId() == userId)
            return QVariant::fromValue(m);
    return {};
}

void MembersTabModel::kick(const QString& userId)
{
    if (!serverId_.isEmpty())
        startDetached(runKick(userId));
}

// Takes the id by value, as the coroutine can outlive the caller's string.
QCoro::Task<void> MembersTabModel::runKick(QString userId)
{
    // Taken before the suspension, so that after it the coroutine can tell whether the model still
    // exists.
    const AliveToken alive = alive_.token();
    const std::optional<QString> failure =
        co_await container_->read(serverSettingsProvider(serverId_).notifier()).kickMember(std::move(userId));
    if (alive && failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions{});
}

} // namespace ch
