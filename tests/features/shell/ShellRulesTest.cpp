/*
 * Tests the shell's rules as functions from a ShellInputs to a result, with no router, state
 * container or window involved. Each check fills in the inputs, runs deriveShellValues() on them,
 * and for the channel and selection rules hands both the inputs and the derived values on to
 * channelToPick(), staleChannelRepair() or selectionToFollow(). A test with a matching _data()
 * method runs once for each row of that table, so column names and types must agree between the
 * two. Across the tables an empty optional stands for "do nothing", which also covers data that is
 * not ready yet.
 */
#include <QtTest>

#include "features/shell/ShellRules.h"

using namespace ch;

namespace {

// The server comes last here, unlike in ShellChannel where it follows the id, so that it can
// default to s1; only rows about a foreign list pass s2.
ShellChannel ch_(const QString& id, const QString& name, const QString& type, const QString& server = QStringLiteral("s1"))
{
    return ShellChannel{id, server, name, type};
}

// Server s1 selected and listed, its channels loaded, the last-visited map loaded.
ShellInputs atServer(const QString& path, QList<ShellChannel> channels = {})
{
    // The path is not compared with the selected server: a caller may pass a path under s2 or an
    // unknown server while s1 stays selected, and several rows depend on that mismatch. Fields not
    // set here keep the defaults of ShellInputs.
    ShellInputs in;
    in.path = path;
    in.selectedServerId = QStringLiteral("s1");
    in.selectedServerExists = true;
    in.listedServerIds = {QStringLiteral("s1"), QStringLiteral("s2")};
    in.channels = std::move(channels);
    // Loaded with an empty map is not the same as not loaded: the first lets channelToPick() fall
    // back to another channel, the second makes it wait.
    in.lastVisitedLoaded = true;
    return in;
}

// The order makes the fallbacks tell themselves apart: the first channel is c0, the first
// navigable one is c1, and the one named "general" is c2. Sorting this list or moving "welcome"
// behind "general" would let a wrong rule pass.
const QList<ShellChannel> kChannels = {
    ch_("c0", "Text", "separator"), ch_("v1", "Lounge", "voice"), ch_("c1", "welcome", "text"),
    ch_("c2", "general", "text"), ch_("f1", "ideas", "forum")};

} // namespace

// QtTest keeps column values by their meta-type, which addColumn() and QFETCH need for these two
// types. The declarations have to stand outside any namespace.
Q_DECLARE_METATYPE(ShellInputs)
Q_DECLARE_METATYPE(std::optional<QString>)

class ShellRulesTest : public QObject {
    Q_OBJECT

private slots:
    void derivedValues_data()
    {
        QTest::addColumn<ShellInputs>("in");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("serverSettings");
        QTest::addColumn<bool>("voice");
        // Holds the number of the enum value: 0 in rows without a panel, 1 for the members of a
        // server, 2 for those of a group direct message. Renumbering the enum breaks the rows.
        QTest::addColumn<int>("memberPanel");
        QTest::addColumn<bool>("callBar");

        // Only the path is set, so no server is selected. The rows after it copy this value and
        // change as little as possible, which ties each difference in the expectations to one
        // input.
        ShellInputs signedInHome;
        signedInHome.path = QStringLiteral("/");
        QTest::newRow("home at /") << signedInHome << "home" << true << false << false << false << 0 << false;
        ShellInputs friends = signedInHome;
        friends.path = QStringLiteral("/friends");
        QTest::newRow("friends page places its own call bar") << friends << "home" << true << false << false << false << 0 << false;
        ShellInputs dm = signedInHome;
        dm.path = QStringLiteral("/dms/d1");
        QTest::newRow("one-to-one direct message") << dm << "home" << true << false << false << false << 0 << true;
        // Copied from dm, so the path is the same /dms/d1 and the group flag alone turns the
        // expected panel from 0 to 2.
        ShellInputs groupDm = dm;
        groupDm.activeDmIsGroup = true;
        QTest::newRow("group direct message shows its members") << groupDm << "home" << true << false << false << false << 2 << true;
        ShellInputs mentions = signedInHome;
        mentions.path = QStringLiteral("/mentions");
        QTest::newRow("mentions") << mentions << "mentions" << false << false << false << false << 0 << true;
        ShellInputs sessions = signedInHome;
        sessions.path = QStringLiteral("/sessions");
        QTest::newRow("sessions count as settings") << sessions << "settings" << true << false << false << false << 0 << true;
        ShellInputs admin = signedInHome;
        admin.path = QStringLiteral("/admin");
        QTest::newRow("admin") << admin << "admin" << false << false << false << false << 0 << true;

        // In the server rows the bottom call bar is expected just where the channel sidebar is
        // not: true and false for the channel pages, false and true for the settings and the
        // unlisted server.
        QTest::newRow("text channel") << atServer("/servers/s1/channels/c2", kChannels) << "servers" << false << true << false
                                      << false << 1 << false;
        QTest::newRow("voice stage hides the members") << atServer("/servers/s1/channels/v1", kChannels) << "servers" << false
                                                       << true << false << true << 0 << false;
        ShellInputs hidden = atServer("/servers/s1/channels/c2", kChannels);
        hidden.memberPanelVisible = false;
        QTest::newRow("member panel switched off") << hidden << "servers" << false << true << false << false << 0 << false;
        QTest::newRow("server settings") << atServer("/servers/s1/settings", kChannels) << "servers" << false << false << true
                                         << false << 0 << true;
        // The section still comes from the path, so it stays "servers", while home is expected to
        // be active because no server is selected.
        ShellInputs unselected = atServer("/servers/zz/channels/c2", kChannels);
        unselected.selectedServerExists = false;
        unselected.selectedServerId.reset();
        QTest::newRow("server not in the list") << unselected << "servers" << true << false << false << false << 0 << true;
    }

