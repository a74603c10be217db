// The user actions: the relationship rule, the member rank, which of the fourteen
// actions a context offers and in which order, and the identity record.
#include "app/FeatureWiring.h"
#include "features/users/UserActions.h"
#include "models/UserIdentity.h"

#include <QTest>

using namespace ch;

namespace {

// Exercises the logic behind a user's action menu: deriving a relationship from friendships,
// finding the highest role rank, building the ordered action list and making identity records.
// Small builders supply input in which only the fields a case varies differ, and action lists are
// reduced to their ids so that one comparison checks both content and order. Only the case for
// installed services sets the application-wide ProviderContainer; it clears the pointer again
// because the cases share one process.
User userNamed(const QString& id, const QString& name)
{
    return User(id, name.toLower(), name);
}

// The other user's id fills both leading arguments and names the nested user, so cases vary only
// in that id, the status and requestedBy.
Friendship friendship(const QString& other, FriendshipStatus status, const QString& requestedBy)
{
    return Friendship(other, other, status, requestedBy, DateTime::utc(0), userNamed(other, QStringLiteral("Other")));
}

QStringList ids(const QList<UserAction>& actions)
{
    QStringList out;
    for (const UserAction& a : actions)
        out.append(a.id);
    return out;
}

// Server, permissions and ranks are left unset, so a case about moderation has to fill them in
// itself. The handle is optional to let cases tell an absent handle (nullopt) from an empty one
// (QString()).
UserActionContext contextWith(UserRelationship relationship, std::optional<QString> handle = QStringLiteral("crow"))
{
    UserActionContext c;
    c.identity = UserIdentity::fromId(QStringLiteral("target-1"), QStringLiteral("Crow"));
    c.identity.globalHandle = handle;
    c.relationship = relationship;
    return c;
}

// The id doubles as the name because the rank cases look only at id and position.
Role role(const QString& id, qint64 position)
{
    return Role::fromJson(QJsonObject{{"role_id", id}, {"server_id", "s"}, {"name", id}, {"position", position}});
}

} // namespace

