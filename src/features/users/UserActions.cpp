/*
 * Decides what a viewer may do to another user, and does it. userActionContextFor takes a snapshot
 * of the facts, buildUserActions runs it through the visibility test of each table entry, and
 * showUserContextMenu shows the result and runs the entry picked. Visibility is tested when the
 * list is built and not again on the choice, so a run step relies on what its own test
 * established. The run steps are coroutines that reach the stores through the container, and may
 * outlive the view that opened the menu.
 */
#include "features/users/UserActions.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/permissions/PermissionChecker.h"
#include "core/ui/ViewRoutines.h"
#include "features/common/DmListContract.h"
#include "features/common/FriendsContract.h"
#include "features/common/MemberModerationContract.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>

namespace ch {

namespace {
const QString dialogUrl = QStringLiteral("qrc:/CorvidHall/Users/UserActionConfirmDialog.qml");

// Shared by message, block and report. Since unblock requires the blocked relationship, block and
// unblock never appear in the same menu.
bool notSelfNorBlocked(const UserActionContext& c)
{
    return c.relationship != UserRelationship::isSelf && c.relationship != UserRelationship::blocked;
}

// Gate of kick, ban and roles. A missing rank refuses: viewer rank 5 passes against target rank 4,
// but not against 5 or against no rank at all. The serverId test is also what lets the run steps
// of these actions dereference it.
bool moderation(const UserActionContext& c, bool (*test)(qint64))
{
    return c.serverId && c.relationship != UserRelationship::isSelf && test(c.viewerPermissions) && c.rankOk();
}

void copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void snack(const QString& text, int durationMs = 0)
{
    SnackBarOptions options;
    options.duration = std::chrono::milliseconds(durationMs);
    ViewRoutines::instance()->showAppSnackBar(text, std::move(options));
}

// A service the app's container has installed (asked at the moment the menu is built), or none.
template <class T>
T installed(const Provider<T>& provider)
{
    // Without an app container this gives a default T, which for the shared_ptr services is an
    // empty pointer; callers turn that into "not offered".
    return ProviderContainer::hasApp() ? ProviderContainer::app().read(provider) : T();
}

QCoro::Task<void> moderate(ProviderContainer& c, const UserActionContext& ctx, bool ban)
{
    // Dereferenced without a test: both callers, kick and ban, are visible only through
    // moderation(), which requires a serverId.
    QString serverId = *ctx.serverId;
    QString userId = ctx.identity.userId;
    co_await removeServerMember(c, std::move(serverId), std::move(userId), ban);
}

// The order of the append calls is the order in the menu. Labels are functions, not strings,
// because the list is built once and kept: the translation is looked up each time a label is asked
// for, so it follows the current translator.
QList<UserAction> builtInActions()

{
    QList<UserAction> a;
    a.append({QStringLiteral("message"), [] { return QCoreApplication::translate("UserActions", "Message"); }, QStringLiteral("chat"), false, notSelfNorBlocked,
              [](QPointer<QQuickItem> view, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  // The view can go away during this wait. Then neither the error message nor the
                  // navigation happens, whatever the outcome of the request.
                  const std::optional<QString> id =
                      co_await c.read(dmActionsProvider)->openOrCreateDm(ctx.identity.userId);
                  if (!view)
                      co_return;
                  if (!id) {
                      snack(QCoreApplication::translate("UserActions", "Could not open DM"));
                      co_return;
                  }
                  // An empty std::function throws when called, so the hook is tested first; with
                  // none installed the conversation is opened and the view stays where it is.
                  if (UserActionServices::instance().goHome)
                      UserActionServices::instance().goHome();
              }});
    a.append({QStringLiteral("profile"), [] { return QCoreApplication::translate("UserActions", "View Profile"); }, QStringLiteral("person"), false,
              [](const UserActionContext&) { return true; },
              [](QPointer<QQuickItem> view, ProviderContainer&, UserActionContext ctx) -> QCoro::Task<void> {
                  // The entry is visible for everyone, so the installed card is tested here;
                  // without one the action ends quietly. The view pointer handed on may be null.
                  if (const auto& show = UserActionServices::instance().showProfileCard)
                      co_await show(view.data(), ctx.identity, ctx.serverId);
              }});
    a.append({QStringLiteral("copy_handle"), [] { return QCoreApplication::translate("UserActions", "Copy Handle"); }, QStringLiteral("alternate_email"), false,
              [](const UserActionContext& c) { return c.identity.globalHandle && !c.identity.globalHandle->isEmpty(); },
              [](QPointer<QQuickItem> view, ProviderContainer&, UserActionContext ctx) -> QCoro::Task<void> {
                  // The text is copied whether or not the view still exists; only the notice
                  // depends on it.
                  copyText(ctx.identity.globalHandle.value_or(QString()));
                  if (view)
                      snack(QCoreApplication::translate("UserActions", "Handle copied"), 1000);
                  co_return;
              }});
    a.append({QStringLiteral("add_friend"), [] { return QCoreApplication::translate("UserActions", "Add Friend"); }, QStringLiteral("person_add"), false,
              [](const UserActionContext& c) { return c.relationship == UserRelationship::none; },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  // Offered only for the relationship none. The friend entries each match one
                  // relationship, so at most one of them shows, and a pendingOutgoing target gets
                  // none of add, accept, remove or unblock.
                  co_await c.read(friendActionsProvider)->sendRequest(ctx.identity.userId);
              }});
    a.append({QStringLiteral("accept_friend"), [] { return QCoreApplication::translate("UserActions", "Accept Friend"); }, QStringLiteral("how_to_reg"), false,
              [](const UserActionContext& c) { return c.relationship == UserRelationship::pendingIncoming; },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  co_await c.read(friendActionsProvider)->acceptRequest(ctx.identity.userId);
              }});
    a.append({QStringLiteral("remove_friend"), [] { return QCoreApplication::translate("UserActions", "Remove Friend"); }, QStringLiteral("person_remove"), false,
              [](const UserActionContext& c) { return c.relationship == UserRelationship::friends; },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  // With no message given, the dialog asks the general "Are you sure?". Anything
                  // but a confirmed result leaves the friendship as it is.
                  if (co_await confirmUserAction(QCoreApplication::translate("UserActions", "Remove Friend"), std::nullopt, false))
                      co_await c.read(friendActionsProvider)->removeFriend(ctx.identity.userId);
              }});
    a.append({QStringLiteral("block"), [] { return QCoreApplication::translate("UserActions", "Block"); }, QStringLiteral("block"), true, notSelfNorBlocked,
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  if (co_await confirmUserAction(QCoreApplication::translate("UserActions", "Block"), std::nullopt, true)) {
                      // Named locals: GCC 12 destroys temporaries passed to a coroutine from a lambda twice.
                      QString userId = ctx.identity.userId;
                      std::optional<User> known = ctx.identity.toUser();
                      co_await c.read(friendActionsProvider)->blockUser(std::move(userId), std::move(known));
                  }
              }});
    a.append({QStringLiteral("unblock"), [] { return QCoreApplication::translate("UserActions", "Unblock"); }, QStringLiteral("lock_open"), false,
              [](const UserActionContext& c) { return c.relationship == UserRelationship::blocked; },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  // Unblocking goes through the same call as removing a friend: a block is itself
                  // a Friendship record, with the status blocked, as relationshipFrom reads it.
                  co_await c.read(friendActionsProvider)->removeFriend(ctx.identity.userId);
              }});
    a.append({QStringLiteral("ignore_soundboard"),
              [] {
                  // Read at the moment the label is asked for, without watching.
                  return QCoreApplication::translate("UserActions", "Ignore soundboard");
              },
              QStringLiteral("volume_off"), false,
              [](const UserActionContext& c) {
                  return c.relationship != UserRelationship::isSelf && static_cast<bool>(installed(soundboardIgnoreServiceProvider));
              },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  // Read again instead of relying on the visibility test, which saw the service at
                  // the time the menu was built. The local shared_ptr also keeps the service alive
                  // while toggle is awaited.
                  if (const std::shared_ptr<SoundboardIgnoreService> service = c.read(soundboardIgnoreServiceProvider)) {
                      QString userId = ctx.identity.userId;
                      co_await service->toggle(std::move(userId));
                  }
              }});
    a.append({QStringLiteral("copy_user_id"), [] { return QCoreApplication::translate("UserActions", "Copy User ID"); }, QStringLiteral("badge"), false,
              [](const UserActionContext&) { return true; },
              [](QPointer<QQuickItem> view, ProviderContainer&, UserActionContext ctx) -> QCoro::Task<void> {
                  copyText(ctx.identity.userId);
                  if (view)
                      snack(QCoreApplication::translate("UserActions", "User ID copied"), 1000);
                  co_return;
              }});
    a.append({QStringLiteral("kick"), [] { return QCoreApplication::translate("UserActions", "Kick"); }, QStringLiteral("logout"), true,
              [](const UserActionContext& c) { return moderation(c, &PermissionChecker::canKickMembers); },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  const QString message = QCoreApplication::translate("UserActions", "Kick %1 from the server?").arg(ctx.identity.displayName);
                  if (co_await confirmUserAction(QCoreApplication::translate("UserActions", "Kick"), message, true))
                      co_await moderate(c, ctx, false);
              }});
    a.append({QStringLiteral("ban"), [] { return QCoreApplication::translate("UserActions", "Ban"); }, QStringLiteral("gavel"), true,
              [](const UserActionContext& c) { return moderation(c, &PermissionChecker::canBanMembers); },
              [](QPointer<QQuickItem>, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  const QString message = QCoreApplication::translate("UserActions", "Ban %1? They won't be able to rejoin.").arg(ctx.identity.displayName);
                  if (co_await confirmUserAction(QCoreApplication::translate("UserActions", "Ban"), message, true))
                      co_await moderate(c, ctx, true);
              }});
    a.append({QStringLiteral("roles"), [] { return QCoreApplication::translate("UserActions", "Manage Roles"); }, QStringLiteral("shield"), false,
              [](const UserActionContext& c) {
                  // Needs both the right to manage roles over this target and an installed dialog.
                  // The moderation test comes first, so the provider is read only when the viewer
                  // has that right.
                  return moderation(c, &PermissionChecker::canManageRoles) && static_cast<bool>(installed(roleAssignmentServiceProvider));
              },
              [](QPointer<QQuickItem> view, ProviderContainer& c, UserActionContext ctx) -> QCoro::Task<void> {
                  if (const std::shared_ptr<RoleAssignmentService> service = c.read(roleAssignmentServiceProvider))
                      service->show(view.data(), *ctx.serverId, ctx.identity.userId, ctx.identity.displayName);
                  co_return;
              }});
    a.append({QStringLiteral("report"), [] { return QCoreApplication::translate("UserActions", "Report"); }, QStringLiteral("flag"), false,
              [](const UserActionContext& c) {
                  return notSelfNorBlocked(c) && static_cast<bool>(UserActionServices::instance().showReportSheet);
              },
              [](QPointer<QQuickItem> view, ProviderContainer&, UserActionContext ctx) -> QCoro::Task<void> {
                  if (const auto& show = UserActionServices::instance().showReportSheet)
                      co_await show(view.data(), ctx.identity.userId);
              }});
    return a;
}
} // namespace

