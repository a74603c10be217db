/*
 * Runs applySettingsEvent over a table of gateway events and states, and checks isRoleReload and
 * withTopFirstPositions directly. Small builders make roles, members and events for one shared
 * server id, so a row spells out little more than what differs. events_data fills the table;
 * events fetches each row by column name, calls the reducer and compares the result field by
 * field. The states are built in memory, with no connection or window behind them.
 */
#include "features/servers/ServerSettingsReducers.h"

#include <QTest>

using namespace ch;

namespace {

// The JSON and event builders use this id, and events() passes it as the server being shown. A row
// concerns a foreign server only where it sets another id itself.
const QString S = QStringLiteral("s1");

QJsonObject roleJson(const QString& id, const QString& name, int position)
{
    return {{"role_id", id}, {"server_id", S}, {"name", name}, {"position", position}};
}

// Parses the same JSON that the create and update rows put in their events, so expected roles and
// event data share one source. The defaults give role("r1") the name R and position 1.
Role role(const QString& id, const QString& name = QStringLiteral("R"), int position = 1)
{
    return Role::fromJson(roleJson(id, name, position));
}

// The names derive from the user id: u1 gets "Name u1" and "Nick u1". Two members built from the
// same id and roles therefore start from equal data.
QJsonObject memberJson(const QString& userId, const QStringList& roleIds = {})
{
    return {{"server_id", S},
            {"user_id", userId},
            {"display_name", "Name " + userId},
            {"server_display_name", "Nick " + userId},
            {"joined_at", "2026-01-01T00:00:00Z"},
            {"role_ids", QJsonArray::fromStringList(roleIds)}};
}

Member member(const QString& userId, const QStringList& roleIds = {})
{
    return Member::fromJson(memberJson(userId, roleIds));
}

// Loading is off in the states before and after alike, so events() also checks that a reducer
// leaves it off. Omitting error means no problem text.
ServerSettingsState loaded(QList<Role> roles, QList<Member> members, std::optional<QString> error = std::nullopt)
{
    ServerSettingsState s;
    s.isLoading = false;
    s.roles = std::move(roles);
    s.members = std::move(members);
    s.error = std::move(error);
    return s;
}

// E appears in no parameter, so the caller has to name it. The event's serverId is separate from
// any server_id inside data, which lets a row make the two differ.
template <class E>
GatewayEvent dataEvent(QJsonObject data, const QString& serverId = S)
{
    E e;
    e.serverId = serverId;
    e.data = std::move(data);
    return e;
}

GatewayEvent roleUpdate(QJsonObject data, bool reload = false)
{
    RoleUpdateEvent e;
    e.serverId = S;
    e.data = std::move(data);
    e.reload = reload;
    return e;
}

GatewayEvent memberJoin(const QString& userId, QJsonObject data)
{
    MemberJoinEvent e;
    e.serverId = S;
    e.userId = userId;
    e.data = std::move(data);
    return e;
}

GatewayEvent roleAction(const QString& userId, const QString& roleId, const QString& action)
{
    MemberRoleUpdateEvent e;
    e.serverId = S;
    e.userId = userId;
    e.roleId = roleId;
    e.action = action;
    return e;
}

} // namespace

// addColumn and QFETCH need these types in Qt's meta-type system. The macros must stand outside
// any namespace and before the types are first used as columns.
Q_DECLARE_METATYPE(ch::GatewayEvent)
Q_DECLARE_METATYPE(ch::ServerSettingsState)
Q_DECLARE_METATYPE(std::optional<ch::ServerSettingsState>)