class UserActionsTest : public QObject {
    Q_OBJECT

private slots:
    void relationshipFollowsTheFriendshipThatNamesTheTarget()
    {
        const QString me = QStringLiteral("me");
        // Equal ids give isSelf even with no friendships; a different id with an empty list gives
        // none.
        QCOMPARE(relationshipFrom(me, me, {}), UserRelationship::isSelf);
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"), {}), UserRelationship::none);
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"), {friendship("x", FriendshipStatus::accepted, "")}),
                 UserRelationship::friends);
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"), {friendship("x", FriendshipStatus::blocked, "")}),
                 UserRelationship::blocked);
        // For a pending request, requestedBy decides the direction: the viewer's id "me" means
        // outgoing, the target's id "x" means incoming.
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"), {friendship("x", FriendshipStatus::pending, "me")}),
                 UserRelationship::pendingOutgoing);
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"), {friendship("x", FriendshipStatus::pending, "x")}),
                 UserRelationship::pendingIncoming);
        // As the friend interface writes an outgoing request: requestedBy empty.
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"), {friendship("x", FriendshipStatus::pending, "")}),
                 UserRelationship::pendingOutgoing);
        // The first friendship naming the target decides.
        QCOMPARE(relationshipFrom(me, QStringLiteral("x"),
                                  {friendship("y", FriendshipStatus::blocked, ""), friendship("x", FriendshipStatus::accepted, ""),
                                   friendship("x", FriendshipStatus::blocked, "")}),
                 UserRelationship::friends);
    }

    void maxRolePositionIsTheHighestMatchingRole()
    {
        const QList<Role> roles{role("a", 1), role("b", 5), role("c", 3)};
        // Roles a and c have positions 1 and 3, giving 3; b at 5 is in the server's list but not
        // held, so it must not count.
        QCOMPARE(maxRolePosition({"a", "c"}, roles), std::optional<qint64>(3));
        // The highest id comes first here, so an implementation that kept the last match would
        // return 1 instead of 5.
        QCOMPARE(maxRolePosition({"b", "a"}, roles), std::optional<qint64>(5));
        // No match gives nullopt, not 0, which keeps "no rank" distinct from a real rank. An id
        // that names no known role counts as no match too.
        QCOMPARE(maxRolePosition({}, roles), std::nullopt);
        QCOMPARE(maxRolePosition({"zzz"}, roles), std::nullopt);
    }

    void selfOffersProfileHandleAndId()
    {
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::isSelf))),
                 QStringList({"profile", "copy_handle", "copy_user_id"}));
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::isSelf, std::nullopt))),
                 QStringList({"profile", "copy_user_id"}));
        // An empty handle is treated like an absent one, so copy_handle is not offered when there
        // would be nothing to copy.
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::isSelf, QString()))),
                 QStringList({"profile", "copy_user_id"}));
    }

    void strangerFriendPendingAndBlocked()
    {
        // This is the baseline list; the cases below change only the friendship entry between
        // copy_handle and block, until blocking also drops message.
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::none))),
                 QStringList({"message", "profile", "copy_handle", "add_friend", "block", "copy_user_id"}));
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::friends))),
                 QStringList({"message", "profile", "copy_handle", "remove_friend", "block", "copy_user_id"}));
        // A request already sent offers neither add_friend nor accept_friend, while a received one
        // offers accept_friend in the same place.
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::pendingOutgoing))),
                 QStringList({"message", "profile", "copy_handle", "block", "copy_user_id"}));
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::pendingIncoming))),
                 QStringList({"message", "profile", "copy_handle", "accept_friend", "block", "copy_user_id"}));
        // Blocking removes message and any friendship entry, and unblock takes the place of block.
        QCOMPARE(ids(buildUserActions(contextWith(UserRelationship::blocked))),
                 QStringList({"profile", "copy_handle", "unblock", "copy_user_id"}));
    }

    void moderationNeedsServerRightsAndAHigherRank()
    {
        UserActionContext c = contextWith(UserRelationship::none);
        c.viewerPermissions = 512;  // Administrator
        c.viewerRank = 5;
        c.targetRank = 2;
        // Permission and rank (5 over 2) already suffice, so the missing serverId alone keeps kick
        // out.
        QVERIFY(!ids(buildUserActions(c)).contains("kick"));  // no server
        c.serverId = QStringLiteral("s1");
        QStringList got = ids(buildUserActions(c));
        QVERIFY(got.contains("kick"));
        QVERIFY(got.contains("ban"));
        QCOMPARE(got.last(), QStringLiteral("ban"));  // kick, ban follow copy_user_id
        // The viewer must rank strictly higher: 5 against 5 is not enough, even with the
        // permissions unchanged.
        c.targetRank = 5;  // equal ranks
        QVERIFY(!ids(buildUserActions(c)).contains("kick"));
        // A target without a rank is not treated as the lowest rank; moderation entries disappear
        // although the viewer has rank 5.
        c.targetRank.reset();  // a target without a role
        QVERIFY(!ids(buildUserActions(c)).contains("ban"));
        // The rank condition is restored first (5 over 1), so the difference between kick and ban
        // below comes from the permission value alone.
        c.targetRank = 1;
        c.viewerPermissions = 8;  // kick only
        got = ids(buildUserActions(c));
        QVERIFY(got.contains("kick"));
        QVERIFY(!got.contains("ban"));
    }

    // "Ignore soundboard" and "Manage Roles" appear once their services are installed, and the
    // soundboard label says what a second choice would do.
    void installedServicesBringTheirEntries()
    {
        struct Ignores final : SoundboardIgnoreService {
            QSet<QString> ignored;
            bool isIgnored(const QString& id) const override { return ignored.contains(id); }
            QCoro::Task<void> toggle(QString id) override
            {
                // QSet::remove returns false when the id was not in the set, so a single call both
                // tests and flips the state.
                if (!ignored.remove(id))
                    ignored.insert(id);
                co_return;
            }
        };
        // The service does nothing because only its presence decides whether the roles entry is
        // offered.
        struct Roles final : RoleAssignmentService {
            void show(QQuickItem*, const QString&, const QString&, const QString&) override {}
        };
        UserActionContext c = contextWith(UserRelationship::none);
        c.serverId = QStringLiteral("s1");
        c.viewerPermissions = 2;  // Manage Roles
        c.viewerRank = 5;
        c.targetRank = 2;
        // Server, permission and rank are set before this first build, so the entries can be
        // absent only for want of their services.
        QStringList got = ids(buildUserActions(c));
        QVERIFY(!got.contains("ignore_soundboard") && !got.contains("roles"));

        // The concrete pointer is kept so the case can still change the ignored set after the
        // container has been given the same object.
        auto ignores = std::make_shared<Ignores>();
        ProviderContainer container(featureWiring({overrideWithValue(soundboardIgnoreServiceProvider, std::shared_ptr<SoundboardIgnoreService>(ignores)),
                                     overrideWithValue(roleAssignmentServiceProvider, std::shared_ptr<RoleAssignmentService>(std::make_shared<Roles>()))}));
        // buildUserActions takes no container argument; the services become visible to it through
        // this application-wide pointer, with the context unchanged.
        ProviderContainer::setApp(&container);
        got = ids(buildUserActions(c));
        QVERIFY(got.contains("ignore_soundboard"));
        QVERIFY(got.contains("roles"));
        // An action's label is a function evaluated when called. If the entry is missing the
        // result is an empty string, which fails the comparison instead of crashing.
        const auto labelOf = [&](const QList<UserAction>& actions) {
            for (const UserAction& a : actions)
                if (a.id == u"ignore_soundboard")
                    return a.label();
            return QString();
        };
        QCOMPARE(labelOf(buildUserActions(c)), QStringLiteral("Ignore soundboard"));
        // The set is changed directly and the actions are built again, showing that the label
        // follows the service's current state.
        ignores->ignored.insert(c.identity.userId);
        QCOMPARE(labelOf(buildUserActions(c)), QStringLiteral("Unignore soundboard"));
        // Not for the viewer's own entry.
        QVERIFY(!ids(buildUserActions(contextWith(UserRelationship::isSelf))).contains("ignore_soundboard"));
        // The container is a local object, so the application pointer must be cleared before it
        // goes out of scope or it would dangle.
        ProviderContainer::setApp(nullptr);
    }

    void extraActionsFollowAndObeyTheirPredicate()
    {
        UserAction shown{"extra_shown", [] { return QStringLiteral("Shown"); }, {}, false,
                         [](const UserActionContext&) { return true; }, {}};
        UserAction hidden{"extra_hidden", [] { return QStringLiteral("Hidden"); }, {}, false,
                          [](const UserActionContext&) { return false; }, {}};
        // The hidden action is passed first, so its absence shows that the predicate filters it,
        // and the shown one lands after the built-in entries. Extras apply even to the viewer's
        // own menu.
        const QStringList got = ids(buildUserActions(contextWith(UserRelationship::isSelf), {hidden, shown}));
        QCOMPARE(got, QStringList({"profile", "copy_handle", "copy_user_id", "extra_shown"}));
    }

    void identityOfAMember()
    {
        const Member m = Member::fromJson(QJsonObject{{"server_id", "s"},
                                                      {"user_id", "u1"},
                                                      {"global_handle", "rook"},
                                                      {"display_name", "Rook"},
                                                      {"server_display_name", "Captain Rook"},
                                                      {"avatar_hash", "g"},
                                                      {"server_avatar_hash", "srv"},
                                                      {"avatar_url", "http://a/u1.png"},
                                                      {"joined_at", "2024-01-01T00:00:00Z"},
                                                      {"status", "dnd"}});
        // Server-specific values win over global ones: "Captain Rook" over "Rook" and avatar hash
        // "srv" over "g". The avatar URL is taken over unchanged.
        const UserIdentity id = UserIdentity::fromMember(m);
        QCOMPARE(id.userId, QStringLiteral("u1"));
        QCOMPARE(id.displayName, QStringLiteral("Captain Rook"));
        QCOMPARE(id.globalHandle, std::optional<QString>("rook"));
        QCOMPARE(id.status, UserStatus::dnd);
        QCOMPARE(id.avatarHash, std::optional<QString>("srv"));
        QCOMPARE(id.avatarUrl, std::optional<QString>("http://a/u1.png"));
        // With no server_avatar_hash the global hash "g" is used, so the server value is an
        // override and not a requirement.
        const Member plain = Member::fromJson(QJsonObject{{"server_id", "s"}, {"user_id", "u2"}, {"avatar_hash", "g"},
                                                          {"joined_at", "2024-01-01T00:00:00Z"}});
        QCOMPARE(UserIdentity::fromMember(plain).avatarHash, std::optional<QString>("g"));
    }

    void fallbackNamesAndCacheKeys()
    {
        QCOMPARE(UserIdentity::fromId("abc").displayName, QStringLiteral("User abc"));
        // Only the first six characters of the id go into the fallback name, while a shorter id
        // such as "abc" is used whole.
        QCOMPARE(UserIdentity::fromId("0123456789abcdef").displayName, QStringLiteral("User 012345"));
        UserIdentity id = UserIdentity::fromId("u", QStringLiteral("U"));
        // With neither hash nor URL there is no picture to cache, and the key is empty.
        QVERIFY(id.avatarCacheKey().isEmpty());
        id.avatarUrl = QStringLiteral("http://x/a.png");
        // With only a URL, the key starts with the user id and an underscore; the rest is left
        // open here, but must be the same on each call.
        const QString byUrl = id.avatarCacheKey();
        QVERIFY(byUrl.startsWith("u_"));
        QCOMPARE(id.avatarCacheKey(), byUrl);  // stable
        // Once a hash is set it takes precedence over the URL, which is still present: id "u" and
        // hash "h1" give "u_h1".
        id.avatarHash = QStringLiteral("h1");
        QCOMPARE(id.avatarCacheKey(), QStringLiteral("u_h1"));
    }
};

QTEST_GUILESS_MAIN(UserActionsTest)
#include "UserActionsTest.moc"