    void derivedValues()
    {
        QFETCH(ShellInputs, in);
        const ShellValues v = deriveShellValues(in);
        // Indexed by the number of the section, so the order must be that of the enum, and a new
        // section needs an entry here; at() does not accept an index past the end.
        static const QStringList names = {"home", "servers", "settings", "admin", "mentions"};
        QTEST(names.at(int(v.section)), "section");
        QTEST(v.homeActive, "home");
        QTEST(v.showChannelSidebar, "sidebar");
        QTEST(v.serverSettings, "serverSettings");
        QTEST(v.inVoiceChannel, "voice");
        // The cast gives the value the column's type, as QTEST compares the two as the same type.
        QTEST(int(v.memberPanel), "memberPanel");
        QTEST(v.showBottomCallBar, "callBar");
        // The panel the page has whatever the preference says (a tablet opens it on demand).
        ShellInputs shown = in;
        // For the row with the panel switched off, memberPanel is 0 but memberPanelKind must be 1,
        // the value that the same location gives with the panel visible.
        shown.memberPanelVisible = true;
        QCOMPARE(int(v.memberPanelKind), int(deriveShellValues(shown).memberPanel));
    }

    void locationIds()
    {
        // The ids stay percent-encoded as they are in the path, and %2F does not split the channel
        // id into two segments. As s%201 is compared in that form with s1 and s2, the server
        // counts as not listed.
        const ShellValues v = deriveShellValues(atServer("/servers/s%201/channels/c%2F2", kChannels));
        QCOMPARE(v.locationServerId, std::optional<QString>(QStringLiteral("s%201")));
        QCOMPARE(v.locationChannelId, std::optional<QString>(QStringLiteral("c%2F2")));
        QVERIFY(!v.locationServerListed);
    }

    void channelPick_data()
    {
        QTest::addColumn<ShellInputs>("in");
        QTest::addColumn<std::optional<QString>>("pick");

        // The remembered c1 is deliberately not "general", so the row fails if the memory is
        // ignored and c2 is picked.
        ShellInputs remembered = atServer("/servers/s1", kChannels);
        remembered.lastVisited.insert("s1", "c1");
        QTest::newRow("the last visited channel") << remembered << std::optional<QString>("c1");
        ShellInputs deleted = remembered;
        deleted.lastVisited.insert("s1", "gone");
        QTest::newRow("remembered channel deleted: general") << deleted << std::optional<QString>("c2");
        // Starts from the copy that remembers c1 and replaces the entry for s1 with v1. The voice
        // channel exists in the list, so it is its type that rules it out.
        ShellInputs rememberedVoice = remembered;
        rememberedVoice.lastVisited.insert("s1", "v1");
        QTest::newRow("a remembered voice channel is not navigable") << rememberedVoice << std::optional<QString>("c2");
        QTest::newRow("no general: the first navigable")
            << atServer("/servers/s1", {ch_("c0", "x", "separator"), ch_("v1", "Lounge", "voice"), ch_("c9", "news", "text")})
            << std::optional<QString>("c9");
        // The last resort takes the first entry whatever its type, so even the separator c0 is
        // picked.
        QTest::newRow("only voice and separators: the first channel")
            << atServer("/servers/s1", {ch_("c0", "x", "separator"), ch_("v1", "Lounge", "voice")}) << std::optional<QString>("c0");
        QTest::newRow("channel list empty: wait") << atServer("/servers/s1") << std::optional<QString>();
        // The foreign channel is named "general" and would be picked at once if its server were
        // not compared with the one in the location.
        QTest::newRow("list still of the previous server: wait")
            << atServer("/servers/s1", {ch_("x1", "general", "text", "s2")}) << std::optional<QString>();
        QTest::newRow("location of another server, selection not followed yet: wait")
            << atServer("/servers/s2", kChannels) << std::optional<QString>();
        // Choosing now would give c2 and could pass over a remembered channel that has yet to
        // arrive.
        ShellInputs notLoaded = atServer("/servers/s1", kChannels);
        notLoaded.lastVisitedLoaded = false;
        QTest::newRow("last visited not loaded: wait") << notLoaded << std::optional<QString>();
        QTest::newRow("a channel location picks nothing") << atServer("/servers/s1/channels/c1", kChannels)
                                                          << std::optional<QString>();
        QTest::newRow("server settings pick nothing") << atServer("/servers/s1/settings", kChannels) << std::optional<QString>();
    }

