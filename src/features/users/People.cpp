/*
 * Turns loosely typed QML values into user identities and action contexts, then lists and runs the
 * actions those contexts allow. Constructing the object also fills empty hooks in the shared
 * UserActionServices, through which actions reach the profile card, the report sheet and the home
 * route. QML normally gets a context first, shows the rows from actions(), and hands the chosen id
 * back with the same context to runAction().
 */
#include "features/users/People.h"

#include "core/router/Navigation.h"
#include "core/ui/ViewRoutines.h"
#include "core/diagnostics/GuardedTask.h"
#include "shared/widgets/ReportSheetModel.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>

namespace ch {

namespace {
// Missing and null both become nullopt, while an empty string stays a value.
std::optional<QString> optText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QString s = v.toString();
    return s;
}

// Text that is no number gives nullopt instead of rank 0: "12" yields 12, "abc" yields none.
std::optional<qint64> optRank(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The second key is read only when the first is absent. A first key holding null still wins, so
// {displayName: null, display_name: "x"} returns the null.
QVariant field(const QVariantMap& m, const char* a, const char* b)
{
    const QVariant v = m.value(QLatin1String(a));
    return v.isValid() ? v : m.value(QLatin1String(b));
}

const QString cardUrl = QStringLiteral("qrc:/CorvidHall/Users/UserProfileCard.qml");
} // namespace

People::People(QObject* parent) : QObject(parent)
{
    UserActionServices& services = UserActionServices::instance();
    // A hook that is already set is kept. The lambdas capture nothing, so they stay usable after
    // this object is gone.
    if (!services.showProfileCard)
        services.showProfileCard = [](QQuickItem* view, const UserIdentity& identity,
                                      const std::optional<QString>& serverId) -> QCoro::Task<void> {
            co_await showUserProfileCard(view, identity, serverId);
        };
    if (!services.showReportSheet)
        services.showReportSheet = [](QQuickItem* view, const QString& userId) -> QCoro::Task<void> {
            // userId is a reference that may not outlive the await; the copy lives in the
            // coroutine frame.
            const QString entityId = userId;
            co_await showReportSheet(QPointer<QQuickItem>(view), entityId, ReportEntityType::User);
        };
}

People* People::create(QQmlEngine* qml, QJSEngine* engine)
{
    // With an engine, the parent link makes it the owner; without one, the caller owns the object.
    auto* people = new People;
    if (engine)
        people->setParent(engine);
    // "Message" goes home once the direct message is open: through this engine's router.
    if (qml && !UserActionServices::instance().goHome) {
        // The hook sits in shared services and can outlive the engine; the QPointer then reads
        // null and the hook does nothing.
        QPointer<QQmlEngine> weak(qml);
        UserActionServices::instance().goHome = [weak] {
            if (!weak)
                return;
            const int id = qmlTypeId("CorvidHall.Router", 1, 0, "Navigation");
            if (id < 0)
                return;
            if (auto* nav = weak->singletonInstance<Navigation*>(id); nav && nav->router())
                nav->router()->go(QStringLiteral("/"));
        };
    }
    return people;
}

// The three typed records are matched by exact type first. Anything else is read as a map with
// camelCase or snake_case keys, or as a QObject with camelCase properties.
UserIdentity People::identityOf(const QVariant& record) const
{
    if (record.metaType() == QMetaType::fromType<UserIdentity>())
        return record.value<UserIdentity>();
    if (record.metaType() == QMetaType::fromType<Member>())
        return UserIdentity::fromMember(record.value<Member>());
    if (record.metaType() == QMetaType::fromType<User>())
        return UserIdentity::fromUser(record.value<User>());
    QVariantMap m = record.toMap();
    // A property the object lacks comes back as an invalid QVariant, which field() treats as an
    // absent key.
    if (m.isEmpty())
        if (QObject* o = record.value<QObject*>())
            for (const char* key : {"userId", "displayName", "globalHandle", "status", "avatarHash", "avatarThumbUrl", "avatarUrl"})
                m.insert(QLatin1String(key), o->property(key));
    UserIdentity id;
    id.userId = field(m, "userId", "user_id").toString();
    const QVariant name = field(m, "displayName", "display_name");
    id.displayName = name.isValid() && !name.isNull() ? name.toString() : UserIdentity::fallbackName(id.userId);
    id.globalHandle = optText(field(m, "globalHandle", "global_handle"));
    // A missing or unknown status counts as offline.
    id.status = enumFromName<UserStatus>(field(m, "status", "status").toString()).value_or(UserStatus::offline);
    id.avatarHash = optText(field(m, "avatarHash", "avatar_hash"));
    QVariant url = field(m, "avatarThumbUrl", "avatar_thumb_url");
    // Unlike in field(), null also falls through here: a null avatarThumbUrl with avatarUrl "u"
    // gives "u".
    if (!url.isValid() || url.isNull())
        url = field(m, "avatarUrl", "avatar_url");
    id.avatarUrl = optText(url);
    return id;
}

UserIdentity People::fromId(const QString& userId, const QVariant& name) const
{
    return UserIdentity::fromId(userId, optText(name));
}

UserActionContext People::context(const QVariant& identity, const QVariant& serverId, qint64 viewerPermissions,
                                  const QVariant& targetRank, const QVariant& viewerRank) const
{
    // Without an app container the context is still built, with the relationship set to none.
    if (!ProviderContainer::hasApp())
        return UserActionContext{identityOf(identity), optText(serverId), viewerPermissions, optRank(targetRank),
                                 optRank(viewerRank), UserRelationship::none};
    return userActionContextFor(ProviderContainer::app(), identityOf(identity), optText(serverId), viewerPermissions,
                                optRank(targetRank), optRank(viewerRank));
}

// Permissions, ranks and relationship keep the defaults of UserActionContext.
UserActionContext People::strangerContext(const QVariant& identity, const QVariant& serverId) const
{
    UserActionContext c;
    c.identity = identityOf(identity);
    c.serverId = optText(serverId);
    return c;
}

QVariantList People::actions(const UserActionContext& context, bool withoutProfile) const
{
    QVariantList out;
    for (const UserAction& a : buildUserActions(context)) {
        if (withoutProfile && a.id == QLatin1String("profile"))
            continue;
        out.append(QVariantMap{{QStringLiteral("id"), a.id},
                               {QStringLiteral("label"), a.label ? a.label() : a.id},
                               {QStringLiteral("icon"), userActionIconCodePoint(a.icon)},
                               {QStringLiteral("destructive"), a.destructive}});
    }
    return out;
}

void People::runAction(QQuickItem* viewContext, const QString& actionId, const UserActionContext& context)
{
    if (!ProviderContainer::hasApp())
        return;
    // The list is built again from the context, so an id that the context does not offer runs
    // nothing.
    for (const UserAction& a : buildUserActions(context))
        if (a.id == actionId) {
            startGuarded(a.run(QPointer<QQuickItem>(viewContext), ProviderContainer::app(), context));
            return;
        }
}

void People::openContextMenu(QQuickItem* viewContext, const UserActionContext& context, QPointF globalPosition)
{
    if (!ProviderContainer::hasApp())
        return;
    startGuarded(showUserContextMenu(QPointer<QQuickItem>(viewContext), ProviderContainer::app(), context, globalPosition));
}

void People::showProfileCard(QQuickItem* viewContext, const QVariant& identity, const QVariant& serverId)
{
    startGuarded(showUserProfileCard(viewContext, identityOf(identity), optText(serverId)));
}

// identity and serverId are taken by value because the coroutine can outlast its caller's
// arguments. The view is not used; the dialog opens through ViewRoutines.
QCoro::Task<void> showUserProfileCard(QQuickItem*, UserIdentity identity, std::optional<QString> serverId)
{
    UserActionContext context;
    context.identity = identity;
    context.serverId = serverId;
    QPointer<ViewResult> result = ViewRoutines::instance()->showAppDialog(
        cardUrl, QVariantMap{{QStringLiteral("actionContext"), QVariant::fromValue(context)}});
    // With no result object there is nothing to wait for, and the task ends at once.
    if (result)
        co_await result->result();
}

} // namespace ch
