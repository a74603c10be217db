#include "features/servers/ServerSettingsViewModel.h"

#include "features/servers/ServerSettingsState.h"

#include "core/permissions/PermissionChecker.h"

#include <QCoreApplication>

namespace ch {

// Without a running client (a view built on its own) there is nothing to show.
ServerSettingsViewModel::ServerSettingsViewModel(QObject* parent)
    : QObject(parent), container_(ProviderContainer::hasApp() ? &ProviderContainer::app() : nullptr)
{
}

ServerSettingsViewModel::ServerSettingsViewModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void ServerSettingsViewModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    store_ = {};
    if (!serverId.isEmpty() && container_)
        store_ = container_->listen(serverSettingsProvider(serverId).select([](const ServerSettingsState& s) {
            return std::make_pair(s.isLoading, s.permissions);
        }),
                                    [this](const auto*, const auto&) { emit categoriesChanged(); });
    selected_ = QStringLiteral("overview");
    emit serverIdChanged();
    emit categoriesChanged();
    emit selectedChanged();
}

QStringList ServerSettingsViewModel::categoryIdsFor(qint64 permissions)
{
    QStringList ids;
    if (PermissionChecker::canManageServer(permissions))
        ids << QStringLiteral("overview");
    if (PermissionChecker::canManageRoles(permissions))
        ids << QStringLiteral("roles");
    if (PermissionChecker::canManageServer(permissions))
        ids << QStringLiteral("soundboard");
    return ids;
}

QVariantList ServerSettingsViewModel::categories() const
{
    if (serverId_.isEmpty() || !container_)
        return {};
    const qint64 bits = container_->read(serverSettingsProvider(serverId_)).permissions;
    QVariantList out;
    for (const QString& id : categoryIdsFor(bits)) {
        QString label;
        QString icon;
        if (id == QLatin1String("overview")) {
            label = QCoreApplication::translate("ServerSettings", "General");
            icon = QStringLiteral("settings");
        } else if (id == QLatin1String("soundboard")) {
            label = QCoreApplication::translate("ServerSettings", "Soundboard");
            icon = QStringLiteral("eighthNote");
        } else {
            label = QCoreApplication::translate("ServerSettings", "Roles");
            icon = QStringLiteral("shield");
        }
        out.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("label"), label}, {QStringLiteral("icon"), icon}});
    }
    return out;
}

void ServerSettingsViewModel::setSelected(const QString& id)
{
    if (id == selected_)
        return;
    selected_ = id;
    emit selectedChanged();
}

bool ServerSettingsViewModel::loading() const
{
    return serverId_.isEmpty() || !container_ || container_->read(serverSettingsProvider(serverId_)).isLoading;
}

} // namespace ch
