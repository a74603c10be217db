#pragma once

#include "models/UserIdentity.h"

#include "core/state/ProviderContainer.h"
#include "models/AccountRecords.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace ch {

// How the viewer stands to the person shown.
enum class UserRelationship { none, isSelf, friends, pendingIncoming, pendingOutgoing, blocked };

// isSelf for equal ids; else from the first friendship that names the target (as either user
// id): blocked, friends, pendingIncoming when the target sent the request (requestedBy is the
// target's id), else pendingOutgoing; none without such a friendship.
UserRelationship relationshipFrom(const QString& viewerId, const QString& targetId, const QList<Friendship>& friendships);
QString relationshipName(UserRelationship relationship);

// The highest position among the roles whose id is in the list; none when the list names none.
std::optional<qint64> maxRolePosition(const QStringList& roleIds, const QList<Role>& roles);

// The facts a user menu is built from, made fresh each time a menu or card opens.
class UserActionContext {
    Q_GADGET
    QML_VALUE_TYPE(userActionContext)
    Q_PROPERTY(ch::UserIdentity identity READ identityQml CONSTANT)
    Q_PROPERTY(QVariant serverId READ qmlServerId CONSTANT)
    Q_PROPERTY(QString relationship READ qmlRelationship CONSTANT)
public:
    UserIdentity identity;
    std::optional<QString> serverId;
    // The viewer's effective permission bits in that server; 0 where no server applies.
    qint64 viewerPermissions = 0;
    std::optional<qint64> targetRank;
    std::optional<qint64> viewerRank;
    UserRelationship relationship = UserRelationship::none;

    // Both ranks present and the viewer's strictly greater.
    bool rankOk() const { return targetRank && viewerRank && *viewerRank > *targetRank; }
    bool operator==(const UserActionContext&) const = default;

private:
    UserIdentity identityQml() const { return identity; }
    QVariant qmlServerId() const { return serverId ? QVariant(*serverId) : QVariant(); }
    QString qmlRelationship() const { return relationshipName(relationship); }
};

// One action on a person. `viewContext` is the item of the place that opened the menu or card
// (it may be gone by the time an awaited step returns: test it before showing anything).
struct UserAction {
    using Run = std::function<QCoro::Task<void>(QPointer<QQuickItem> viewContext, ProviderContainer& container,
                                                UserActionContext context)>;
    QString id;
    std::function<QString()> label;
    // A glyph name the views map to an icon (each built-in action has its own).
    QString icon;
    bool destructive = false;
    std::function<bool(const UserActionContext&)> visible;
    Run run;
};

// Services of other subsystems the actions call but that this one does not own (the server
// settings' role dialog, the report sheet, the soundboard's ignore set). An action whose service
// is not installed is not offered.
// The soundboard's ignore list as the user menu uses it ("Ignore soundboard"). The soundboard
// feature installs it by overriding soundboardIgnoreServiceProvider; the entry shows while one is
// installed.
class SoundboardIgnoreService {
public:
    virtual ~SoundboardIgnoreService() = default;
    virtual bool isIgnored(const QString& userId) const = 0;
    virtual QCoro::Task<void> toggle(QString userId) = 0;
};
inline const Provider<std::shared_ptr<SoundboardIgnoreService>> soundboardIgnoreServiceProvider{
    "soundboardIgnoreServiceProvider", [](Ref&) { return std::shared_ptr<SoundboardIgnoreService>(); }};

// The role assignment dialog of server settings ("Manage Roles"), installed the same way by
// overriding roleAssignmentServiceProvider.
class RoleAssignmentService {
public:
    virtual ~RoleAssignmentService() = default;
    virtual void show(QQuickItem* viewContext, const QString& serverId, const QString& userId, const QString& name) = 0;
};
inline const Provider<std::shared_ptr<RoleAssignmentService>> roleAssignmentServiceProvider{
    "roleAssignmentServiceProvider", [](Ref&) { return std::shared_ptr<RoleAssignmentService>(); }};

struct UserActionServices {
    std::function<QCoro::Task<void>(QQuickItem* viewContext, const QString& userId)> showReportSheet;
    // The profile card dialog; the users module installs its own at start.
    std::function<QCoro::Task<void>(QQuickItem* viewContext, const UserIdentity& identity,
                                    const std::optional<QString>& serverId)>
        showProfileCard;
    // Navigates to the home route after a direct message was opened.
    std::function<void()> goHome;
    static UserActionServices& instance();
};

// The fourteen built-in actions in their fixed order, those visible for the context, then the
// visible extra actions in their order. May be empty.
// The Lucide code point of an action's glyph name (a question mark for a name it does not know):
// menus draw glyphs by code point.
int userActionIconCodePoint(const QString& iconName);

QList<UserAction> buildUserActions(const UserActionContext& context, const QList<UserAction>& extraActions = {});

// Builds the actions; when there are any, opens a popup menu at the window position (destructive
// entries in red) and runs the chosen one while the opening view is still there.
QCoro::Task<void> showUserContextMenu(QPointer<QQuickItem> viewContext, ProviderContainer& container,
                                      UserActionContext context, QPointF globalPosition,
                                      QList<UserAction> extraActions = {});

// What kick and ban do once confirmed: through the server's settings store, which takes the
// member out of its list; a refusal is shown in a snack bar and the member stays.
QCoro::Task<void> removeServerMember(ProviderContainer& container, QString serverId, QString userId, bool ban);

// The confirmation dialog of remove_friend, block, kick and ban: true only for Confirm.
QCoro::Task<bool> confirmUserAction(QString title, std::optional<QString> message, bool destructive);

// The context of a target for the signed-in viewer: relationship from the friends store.
UserActionContext userActionContextFor(ProviderContainer& container, const UserIdentity& identity,
                                       const std::optional<QString>& serverId, qint64 viewerPermissions,
                                       std::optional<qint64> targetRank, std::optional<qint64> viewerRank);

} // namespace ch