QCoro::Task<void> removeServerMember(ProviderContainer& container, QString serverId, QString userId, bool ban)
{
    // Held in a local shared_ptr so the object stays alive across the await, even if the container
    // lets go of it meanwhile.
    const std::shared_ptr<MemberModeration> moderation = container.read(memberModerationProvider);
    std::optional<QString> failure;
    if (ban)
        failure = co_await moderation->banMember(std::move(serverId), std::move(userId));
    else
        failure = co_await moderation->kickMember(std::move(serverId), std::move(userId));
    // The awaited calls return an error text or nothing, and nothing means success. The notice
    // needs no view, so a refusal is reported even after the menu's view has closed.
    if (failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions::error());
}

int userActionIconCodePoint(const QString& iconName)
{
    // Every icon name used in builtInActions has a row here. An action with a new glyph name needs
    // its own row, or it is drawn with the fallback 57474.
    static const QHash<QString, int> codePoints{
        {QStringLiteral("chat"), 57622},        {QStringLiteral("person"), 57759},       {QStringLiteral("alternate_email"), 57422},
        {QStringLiteral("person_add"), 57762},  {QStringLiteral("how_to_reg"), 57760},   {QStringLiteral("person_remove"), 57761},
        {QStringLiteral("block"), 57425},       {QStringLiteral("lock_open"), 57612},    {QStringLiteral("volume_off"), 57772},
        {QStringLiteral("badge"), 58903},       {QStringLiteral("logout"), 57614},       {QStringLiteral("gavel"), 57568},
        {QStringLiteral("shield"), 57688},      {QStringLiteral("flag"), 57553},
    };
    return codePoints.value(iconName, 57474);
}

