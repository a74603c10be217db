// The whisper groups page's model against the local service: the ten-group limit, a key chosen
// while creating stored for its slot once the group exists, a refused create shown as the
// error, a second quick add while one runs, a person who left shown by id, and the detail
// closing when its group leaves the store.
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "devservice/world/SocialData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"
#include "features/voice/whisper/WhisperGroupNotifier.h"
#include "features/voice/whisper/WhisperGroupsPanelModel.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
// The longest a wait may take, in milliseconds. A wait ends as soon as its condition holds, so a
// high value only slows down a failing run.
constexpr int waitMs = 10000;
}

// Each test gets a new service and a new signed-in client from init(). Tests put groups straight
// into the service's data, open the model on them, and then check the model's lists against the
// client's stores.
class WhisperPanelModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Built on *service, so it has to be destroyed first. Declaring it after service ensures that,
    // and cleanup() keeps the same order.
    std::unique_ptr<ClientHarness> client;
    QString serverId;
    QString demoId;
    QString choughId;

    ProviderContainer& c() { return client->c(); }
    devservice::SocialData& social() { return service->world().part<devservice::SocialData>(); }
    // Adds a group owned by the demo account without sending a request, so the service's create
    // checks do not apply. Call it before open(), which waits for a given number of loaded groups.
    QString seedGroup(const QString& name, int position, QStringList members = {})
    {
        const QString id = devservice::World::newId();
        social().whisperGroups().append(
            devservice::WhisperGroupData{id, serverId, demoId, name, QStringLiteral("users"), {}, members, position});
        return id;
    }
    // The page once the store has loaded `groups` groups (the callers compare the count).
    std::unique_ptr<WhisperGroupsPanelModel> open(int groups)
    {
        auto model = std::make_unique<WhisperGroupsPanelModel>(c());
        model->setServerId(serverId);
        // The result is dropped because QVERIFY cannot be used in a function that returns a value.
        // After a timeout the model is returned as it is, and the caller's own count check reports
        // the failure.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor([&] { return model->groups()->rowCountValue() == groups; }, waitMs);
        return model;
    }