class ServerSettingsReducersTest : public QObject {
    Q_OBJECT

private slots:
    // (event, state before, state after); no "after" means the event is ignored and the state,
    // its load problem text included, stays as it was.
    void events_data()
    {
        QTest::addColumn<GatewayEvent>("event");
        QTest::addColumn<ServerSettingsState>("before");
        QTest::addColumn<std::optional<ServerSettingsState>>("after");
        const std::optional<ServerSettingsState> ignored;
        const QString err = QStringLiteral("roles: offline");

        // Mods goes after r1 although its position 5 is higher than 1: the list is appended to,
        // not sorted.
        QTest::newRow("role create appends and clears the problem text")
            << dataEvent<RoleCreateEvent>(roleJson("r2", "Mods", 5)) << loaded({role("r1")}, {}, err)
            << std::optional(loaded({role("r1"), role("r2", "Mods", 5)}, {}));
        // The expected role is built with server_id s1, which this data lacks; only the event
        // carries it.
        QTest::newRow("role create without server id takes the event's")
            << dataEvent<RoleCreateEvent>(QJsonObject{{"role_id", "r2"}, {"name", "Mods"}, {"position", 5}})
            << loaded({}, {}) << std::optional(loaded({role("r2", "Mods", 5)}, {}));
        // The held role wins: a create with another name and position does not act as an update.
        QTest::newRow("duplicate role create") << dataEvent<RoleCreateEvent>(roleJson("r1", "Other", 9))
                                               << loaded({role("r1")}, {}, err) << ignored;
        // The data still says s1. The event's own id, s2, is what gets it ignored.
        QTest::newRow("role create of another server")
            << dataEvent<RoleCreateEvent>(roleJson("r2", "Mods", 5), QStringLiteral("s2")) << loaded({}, {}) << ignored;
        QTest::newRow("role create that does not parse")
            << dataEvent<RoleCreateEvent>(QJsonObject{{"role_id", "r2"}}) << loaded({}, {}, err) << ignored;

        // r1 goes from position 1 to 3 and still stays first, so an update swaps the entry without
        // reordering the list.
        QTest::newRow("role update replaces in place")
            << roleUpdate(roleJson("r1", "Renamed", 3)) << loaded({role("r1"), role("r2")}, {})
            << std::optional(loaded({role("r1", "Renamed", 3), role("r2")}, {}));
        // Unlike a duplicate create, this gives back a state, equal to the one before, rather than
        // no value.
        QTest::newRow("role update of an unknown role adds nothing")
            << roleUpdate(roleJson("r9", "X", 3)) << loaded({role("r1")}, {}) << std::optional(loaded({role("r1")}, {}));
        QTest::newRow("role update asking for a reload changes nothing here")
            << roleUpdate(roleJson("r1", "Renamed", 3), true) << loaded({role("r1")}, {}) << ignored;

        RoleDeleteEvent del;
        del.serverId = S;
        del.roleId = QStringLiteral("r1");
        // u1 goes from r1 and r2 to r2 alone; otherwise the member would keep the id of a role
        // that is no longer listed.
        QTest::newRow("role delete takes the role off roles and members")
            << GatewayEvent(del) << loaded({role("r1"), role("r2")}, {member("u1", {"r1", "r2"}), member("u2", {"r2"})})
            << std::optional(loaded({role("r2")}, {member("u1", {"r2"}), member("u2", {"r2"})}));
        RoleDeleteEvent otherDel = del;
        otherDel.serverId = QStringLiteral("s2");
        QTest::newRow("role delete of another server") << GatewayEvent(otherDel) << loaded({role("r1")}, {}) << ignored;

        QTest::newRow("member join appends") << memberJoin("u2", memberJson("u2")) << loaded({}, {member("u1")})
                                             << std::optional(loaded({}, {member("u1"), member("u2")}));
        QTest::newRow("duplicate member join")
            << memberJoin("u1", memberJson("u1", {"r1"})) << loaded({}, {member("u1")}, err) << ignored;
        QTest::newRow("member join that does not parse")
            << memberJoin("u2", QJsonObject{{"user_id", "u2"}}) << loaded({}, {}) << ignored;

        MemberLeaveEvent leave;
        leave.serverId = S;
        leave.userId = QStringLiteral("u1");
        QTest::newRow("member leave") << GatewayEvent(leave) << loaded({}, {member("u1"), member("u2")})
                                      << std::optional(loaded({}, {member("u2")}));
        QTest::newRow("leave of a member already gone changes nothing")
            << GatewayEvent(leave) << loaded({}, {member("u2")}) << std::optional(loaded({}, {member("u2")}));

        // The new id goes to the end of the member's list: r1 becomes r1, r2.
        QTest::newRow("role add") << roleAction("u1", "r2", "add") << loaded({}, {member("u1", {"r1"})})
                                  << std::optional(loaded({}, {member("u1", {"r1", "r2"})}));
        QTest::newRow("duplicate role add keeps the id once")
            << roleAction("u1", "r1", "add") << loaded({}, {member("u1", {"r1"})})
            << std::optional(loaded({}, {member("u1", {"r1"})}));
        QTest::newRow("role remove") << roleAction("u1", "r1", "remove") << loaded({}, {member("u1", {"r1", "r2"})})
                                     << std::optional(loaded({}, {member("u1", {"r2"})}));
        QTest::newRow("role remove of an id not held")
            << roleAction("u1", "r9", "remove") << loaded({}, {member("u1", {"r1"})})
            << std::optional(loaded({}, {member("u1", {"r1"})}));

        MemberProfileUpdatedEvent profile;
        profile.serverId = S;
        profile.userId = QStringLiteral("u1");
        profile.globalHandle = QStringLiteral("crow");
        // The event sets no display name and no server name, and the two are read differently: the
        // first is kept, the second removed. The handle becomes crow and role r1 stays.
        const Member before = member("u1", {"r1"});
        QTest::newRow("profile update keeps a missing display name and clears the server name")
            << GatewayEvent(profile) << loaded({}, {before})
            << std::optional(loaded({}, {before.copyWith({.globalHandle = QStringLiteral("crow"),
                                                          .serverDisplayName = std::nullopt})}));

        QTest::newRow("other event kinds") << GatewayEvent(ServerDeleteEvent{}) << loaded({}, {}, err) << ignored;
    }

