/*
 * Checks that the selection kept in the container and the location kept in the router follow each
 * other through a ShellWrapperModel. A new location reaches the model by setLocation(), and the
 * model's own navigation comes back to it over the locationChanged connection made in init(). Part
 * of the work is queued as microtasks, so the tests drain the queue before they compare, and poll
 * where one drain may not be enough.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "app/FeatureWiring.h"
#include "core/router/Router.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "features/channels/ChannelNotifier.h"
#include "features/channels/LastVisitedChannels.h"
#include "features/shell/ShellWrapperModel.h"

using namespace ch;

namespace {

// The address stays on the local machine, so a request set off by selecting the server reaches no
// real service.
Server server(const QString& id, const QString& name)
{
    return Server().copyWith({.serverId = id, .name = name, .csUrl = QStringLiteral("http://127.0.0.1:1")});
}

// Starts from a default Channel and replaces the named fields. Designated initializers must keep
// the order in which the fields are declared, which is why the type stands before the name.
Channel channel(const QString& id, const QString& name, ChannelType type, const QString& serverId = QStringLiteral("s1"))
{
    return Channel().copyWith({.channelId = id, .serverId = serverId, .type = type, .name = name});
}

} // namespace

// The wrapper's glue over a container of its own and a real router: what it selects and where
// it navigates, after the microtasks have run.
class ShellWrapperModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The model refers to both the container and the router, so it is declared last and destroyed
    // first.
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Router> router;
    std::unique_ptr<ShellWrapperModel> model;

    // Looked up anew on each call, since init() replaces the container for each test and a stored
    // reference would dangle.
    ServerNotifier& servers() { return container->read(serverProvider.notifier()); }

    void at(const QString& location)
    {
        router->go(location);
        // Handed over directly as well as by the signal, so the model has the location whether or
        // not go() reported a change.
        model->setLocation(router->path());
        drainMicrotasks();
    }

private slots:
    void init()
    {
        // The preference file is named after the running test function, because the directory is
        // shared by the whole class; a channel remembered in one test would otherwise change the
        // pick in another.
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(preferenceStoreProvider,
                              std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction())))),
            // The list is given here; nothing loads it from a service.
            overrideWith(serverProvider, [](Ref& ref) { return std::make_unique<ServerNotifier>(ref, false); })}));
        servers().setServers({server("s1", "One"), server("s2", "Two")});
        router = std::make_unique<Router>();
        router->start();
        model = std::make_unique<ShellWrapperModel>(*container);
        model->setRouter(router.get());
        // The model is the context object, so the connection ends with it and the lambda does not
        // run on a model that has been reset.
        connect(router.get(), &Router::locationChanged, model.get(), [this] { model->setLocation(router->path()); });
        // Runs what the construction queued, so that a test starts from a settled state.
        drainMicrotasks();
    }

    void cleanup()
    {
        // The users go before what they use: the model holds on to the router and the container.
        model.reset();
        router.reset();
        container.reset();
    }

    void selectionFollowsAListedLocation()
    {
        at(QStringLiteral("/servers/s2"));
        QCOMPARE(container->read(serverProvider).selectedServerId, std::optional<QString>(QStringLiteral("s2")));
        QCOMPARE(model->section(), QStringLiteral("servers"));
        QVERIFY(model->showChannelSidebar());
        QVERIFY(!model->homeActive());
        // A location naming a server that is not listed changes nothing, and stays.
        at(QStringLiteral("/servers/nope/channels/c1"));
        QCOMPARE(container->read(serverProvider).selectedServerId, std::optional<QString>(QStringLiteral("s2")));
        QCOMPARE(router->path(), QStringLiteral("/servers/nope/channels/c1"));
    }

    void railActions()
    {
        model->selectServer(QStringLiteral("s1"));
        drainMicrotasks();
        QCOMPARE(router->path(), QStringLiteral("/servers/s1"));
        QCOMPARE(container->read(serverProvider).selectedServerId, std::optional<QString>(QStringLiteral("s1")));
        model->openMentions();
        drainMicrotasks();
        QCOMPARE(router->path(), QStringLiteral("/mentions"));
        // Opening the mentions also drops the server selection, which the step before had set to
        // s1.
        QCOMPARE(container->read(serverProvider).selectedServerId, std::optional<QString>());
        QVERIFY(model->mentionsActive());
        QVERIFY(model->showBottomCallBar());
        model->goHome();
        drainMicrotasks();
        QCOMPARE(router->path(), QStringLiteral("/"));
        QVERIFY(model->homeActive());
        QVERIFY(!model->showBottomCallBar());
    }

    void losingTheSelectedServerGoesHome()
    {
        at(QStringLiteral("/servers/s2"));
        QCOMPARE(router->path(), QStringLiteral("/servers/s2"));
        // The server leaves the list (left or deleted) and the selection with it.
        servers().setServers({server("s1", "One")});
        // The location still names s2 after these two calls; leaving it for "/" is the model's
        // part.
        servers().clearSelection();
        drainMicrotasks();
        // The second drain gives work queued during the first one a chance to run.
        drainMicrotasks();
        QCOMPARE(router->path(), QStringLiteral("/"));
    }

    void serverWithoutChannelOpensItsPick()
    {
        ChannelNotifier& channels = container->read(channelProvider.notifier());
        // The voice channel is first and "welcome" comes before "general", so landing on c2 shows
        // that the name decided and not the position.
        channels.addChannel(channel("v1", "Lounge", ChannelType::voice));
        channels.addChannel(channel("c1", "welcome", ChannelType::text));
        channels.addChannel(channel("c2", "general", ChannelType::text));
        at(QStringLiteral("/servers/s1"));
        // Polls while the event loop runs, because the pick waits until the last visited channels
        // are loaded. Arriving at c2 also records it as the last visited channel of s1.
        QTRY_COMPARE(router->path(), QStringLiteral("/servers/s1/channels/c2"));
        QCOMPARE(container->read(lastVisitedChannelProvider).channels.value(QStringLiteral("s1")), QStringLiteral("c2"));
        // A deleted channel in the location moves to the first navigable one.
        at(QStringLiteral("/servers/s1/channels/gone"));
        QTRY_COMPARE(router->path(), QStringLiteral("/servers/s1/channels/c1"));
        QCOMPARE(container->read(channelProvider).selectedChannelId, std::optional<QString>(QStringLiteral("c1")));
        // Back at the server, the remembered channel wins over "general".
        at(QStringLiteral("/servers/s1"));
        // The repair moved the memory from c2 to c1, so the same location that led to c2 at the
        // start now leads to c1.
        QTRY_COMPARE(router->path(), QStringLiteral("/servers/s1/channels/c1"));
    }

    void aShellMadeOverASelectionLoadsItsChannels()
    {
        // A join from the landing page selects the server before any shell exists.
        model.reset();
        servers().selectServer(QStringLiteral("s2"));
        QVERIFY(!container->read(channelProvider).isLoading);
        model = std::make_unique<ShellWrapperModel>(*container);
        // There is no drain before this check: making the model is enough to start loading. The
        // check before it shows that selecting the server alone did not.
        QVERIFY(container->read(channelProvider).isLoading);
    }

    void aGoneWrapperNavigatesNoMore()
    {
        at(QStringLiteral("/friends"));
        model->selectServer(QStringLiteral("s1"));
        // The move to /servers/s1 must survive the model, while the microtasks still queued run
        // without it and must not take the path any further.
        model.reset();  // left before its microtasks ran
        drainMicrotasks();
        QCOMPARE(router->path(), QStringLiteral("/servers/s1"));
    }
};

QTEST_GUILESS_MAIN(ShellWrapperModelTest)
#include "ShellWrapperModelTest.moc"