private slots:
    void init()
    {
        service = std::make_unique<DevServiceFixture>();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        demoId = service->world().userByHandle(QStringLiteral("demo"))->userId;
        choughId = service->world().userByHandle(QStringLiteral("chough"))->userId;
        // The fake engine replaces the real one, so the tests need no sound devices. The cast to a
        // pointer to the base class gives the override the type that the provider holds.
        client = std::make_unique<ClientHarness>(*service, std::vector<Override>{overrideWithValue(
                                                               mediaEngineProvider, std::shared_ptr<media::MediaEngine>(
                                                                                        std::make_shared<FakeMediaEngine>()))});
        QVERIFY(client->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        // The server list arrives some time after sign-in, and selectServer() below needs the
        // server to be in it.
        QTRY_VERIFY_WITH_TIMEOUT(c().read(serverProvider).find(serverId), waitMs);
        c().read(serverProvider.notifier()).selectServer(serverId);
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(serverId)));
    }
    void cleanup()
    {
        client.reset();
        service.reset();
    }

    void tenGroupsAreTheLimit()
    {
        // Positions run against the order of creation: g0 gets position 9 and g9 gets 0. A list
        // left in creation order would therefore fail the name check below.
        for (int i = 0; i < 10; ++i)
            seedGroup(QStringLiteral("g%1").arg(i), 9 - i);
        auto model = open(10);
        QCOMPARE(model->groups()->rowCountValue(), 10);
        QVERIFY(!model->canCreate());
        // 0 means that no slot was given out, since slots count from 1. The refusal also sets
        // errorText, which stays until it is cleared.
        QCOMPARE(model->beginCreate(), 0);
        QCOMPARE(model->errorText(), QStringLiteral("Maximum of 10 whisper groups reached. Delete one first."));
        // Slots follow the positions: the group at position 0 is slot 1.
        QCOMPARE(model->groups()->get(0, QStringLiteral("name")).toString(), QStringLiteral("g9"));
        QCOMPARE(model->groups()->get(0, QStringLiteral("slot")).toInt(), 1);
        model->clearError();
        QVERIFY(model->errorText().isEmpty());
    }

    void keyOfANewGroupIsStoredForItsSlotOnceCreated()
    {
        seedGroup(QStringLiteral("a"), 0);
        seedGroup(QStringLiteral("b"), 1);
        auto model = open(2);
        QCOMPARE(model->groups()->rowCountValue(), 2);
        // Two groups exist, so the next one will take slot 3. The slot is only announced here;
        // create() gets it back together with the key.
        const int slot = model->beginCreate();
        QCOMPARE(slot, 3);
        QCOMPARE(model->slotLabel(slot), QStringLiteral("Whisper PTT — Group 3"));
        // The id does not fit in 32 bits, so it has to stay a long long all the way through the
        // QVariantMap.
        const QVariantMap key{{"keyId", 0x100000037LL}, {"ctrl", false}, {"shift", false}, {"alt", false}, {"meta", false}};
        // A refused create stores no key and says why.
        model->create(QStringLiteral("A"), QStringLiteral("users"), {}, key, slot);
        // "A" is refused because group "a" exists: names are compared without regard to case. The
        // answer comes later, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!model->errorText().isEmpty(), waitMs);
        QCOMPARE(model->errorText(), QStringLiteral("You already have a whisper group with this name"));
        QVERIFY(!c().read(voiceSettingsProvider).whisperPttKey(3));

        model->create(QStringLiteral("  Crew  "), QStringLiteral("users"), {}, key, slot);
        // Checked with no event loop in between, so create() itself must clear the old error
        // before it waits for the service.
        QVERIFY(model->errorText().isEmpty()); // cleared as the next creation starts
        QTRY_COMPARE_WITH_TIMEOUT(model->groups()->rowCountValue(), 3, waitMs);
        QCOMPARE(model->groups()->get(2, QStringLiteral("name")).toString(), QStringLiteral("Crew"));
        // Needs its own wait: the key is stored after the group has been created, so the third row
        // can appear before the binding does.
        QTRY_VERIFY_WITH_TIMEOUT(c().read(voiceSettingsProvider).whisperPttKey(3).has_value(), waitMs);
        // Slot 1 belongs to a group that was there before, and the new key must not end up on it.
        QVERIFY(!c().read(voiceSettingsProvider).whisperPttKey(1));
        QCOMPARE(model->slotBinding(3).toMap().value("keyId").toLongLong(), 0x100000037LL);
        // Groups past the fifth have no key to store.
        model->setSlotBinding(6, key);
        QVERIFY(model->slotBinding(6).isNull());
    }

    void aQuickSecondAddAddsNoOne()
    {
        // This id belongs to no user of the service, so no name can be found for it.
        const QString group = seedGroup(QStringLiteral("a"), 0, {QStringLiteral("someone-who-left")});
        auto model = open(1);
        QCOMPARE(model->groups()->rowCountValue(), 1);
        model->select(group);
        QTRY_COMPARE_WITH_TIMEOUT(model->targets()->rowCountValue(), 1, waitMs);
        // A person no longer in the server is listed by id.
        QCOMPARE(model->targets()->get(0, QStringLiteral("name")).toString(), QStringLiteral("someone-who-left"));
        // The choices may arrive later than the targets. Without this wait the loop below could
        // run over an empty list and check nothing.
        QTRY_VERIFY_WITH_TIMEOUT(model->memberChoices()->rowCountValue() > 1, waitMs);
        // The signed-in account must not be offered as a target of its own group.
        for (int i = 0; i < model->memberChoices()->rowCountValue(); ++i)
            QVERIFY(model->memberChoices()->get(i, QStringLiteral("id")).toString() != demoId);
        QString jackdaw = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        model->addTarget(choughId);
        // Busy is set before addTarget() returns, and that is what lets the model turn away a
        // second call in the same turn of the event loop.
        QVERIFY(model->busy());
        QVERIFY(!model->canAddTarget());
        model->addTarget(jackdaw); // while the first add runs
        QTRY_VERIFY_WITH_TIMEOUT(!model->busy(), waitMs);
        // One target from the start plus Chough. Had the second add been queued instead of
        // dropped, there would be three.
        QCOMPARE(model->targets()->rowCountValue(), 2);
        QCOMPARE(model->targets()->get(1, QStringLiteral("id")).toString(), choughId);
        // The one who left can still be removed.
        model->removeTarget(QStringLiteral("someone-who-left"));
        QTRY_COMPARE_WITH_TIMEOUT(model->targets()->rowCountValue(), 1, waitMs);
    }

    void detailClosesWhenItsGroupGoes()
    {
        const QString group = seedGroup(QStringLiteral("a"), 0);
        auto model = open(1);
        QCOMPARE(model->groups()->rowCountValue(), 1);
        model->select(group);
        QCOMPARE(model->selectedGroupId(), group);
        QCOMPARE(model->selectedName(), QStringLiteral("a"));
        // Deletes through the store, not through the model, so the model has to notice the change
        // by itself.
        QVERIFY(valueOf(c().read(whisperGroupProvider(serverId).notifier()).deleteGroup(group)));
        // No wait is needed: once the delete has finished, the model must already have followed
        // the store.
        QVERIFY(model->selectedGroupId().isEmpty());
        QCOMPARE(model->groups()->rowCountValue(), 0);
    }
};

QTEST_MAIN(WhisperPanelModelTest)
#include "WhisperPanelModelTest.moc"
