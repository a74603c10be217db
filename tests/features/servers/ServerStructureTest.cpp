// The shape of a server as its owner edits it against the local service: the channel tree's drops
// and the requests they send, the permission override editor with its version check, the
// override rules the service applies to members, and the custom emoji upload with its cut-out.
#include "support/SignedInClients.h"

#include "devservice/world/ChatShowcase.h"
#include "devservice/world/ServerData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/servers/ChannelsTabModel.h"
#include "features/servers/EmojisTabModel.h"
#include "features/servers/MentionsTabModel.h"
#include "features/servers/OverrideEditorModel.h"
#include "features/servers/OverrideMasks.h"
#include "features/common/ServerPermissions.h"
#include "features/servers/ServerSettingsState.h"

#include "core/api/ChannelApi.h"
#include "core/api/MessageApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/permissions/PermissionBits.h"
#include "core/servers/ServerState.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Upper bound for one wait, in milliseconds. The QTRY macros poll and go on as soon as their
// condition holds, so the ten seconds are spent only when a test is about to fail.
constexpr int waitMs = 10000;
// Single permission bits, written into allow and deny masks throughout. They are qint64 like the
// masks, so they can be combined with | and compared without a cast.
constexpr qint64 send = PermissionBits::SendMessages;
constexpr qint64 manage = PermissionBits::ManageChannels;

// Encodes a small red picture as PNG in memory, so the upload test has real image bytes without a
// file on disk. QBuffer writes straight into the array that is returned.
QByteArray pngBytes()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace

