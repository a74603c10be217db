// Whisper groups and whispers against the local service: the groups store's operations with the
// service's answers and refusals (and injected failures), the pruning of a member who leaves, and
// two clients on the fake engine where one holds a whisper key and the other is invited.
#include "core/notifications/FakeClipPlayer.h"
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"
#include "support/LogCapture.h"
#include "support/RequestJournal.h"
#include "support/VoiceClient.h"

#include "core/input/Hotkeys.h"
#include "core/media/MediaEngineProvider.h"
#include "core/notifications/SoundService.h"
#include "core/servers/ServerState.h"
#include "devservice/Gateway.h"
#include "devservice/world/SocialData.h"
#include "devservice/world/WhisperSessions.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionWiring.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/whisper/WhisperGroupNotifier.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Shares the time limit of VoiceClient, so the waits here and in the client last equally long.
constexpr int waitMs = VoiceClient::waitMs;

// A signed-in voice client with shortcuts for whisper tests. It inherits the constructors of
// VoiceClient and adds no state, so two of them can run side by side against one service.
struct Client : VoiceClient {
    using VoiceClient::VoiceClient;

    // The provider is keyed by server id, so each server has its own store of groups within a
    // client.
    WhisperGroupNotifier& groups(const QString& serverId) { return c().read(whisperGroupProvider(serverId).notifier()); }
    QStringList groupNames(const QString& serverId)
    {
        QStringList out;
        for (const WhisperGroup& g : c().read(whisperGroupProvider(serverId)))
            out << g.name();
        return out;
    }

    // Hands the event straight to the session wiring, so no real key press is needed. The wiring
    // has to be a child object of voice(), as findChild() gives null otherwise.
    void key(HotkeyAction action, bool pressed)
    {
        voice().findChild<VoiceSessionWiring*>()->routeHotkey(HotkeyEvent{action, pressed});
    }
};

// The message of a failed create, or "created".
QString createOutcome(WhisperGroupNotifier& store, const QString& name, const QString& type, const QStringList& channels)
{
    // runToEnd() keeps a failure in the result instead of throwing it. Rethrowing it below is how
    // its type is recovered, since an exception_ptr cannot be inspected directly.
    const auto out = runToEnd(store.createGroup(name, type, channels));
    if (out.ok())
        return QStringLiteral("created");
    try {
        std::rethrow_exception(out.error);
    } catch (const WhisperCreateException& e) {
        return e.message();
    } catch (...) {
        // A fixed text for other exception types makes the comparison in the test fail with a
        // readable value, and keeps the exception from escaping the test.
        return QStringLiteral("another failure");
    }
}

} // namespace

// Most tests drive one client's group store and compare it with what the service holds or answers.
// The last one adds a second client, so that a key press on one side can be followed to the
// invitation on the other.
class WhisperServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Uses *service, so it must go first. The declaration order and cleanup() both see to that.
    std::unique_ptr<Client> demo;
    QString serverId;
    QString lounge;
    QString demoId;
    QString choughId;

    devservice::SocialData& social() { return service->world().part<devservice::SocialData>(); }
    // Puts a group of the demo account straight into the service's data, past the checks that a
    // create request meets. The store sees it with its first load, so seed before the first call
    // to groups().
    void seedGroup(const QString& name, int position, QStringList members = {})
    {
        social().whisperGroups().append(devservice::WhisperGroupData{devservice::World::newId(), serverId, demoId, name,
                                                                      QStringLiteral("users"), {}, members, position});
    }
    void fail(const QByteArray& method, const QString& pathEnd, int status, const QJsonObject& body)
    {
        devservice::Fault f;
        f.method = method;
        f.path = QStringLiteral("/api/v1/servers/*/whisper-groups") + pathEnd;
        f.reply = devservice::Reply::json(body, status);
        QVERIFY(service->control().injectFault(f) >= 0);
    }