UserActionServices& UserActionServices::instance()
{
    // Created on first use, so code that installs a hook and code that calls it share one object,
    // whatever the order of static initialisation.
    static UserActionServices services;
    return services;
}

// The first record naming the target decides and later ones are ignored. The viewer's id is not
// matched against the records, so the list must be the viewer's own. Example: viewer "2", target
// "7", records (3, 9, accepted) and (7, 2, pending, requested by "7"): the first is skipped and
// the second gives pendingIncoming.
UserRelationship relationshipFrom(const QString& viewerId, const QString& targetId, const QList<Friendship>& friendships)
{
    if (targetId == viewerId)
        return UserRelationship::isSelf;
    for (const Friendship& f : friendships) {
        if (f.userAId() != targetId && f.userBId() != targetId)
            continue;
        // There is no default case: each of the three statuses returns, and any other value would
        // let the loop go on to the next record.
        switch (f.status()) {
        case FriendshipStatus::blocked:
            return UserRelationship::blocked;
        case FriendshipStatus::accepted:
            return UserRelationship::friends;
        case FriendshipStatus::pending:
            // The friend interface marks an outgoing request with an empty requestedBy and an
            // incoming one with the other user's id, so "outgoing only when requestedBy is the
            // viewer" would call every outgoing request incoming: a request is incoming exactly
            // when the target asked.
            if (f.requestedBy() == viewerId)
                return UserRelationship::pendingOutgoing;
            return f.requestedBy() == targetId ? UserRelationship::pendingIncoming : UserRelationship::pendingOutgoing;
        }
    }
    return UserRelationship::none;
}

