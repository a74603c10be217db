// The roster under a voice channel against the local service: the voice actions each viewer's
// rights allow, the volume a person is given (stored per person, clamped, shown by the row's end
// button), server mute and deafen flipping the person's flags on the service, and the user's own
// stale entry left out while their session is elsewhere.
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "devservice/world/VoiceData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/settings/VoicePreferences.h"
#include "features/voice/widgets/VoiceWidgetModels.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;

// A signed-in client with a fake engine of its own, the server selected and its channels loaded.
// Members are destroyed in reverse order, so the subscriptions in keep end before the harness
// whose container they listen to.
struct Client {
    std::shared_ptr<FakeMediaEngine> engine = std::make_shared<FakeMediaEngine>();
    std::unique_ptr<ClientHarness> harness;
    std::vector<Subscription> keep;

    Client(DevServiceFixture& service, const QString& email, const QString& password, const QString& serverId)
    {
        engine->identityFromToken = true;
        // The override is built as a pointer to the base class, while engine keeps the fake's own
        // type.
        harness = std::make_unique<ClientHarness>(
            service, std::vector<Override>{overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine))});
        QVERIFY(harness->signIn(email, password));
        // The callback does nothing: what counts is that both providers have a listener for as
        // long as the client lives.
        const auto nothing = [](const auto*, const auto&) {};
        keep.push_back(c().listen(voiceNotifierProvider, nothing));
        keep.push_back(c().listen(voicePresenceProvider, nothing));
        // The server list fills in some time after sign-in, so the server is awaited before it is
        // selected.
        QTRY_VERIFY_WITH_TIMEOUT(c().read(serverProvider).find(serverId), waitMs);
        c().read(serverProvider.notifier()).selectServer(serverId);
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(serverId)));
    }
    ProviderContainer& c() { return harness->c(); }
};

// Looks the person up afresh on each call, so row order does not matter. Someone without a row
// gives an invalid QVariant, which reads as false, an empty string or 0, so a check for false or
// empty proves something only once the row is known to exist.
QVariant role(VoiceRosterModel& roster, const QString& userId, const char* name)
{
    for (int i = 0; i < roster.participants()->rowCount(); ++i)
        if (roster.participants()->get(i, QStringLiteral("userId")).toString() == userId)
            return roster.participants()->get(i, QString::fromLatin1(name));
    return {};
}

} // namespace

class VoiceRosterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    QString serverId;
    QString lounge;
    QString demoId;
    QString choughId;
    QString jackdawId;

    devservice::VoiceData& voice() { return service->world().part<devservice::VoiceData>(); }
    // The match is copied into a static, so the pointer does not depend on the roster's list
    // living on. The next match overwrites that copy, so use the result at once. Null means the
    // person is not in the lounge.
    const devservice::VoiceMember* onService(const QString& userId)
    {
        static devservice::VoiceMember found;
        for (const devservice::VoiceMember& m : voice().roster(lounge))
            if (m.userId == userId)
                return &(found = m);
        return nullptr;
    }

