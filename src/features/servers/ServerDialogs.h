#pragma once

#include "core/ui/ViewResult.h"
#include "models/Server.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace ch {

// The one call that opens each dialog of joining and creating servers, through showAppDialog.
// Each returns the dialog's result, which finishes when it closes; callers that do not wait for
// it drop it.

// The invite dialog of a server; `slug` is the server's vanity slug, else its handle, empty when
// it has neither (then only invite codes are offered).
ViewResult* showInviteDialog(const QString& serverId, const QString& slug);
ViewResult* showJoinServerDialog();
ViewResult* showCreateServerDialog();
ViewResult* showServerTemplateImportDialog();
// Ticks roles to give a member of the server; the roles are the server settings store's.
ViewResult* showRoleAssignmentDialog(const QString& serverId, const QString& userId, const QString& memberName);
// "Kick <name> from the server?"; finishes with true to kick.
ViewResult* confirmKick(const QString& memberName);

// The slug of a server's permanent link: its vanity slug, else its handle; none without either.
std::optional<QString> serverLinkSlug(const Server& server);

// The same calls for QML: the `ServerDialogs` singleton of CorvidHall.Servers.
class ServerDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ServerDialogs* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE ch::ViewResult* showInviteDialog(const QString& serverId, const QString& slug);
    // The same for a server of the user's list, with the slug taken from its record.
    Q_INVOKABLE ch::ViewResult* showInviteDialogFor(const QString& serverId);
    Q_INVOKABLE ch::ViewResult* showJoinServerDialog();
    Q_INVOKABLE ch::ViewResult* showCreateServerDialog();
    Q_INVOKABLE ch::ViewResult* showServerTemplateImportDialog();
    Q_INVOKABLE ch::ViewResult* showRoleAssignmentDialog(const QString& serverId, const QString& userId,
                                                         const QString& memberName);
    Q_INVOKABLE ch::ViewResult* confirmKick(const QString& memberName);

private:
    using QObject::QObject;
};

} // namespace ch