QString relationshipName(UserRelationship r)
{
    switch (r) {
    case UserRelationship::none: return QStringLiteral("none");
    case UserRelationship::isSelf: return QStringLiteral("isSelf");
    case UserRelationship::friends: return QStringLiteral("friends");
    case UserRelationship::pendingIncoming: return QStringLiteral("pendingIncoming");
    case UserRelationship::pendingOutgoing: return QStringLiteral("pendingOutgoing");
    case UserRelationship::blocked: return QStringLiteral("blocked");
    }
    // Reached only for a value outside the enumeration; the switch covers every named one.
    return QStringLiteral("none");
}

std::optional<qint64> maxRolePosition(const QStringList& roleIds, const QList<Role>& roles)
{
    // Empty until a role matches, which keeps "no role" apart from position 0 and lets the first
    // match count even if its position is negative. Positions 1, 4 and 2 give 4. An empty result
    // later makes rankOk refuse.
    std::optional<qint64> best;
    for (const Role& role : roles)
        if (roleIds.contains(role.roleId()) && (!best || role.position() > *best))
            best = role.position();
    return best;
}

QList<UserAction> buildUserActions(const UserActionContext& context, const QList<UserAction>& extraActions)
{
    // Built on the first call and shared by later ones. The visible entries are copied into the
    // result, so the label change below never touches this list.
    static const QList<UserAction> builtIns = builtInActions();
    QList<UserAction> out;
    for (const UserAction& a : builtIns)
        if (a.visible(context))
            out.append(a);
    // Extra actions may leave visible empty, which means they are shown for every context; the
    // built-in ones all set it, so the loop above calls it directly.
    for (const UserAction& a : extraActions)
        if (!a.visible || a.visible(context))
            out.append(a);
    // The soundboard label as it stands now.
    for (UserAction& a : out)
        if (a.id == QLatin1String("ignore_soundboard")) {
            // The ignore state is read once here and captured by value, so the label shows the
            // state at the time the list was built, while its translation is still looked up when
            // asked for. Without a service it reads as not ignored.
            const std::shared_ptr<SoundboardIgnoreService> service = installed(soundboardIgnoreServiceProvider);
            const bool on = service && service->isIgnored(context.identity.userId);
            a.label = [on] { return on ? QCoreApplication::translate("UserActions", "Unignore soundboard") : QCoreApplication::translate("UserActions", "Ignore soundboard"); };
        }
    return out;
}