// Runs a signed-in owner's models against a local service that lives in the same process. A test
// can therefore compare three things: what a model shows, what the journal says was sent, and what
// the service holds afterwards. init() builds the same small tree for every test, and the expected
// strings, positions and request counts below depend on exactly that tree.
class ServerStructureTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // Plain pointers that nothing here deletes. init() sets both, and they must not be used once
    // cleanup() has reset signedIn.
    DevServiceFixture* service = nullptr;
    ClientHarness* client = nullptr;
    QString serverId;

    // The owner's container. A test that signs in a second client has to go through that client's
    // own c(), or it would read the owner's state.
    ProviderContainer& c() { return client->c(); }
    // The service's own state by reference: writing through it changes the world directly, without
    // going through the API.
    devservice::ServerData& data() { return service->world().part<devservice::ServerData>(); }

    // Journal entries in the order they were recorded. The method must match exactly but the path
    // only has to contain the text, so "/categories/" with its closing slash finds requests on one
    // category, while "/categories" also finds the request that creates one.
    QList<devservice::JournalEntry> requests(const QByteArray& method, const QString& pathPart)
    {
        QList<devservice::JournalEntry> found;
        for (const devservice::JournalEntry& e : service->control().journal())
            if (e.method == method && e.path.contains(pathPart))
                found.append(e);
        return found;
    }
    // finish() gives back something that tests true on failure, hence the negation. A failing
    // QVERIFY leaves only this helper; the calling test is marked as failed but carries on.
    void load()
    {
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(serverId)));
    }
    // The ids of a tree as "a,b|C:x,y|…" (channels by name, categories as C:name:children).
    static QString shape(const ChannelTree& tree)
    {
        // Top-level nodes are joined by spaces and a category shows its children in brackets, as
        // in "general A[a1,a2] B[]". An empty category stays visible, which lets a test tell it
        // from a missing one.
        QStringList parts;
        for (const RailNode& node : tree) {
            if (const auto* ch = std::get_if<ChannelNode>(&node)) {
                parts << ch->channel.name();
                continue;
            }
            // std::get throws when the node is not a category, so a further kind of node would
            // fail loudly here instead of dropping out of the string.
            const auto& cat = std::get<CategoryNode>(node);
            QStringList inner;
            for (const Channel& x : cat.channels)
                inner << x.name();
            parts << cat.category.name() + QLatin1Char('[') + inner.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        return parts.join(QLatin1Char(' '));
    }
    // Looks the name up in the service, not in the client's store, so it works whatever the client
    // has loaded.
    QString idOf(const QString& name) { return service->channelOf(QStringLiteral("Corvid Commons"), name); }
    // Gives an empty string when no category has the name. Tests rely on that to wait until a
    // category they asked for exists.
    QString categoryId(const QString& name)
    {
        for (const devservice::Category& k : data().categories(serverId))
            if (k.name == name)
                return k.categoryId;
        return {};
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees what an earlier one changed.
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        service = &signedIn->service();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        // Only the three top-level channels of the plain world, then two categories after them:
        // A holds a1, a2, a3; B holds b1.
        auto& commons = service->serverNamed(QStringLiteral("Corvid Commons"));
        // Walks a copy of the list, so that removing categories cannot disturb the loop.
        for (const devservice::Category& k : QList<devservice::Category>(data().categories(serverId)))
            data().removeCategory(k.categoryId);
        // The ids are gathered first and removed in a second loop, because removing a channel
        // changes the list being walked.
        QStringList extra;
        for (const devservice::Channel& ch : commons.channels)
            if (!QStringList{"general", "announcements", "Lounge"}.contains(ch.name))
                extra << ch.channelId;
        for (const QString& id : extra)
            data().removeChannel(id);
        // Starts without emojis, so the upload test can expect a stored count of exactly 1.
        data().emojis(serverId).clear();
        int top = 0;
        // Numbers the three remaining channels 0, 1 and 2, which leaves top at 3. Category A then
        // takes 3 and B takes 4; the test that creates a category counts on B being the highest.
        for (devservice::Channel& ch : commons.channels)
            ch.topLevelPosition = top++;
        const QString a = data().addCategory(serverId, QStringLiteral("A"), top).categoryId;
        const QString b = data().addCategory(serverId, QStringLiteral("B"), top + 1).categoryId;
        int position = 0;
        for (const char* name : {"a1", "a2", "a3"}) {
            devservice::Channel& ch = service->world().addChannel(serverId, QString::fromLatin1(name), QStringLiteral("text"));
            ch.categoryId = a;
            ch.position = position++;
        }
        devservice::Channel& b1 = service->world().addChannel(serverId, QStringLiteral("b1"), QStringLiteral("text"));
        b1.categoryId = b;
        // The client signs in only after the world is finished, so nothing it loads comes from the
        // tree before the changes above.
        client = signedIn->signIn();
        QVERIFY(client);
        QVERIFY(SignedInClients::serversLoaded(*client));
        c().read(serverProvider.notifier()).selectServer(serverId);
        load();
        // Must come last: the journal would otherwise still hold the requests of signing in and
        // loading, and the counts and first() lookups in the tests would hit those.
        service->control().clearJournal();
    }
    // Ends the service and its clients together, so timers or late replies of one test do not
    // reach the next.
    void cleanup() { signedIn.reset(); }

    // --- Overrides ---------------------------------------------------------------------------

    void masksFollowTheSwitches_data()
    {
        // The value column is the switch position: -1 denies, 0 inherits, 1 allows. The sent
        // column says whether the role still has an override to send after the change.
        QTest::addColumn<qint64>("allow");
        QTest::addColumn<qint64>("deny");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("allowAfter");
        QTest::addColumn<qint64>("denyAfter");
        QTest::addColumn<bool>("sent");
        QTest::newRow("inherit to deny") << qint64(0) << qint64(0) << -1 << qint64(0) << manage << true;
        QTest::newRow("both sets show allow, deny wins after") << manage << manage << -1 << qint64(0) << manage << true;
        QTest::newRow("allow pressed again") << manage << qint64(0) << 1 << manage << qint64(0) << true;
        // Taking the only denied bit back leaves both masks at 0. An override that says nothing is
        // not sent, so only the member's remains in the output.
        QTest::newRow("back to inherit drops the role") << qint64(0) << manage << 0 << qint64(0) << qint64(0) << false;
        // Only the switched bit moves. From allow = manage | send, denying manage leaves send
        // allowed and puts manage alone into deny.
        QTest::newRow("other bits stay") << (manage | send) << qint64(0) << -1 << send << manage << true;
    }
    void masksFollowTheSwitches()
    {
        QFETCH(qint64, allow);
        QFETCH(qint64, deny);
        QFETCH(int, value);
        QFETCH(qint64, allowAfter);
        QFETCH(qint64, denyAfter);
        QFETCH(bool, sent);
        const ChannelOverride member(QStringLiteral("member"), QStringLiteral("u1"), send, 0);
        // The role comes first and the member last in the input. The checks on out.last() and on
        // the size below depend on that order.
        OverrideMasks masks({ChannelOverride(QStringLiteral("role"), QStringLiteral("r"), allow, deny), member});
        masks.setTriState(QStringLiteral("r"), manage, value);
        QCOMPARE(masks.triState(QStringLiteral("r"), manage), value);
        QCOMPARE(*masks.mask(QStringLiteral("r")), (OverrideMask{allowAfter, denyAfter}));
        const QList<ChannelOverride> out = masks.toOverrides();
        // A member's override is kept as it came, never turned into a role's.
        QCOMPARE(out.last(), member);
        // Two entries are the role's and the member's; one means the role's was dropped for having
        // empty masks.
        QCOMPARE(out.size(), sent ? 2 : 1);
    }

    // The service's rule: a role's denial takes the bit, a grant of any held role gives it back,
    // and a member's own override beats both; the category's rules come before the channel's.
    void serviceResolvesOverrides_data()
    {
        // The rule columns are short texts that the test turns into overrides. A text matched by
        // none of its branches sets no rule, which is how the empty ones work.
        QTest::addColumn<QString>("categoryRule");  // "", "deny", "allow"
        QTest::addColumn<QString>("channelRule");   // "", "deny base", "deny base allow role", "deny member"
        QTest::addColumn<bool>("maySend");
        QTest::newRow("no overrides") << "" << "" << true;
        QTest::newRow("category denies") << "deny" << "" << false;
        QTest::newRow("channel allows back") << "deny" << "allow role" << true;
        QTest::newRow("channel denies base role") << "" << "deny base" << false;
        QTest::newRow("held role's grant beats base denial") << "" << "deny base allow role" << true;
        QTest::newRow("member denial beats role grant") << "" << "deny member" << false;
    }
    void serviceResolvesOverrides()
    {
        QFETCH(QString, categoryRule);
        QFETCH(QString, channelRule);
        QFETCH(bool, maySend);
        auto& server = service->serverNamed(QStringLiteral("Corvid Commons"));
        const QString rook = service->world().userByHandle(QStringLiteral("chough"))->userId;
        // Denials are written against the base role, which applies to this member without being
        // listed among the role ids, while grants go to the Helper role added below. That keeps
        // the two sides of each rule on different roles.
        QString baseId;
        for (const devservice::ServerRole& r : data().roles(serverId))
            if (r.isBase)
                baseId = r.roleId;
        devservice::ServerRole& helper = data().addRole(serverId, QStringLiteral("Helper"), 0);
        // Without this the member would not hold Helper, and the rows that expect its grant to win
        // would fail.
        data().profile(serverId, rook).roleIds.append(helper.roleId);
        const QString channelId = idOf(QStringLiteral("a1"));
        using O = devservice::PermissionOverride;
        if (categoryRule == QLatin1String("deny"))
            data().categoryOverrides(categoryId(QStringLiteral("A"))) = {O{"role", baseId, 0, send}};
        // A reference into the service's data, so each assignment below replaces the channel's
        // rules in place.
        QList<O>& rules = data().channelOverrides(channelId);
        // The member case also grants the bit through Helper. The member's denial therefore has
        // something to beat; alone it would not show which of the two wins.
        if (channelRule == QLatin1String("allow role"))
            rules = {O{"role", helper.roleId, send, 0}};
        else if (channelRule == QLatin1String("deny base"))
            rules = {O{"role", baseId, 0, send}};
        else if (channelRule == QLatin1String("deny base allow role"))
            rules = {O{"role", baseId, 0, send}, O{"role", helper.roleId, send, 0}};
        else if (channelRule == QLatin1String("deny member"))
            rules = {O{"role", helper.roleId, send, 0}, O{"member", rook, 0, send}};
        // Asks the service's rule directly, with no client and no request involved. For the row
        // "channel allows back", the category's denial for the base role is applied first, then
        // the channel's grant for Helper returns the bit, so the result is true.
        QCOMPARE(data().canInChannel(server, *service->world().channel(channelId), rook, send), maySend);
        // The owner keeps every bit whatever the rules say.
        QVERIFY(data().canInChannel(server, *service->world().channel(channelId), server.ownerUserId, send));
    }

    // The owner denies Send Messages to everyone in a channel: a member can no longer write
    // there; a second save from the same editor goes through; an editor opened before the
    // first save is told to reopen.
    void overrideEditorSavesWithItsVersion()
    {
        const QString channelId = idOf(QStringLiteral("general"));
        // Loads the roles first, because the base role is looked up in this state further down.
        QVERIFY(!finish(c().read(serverSettingsProvider(serverId).notifier()).load()));
        // The callback is empty because the value is read directly. The subscription is held in a
        // variable so that it lasts until the test ends.
        const Subscription bits = c().listen(myServerPermissionsProvider(serverId), [](const auto*, const auto&) {});
        QTRY_VERIFY_WITH_TIMEOUT(c().read(myServerPermissionsProvider(serverId)).hasValue(), waitMs);
        // Sets up an editor the way the interface would, with scope, target and version in place
        // before load(). The version is read from the service at the moment of the call, which is
        // what makes one editor older than another.
        const auto openEditor = [&](OverrideEditorModel& editor) {
            editor.setProperty("scope", QStringLiteral("channel"));
            editor.setServerId(serverId);
            editor.setProperty("targetId", channelId);
            editor.setProperty("channelType", QStringLiteral("text"));
            editor.setPermissionsVersion(double(service->world().channel(channelId)->permissionsVersion));
            editor.load();
        };
        // Both editors are opened before either saves, so they start from the same version. The
        // first save moves the channel on and leaves the second editor behind.
        OverrideEditorModel first(c());
        OverrideEditorModel stale(c());
        openEditor(first);
        openEditor(stale);
        QTRY_VERIFY_WITH_TIMEOUT(!first.loading() && !stale.loading() && !first.roles().isEmpty(), waitMs);
        QString baseId;
        for (const Role& r : c().read(serverSettingsProvider(serverId)).roles)
            if (r.isBase())
                baseId = r.roleId();
        // Picks the role and then the switch, since the change is meant for the selected role. The
        // bit is passed as decimal text.
        first.selectRole(baseId);
        first.setTriState(QString::number(send), -1);

        // saveFinished carries the success flag first and the message for the user second.
        QSignalSpy saved(&first, &OverrideEditorModel::saveFinished);
        first.save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, waitMs);
        QCOMPARE(saved.at(0).at(0).toBool(), true);
        QCOMPARE(saved.at(0).at(1).toString(), QStringLiteral("Permissions saved"));
        // Only the role that was changed is in the body; roles without any allowed or denied bit
        // are left out.
        const QJsonObject body = QJsonDocument::fromJson(requests("PUT", "/overrides").first().body).object();
        QCOMPARE(body.value("overrides").toArray().size(), 1);
        QCOMPARE(body.value("overrides").toArray().first().toObject().value("subject_type").toString(), "role");

        // A second client with its own session, signed in after the save, so it meets the new
        // rules from the start.
        ClientHarness* member = signedIn->signIn(QStringLiteral("chough"));
        QVERIFY(member);
        QVERIFY(SignedInClients::serversLoaded(*member));
        member->c().read(serverProvider.notifier()).selectServer(serverId);
        // The address of the selected server arrives some time after the selection, so the message
        // API is fetched only once it is there.
        QTRY_VERIFY_WITH_TIMEOUT(member->c().read(selectedCsUrlProvider).has_value(), waitMs);
        std::unique_ptr<MessageApi> messages = member->c().read(apiClientProvider)->messages();
        // No negation here: the test passes only when sending fails. withoutValue() drops the
        // message a success would carry, since only the error matters.
        QVERIFY(finish(withoutValue(messages->sendMessage(channelId, QStringLiteral("still here?")))));

        // Nobody sets a new version on this editor. As the service refuses an outdated one, the
        // second save can pass only if the editor took over the version from the first answer.
        first.setTriState(QString::number(PermissionBits::AddReactions), -1);
        first.save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 2, waitMs);
        QCOMPARE(saved.at(1).at(0).toBool(), true);

        // This editor changes nothing before saving. The refusal comes from its old version alone,
        // not from the content it sends.
        QSignalSpy staleSaved(&stale, &OverrideEditorModel::saveFinished);
        stale.save();
        QTRY_COMPARE_WITH_TIMEOUT(staleSaved.count(), 1, waitMs);
        QCOMPARE(staleSaved.at(0).at(1).toString(), QStringLiteral("Permissions changed elsewhere — reopen and try again."));
        // The store took the channel the save answered: the sidebar opens the editor with it.
        QTRY_COMPARE_WITH_TIMEOUT(c().read(channelProvider).channels.first().permissionsVersion() > 0, true, waitMs);
        // Stays false if the channel is missing from the store, so that case fails too. The
        // version must equal the service's current one, not merely be above 0.
        bool fresh = false;
        for (const Channel& ch : c().read(channelProvider).channels)
            if (ch.channelId() == channelId)
                fresh = ch.permissionsVersion() == service->world().channel(channelId)->permissionsVersion;
        QVERIFY(fresh);
    }

    // --- The channel tree ----------------------------------------------------------------------

    void dropsSendTheWholeTree_data()
    {
        // A drop is written as words: "inner channel category gap", "header channel category",
        // "gap channel category gap" with the category it leaves or "-" for none, and "gapcat
        // category gap".
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("expected");
        const QString start = "general announcements Lounge A[a1,a2,a3] B[b1]";
        // Gaps are counted with the dragged channel still in place. In a1,a2,a3 gap 2 lies between
        // a2 and a3, so a1 lands there and gives a2,a1,a3; counted after taking a1 out, it would
        // have gone last.
        QTest::newRow("first of A to inner gap 2") << "inner a1 A 2" << "general announcements Lounge A[a2,a1,a3] B[b1]";
        QTest::newRow("onto own header goes last") << "header a1 A" << "general announcements Lounge A[a2,a3,a1] B[b1]";
        QTest::newRow("into B first") << "inner a2 B 0" << "general announcements Lounge A[a1,a3] B[a2,b1]";
        // Gap 1 of the top level lies between general and announcements, and the channel loses its
        // category on the way.
        QTest::newRow("out to the top") << "gap a3 A 1" << "general a3 announcements Lounge A[a1,a2] B[b1]";
        QTest::newRow("category to the front") << "gapcat B 0" << "B[b1] general announcements Lounge A[a1,a2,a3]";
        // Gap 1 is the one right behind general itself, so the order stays. The test still expects
        // the requests for this row.
        QTest::newRow("onto itself") << "gap general - 1" << start;
        // Position 99 becomes the end of A. B loses its last channel but remains in the tree as an
        // empty category.
        QTest::newRow("past the end is clamped") << "inner b1 A 99" << "general announcements Lounge A[a1,a2,a3,b1] B[]";
        QTest::newRow("unknown channel") << "header nothing A" << start;
    }
    void dropsSendTheWholeTree()
    {
        QFETCH(QString, drop);
        QFETCH(QString, expected);
        ChannelsTabModel tab(c());
        tab.setServerId(serverId);
        const QStringList d = drop.split(QLatin1Char(' '));
        // "nothing" becomes an id that no channel has. In a "gapcat" drop the second word is a
        // category, and the value looked up here is not used.
        const QString channel = d.value(1) == QLatin1String("nothing") ? QStringLiteral("x") : idOf(d.value(1));
        // The category a channel leaves is derived from its name: a1 gives A, b1 gives B. This
        // works only because init() names the channels after their categories.
        if (d[0] == QLatin1String("inner"))
            tab.dropOnInnerGap(channel, categoryId(d[1].left(1).toUpper() == "A" ? "A" : "B"), categoryId(d[2]), d[3].toInt());
        else if (d[0] == QLatin1String("header"))
            tab.dropOnHeader(channel, categoryId(d[2]));
        else if (d[0] == QLatin1String("gap"))
            tab.dropOnGap(channel, d[2] == QLatin1String("-") ? QString() : categoryId(d[2]), {}, d[3].toInt());
        else
            tab.dropOnGap({}, {}, categoryId(d[1]), d[2].toInt());
        // Shown at once, sent after the quiet time: one positions request and one per category.
        QCOMPARE(shape(tab.tree()), expected);
        // Checked before the event loop runs again: the tree has changed, but nothing may have
        // been sent yet.
        QVERIFY(requests("PATCH", "/positions").isEmpty());
        // Only the category requests are waited for. The positions request is counted right after
        // without a wait of its own, so it has to be in the journal by the time both of them are.
        QTRY_COMPARE_WITH_TIMEOUT(requests("PATCH", "/categories/").size(), 2, waitMs);
        const auto positions = requests("PATCH", "/positions");
        QCOMPARE(positions.size(), 1);
        // Channels only: 3 at the top, 3 in A and 1 in B make 7. The categories' places travel in
        // their own requests.
        QCOMPARE(QJsonDocument::fromJson(positions.first().body).array().size(), 7);
        // The service holds what the editor shows, and the store shows it too.
        QTRY_COMPARE_WITH_TIMEOUT(shape(buildLayout(c().read(channelProvider).channels, c().read(channelProvider).categories)),
                                  expected, waitMs);
        // Fetches the channels again, so the second comparison judges what the service stored and
        // not what the client assumed after its drop.
        load();
        QCOMPARE(shape(buildLayout(c().read(channelProvider).channels, c().read(channelProvider).categories)), expected);
    }

    // Drops within the quiet time send once, for the last tree; a refused send shows the
    // server's order again.
    void quickDropsSendOnceAndRefusalsRestore()
    {
        ChannelsTabModel tab(c());
        tab.setServerId(serverId);
        // Both drops happen without returning to the event loop, so the quiet time cannot run out
        // between them. The counts below would double if each drop were sent by itself.
        tab.dropOnHeader(idOf("a1"), categoryId("B"));
        tab.dropOnHeader(idOf("a2"), categoryId("B"));
        QTRY_COMPARE_WITH_TIMEOUT(requests("PATCH", "/categories/").size(), 2, waitMs);
        QCOMPARE(requests("PATCH", "/positions").size(), 1);
        // Checks the second drop in particular, since a send made from the first tree would leave
        // a2 in A.
        QTRY_COMPARE_WITH_TIMEOUT(service->world().channel(idOf("a2"))->categoryId, categoryId("B"), waitMs);

        // Answers the positions request with a 500. Only that path is named, so the category
        // requests are not refused by it.
        devservice::Fault fault;
        fault.method = "PATCH";
        fault.path = QStringLiteral("/api/v1/servers/") + serverId + QStringLiteral("/channels/positions");
        fault.reply = devservice::Reply::json(QJsonObject{{"detail", "no"}}, 500);
        service->control().injectFault(fault);
        // Moves general to the end through a gap that is clamped. Its name is first before the
        // drop and last after it, so both ends of the string show which order is on screen.
        tab.dropOnGap(idOf("general"), {}, {}, 99);
        QCOMPARE(shape(tab.tree()).endsWith("general"), true);
        QTRY_VERIFY_WITH_TIMEOUT(shape(tab.tree()).startsWith("general"), waitMs);
    }

    void createsAndDeletesStructure()
    {
        ChannelsTabModel tab(c());
        tab.setServerId(serverId);
        QCOMPARE(ChannelsTabModel::nextCategoryPosition({}), 1);
        // A blank name must send nothing. The single POST counted below proves it, because the
        // second call sends one with its name trimmed.
        tab.createCategory(QStringLiteral("   "));
        tab.createCategory(QStringLiteral(" Voice rooms "));
        QTRY_VERIFY_WITH_TIMEOUT(!categoryId("Voice rooms").isEmpty(), waitMs);
        QCOMPARE(requests("POST", "/categories").size(), 1);
        // One past the highest position (B stands at 4).
        QCOMPARE(QJsonDocument::fromJson(requests("POST", "/categories").first().body).object().value("position").toInt(), 5);
        QTRY_VERIFY_WITH_TIMEOUT(shape(tab.tree()).endsWith("Voice rooms[]"), waitMs);
        // A blank separator name is replaced by a line character, so unlike a category a separator
        // may be created without a name.
        tab.createSeparator(QStringLiteral("  "), categoryId("Voice rooms"));
        QTRY_VERIFY_WITH_TIMEOUT(shape(tab.tree()).endsWith(QStringLiteral("Voice rooms[\u2500]")), waitMs);
        const QJsonObject body = QJsonDocument::fromJson(requests("POST", "/channels").first().body).object();
        QCOMPARE(body.value("type").toString(), "separator");
        QCOMPARE(body.value("user_limit").toInt(), 0);
    }

    // --- Mentions ------------------------------------------------------------------------------

    void mentionRulesTightenAndSave()
    {
        MentionsTabModel tab(c());
        tab.setServerId(serverId);
        QVERIFY(!finish(c().read(serverSettingsProvider(serverId).notifier()).load()));
        tab.load();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.loading(), waitMs);
        QVERIFY(!tab.isTightening("everyone", "roles"));  // nothing loaded: admins only
        // Changes only the tab's own copy; nothing is sent before save(). Going from everyone to
        // roles narrows who may mention and counts as tightening, while choosing the present mode
        // again does not.
        tab.setMode("online", "everyone");
        QVERIFY(tab.isTightening("online", "roles"));
        QVERIFY(!tab.isTightening("online", "everyone"));
        tab.setMode("online", "roles");
        const QString roleId = c().read(serverSettingsProvider(serverId)).roles.first().roleId();
        tab.setActor("online", roleId, true);
        tab.save();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.saving() && !requests("PUT", "/mention-permissions").isEmpty(), waitMs);
        const QJsonArray sent = QJsonDocument::fromJson(requests("PUT", "/mention-permissions").first().body)
                                    .object().value("targets").toArray();
        // The list starts with the targets everyone and online, followed by one for each role.
        // Index 1 is therefore online, the one edited above.
        QCOMPARE(sent.size(), 2 + c().read(serverSettingsProvider(serverId)).roles.size());
        QCOMPARE(sent.at(1).toObject().value("mode").toString(), "roles");
        QCOMPARE(sent.at(1).toObject().value("actor_role_ids").toArray().first().toString(), roleId);
        // Without the store's roles the loaded role rules go back untouched instead of vanishing.
        MentionsTabModel reread(c());
        // This tab never loads and gets a single role rule by hand. With no roles passed in, the
        // result is everyone, online and that rule, which makes 3 with the rule last.
        reread.absorb({MentionPermissionTargetRef(MentionPermissionTarget("role", QStringLiteral("gone"), MentionMode::everyone, {}))});
        QCOMPARE(reread.targetsToSave({}).size(), 3);
        QCOMPARE(reread.targetsToSave({}).last()->roleId(), std::optional<QString>(QStringLiteral("gone")));
    }

    // --- Emoji ---------------------------------------------------------------------------------

    void emojiUploadPipeline_data()
    {
        // cutoutMs is how long the service takes for the cut-out, with -1 for never. The outcome
        // is the status the stored emoji must have once the tab stops uploading, except "error",
        // where nothing is stored.
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("removeBackground");
        QTest::addColumn<qint64>("cutoutMs");
        QTest::addColumn<bool>("cutoutWorks");
        QTest::addColumn<QString>("outcome");  // "ready", "preview", "error"
        QTest::newRow("as uploaded") << true << false << qint64(0) << true << "ready";
        QTest::newRow("cut-out offered") << true << true << qint64(0) << true << "preview";
        QTest::newRow("cut-out unavailable") << true << true << qint64(0) << false << "ready";
        // The service leaves the emoji in processing for good. The tab must nevertheless stop
        // showing an upload, which the wait on uploading() checks.
        QTest::newRow("never finishes") << true << true << qint64(-1) << true << "processing";
        QTest::newRow("not a picture") << false << false << qint64(0) << true << "error";
    }
    void emojiUploadPipeline()
    {
        QFETCH(bool, picture);
        QFETCH(bool, removeBackground);
        QFETCH(qint64, cutoutMs);
        QFETCH(bool, cutoutWorks);
        QFETCH(QString, outcome);
        // Both settings belong to the service and must be in place before the upload starts.
        data().emojiCutoutMs = cutoutMs;
        data().emojiCutoutWorks = cutoutWorks;
        const Subscription bits = c().listen(myServerPermissionsProvider(serverId), [](const auto*, const auto&) {});
        QTRY_VERIFY_WITH_TIMEOUT(c().read(myServerPermissionsProvider(serverId)).hasValue(), waitMs);
        EmojisTabModel tab(c());
        // Asks for the status every 5 ms, so rows that have to poll finish well within the wait.
        tab.setProperty("pollIntervalMs", 5);
        tab.setServerId(serverId);
        tab.load();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.loading(), waitMs);
        QVERIFY(tab.mayManage());
        QSignalSpy cutout(&tab, &EmojisTabModel::cutoutReady);
        const QByteArray bytes = picture ? pngBytes() : QByteArray("not a picture at all");
        // A blank name must not start an upload. The next call uses the same bytes with a real
        // name, and the stored count of 1 confirms that only that one got through.
        tab.upload(bytes, QStringLiteral("   "), removeBackground);
        QVERIFY(!tab.uploading());
        tab.upload(bytes, QStringLiteral(" crow_wave "), removeBackground);
        QVERIFY(tab.uploading());
        QTRY_VERIFY_WITH_TIMEOUT(!tab.uploading(), waitMs);
        // A reference to the service's live list, so later reads through it see the emoji's
        // current state.
        const QList<devservice::ServerEmoji>& stored = data().emojis(serverId);
        if (outcome == QLatin1String("error")) {
            QVERIFY(!tab.uploadError().isEmpty());
            QVERIFY(stored.isEmpty());
            return;
        }
        QVERIFY(tab.uploadError().isEmpty());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name, QStringLiteral("crow_wave"));
        QCOMPARE(stored.first().status, outcome);
        QCOMPARE(cutout.count(), outcome == QLatin1String("preview") ? 1 : 0);
        // The image is served as uploaded, to anyone who shows the emoji.
        QCOMPARE(service->world().part<devservice::ChatShowcaseData>().emojiImages.value(stored.first().emojiId), bytes);
        // The picture goes up in one request that carries no bearer token, unlike a call made in
        // the user's name.
        QCOMPARE(requests("PUT", "/_uploads/emoji/").size(), 1);
        QVERIFY(!requests("PUT", "/_uploads/emoji/").first().bearer);
        // An offered cut-out waits for the owner's choice. Keeping it moves the emoji from preview
        // to ready.
        if (outcome == QLatin1String("preview")) {
            tab.keepCutout(stored.first().emojiId);
            QTRY_COMPARE_WITH_TIMEOUT(data().emojis(serverId).first().status, QStringLiteral("ready"), waitMs);
        }
        // An emoji still processing must appear in the tab's list as well, so this covers every
        // stored outcome but preview.
        if (outcome != QLatin1String("preview"))
            QTRY_COMPARE_WITH_TIMEOUT(tab.emojis().size(), 1, waitMs);
        tab.deleteEmoji(stored.first().emojiId);
        QTRY_COMPARE_WITH_TIMEOUT(data().emojis(serverId).size(), 0, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(tab.emojis().size(), 0, waitMs);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// it; without it the test slots could not be linked or found.
QTEST_MAIN(ServerStructureTest)
#include "ServerStructureTest.moc"
