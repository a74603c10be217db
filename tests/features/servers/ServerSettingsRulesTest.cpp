/*
 * Checks three rules of the server settings models: reading a hex colour, choosing the category
 * tabs from permission bits, and ordering roles for display. Each is a static function called with
 * plain values, so no store, view or service is set up. Colours and categories are tables: a _data
 * slot fills the rows and the slot named without the suffix runs once for each row.
 */
#include "features/servers/RoleEditorModel.h"
#include "features/servers/RolesTabModel.h"
#include "features/servers/ServerSettingsViewModel.h"

#include "core/permissions/PermissionBits.h"

#include <QTest>

using namespace ch;

class ServerSettingsRulesTest : public QObject {
    Q_OBJECT

private slots:
    // A colour is six hex digits and nothing else: no sign, prefix or other length.
    void hexColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");  // -1: not a colour
        QTest::newRow("upper") << "1ABC9C" << qint64(0x1ABC9C);
        QTest::newRow("lower") << "ff6b6b" << qint64(0xFF6B6B);
        QTest::newRow("black") << "000000" << qint64(0);
        // The sign, prefix and space rows are six characters long, so a length check alone would
        // let them through.
        QTest::newRow("sign") << "-12345" << qint64(-1);
        QTest::newRow("plus") << "+12345" << qint64(-1);
        QTest::newRow("prefix") << "0x1234" << qint64(-1);
        QTest::newRow("short") << "12345" << qint64(-1);
        QTest::newRow("long") << "1234567" << qint64(-1);
        QTest::newRow("not hex") << "12345G" << qint64(-1);
        QTest::newRow("spaces") << " 12345" << qint64(-1);
    }
    void hexColours()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const std::optional<qint64> got = RoleEditorModel::parseHex(text);
        // An empty result becomes -1, which no colour can equal, as six hex digits run from 0 to
        // 0xFFFFFF. Black, 0, thus stays distinct from a failure.
        QCOMPARE(got.value_or(-1), value);
    }

    void categoriesFollowTheBits_data()
    {
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<QStringList>("ids");
        const QStringList fixed{"overview", "channels", "roles", "members", "moderation", "whisper", "soundboard", "emojis"};
        QTest::newRow("none") << qint64(0) << fixed;
        QTest::newRow("unrelated bits") << (PermissionBits::SendMessages | PermissionBits::KickMembers) << fixed;
        QTest::newRow("manage server") << PermissionBits::ManageServer << fixed;
        // Either ManageRoles or Administrator adds mentions at the end; ManageServer alone does
        // not.
        QTest::newRow("manage roles") << PermissionBits::ManageRoles << fixed + QStringList{"mentions"};
        QTest::newRow("administrator") << PermissionBits::Administrator << fixed + QStringList{"mentions"};
        // Only the sign bit is set, so the value is negative, yet it must count as one more
        // unrelated bit.
        QTest::newRow("highest bit") << std::numeric_limits<qint64>::min() << fixed;
    }
    void categoriesFollowTheBits()
    {
        QFETCH(qint64, bits);
        QFETCH(QStringList, ids);
        QCOMPARE(ServerSettingsViewModel::categoryIdsFor(bits), ids);
    }

    // Highest position first, whatever order the store holds.
    void rolesAreListedHighestFirst()
    {
        const auto role = [](const char* id, int position) {
            return Role::fromJson(QJsonObject{{"role_id", id}, {"server_id", "s"}, {"name", id}, {"position", position}});
        };
        // Positions 1, 5, 3 come out as 5, 3, 1.
        const QList<Role> shown = RolesTabModel::displayOrder({role("a", 1), role("b", 5), role("c", 3)});
        QCOMPARE(shown[0].roleId(), QStringLiteral("b"));
        QCOMPARE(shown[1].roleId(), QStringLiteral("c"));
        QCOMPARE(shown[2].roleId(), QStringLiteral("a"));
    }
};

QTEST_GUILESS_MAIN(ServerSettingsRulesTest)
#include "ServerSettingsRulesTest.moc"
