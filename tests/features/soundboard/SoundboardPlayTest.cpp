// Two accounts in one voice channel against the local service: a play request from one reaches
// both stores over their community gateways and each plays the clip (observed at the fake
// player); the clip is then cached after its hash matched; an account that ignores the sender
// plays nothing of theirs; someone outside the channel plays nothing.

#include "FakeSoundboardPlayer.h"

#include "core/api/real/RealApiClient.h"
#include "core/websocket/GatewayProviders.h"
#include "devservice/World.h"
#include "devservice/world/VoiceData.h"
#include "features/soundboard/SoundboardGatewayFeed.h"
#include "features/soundboard/SoundboardIgnoreNotifier.h"
#include "features/soundboard/SoundboardNotifier.h"
#include "support/SignedInClients.h"
#include "support/TaskRunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// One account's side of the test. The feed's callbacks keep a raw pointer to this object, so it
// lives on the heap and stays in place. The feed is declared last and therefore destroyed first,
// while the store and the channel it reads still exist.
struct Listener {
    // Borrowed from the signed-in clients, so a Listener must go before they do.
    ClientHarness* client = nullptr;
    QString userId;
    PlayerBench bench;
    QTemporaryDir cacheDir;
    std::unique_ptr<SoundboardNotifier> store;
    // The channel this account counts as being in; nullopt for someone outside. The feed reads it
    // through a callback, so it can be set after subscribing.
    std::optional<QString> channel;
    Subscription feed;
};

} // namespace

// The accounts share one local service but have their own client, store, player bench and cache
// directory, so whatever reaches a second account has travelled through its gateway.
class SoundboardPlayTest : public QObject {
    Q_OBJECT

    static constexpr int waitMs = SignedInClients::waitMs;
    std::unique_ptr<SignedInClients> signedIn;
    QString serverId;
    QString lounge;
    // Declared after signedIn, so the listeners are destroyed before the clients they point to.
    std::vector<std::unique_ptr<Listener>> people;

    // The account signed in, on "Corvid Commons" with its gateway connected, its store fed from
    // that gateway, and in the voice channel when asked; null when any step fails.
    Listener* join(const QString& handle, bool intoVoice)
    {
        auto person = std::make_unique<Listener>();
        person->client = signedIn->signIn(handle);
        if (!person->client || !SignedInClients::serversLoaded(*person->client))
            return nullptr;
        ClientHarness& client = *person->client;
        person->userId = signedIn->service().world().userByHandle(handle)->userId;
        signedIn->select(client, QStringLiteral("Corvid Commons"));
        // The gateway comes up asynchronously after the server is selected. Its event stream is
        // subscribed to below, so going on too early could meet a null gateway or miss events.
        const bool connected = QTest::qWaitFor([&] {
            const auto gateway = client.c().read(activeCsGatewayClientProvider);
            return gateway && gateway->state() == GatewayConnectionState::connected;
        }, waitMs);
        if (!connected)
            return nullptr;
        SoundboardNotifier::Services services;
        services.createPlayer = person->bench.factory();
        // The lambdas outlive this call, so they capture a pointer to the container by value
        // instead of a reference to a local name.
        ProviderContainer* c = &client.c();
        services.api = [c] { return c->read(apiClientProvider)->soundboard(); };
        services.isIgnored = [c](const QString& id) { return c->read(soundboardIgnoredUsersProvider).contains(id); };
        // A directory per account makes the file count below a statement about that account's
        // cache alone.
        services.cache = std::make_shared<SoundboardCache>(person->cacheDir.path(), SoundboardCache::defaultFetcher());
        person->store = std::make_unique<SoundboardNotifier>(std::move(services));
        // Moving the unique_ptr into the list does not move the Listener, so this pointer stays
        // good for the callbacks and as the return value.
        Listener* self = person.get();
        person->feed = feedSoundboard(client.c().read(activeCsGatewayClientProvider)->events(),
                                      [self] { return self->store.get(); }, [self] { return self->channel; });
        // Two sides have to agree: the local channel lets the store accept the event, and joining
        // in the service's world puts the account into the voice channel there.
        if (intoVoice) {
            person->channel = lounge;
            if (!signedIn->service().world().part<devservice::VoiceData>().join(lounge, self->userId, false, false))
                return nullptr;
        }
        people.push_back(std::move(person));
        return self;
    }