QCoro::Task<bool> confirmUserAction(QString title, std::optional<QString> message, bool destructive)
{
    // Only a missing message gets the default question; one that is present but empty is shown as
    // it is.
    QVariantMap properties{{QStringLiteral("title"), title},
                           {QStringLiteral("message"), message ? *message : QCoreApplication::translate("UserActions", "Are you sure?")},
                           {QStringLiteral("destructive"), destructive}};
    QPointer<ViewResult> result = ViewRoutines::instance()->showAppDialog(dialogUrl, properties);
    // No dialog means no consent. The same holds for the result below: an invalid variant converts
    // to false, so the action goes ahead only on a true value.
    if (!result)
        co_return false;
    const QVariant value = co_await result->result();
    co_return value.toBool();
}

QCoro::Task<void> showUserContextMenu(QPointer<QQuickItem> viewContext, ProviderContainer& container,
                                      UserActionContext context, QPointF globalPosition, QList<UserAction> extraActions)
{
    // Kept in the coroutine for as long as the menu is open, so the index that comes back still
    // refers to the same list, even if permissions or friendships change meanwhile.
    const QList<UserAction> actions = buildUserActions(context, extraActions);
    if (actions.isEmpty())
        co_return;
    QVariantList items;
    // Each item carries its index as value, not its id, so two extra actions with the same id stay
    // distinct. With message, profile and ban visible the values are 0, 1 and 2, and choosing ban
    // returns 2.
    for (int i = 0; i < actions.size(); ++i) {
        const UserAction& a = actions[i];
        items.append(QVariantMap{{QStringLiteral("text"), a.label ? a.label() : a.id},
                                 {QStringLiteral("value"), i},
                                 {QStringLiteral("icon"), userActionIconCodePoint(a.icon)},
                                 {QStringLiteral("color"), a.destructive ? QStringLiteral("#ED4245") : QStringLiteral("#DCDDDE")}});
    }
    QPointer<ViewResult> result = ViewRoutines::instance()->showAppMenu(
        viewContext.data(), items, QVariantMap{{QStringLiteral("globalPosition"), globalPosition}});
    if (!result)
        co_return;
    const QVariant chosen = co_await result->result();
    // An invalid value means nothing was chosen. The view is tested after the wait because it may
    // have been destroyed while the menu was open, and then the chosen action is dropped.
    if (!chosen.isValid() || !viewContext)
        co_return;
    bool ok = false;
    const int index = chosen.toInt(&ok);
    // Guards the list access below against a value that is not a number or lies outside the list.
    if (!ok || index < 0 || index >= actions.size())
        co_return;
    // Unlike label and visible, run is called without a test, so an extra action must set it. The
    // context is the one the menu was built from.
    co_await actions[index].run(viewContext, container, context);
}

UserActionContext userActionContextFor(ProviderContainer& container, const UserIdentity& identity,
                                       const std::optional<QString>& serverId, qint64 viewerPermissions,
                                       std::optional<qint64> targetRank, std::optional<qint64> viewerRank)
{
    UserActionContext c;
    c.identity = identity;
    c.serverId = serverId;
    c.viewerPermissions = viewerPermissions;
    c.targetRank = targetRank;
    c.viewerRank = viewerRank;
    // With nobody signed in the viewer id becomes empty, so a target with a real id is not taken
    // for the viewer. Both stores are read once, not watched: the context does not follow later
    // changes.
    const QString viewer = container.read(currentUserIdProvider).value_or(QString());
    c.relationship = relationshipFrom(viewer, identity.userId, container.read(sharedFriendsProvider).friendships);
    return c;
}

} // namespace ch
