/*
 * Checks how members are sorted into labelled sections by presence and by role, how those sections
 * become panel rows, and which initial an avatar shows. Small builders make members and roles from
 * bare ids, and text() flattens the resulting groups into one string, so a single comparison
 * covers labels, section order and member order. The slots share only the constant role list, so
 * they can run in any order.
 */
#include <QJsonObject>
#include <QtTest>

#include "features/servers/MemberGrouping.h"
#include "features/servers/MemberAvatarSource.h"

using namespace ch;

namespace {

Member member(const QString& id, const QStringList& roles)
{
    return Member().copyWith({.serverId = QStringLiteral("s"), .userId = id, .displayName = id, .roleIds = roles});
}

// A color of 0, the default, acts as no colour: the quiet role is built that way and its section
// is expected in memberGroupGrey.
Role role(const QString& id, qint64 position, qint64 color = 0)
{
    return Role::fromJson(QJsonObject{{"role_id", id}, {"server_id", "s"}, {"name", id}, {"color", color}, {"position", position}});
}

// "LABEL: a b | LABEL: c"
QString text(const QList<MemberGroup>& groups)
{
    // Groups and members keep the order they arrive in, so a wrong order fails the comparison too.
    QStringList parts;
    for (const MemberGroup& g : groups) {
        QStringList ids;
        for (const Member& m : g.members)
            ids.append(m.userId());
        parts.append(g.label + QStringLiteral(": ") + ids.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

// The member panel's sections (by highest role while online, then plain, then offline) and
// the sheet's (by every role held).
class MemberGroupingTest : public QObject {
    Q_OBJECT

    const QList<Role> roles{role("mods", 5, 0x3BA55D), role("admins", 9, 0xED4245), role("quiet", 1)};

private slots:
    // The role list is declared as mods 5, admins 9, quiet 1, so the expected order ADMINS, MODS,
    // QUIET follows position and not declaration. Ann holds 9 and 5 and is listed once, under the
    // 9. Eve's role id matches nothing in the list, so she lands in the plain section.
    void byPresence_data()
    {
        QTest::addColumn<QString>("statuses");  // user=status, …
        QTest::addColumn<QString>("grouped");
        // Members (list order): ann (admins, mods), bob (mods), cat (none), dan (quiet), eve (ghost role).
        QTest::newRow("all online") << "ann=online bob=idle cat=dnd dan=online eve=online"
                                    << "ADMINS: ann | MODS: bob | QUIET: dan | MEMBERS: cat eve";
        // Invisible counts as offline, and so does eve, who has no presence entry here. Offline
        // members keep list order whatever their roles.
        QTest::newRow("only offline holders get no section")
            << "ann=offline bob=online cat=online dan=invisible"
            << "MODS: bob | MEMBERS: cat | OFFLINE: ann dan eve";
        QTest::newRow("nobody known") << "" << "OFFLINE: ann bob cat dan eve";
    }
    void byPresence()
    {
        QFETCH(QString, statuses);
        QFETCH(QString, grouped);
        PresenceMap presence;
        // Skipping empty parts matters for the "nobody known" row: splitting "" would otherwise
        // yield one empty pair, and kv[1] would be out of range. Each status must be a name
        // enumFromName knows, as its result is dereferenced.
        for (const QString& pair : statuses.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(QLatin1Char('='));
            presence.insert(kv[0], *enumFromName<UserStatus>(kv[1]));
        }
        const QList<Member> members{member("ann", {"admins", "mods"}), member("bob", {"mods"}), member("cat", {}),
                                    member("dan", {"quiet"}), member("eve", {"ghost"})};
        const QList<MemberGroup> groups = groupMembersByPresence(members, QStringLiteral("Members"), presence, roles);
        QCOMPARE(text(groups), grouped);
        for (const MemberGroup& g : groups) {
            if (g.label == QLatin1String("OFFLINE"))
                QCOMPARE(g.roleId, std::optional<QString>(QStringLiteral("offline")));
            // The role's 0xED4245 comes back opaque, with 0xFF as its alpha byte.
            if (g.label == QLatin1String("ADMINS"))
                QCOMPARE(g.color, QRgb(0xFFED4245));
            if (g.label == QLatin1String("QUIET") || g.label == QLatin1String("MEMBERS"))
                QCOMPARE(g.color, memberGroupGrey);
        }
    }

    void germanPlainLabelIsUpperCased()
    {
        PresenceMap presence{{QStringLiteral("cat"), UserStatus::online}};
        const auto groups = groupMembersByPresence({member("cat", {})}, QStringLiteral("Mitglieder"), presence, roles);
        QCOMPARE(text(groups), QStringLiteral("MITGLIEDER: cat"));
    }

    // Here ann appears under both roles she holds. QUIET has no holder and gives no section, and
    // an empty member list gives no sections at all.
    void byRoleListsEveryHolding()
    {
        const QList<Member> members{member("ann", {"admins", "mods"}), member("bob", {"mods"}), member("eve", {"ghost"})};
        QCOMPARE(text(groupByRole(members, roles)), QStringLiteral("ADMINS: ann | MODS: ann bob | MEMBERS: eve"));
        QCOMPARE(text(groupByRole({}, roles)), QString());
    }

    // The rank is the highest position among the known roles held: 5 for mods and 1 for quiet give
    // 5.
    void roleRank()
    {
        QCOMPARE(memberRoleRank({"mods", "quiet"}, roles), std::optional<qint64>(5));
        QCOMPARE(memberRoleRank({"ghost"}, roles), std::nullopt);
    }

    void panelRows()
    {
        PresenceMap presence{{QStringLiteral("ann"), UserStatus::online}};
        const auto rows = memberPanelRows(
            groupMembersByPresence({member("ann", {"admins"}), member("bob", {})}, QStringLiteral("Members"), presence, roles),
            QStringLiteral("bob"));
        // Two sections of one member each give header, ann, header, bob. QCOMPARE leaves the slot
        // on failure, so the size check guards the indexing below.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].values[0].toString(), QStringLiteral("header"));
        QCOMPARE(rows[0].values[3].toInt(), 1);
        QCOMPARE(rows[3].key, QStringLiteral("m:bob"));
        QCOMPARE(rows[3].values[6].toBool(), true);  // the viewer's own row
        QCOMPARE(rows[1].values[6].toBool(), false);
    }

    void largeServerGroupsEveryMemberOnce()
    {
        QList<Member> members;
        PresenceMap presence;
        // Every third member has a role and every second is online, so all sections fill: 1667
        // under MODS, 3333 under MEMBERS and 5000 offline, 10000 together.
        for (int i = 0; i < 10000; ++i) {
            const QString id = QString::number(i);
            members.append(member(id, i % 3 == 0 ? QStringList{"mods"} : QStringList{}));
            if (i % 2 == 0)
                presence.insert(id, UserStatus::online);
        }
        qsizetype listed = 0;
        for (const MemberGroup& g : groupMembersByPresence(members, QStringLiteral("Members"), presence, roles))
            listed += g.members.size();
        QCOMPARE(listed, members.size());
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("lower case") << "wren" << "W";
        QTest::newRow("umlaut") << "ärger" << "Ä";
        // The owl takes two UTF-16 units, so the initial must be a whole code point, not the first
        // QChar.
        QTest::newRow("emoji first") << "🦉 owl" << "🦉";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(MemberAvatarSource::initialOf(name), initial);
    }
};

QTEST_GUILESS_MAIN(MemberGroupingTest)
#include "MemberGroupingTest.moc"