    void events()
    {
        QFETCH(GatewayEvent, event);
        QFETCH(ServerSettingsState, before);
        QFETCH(std::optional<ServerSettingsState>, after);
        const std::optional<ServerSettingsState> got = applySettingsEvent(before, S, event);
        // QCOMPARE leaves the function on a mismatch, so below this line got holds a value
        // whenever after does.
        QCOMPARE(got.has_value(), after.has_value());
        if (after) {
            QCOMPARE(got->roles, after->roles);
            QCOMPARE(got->members, after->members);
            QCOMPARE(got->error, after->error);
            QCOMPARE(got->isLoading, after->isLoading);
        }
    }

    void onlyThisServersReloadFlagReloads()
    {
        // The data is empty in these three checks, so the answer rests on the server id and the
        // flag alone.
        QVERIFY(isRoleReload(S, roleUpdate({}, true)));
        QVERIFY(!isRoleReload(S, roleUpdate({}, false)));
        QVERIFY(!isRoleReload(QStringLiteral("s2"), roleUpdate({}, true)));
    }

    // The list shown highest position first keeps the order it was dragged into.
    void topFirstPositionsCountDown()
    {
        // The old positions 0, 7 and 2 play no part. Three roles get 2, 1 and 0 by their place in
        // the list.
        const QList<Role> got = withTopFirstPositions({role("a", "A", 0), role("b", "B", 7), role("c", "C", 2)});
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0].roleId(), QStringLiteral("a"));
        QCOMPARE(got[0].position(), 2);
        QCOMPARE(got[1].position(), 1);
        QCOMPARE(got[2].position(), 0);
        QVERIFY(withTopFirstPositions({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ServerSettingsReducersTest)
#include "ServerSettingsReducersTest.moc"
