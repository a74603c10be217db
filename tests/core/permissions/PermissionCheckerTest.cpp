#include <QtTest>

#include <limits>

#include "core/permissions/PermissionChecker.h"

using ch::PermissionChecker;

namespace {

constexpr qint64 kTopBit = std::numeric_limits<qint64>::min(); // bit 63 alone
constexpr qint64 kAllBits = -1;

} // namespace

class PermissionCheckerTest : public QObject {
    Q_OBJECT
private slots:
    void has_data()
    {
        QTest::addColumn<qint64>("permissions");
        QTest::addColumn<qint64>("flag");
        QTest::addColumn<bool>("expected");

        QTest::newRow("flag 0 on an empty set") << qint64(0) << qint64(0) << false;
        QTest::newRow("flag 0 on every bit") << kAllBits << qint64(0) << false;
        QTest::newRow("flag 0 on a positive set") << qint64(6) << qint64(0) << false;
        QTest::newRow("6 has 4") << qint64(6) << qint64(4) << true;
        QTest::newRow("6 has 2") << qint64(6) << qint64(2) << true;
        QTest::newRow("6 lacks 1") << qint64(6) << qint64(1) << false;
        QTest::newRow("administrator lacks manage messages") << qint64(512) << qint64(131072) << false;
        QTest::newRow("empty set lacks administrator") << qint64(0) << qint64(512) << false;
        // Sets with the top bit are negative numbers; a bit test answers as for any other set.
        QTest::newRow("all bits have administrator") << kAllBits << qint64(512) << true;
        QTest::newRow("all bits have manage server") << kAllBits << qint64(1) << true;
        QTest::newRow("top bit and administrator") << (kTopBit | 512) << qint64(512) << true;
        QTest::newRow("top bit and manage roles") << (kTopBit | 2) << qint64(2) << true;
        QTest::newRow("top bit alone lacks administrator") << kTopBit << qint64(512) << false;
        QTest::newRow("top bit alone lacks manage server") << kTopBit << qint64(1) << false;
        QTest::newRow("top bit as the flag") << kTopBit << kTopBit << true;
        QTest::newRow("top bit flag on a positive set") << qint64(std::numeric_limits<qint64>::max()) << kTopBit
                                                        << false;
        QTest::newRow("bit 62") << (qint64(1) << 62) << (qint64(1) << 62) << true;
    }

    void has()
    {
        QFETCH(qint64, permissions);
        QFETCH(qint64, flag);
        QFETCH(bool, expected);
        QCOMPARE(PermissionChecker::has(permissions, flag), expected);
    }

    void namedTests_data()
    {
        QTest::addColumn<qint64>("permissions");
        // isAdministrator, server, roles, channels, kick, ban, messages, any admin permission
        QTest::addColumn<QList<bool>>("expected");

        const QList<bool> none{false, false, false, false, false, false, false, false};
        const QList<bool> all{true, true, true, true, true, true, true, true};
        QTest::newRow("empty set") << qint64(0) << none;
        QTest::newRow("administrator only") << qint64(512) << all;
        QTest::newRow("every bit") << kAllBits << all;
        QTest::newRow("top bit and administrator") << (kTopBit | 512) << all;
        QTest::newRow("top bit alone") << kTopBit << none;
        QTest::newRow("manage server")
            << qint64(1) << QList<bool>{false, true, false, false, false, false, false, true};
        QTest::newRow("manage roles")
            << qint64(2) << QList<bool>{false, false, true, false, false, false, false, true};
        QTest::newRow("manage channels")
            << qint64(4) << QList<bool>{false, false, false, true, false, false, false, true};
        QTest::newRow("kick members")
            << qint64(8) << QList<bool>{false, false, false, false, true, false, false, true};
        QTest::newRow("ban members")
            << qint64(16) << QList<bool>{false, false, false, false, false, true, false, true};
        // Managing messages alone is not an admin permission.
        QTest::newRow("manage messages")
            << qint64(131072) << QList<bool>{false, false, false, false, false, false, true, false};
        QTest::newRow("the bit below manage messages") << qint64(65536) << none;
        QTest::newRow("kick and ban")
            << qint64(24) << QList<bool>{false, false, false, false, true, true, false, true};
    }

    void namedTests()
    {
        QFETCH(qint64, permissions);
        QFETCH(QList<bool>, expected);
        const QList<bool> actual{
            PermissionChecker::isAdministrator(permissions),   PermissionChecker::canManageServer(permissions),
            PermissionChecker::canManageRoles(permissions),    PermissionChecker::canManageChannels(permissions),
            PermissionChecker::canKickMembers(permissions),    PermissionChecker::canBanMembers(permissions),
            PermissionChecker::canManageMessages(permissions), PermissionChecker::hasAnyAdminPermission(permissions),
        };
        QCOMPARE(actual, expected);
    }

    void hasAny()
    {
        QVERIFY(!PermissionChecker::hasAny(kAllBits, {}));
        QVERIFY(!PermissionChecker::hasAny(6, {0, 1, 8}));
        QVERIFY(PermissionChecker::hasAny(6, {1, 4}));
        QVERIFY(PermissionChecker::hasAny(kTopBit | 16, {512, 16}));
    }
};

QTEST_APPLESS_MAIN(PermissionCheckerTest)
#include "PermissionCheckerTest.moc"
