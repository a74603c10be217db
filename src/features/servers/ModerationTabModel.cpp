/*
 * Shows a server's bans as rows built from the settings store, with the reason and the ban date
 * already put into text. Choosing a server subscribes to its settings and starts loading the bans;
 * their arrival in the store triggers the rebuild that shows them. An unban goes through the
 * store's notifier, and a failure text it returns ends up in a snack bar.
 */
#include "features/servers/ModerationTabModel.h"

#include "features/servers/ServerSettingsState.h"

#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ViewRoutines.h"

namespace ch {

ModerationTabModel::ModerationTabModel(QObject* parent) : ModerationTabModel(ProviderContainer::app(), parent) {}

ModerationTabModel::ModerationTabModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), rows_({"userId", "reason", "banned"}, this)
{
}

void ModerationTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    store_ = {};
    if (!serverId.isEmpty()) {
        // Subscribed before the load starts, so that no change it makes to the state is missed.
        store_ = container_->listen(serverSettingsProvider(serverId), [this](const auto*, const auto&) { rebuild(); });
        startDetached(container_->read(serverSettingsProvider(serverId).notifier()).loadBans());
    }
    emit serverIdChanged();
    rebuild();
}

void ModerationTabModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    emit serverIdChanged();
    rebuild();
}

bool ModerationTabModel::loading() const
{
    return serverId_.isEmpty() || container_->read(serverSettingsProvider(serverId_)).isLoading;
}

void ModerationTabModel::rebuild()
{
    QList<KeyedRow> rows;
    if (!serverId_.isEmpty()) {
        const bool german = language_.startsWith(QLatin1String("de"));
        const AppDateFormatter dates(Texts(german ? Language::German : Language::English), container_->read(timezoneProvider));
        for (const Ban& ban : container_->read(serverSettingsProvider(serverId_)).bans) {
            // A missing reason and an empty one both give an empty text, without a bare "Reason:"
            // label.
            const QString reason = ban.reason() && !ban.reason()->isEmpty() ? tr("Reason: %1").arg(*ban.reason()) : QString();
            rows.append({ban.userId(), {ban.userId(), reason, tr("Banned %1").arg(dates.formatDate(ban.bannedAt().toQDateTime()))}});
        }
    }
    rows_.apply(std::move(rows));
    emit changed();
}

void ModerationTabModel::unban(const QString& userId)
{
    if (!serverId_.isEmpty())
        startDetached(runUnban(userId));
}

// The id is passed by value because the caller's reference need not last until the request
// completes.
QCoro::Task<void> ModerationTabModel::runUnban(QString userId)
{
    const AliveToken alive = alive_.token();
    const std::optional<QString> failure =
        co_await container_->read(serverSettingsProvider(serverId_).notifier()).unbanMember(std::move(userId));
    // The token is tested first: once the model is gone, the outcome is dropped silently.
    if (alive && failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions{});
}

} // namespace ch