    // The library must be loaded first, because it is dereferenced without a check. The server's
    // sounds are searched before the account's own, the first match wins, and an unknown name
    // gives an empty id.
    QString soundNamed(SoundboardNotifier& store, const QString& name)
    {
        const auto& library = *store.state().library;
        for (const QList<SoundboardSound>* list : {&library.serverSounds, &library.mySounds})
            for (const SoundboardSound& s : *list)
                if (s.name == name)
                    return s.soundId;
        return {};
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        serverId = signedIn->service().serverNamed(QStringLiteral("Corvid Commons")).serverId;
        lounge = signedIn->service().channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        QVERIFY(!lounge.isEmpty());
    }
    // The listeners' stores and feeds work through the clients' containers, so they are released
    // before the clients.
    void cleanup()
    {
        people.clear();
        signedIn.reset();
    }

    // Demo sends three plays. The first two reach demo and chough; before the third, chough
    // ignores demo, so demo ends with three clips and chough with two. Wren never enters the
    // channel and ends with none.
    void onePlaysAndEveryoneInTheChannelHearsIt()
    {
        Listener* demoP = join(QStringLiteral("demo"), true);
        Listener* choughP = join(QStringLiteral("chough"), true);
        Listener* outsideP = join(QStringLiteral("wren"), false);
        QVERIFY(demoP && choughP && outsideP);
        Listener& demo = *demoP;
        Listener& chough = *choughP;
        Listener& outside = *outsideP;
        // Demo alone loads the library, because it needs the sound ids to send. Chough plays
        // without one.
        QVERIFY(runToEnd(demo.store->loadLibrary(serverId)).ok());
        QVERIFY(demo.store->state().library);
        const QString caw = soundNamed(*demo.store, QStringLiteral("Caw"));
        const QString kraa = soundNamed(*demo.store, QStringLiteral("Kraa"));  // the demo account's own
        QVERIFY(!caw.isEmpty() && !kraa.isEmpty());

        QVERIFY(runToEnd(demo.store->playSound(serverId, lounge, caw)).ok());
        // The sender is checked like the others: demo's own clip also comes back through its
        // gateway. Both stores show the badge under demo's user id.
        for (Listener* heard : {&demo, &chough}) {
            QTRY_COMPARE_WITH_TIMEOUT(heard->bench.clips.size(), 1u, waitMs);
            QVERIFY(heard->bench.clips[0]->playing);
            QVERIFY(heard->bench.clips[0]->url.contains(caw));
            QCOMPARE(heard->store->state().activeEmojis.value(demo.userId), std::optional<QString>("\U0001F426"));
            // Cached once it started, under its checked hash.
            QTRY_COMPARE_WITH_TIMEOUT(QDir(heard->cacheDir.path()).entryList(QDir::Files).size(), 1, waitMs);
        }

        // A sound from the sender's own collection must play for the others in the channel too,
        // not just the server's shared sounds.
        QVERIFY(runToEnd(demo.store->playSound(serverId, lounge, kraa)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(chough.bench.clips.size(), 2u, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(demo.bench.clips.size(), 2u, waitMs);

        // Demo was not ignored until now, as the two clips heard show, so one toggle switches the
        // ignoring on.
        chough.client->c().read(soundboardIgnoredUsersProvider.notifier()).toggle(demo.userId);
        QVERIFY(runToEnd(demo.store->playSound(serverId, lounge, caw)).ok());
        // Demo's third clip proves that the service sent the play out. Without that, chough's
        // unchanged count could just mean that nothing had happened yet.
        QTRY_COMPARE_WITH_TIMEOUT(demo.bench.clips.size(), 3u, waitMs);
        // The ignoring account's gateway has had the time to deliver it.
        QTest::qWait(200);
        QCOMPARE(chough.bench.clips.size(), 2u);
        QCOMPARE(outside.bench.clips.size(), 0u);
    }
};

QTEST_MAIN(SoundboardPlayTest)
#include "SoundboardPlayTest.moc"