    void channelPick()
    {
        QFETCH(ShellInputs, in);
        QTEST(channelToPick(in, deriveShellValues(in)), "pick");
    }

    void staleChannel_data()
    {
        QTest::addColumn<ShellInputs>("in");
        QTest::addColumn<bool>("repairs");
        // Compared only when a repair is expected; in the other rows it is a filler. A repair with
        // an empty target means going to the server's own location, which differs from no repair
        // at all.
        QTest::addColumn<std::optional<QString>>("target");

        QTest::newRow("existing channel stays") << atServer("/servers/s1/channels/c2", kChannels) << false << std::optional<QString>();
        // The name "general" has no weight here, unlike in channelToPick(): c1 wins over c2
        // because it comes first.
        QTest::newRow("deleted channel: the first navigable")
            << atServer("/servers/s1/channels/gone", kChannels) << true << std::optional<QString>("c1");
        QTest::newRow("no navigable: the first channel")
            << atServer("/servers/s1/channels/gone", {ch_("v1", "Lounge", "voice")}) << true << std::optional<QString>("v1");
        // An empty list that is not loading counts as a server without channels and is repaired,
        // whereas channelToPick() waits on an empty list.
        QTest::newRow("no channels left: the server location")
            << atServer("/servers/s1/channels/gone") << true << std::optional<QString>();
        // The channel is missing from the list just as in the deleted row, so the loading flag
        // alone holds the repair back.
        ShellInputs loading = atServer("/servers/s1/channels/gone", kChannels);
        loading.channelsLoading = true;
        QTest::newRow("while loading nothing is repaired") << loading << false << std::optional<QString>();
        QTest::newRow("list of another server: not ready")
            << atServer("/servers/s1/channels/gone", {ch_("x1", "general", "text", "s2")}) << false << std::optional<QString>();
    }

    void staleChannel()
    {
        QFETCH(ShellInputs, in);
        QFETCH(bool, repairs);
        const std::optional<StaleChannelRepair> repair = staleChannelRepair(in, deriveShellValues(in));
        // Checked first, so that a missing or an unwanted repair fails here and the target is read
        // only from a repair that exists.
        QCOMPARE(repair.has_value(), repairs);
        if (repair)
            QTEST(repair->channelId, "target");
    }

    void selectionFollowsTheLocation()
    {
        // The selection is s1 and the path names s2, which is listed, so s2 is to be followed.
        // With the path back under s1 there is nothing to change.
        ShellInputs in = atServer("/servers/s2/channels/c1", kChannels);
        QCOMPARE(selectionToFollow(in, deriveShellValues(in)), std::optional<QString>("s2"));
        in.path = QStringLiteral("/servers/s1/channels/c1");
        QCOMPARE(selectionToFollow(in, deriveShellValues(in)), std::optional<QString>());
        // A server that is not in the list does not change the selection.
        in.path = QStringLiteral("/servers/unknown");
        QCOMPARE(selectionToFollow(in, deriveShellValues(in)), std::optional<QString>());
        // A location without a server leaves the selection alone as well; this rule does not clear
        // it.
        in.path = QStringLiteral("/friends");
        QCOMPARE(selectionToFollow(in, deriveShellValues(in)), std::optional<QString>());
    }
};

// Runs on a core application without a GUI. The .moc file has to be included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ShellRulesTest)
#include "ShellRulesTest.moc"
