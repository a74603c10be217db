#include "features/servers/ServerDialogs.h"

#include "core/servers/ServerState.h"
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QUrl>

namespace ch {

namespace {

ViewResult* open(const char* file, const QVariantMap& properties = {})
{
    const QUrl url(QStringLiteral("qrc:/CorvidHall/Servers/") + QLatin1String(file));
    return ViewRoutines::instance()->showAppDialog(url, properties);
}

} // namespace

ViewResult* showInviteDialog(const QString& serverId, const QString& slug)
{
    return open("InviteDialog.qml", {{QStringLiteral("serverId"), serverId}, {QStringLiteral("slug"), slug}});
}

ViewResult* showJoinServerDialog()
{
    return open("JoinServerDialog.qml");
}

ViewResult* showCreateServerDialog()
{
    return open("CreateServerDialog.qml");
}

ViewResult* showServerTemplateImportDialog()
{
    return open("ServerTemplateImportDialog.qml");
}

ViewResult* showRoleAssignmentDialog(const QString& serverId, const QString& userId, const QString& memberName)
{
    return open("RoleAssignmentDialog.qml", {{QStringLiteral("serverId"), serverId},
                                             {QStringLiteral("userId"), userId},
                                             {QStringLiteral("memberName"), memberName}});
}

ViewResult* confirmKick(const QString& memberName)
{
    // The confirmation of the people views, so that a kick asks the same everywhere.
    return ViewRoutines::instance()->showAppDialog(
        QUrl(QStringLiteral("qrc:/CorvidHall/Users/UserActionConfirmDialog.qml")),
        {{QStringLiteral("title"), QCoreApplication::translate("ServerSettings", "Kick")},
         {QStringLiteral("message"), QCoreApplication::translate("ServerSettings", "Kick %1 from the server?").arg(memberName)},
         {QStringLiteral("confirmText"), QCoreApplication::translate("ServerSettings", "Kick")},
         {QStringLiteral("destructive"), true}});
}

std::optional<QString> serverLinkSlug(const Server& server)
{
    for (const std::optional<QString>& slug : {server.vanitySlug(), server.handle()}) {
        if (slug && !slug->trimmed().isEmpty())
            return slug;
    }
    return std::nullopt;
}

ServerDialogs* ServerDialogs::create(QQmlEngine*, QJSEngine*)
{
    auto* dialogs = new ServerDialogs;
    QQmlEngine::setObjectOwnership(dialogs, QQmlEngine::JavaScriptOwnership);
    return dialogs;
}

ViewResult* ServerDialogs::showInviteDialog(const QString& serverId, const QString& slug)
{
    return ch::showInviteDialog(serverId, slug);
}

ViewResult* ServerDialogs::showInviteDialogFor(const QString& serverId)
{
    std::optional<QString> slug;
    if (ProviderContainer::hasApp()) {
        if (const Server* server = ProviderContainer::app().read(serverProvider).find(serverId))
            slug = serverLinkSlug(*server);
    }
    return ch::showInviteDialog(serverId, slug.value_or(QString()));
}

ViewResult* ServerDialogs::showJoinServerDialog()
{
    return ch::showJoinServerDialog();
}

ViewResult* ServerDialogs::showCreateServerDialog()
{
    return ch::showCreateServerDialog();
}

ViewResult* ServerDialogs::showServerTemplateImportDialog()
{
    return ch::showServerTemplateImportDialog();
}

ViewResult* ServerDialogs::showRoleAssignmentDialog(const QString& serverId, const QString& userId, const QString& memberName)
{
    return ch::showRoleAssignmentDialog(serverId, userId, memberName);
}

ViewResult* ServerDialogs::confirmKick(const QString& memberName)
{
    return ch::confirmKick(memberName);
}

} // namespace ch