private slots:
    void init()
    {
        // The cache is one instance for the whole process and outlives the fixture, so tokens from
        // the previous test's service would otherwise still be there.
        VoiceTokenCache::instance().clear();
        service = std::make_unique<DevServiceFixture>();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        lounge = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        demoId = service->world().userByHandle(QStringLiteral("demo"))->userId;
        choughId = service->world().userByHandle(QStringLiteral("chough"))->userId;
        jackdawId = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        // Both people are put into the lounge on the service itself, with no client of their own.
        // Only jackdaw joins with the first flag set, and the muted check in
        // actionsFollowTheViewersRights relies on it.
        QVERIFY(voice().join(lounge, choughId, false, false));
        QVERIFY(voice().join(lounge, jackdawId, true, false));
    }
    // Clients are locals of the test functions, so they are already gone when the service goes.
    void cleanup() { service.reset(); }

    // The owner may mute, deafen and disconnect anyone else; a plain member sees no such entry;
    // nobody gets them on their own row.
    void actionsFollowTheViewersRights_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<bool>("moderates");
        QTest::newRow("owner") << "demo" << true;
        QTest::newRow("member without rights") << "chough" << false;
    }
    void actionsFollowTheViewersRights()
    {
        QFETCH(QString, viewer);
        QFETCH(bool, moderates);
        Client client(*service, viewer + QStringLiteral("@corvidhall.test"), viewer + QStringLiteral("-password"), serverId);
        VoiceRosterModel roster(client.c());
        roster.setServerId(serverId);
        roster.setChannelId(lounge);
        // Waiting for the name proves that the row is there. Without it, the member's case would
        // pass on a missing row, whose canMute also reads as false.
        QTRY_COMPARE_WITH_TIMEOUT(role(roster, jackdawId, "name").toString(), QStringLiteral("Jackdaw"), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(role(roster, jackdawId, "canMute").toBool(), moderates, waitMs);
        QCOMPARE(role(roster, jackdawId, "canDeafen").toBool(), moderates);
        QCOMPARE(role(roster, jackdawId, "canDisconnect").toBool(), moderates);
        QCOMPARE(role(roster, jackdawId, "draggable").toBool(), moderates);
        QCOMPARE(role(roster, jackdawId, "muted").toBool(), true);
        if (viewer == QLatin1String("chough")) {
            // The own row: no moderation, no drag, the settings button at its end.
            // The own entry, put there by the service while the session is elsewhere: left out.
            QVERIFY(!role(roster, choughId, "userId").isValid());
            // Once this client itself has joined, the entry that was left out must appear and be
            // marked as the user's own.
            QVERIFY(!finish(client.c().read(voiceNotifierProvider.notifier()).join(serverId, lounge)));
            QTRY_COMPARE_WITH_TIMEOUT(role(roster, choughId, "isSelf").toBool(), true, waitMs);
            QCOMPARE(role(roster, choughId, "canMute").toBool(), false);
            QCOMPARE(role(roster, choughId, "draggable").toBool(), false);
            QCOMPARE(role(roster, choughId, "trailing").toString(), QStringLiteral("settings"));
        }
    }

    void volumeIsStoredPerPersonAndShown()
    {
        Client demo(*service, QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"), serverId);
        VoiceRosterModel roster(demo.c());
        roster.setServerId(serverId);
        roster.setChannelId(lounge);
        QTRY_VERIFY_WITH_TIMEOUT(role(roster, choughId, "userId").isValid(), waitMs);
        QCOMPARE(role(roster, choughId, "trailing").toString(), QString()); // 100 %: no end button
        QCOMPARE(roster.percent(1.0), QStringLiteral("100%"));

        // The end button depends on which side of 1.0 the volume lies: 1.5 gives "louder", 0.5
        // gives "quieter", and exactly 1.0 gives none.
        roster.setVolume(choughId, 1.5);
        QTRY_COMPARE_WITH_TIMEOUT(role(roster, choughId, "volume").toDouble(), 1.5, waitMs);
        QCOMPARE(role(roster, choughId, "trailing").toString(), QStringLiteral("louder"));
        QCOMPARE(role(roster, jackdawId, "volume").toDouble(), 1.0); // only that person
        roster.setVolume(jackdawId, 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(role(roster, jackdawId, "trailing").toString(), QStringLiteral("quieter"), waitMs);
        roster.setVolume(choughId, 2.5);
        // Volumes are held between 0 and 2: 2.5 is stored as 2.0 and -1 as 0.0. There is no wait
        // here, so the store must be up to date when setVolume returns.
        QCOMPARE(demo.c().read(participantVolumeProvider).value(choughId), 2.0);
        // The room must get the clamped value too, although this client has not joined the lounge.
        QCOMPARE(demo.c().read(voiceNotifierProvider.notifier()).room().participantVolumes().value(choughId), 2.0);
        roster.setVolume(choughId, -1);
        QCOMPARE(demo.c().read(participantVolumeProvider).value(choughId), 0.0);
    }

    void serverMuteAndDeafenFlipTheFlags()
    {
        Client demo(*service, QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"), serverId);
        VoiceRosterModel roster(demo.c());
        roster.setServerId(serverId);
        roster.setChannelId(lounge);
        // A true canMute shows both that the row exists and that the owner's rights have reached
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(role(roster, choughId, "canMute").toBool(), waitMs);

        roster.serverMute(choughId);
        QTRY_VERIFY_WITH_TIMEOUT(onService(choughId) && onService(choughId)->serverMuted, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(role(roster, choughId, "serverMuted").toBool(), waitMs);
        // The call names no target state, so the same call again must lift the mute. It is made
        // only after the row shows the first one, when the client knows of it.
        roster.serverMute(choughId);
        QTRY_VERIFY_WITH_TIMEOUT(!onService(choughId)->serverMuted, waitMs);

        roster.serverDeafen(choughId);
        QTRY_VERIFY_WITH_TIMEOUT(role(roster, choughId, "serverDeafened").toBool(), waitMs);
        QVERIFY(onService(choughId)->serverDeafened);

        roster.disconnectFromVoice(choughId);
        // The entry must go from the service first and then from the roster, which has to follow
        // without being set up again.
        QTRY_VERIFY_WITH_TIMEOUT(!onService(choughId), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!role(roster, choughId, "userId").isValid(), waitMs);
    }
};

QTEST_MAIN(VoiceRosterTest)
#include "VoiceRosterTest.moc"