private slots:
    void init()
    {
        // The cache is one instance for the whole process, while the service is new for each test.
        // Without this, tokens from the previous test would still be in it.
        VoiceTokenCache::instance().clear();
        service = std::make_unique<DevServiceFixture>();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        lounge = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        demoId = service->world().userByHandle(QStringLiteral("demo"))->userId;
        choughId = service->world().userByHandle(QStringLiteral("chough"))->userId;
        demo = std::make_unique<Client>(*service, QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"));
        demo->select(serverId);
    }
    void cleanup()
    {
        demo.reset();
        service.reset();
    }

    void loadsSortedByPosition()
    {
        // Seeded in the order 3, 1, 2, so neither the order of insertion nor its reverse gives the
        // expected list.
        seedGroup(QStringLiteral("third"), 3);
        seedGroup(QStringLiteral("first"), 1);
        seedGroup(QStringLiteral("second"), 2);
        demo->groups(serverId); // created on first use: loads once
        QTRY_COMPARE_WITH_TIMEOUT(demo->groupNames(serverId), (QStringList{"first", "second", "third"}), waitMs);
    }

    void createThenChangeInPlace()
    {
        WhisperGroupNotifier& store = demo->groups(serverId);
        // The first load must have been requested, and only once, before the creations start. The
        // journal records requests, so this is seen from the service's side.
        QTRY_VERIFY_WITH_TIMEOUT(requestsWhere(*service, [](const devservice::JournalEntry& e) {
                                     return e.method == "GET" && e.path.endsWith(QLatin1String("/whisper-groups"));
                                 }).size() == 1,
                                 waitMs);
        QCOMPARE(createOutcome(store, QStringLiteral("Crew"), QStringLiteral("users"), {}), QStringLiteral("created"));
        QCOMPARE(createOutcome(store, QStringLiteral("Raid"), QStringLiteral("channel"), {lounge}), QStringLiteral("created"));
        // New groups go to the end of the list, so the indexes used below follow the order of
        // creation.
        QCOMPARE(demo->groupNames(serverId), (QStringList{"Crew", "Raid"}));
        const QString crew = demo->c().read(whisperGroupProvider(serverId)).at(0).groupId();
        const QString raid = demo->c().read(whisperGroupProvider(serverId)).at(1).groupId();
        QCOMPARE(demo->c().read(whisperGroupProvider(serverId)).at(1).targetChannelIds(), QStringList{lounge});

        QVERIFY(valueOf(store.renameGroup(crew, QStringLiteral("Crew 2"))));
        // The list given is the complete new membership, not an addition to the old one. An empty
        // list therefore removes everyone.
        QVERIFY(valueOf(store.replaceMembers(crew, {choughId})));
        QCOMPARE(demo->groupNames(serverId), (QStringList{"Crew 2", "Raid"}));
        QCOMPARE(demo->c().read(whisperGroupProvider(serverId)).at(0).members().at(0)->targetUserId(), choughId);
        // The service refuses a channel that is not a voice channel: the group stays as it was.
        const QString text = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("general"));
        QVERIFY(!text.isEmpty());
        // A refused change is reported as false and not as an exception, unlike a failed create,
        // which throws WhisperCreateException.
        QVERIFY(!valueOf(store.replaceChannels(raid, {text})));
        QCOMPARE(demo->c().read(whisperGroupProvider(serverId)).at(1).targetChannelIds(), QStringList{lounge});
        // More than ten people are refused.
        QStringList many;
        // Eleven ids, one more than a group may hold. A number is added to each so that no two are
        // the same.
        for (int i = 0; i < 11; ++i)
            many << choughId + QString::number(i);
        QVERIFY(!valueOf(store.replaceMembers(crew, many)));
    }

    void createFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail"); // "<none>": the body has no detail
        QTest::addColumn<QString>("message");
        // The fallback depends on the status: a 422 without a usable detail gets the text about
        // limit or name, and other failures get the general one. A detail that is present and not
        // empty wins over both.
        const QString limit = WhisperGroupNotifier::limitOrNameText();
        const QString failed = WhisperGroupNotifier::failedText();
        QTest::newRow("422 with a detail shows the detail") << 422 << "Name in use" << "Name in use";
        QTest::newRow("422 with an empty detail") << 422 << "" << limit;
        QTest::newRow("422 without a detail") << 422 << "<none>" << limit;
        QTest::newRow("500 without a detail") << 500 << "<none>" << failed;
        QTest::newRow("500 with a detail shows the detail") << 500 << "Try later" << "Try later";
        // The status says success, but the body holds only a code, so no group can be read from
        // it. It has to count as a failure, not as an empty group.
        QTest::newRow("an answer that is no group") << 201 << "<none>" << failed;
    }
    void createFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, detail);
        // Creating the store starts its load, which is a GET. The scripted reply below is for POST
        // only, so the load is not affected by it.
        WhisperGroupNotifier& store = demo->groups(serverId);
        QJsonObject body{{"code", "x"}};
        // The marker leaves the key out altogether, which keeps "no detail" apart from the row
        // with an empty one.
        if (detail != u"<none>")
            body.insert("detail", detail);
        fail("POST", QString(), status, body);
        // Has to exist before the create runs, so that a line logged during it is caught.
        LogCapture log(QStringLiteral("WhisperGroupNotifier.createGroup error: "));
        QTEST(createOutcome(store, QStringLiteral("Crew"), QStringLiteral("users"), {}), "message");
        // The group must not be left in the list after a failure, whatever the status was.
        QCOMPARE(demo->groupNames(serverId), QStringList{});
        // Only an answer that cannot be read is logged: a refusal is the user's to read.
        QCOMPARE(log.lines.size(), status == 201 ? 1 : 0);
    }

    void serviceRefusals()
    {
        WhisperGroupNotifier& store = demo->groups(serverId);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(createOutcome(store, QStringLiteral("g%1").arg(i), QStringLiteral("users"), {}), QStringLiteral("created"));
        // The eleventh create is refused with the fallback text, the one that createFailures()
        // expects for a 422 without a detail.
        QCOMPARE(createOutcome(store, QStringLiteral("g10"), QStringLiteral("users"), {}), WhisperGroupNotifier::limitOrNameText());
        // The list is already full here, yet the answer is about the name. The service therefore
        // checks for a duplicate, ignoring case, before it checks the limit.
        QCOMPARE(createOutcome(store, QStringLiteral("G1"), QStringLiteral("users"), {}),
                 QStringLiteral("You already have a whisper group with this name"));
        QCOMPARE(demo->c().read(whisperGroupProvider(serverId)).size(), 10);
    }

    void failedDeleteComesBackAtItsPlace()
    {
        seedGroup(QStringLiteral("a"), 0);
        seedGroup(QStringLiteral("b"), 1);
        seedGroup(QStringLiteral("c"), 2);
        WhisperGroupNotifier& store = demo->groups(serverId);
        QTRY_COMPARE_WITH_TIMEOUT(demo->groupNames(serverId).size(), 3, waitMs);
        const QString b = demo->c().read(whisperGroupProvider(serverId)).at(1).groupId();
        // Applies to the first delete only; the second one below reaches the service and succeeds.
        fail("DELETE", QStringLiteral("/*"), 500, QJsonObject{{"detail", "down"}});
        // Gone at once, back at its place when the service refuses.
        QCoro::Task<bool> refused = store.deleteGroup(b);
        // A QCoro task starts running when it is called and goes on until its first suspension.
        // The group is therefore gone before the answer has come, and the refusal can still be
        // awaited afterwards.
        QCOMPARE(demo->groupNames(serverId), (QStringList{"a", "c"}));
        // The task is moved because it cannot be copied.
        QVERIFY(!valueOf(std::move(refused)));
        // "b" has to return between "a" and "c". Appending it again would give a, c, b and would
        // shift the slots of the groups behind it.
        QCOMPARE(demo->groupNames(serverId), (QStringList{"a", "b", "c"}));
        QVERIFY(valueOf(store.deleteGroup(b)));
        QCOMPARE(demo->groupNames(serverId), (QStringList{"a", "c"}));
    }

    void memberLeavingThisServerIsPruned()
    {
        // The second id is made up and stays in the group, so the test shows that only the person
        // who left is removed.
        seedGroup(QStringLiteral("a"), 0, {choughId, demoId + QStringLiteral("x")});
        demo->groups(serverId);
        QTRY_COMPARE_WITH_TIMEOUT(demo->groupNames(serverId).size(), 1, waitMs);
        auto& hub = service->service().gateway();
        // The event reaches this server's clients but names another server in its data, so the
        // store has to compare server_id and not rely on having received it.
        hub.emitEvent(devservice::GatewayTarget::server(serverId), QStringLiteral("MEMBER_LEAVE"),
                      QJsonObject{{"server_id", QStringLiteral("another")}, {"user_id", choughId}});
        // Nothing observable happens when an event is ignored, so a short fixed pause gives it
        // time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(demo->c().read(whisperGroupProvider(serverId)).at(0).members().size(), 2);
        // The same event with the matching server id takes the members from two to one.
        hub.emitEvent(devservice::GatewayTarget::server(serverId), QStringLiteral("MEMBER_LEAVE"),
                      QJsonObject{{"server_id", serverId}, {"user_id", choughId}});
        QTRY_COMPARE_WITH_TIMEOUT(demo->c().read(whisperGroupProvider(serverId)).at(0).members().size(), 1, waitMs);
    }

    // The demo account whispers to Chough with the slot 1 key; Chough's client is invited, joins
    // the whisper room and shows who whispers; the end of the session takes it away again.
    void whisperKeyReachesTheOtherClient()
    {
        // A local object, so this client is gone before cleanup() destroys the service it uses.
        Client chough(*service, QStringLiteral("chough@corvidhall.test"), QStringLiteral("chough-password"));
        chough.select(serverId);
        // Both clients join the same voice channel before any whisper starts.
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(!finish(chough.voice().join(serverId, lounge)));
        WhisperGroupNotifier& store = demo->groups(serverId);
        QCOMPARE(createOutcome(store, QStringLiteral("Chough"), QStringLiteral("users"), {}), QStringLiteral("created"));
        const QString group = demo->c().read(whisperGroupProvider(serverId)).at(0).groupId();
        // createGroup() was called with no channels and takes no members, so the person who should
        // hear the whisper is added in a second step.
        QVERIFY(valueOf(store.replaceMembers(group, {choughId})));

        // A slot without a group does nothing.
        demo->key(HotkeyAction::whisperPtt3, true);
        // Slot 3 has no group, and a press that does nothing gives no signal to wait for. The
        // pause leaves time for a whisper to start by mistake.
        QTest::qWait(100);
        QVERIFY(!demo->state().whisperActive);
        // Released again, so that slot 3 is not still held when slot 1 is pressed.
        demo->key(HotkeyAction::whisperPtt3, false);

        // Slot 1 is the first group in the list, the one created above.
        demo->key(HotkeyAction::whisperPtt1, true);
        QTRY_VERIFY_WITH_TIMEOUT(demo->state().whisperActive, waitMs);
        // While the whisper key is held, the speaker is muted in the ordinary channel, so the
        // whisper is not heard there. The release below must undo this.
        QVERIFY(demo->state().selfMuted);
        // value_or() turns a missing sender into an empty text, so the comparison can be repeated
        // until the invitation arrives without reading an empty optional.
        QTRY_COMPARE_WITH_TIMEOUT(chough.state().incomingWhisperFrom.value_or(QString()), demoId, waitMs);
        QCOMPARE(chough.state().incomingWhisperName.value_or(QString()), QStringLiteral("Demo"));
        // The group targets people and not channels, so there is no channel to name.
        QVERIFY(!chough.state().incomingWhisperChannel);
        QCOMPARE(chough.voice().whisper().receiverSessionIds().size(), 1);
        // Copied now, because the list is empty by the time the id is looked up on the service.
        const QString session = chough.voice().whisper().receiverSessionIds().first();

        demo->key(HotkeyAction::whisperPtt1, false);
        QTRY_VERIFY_WITH_TIMEOUT(!demo->state().whisperActive, waitMs);
        QVERIFY(!demo->state().selfMuted);
        // Releasing the key ends the talking but not the session: the group stays warm. That is
        // why ending the session takes a separate step below.
        QCOMPARE(demo->voice().whisper().warmGroupIds(), QStringList{group});

        // Changing who hears the group ends its session on the service.
        QVERIFY(valueOf(store.replaceMembers(group, {})));
        // The other client learns of the end through the service, so this needs a wait. The
        // sender's name must be gone along with the session.
        QTRY_VERIFY_WITH_TIMEOUT(chough.voice().whisper().receiverSessionIds().isEmpty(), waitMs);
        QVERIFY(!chough.state().incomingWhisperFrom);
        // Looks into the service's own data, to show that the session has ended there and was not
        // just dropped by the receiving client.
        QVERIFY(!service->world().part<devservice::WhisperSessions>().sessions().contains(session));
    }
};

QTEST_MAIN(WhisperServiceTest)
#include "WhisperServiceTest.moc"
