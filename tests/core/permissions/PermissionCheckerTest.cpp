/*
 * Checks bit tests on signed 64-bit permission sets, from a single flag up to the grouped table
 * that the role and channel editors show. The data-driven tests feed a set through the raw test,
 * the named questions and the variants for sets that may be unknown, and compare the answers with
 * literal expectations. Administrator counts for everything in the named questions, but gives
 * nothing extra in the raw test or in the one for unknown sets. The checks are static calls and
 * the tests share nothing but two constants, so their order does not matter.
 */
#include <QtTest>

#include <limits>

#include "core/permissions/PermissionChecker.h"

using ch::PermissionChecker;

namespace {

constexpr qint64 kTopBit = std::numeric_limits<qint64>::min(); // bit 63 alone
// In two's complement -1 has all 64 bits set, the top bit included.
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

        // Flag 0 is held by no set, not even a full one. This rules out a test of the form (set &
        // flag) == flag, which is true for 0.
        QTest::newRow("flag 0 on an empty set") << qint64(0) << qint64(0) << false;
        QTest::newRow("flag 0 on every bit") << kAllBits << qint64(0) << false;
        QTest::newRow("flag 0 on a positive set") << qint64(6) << qint64(0) << false;
        // 6 is binary 110: bits 4 and 2 are set and 1 is not.
        QTest::newRow("6 has 4") << qint64(6) << qint64(4) << true;
        QTest::newRow("6 has 2") << qint64(6) << qint64(2) << true;
        QTest::newRow("6 lacks 1") << qint64(6) << qint64(1) << false;
        // has() looks at the one bit asked for. That an administrator may do everything is added
        // by the named questions, see "administrator only" below.
        QTest::newRow("administrator lacks manage messages") << qint64(512) << qint64(131072) << false;
        QTest::newRow("empty set lacks administrator") << qint64(0) << qint64(512) << false;
        // Sets with the top bit are negative numbers; a bit test answers as for any other set.
        QTest::newRow("all bits have administrator") << kAllBits << qint64(512) << true;
        QTest::newRow("all bits have manage server") << kAllBits << qint64(1) << true;
        QTest::newRow("top bit and administrator") << (kTopBit | 512) << qint64(512) << true;
        QTest::newRow("top bit and manage roles") << (kTopBit | 2) << qint64(2) << true;
        QTest::newRow("top bit alone lacks administrator") << kTopBit << qint64(512) << false;
        QTest::newRow("top bit alone lacks manage server") << kTopBit << qint64(1) << false;
        // Here the masked result is itself negative, so a check for "greater than 0" would wrongly
        // say no; it has to be "not 0".
        QTest::newRow("top bit as the flag") << kTopBit << kTopBit << true;
        // The largest qint64 has bits 0 to 62 set, everything except the flag asked for.
        QTest::newRow("top bit flag on a positive set") << qint64(std::numeric_limits<qint64>::max()) << kTopBit
                                                        << false;
        // The 1 is widened before the shift, since shifting a plain int by 62 is undefined.
        QTest::newRow("bit 62") << (qint64(1) << 62) << (qint64(1) << 62) << true;
    }

    void has()
    {
        QFETCH(qint64, permissions);
        QFETCH(qint64, flag);
        QFETCH(bool, expected);
        QCOMPARE(PermissionChecker::has(permissions, flag), expected);
    }

    // Each row states eight answers by position. The order here and in the list built by
    // namedTests() must change together.
    void namedTests_data()
    {
        QTest::addColumn<qint64>("permissions");
        // isAdministrator, server, roles, channels, kick, ban, messages, any admin permission
        QTest::addColumn<QList<bool>>("expected");

        const QList<bool> none{false, false, false, false, false, false, false, false};
        const QList<bool> all{true, true, true, true, true, true, true, true};
        QTest::newRow("empty set") << qint64(0) << none;
        // The administrator bit alone answers yes to all eight questions, though none of the other
        // bits is set.
        QTest::newRow("administrator only") << qint64(512) << all;
        QTest::newRow("every bit") << kAllBits << all;
        QTest::newRow("top bit and administrator") << (kTopBit | 512) << all;
        // A negative set is not a full one: without bit 512 the top bit grants nothing.
        QTest::newRow("top bit alone") << kTopBit << none;
        // From here each single bit turns on its own answer and, for these five management bits,
        // the last one as well.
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
        // 65536 is the neighbour of 131072, so a mask that is one bit off shows up here.
        QTest::newRow("the bit below manage messages") << qint64(65536) << none;
        // 24 is 8 + 16, so both answers hold at once and neither hides the other.
        QTest::newRow("kick and ban")
            << qint64(24) << QList<bool>{false, false, false, false, true, true, false, true};
    }

    void namedTests()
    {
        QFETCH(qint64, permissions);
        QFETCH(QList<bool>, expected);
        // Comparing whole lists lets a failure name the index of the first wrong answer, which
        // maps back to the order of these calls.
        const QList<bool> actual{
            PermissionChecker::isAdministrator(permissions),   PermissionChecker::canManageServer(permissions),
            PermissionChecker::canManageRoles(permissions),    PermissionChecker::canManageChannels(permissions),
            PermissionChecker::canKickMembers(permissions),    PermissionChecker::canBanMembers(permissions),
            PermissionChecker::canManageMessages(permissions), PermissionChecker::hasAnyAdminPermission(permissions),
        };
        QCOMPARE(actual, expected);
    }

    // Where the bits may be unknown: the composer (a channel that is not listed is unknown, one
    // listed with 0 holds nothing) and the share sheet (0 counts as none given).
    void unknownSets_data()
    {
        // "known" says whether a set is handed over at all. In the "share" rows it is true
        // throughout, and givenOrUnknown() decides whether 0 counts as a set.
        QTest::addColumn<QString>("place");
        QTest::addColumn<qint64>("permissions");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("sendMessages");
        QTest::addColumn<bool>("sendAttachments");
        // An unknown set allows both actions; the next row has the same 0 but known, and allows
        // neither.
        QTest::newRow("composer: channel not listed") << "composer" << qint64(0) << false << true << true;
        QTest::newRow("composer: listed with 0") << "composer" << qint64(0) << true << false << false;
        QTest::newRow("composer: send only") << "composer" << qint64(2048) << true << true << false;
        QTest::newRow("composer: send and attach") << "composer" << qint64(2048 | 4096) << true << true << true;
        // The bits are taken as they are: 512 contains neither 2048 nor 4096, so an administrator
        // bit on its own allows nothing here.
        QTest::newRow("composer: administrator alone holds no channel bit") << "composer" << qint64(512) << true << false << false;
        QTest::newRow("share: 0 is none given") << "share" << qint64(0) << true << true << true;
        QTest::newRow("share: bits without send") << "share" << qint64(1024) << true << false << false;
        QTest::newRow("share: with send") << "share" << qint64(1024 | 2048) << true << true << false;
        QTest::newRow("share: every bit") << "share" << kAllBits << true << true << true;
    }
    void unknownSets()
    {
        QFETCH(QString, place);
        QFETCH(qint64, permissions);
        QFETCH(bool, known);
        QFETCH(bool, sendMessages);
        QFETCH(bool, sendAttachments);
        std::optional<qint64> bits;
        // When not known, bits stays empty. Otherwise the composer's value is wrapped as it is, 0
        // included, while for the share sheet a 0 has to come back empty for its row to pass.
        if (known)
            bits = place == u"share" ? PermissionChecker::givenOrUnknown(permissions) : std::optional(permissions);
        QCOMPARE(PermissionChecker::allowsUnlessUnknown(bits, ch::PermissionBits::SendMessages), sendMessages);
        QCOMPARE(PermissionChecker::allowsUnlessUnknown(bits, ch::PermissionBits::SendAttachments), sendAttachments);
        // This asks whether a set is present, not whether it is nonzero: an optional holding 0
        // enters the branch.
        if (bits)  // a flag of 0 is never held by a known set
            QVERIFY(!PermissionChecker::allowsUnlessUnknown(bits, 0));
    }

    // The table: every bit a single power of two, none twice; the editors' groups in their order.
    void theTable()
    {
        using namespace ch;
        QSet<qint64> seen;
        for (const PermissionGroup& g : roleEditorPermissionGroups())
            for (const PermissionEntry& e : g.entries) {
                // Subtracting 1 flips the lowest set bit and those below it, so the AND is 0 just
                // for a single bit: 8 & 7 is 0, but 12 & 11 is 8. The first half excludes 0 and
                // the negative top bit.
                QVERIFY(e.bit > 0 && (e.bit & (e.bit - 1)) == 0);
                // Two labels sharing a bit would switch each other on and off; the label is
                // printed to show which one repeats.
                QVERIFY2(!seen.contains(e.bit), qPrintable(e.label));
                seen.insert(e.bit);
            }
        QCOMPARE(seen.size(), 27);
        const QList<PermissionGroup> role = roleEditorPermissionGroups();
        QCOMPARE(role.size(), 3);
        // Entries are pinned by position, so inserting or moving one in the table fails here even
        // if its bit is right.
        QCOMPARE(role[0].entries.first().bit, PermissionBits::Administrator);
        QCOMPARE(role[0].entries[6].bit, PermissionBits::ManageMessages);
        QCOMPARE(role[2].entries[4].bit, PermissionBits::UseVoiceActivity);
        QCOMPARE(role[2].entries.last().bit, PermissionBits::MoveMembers);

        // Reduces a layout to text such as "Channel:2 Text:12", so one comparison covers the
        // labels, their order and the number of entries.
        const auto shape = [](const QList<PermissionGroup>& groups) {
            QStringList out;
            for (const PermissionGroup& g : groups)
                out << g.label + ":" + QString::number(g.entries.size());
            return out.join(u' ');
        };
        QCOMPARE(shape(groupsForChannelType("text")), QStringLiteral("Channel:2 Text:12"));
        QCOMPARE(shape(groupsForChannelType("announcement")), QStringLiteral("Channel:2 Text:12"));
        QCOMPARE(shape(groupsForChannelType("voice")), QStringLiteral("Channel:2 Voice:11"));
        QCOMPARE(shape(groupsForChannelType("forum")), QStringLiteral("Channel:2 Forum:5"));
        QCOMPARE(groupsForChannelType("board")[1].entries.first().label, QStringLiteral("Read History"));
        // A category combines the groups of several channel types, but its Forum group has 4
        // entries where a forum channel has 5.
        QCOMPARE(shape(groupsForChannelType("category")), QStringLiteral("Channel:2 Text:12 Voice:11 Forum:4"));
        // A type that is not recognised yields no groups. Matching is case-sensitive, so "Text" is
        // as unknown as an empty type.
        QVERIFY(groupsForChannelType("separator").isEmpty());
        QVERIFY(groupsForChannelType("Text").isEmpty());
        QVERIFY(groupsForChannelType(QString()).isEmpty());
    }

    void hasAny()
    {
        // An empty list has nothing to match, so even a full set answers no.
        QVERIFY(!PermissionChecker::hasAny(kAllBits, {}));
        // 0 never matches, and 1 and 8 are both absent from 6, whose bits are 2 and 4.
        QVERIFY(!PermissionChecker::hasAny(6, {0, 1, 8}));
        QVERIFY(PermissionChecker::hasAny(6, {1, 4}));
        // One hit is enough, wherever it stands in the list: 512 is missing but 16 is held.
        QVERIFY(PermissionChecker::hasAny(kTopBit | 16, {512, 16}));
    }
};

QTEST_GUILESS_MAIN(PermissionCheckerTest)
#include "PermissionCheckerTest.moc"
