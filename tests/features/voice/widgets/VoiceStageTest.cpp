// The stage of a voice channel against the local service, on the fake media engine: people the
// service put into the channel show up in the room (one of them with a camera), the stage lays
// them out, an isolated tile is released when its person leaves, and the video item draws a
// track's pictures and goes empty when the track ends while shown; the voice bar offers the
// soundboard once connected.
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "devservice/world/VoiceData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionView.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/widgets/VideoTrackItem.h"
#include "features/voice/widgets/VoiceStageModel.h"

#include "QmlModules.h"
#include "support/QuickItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Upper limit for the QTRY waits on the service: the condition is polled, so a passing test goes
// on at once and only a failing one uses the whole ten seconds.
constexpr int waitMs = 10000;

// Flattens the tile model into one string per tile, in model order, so that a single compare
// checks who is shown, in what order, in which view and at which size. A large camera tile of
// Jackdaw gives "Jackdaw:camera(large)", a small tile without camera "Chough:participant".
QStringList tileSummary(VoiceStageModel& stage)
{
    QStringList out;
    KeyedListModel& tiles = *stage.tiles();
    for (int i = 0; i < tiles.rowCount(); ++i)
        out << tiles.get(i, QStringLiteral("name")).toString() + u':' + tiles.get(i, QStringLiteral("view")).toString()
                   + (tiles.get(i, QStringLiteral("large")).toBool() ? QStringLiteral("(large)") : QString());
    return out;
}

} // namespace

// Each test gets its own service, engine and signed-in client from init(). Tests change the world
// from two sides: through the client's notifiers and models, or directly in the service, where the
// client has to learn of the change by itself.
class VoiceStageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Shared with the client's container through the override in init(); the test keeps its own
    // pointer to drive the room, for instance to name the speakers.
    std::shared_ptr<FakeMediaEngine> engine;
    std::unique_ptr<ClientHarness> demo;
    // Subscriptions into the container of demo, so they have to go before it does.
    std::vector<Subscription> keep;
    QString serverId;
    QString lounge;
    QString jackdawId;
    QString choughId;

    ProviderContainer& c() { return demo->c(); }

private slots:
    void init()
    {
        // The cache is reached through a static instance and outlives a single test; tokens left
        // from the previous test belong to a service that is gone.
        VoiceTokenCache::instance().clear();
        service = std::make_unique<DevServiceFixture>();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        lounge = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        jackdawId = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        choughId = service->world().userByHandle(QStringLiteral("chough"))->userId;
        // Two people already there, put in by the service: Jackdaw with a camera.
        auto& voice = service->world().part<devservice::VoiceData>();
        QVERIFY(voice.join(lounge, choughId, false, false));
        // The first flag is the mute: Jackdaw joins muted, which joiningFillsTheStage() relies on
        // when it expects "muted" and no speaking on that tile.
        QVERIFY(voice.join(lounge, jackdawId, true, false));
        QVERIFY(voice.setCamera(lounge, jackdawId, true));

        engine = std::make_shared<FakeMediaEngine>();
        engine->identityFromToken = true;
        // The engine has to exist before the harness, because the override takes the pointer
        // itself. It is converted to the interface type, and both pointers share ownership.
        demo = std::make_unique<ClientHarness>(
            *service, std::vector<Override>{overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine))});
        QVERIFY(demo->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        // The callback does nothing on purpose. What counts is the subscription, which leaves the
        // voice notifier with a listener until cleanup().
        keep.push_back(c().listen(voiceNotifierProvider, [](const auto*, const auto&) {}));
        // The server list arrives some time after the sign-in, so selecting waits until the server
        // is known.
        QTRY_VERIFY_WITH_TIMEOUT(c().read(serverProvider).find(serverId), waitMs);
        c().read(serverProvider.notifier()).selectServer(serverId);
        // An empty result of finish() counts as success, here and in the tests below.
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(serverId)));
    }
    void cleanup()
    {
        // Takes things down in the reverse order of their use: subscriptions, the client they
        // point into, the engine that client was using, and last the service it talked to.
        keep.clear();
        demo.reset();
        engine.reset();
        service.reset();
    }

    void joiningFillsTheStage()
    {
        VoiceStageModel stage(c());
        stage.setServerId(serverId);
        stage.setChannelId(lounge);
        stage.setStageWidth(1200);
        stage.setStageHeight(600);
        QCOMPARE(stage.title(), QStringLiteral("Lounge"));
        // Not connected, nobody in the session: the placeholder (and the join button).
        QVERIFY(stage.empty());
        QVERIFY(!stage.connected());

        stage.join();
        QTRY_VERIFY_WITH_TIMEOUT(stage.connected(), waitMs);
        // The camera in the main grid, the others in the rail; the muted Jackdaw's camera still shows.
        QTRY_COMPARE_WITH_TIMEOUT(tileSummary(stage),
                                  (QStringList{"Jackdaw:camera(large)", "Chough:participant", "Demo:participant"}), waitMs);
        // Only a tile with a camera carries a track object; for Chough the value converts to a
        // null pointer.
        QVERIFY(stage.tileValue(jackdawId, QStringLiteral("track")).value<QObject*>());
        QVERIFY(!stage.tileValue(choughId, QStringLiteral("track")).value<QObject*>());
        QCOMPARE(stage.tileValue(jackdawId, QStringLiteral("muted")).toBool(), true);
        // A muted person who speaks shows no speaking.
        engine->lastRoom->setSpeakers({jackdawId, choughId});
        // Waiting for Chough first gives the next check its meaning: both speakers were named in
        // the same call, so once Chough's has arrived, a false for Jackdaw is the mute at work and
        // not an update still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(stage.tileValue(choughId, QStringLiteral("speaking")).toBool(), waitMs);
        QCOMPARE(stage.tileValue(jackdawId, QStringLiteral("speaking")).toBool(), false);
        // The own camera joins the main grid mirrored (it is no received picture: it ranks after).
        QVERIFY(!finish(c().read(voiceNotifierProvider.notifier()).toggleCamera()));
        // The expression is evaluated again on each retry; value_or() gives an empty id instead of
        // dereferencing a missing one.
        QTRY_COMPARE_WITH_TIMEOUT(stage.tileValue(c().read(currentUserIdProvider).value_or(QString()), QStringLiteral("view")).toString(),
                                  QStringLiteral("camera"), waitMs);
        QCOMPARE(stage.tileValue(*c().read(currentUserIdProvider), QStringLiteral("mirror")).toBool(), true);
        QCOMPARE(stage.tileValue(jackdawId, QStringLiteral("mirror")).toBool(), false);
    }

    void theVoiceBarOffersTheSoundboardWhileConnected()
    {
        // The bar is created from QML and is handed no container, so the app-wide one is set
        // before the component is created.
        ProviderContainer::setApp(&c());
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport CorvidHall.VoiceWidgets\nVoiceBar { width: 240 }", QUrl());
        // create() leaves ownership with the caller. The parent item set below only places the bar
        // in the scene and does not delete it.
        std::unique_ptr<QQuickItem> bar(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(bar, qPrintable(component.errorString()));
        bar->setParentItem(view.contentItem());
        view.resize(240, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // This model only serves to join. Nothing links it to the bar except the container, so the
        // button can appear only through the shared voice state.
        VoiceStageModel stage(c());
        stage.setServerId(serverId);
        stage.setChannelId(lounge);
        stage.join();
        QTRY_VERIFY_WITH_TIMEOUT(stage.connected(), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(findVisibleQuickItem(bar.get(), QStringLiteral("voiceSoundboard")), waitMs);
        QVERIFY(!finish(c().read(voiceNotifierProvider.notifier()).leave()));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisibleQuickItem(bar.get(), QStringLiteral("voiceSoundboard")), waitMs);
        // The bar goes while the container is still set; the pointer is cleared afterwards, since
        // cleanup() destroys that container.
        bar.reset();
        ProviderContainer::setApp(nullptr);
    }

    void soloIsReleasedWhenItsPersonLeaves()
    {
        VoiceStageModel stage(c());
        stage.setServerId(serverId);
        stage.setChannelId(lounge);
        stage.setStageWidth(800);
        stage.setStageHeight(450);
        stage.join();
        QTRY_COMPARE_WITH_TIMEOUT(tileSummary(stage),
                                  (QStringList{"Jackdaw:camera(large)", "Chough:participant", "Demo:participant"}), waitMs);

        // The first toggle leaves Chough's tile alone on the stage, the second one brings all
        // three back.
        stage.toggleSolo(choughId);
        QCOMPARE(tileSummary(stage), QStringList{"Chough:participant"});
        QCOMPARE(stage.tileValue(choughId, QStringLiteral("isSolo")).toBool(), true);
        stage.toggleSolo(choughId);
        QCOMPARE(stage.tiles()->rowCount(), 3);

        stage.toggleSolo(choughId);
        // Chough leaves in the service, not through the client, so the solo has to be released by
        // the update that reaches the stage. Otherwise the stage would stay fixed on someone who
        // is no longer there.
        QVERIFY(service->world().part<devservice::VoiceData>().leave(lounge, choughId));
        QTRY_COMPARE_WITH_TIMEOUT(stage.soloId(), QString(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(tileSummary(stage), (QStringList{"Jackdaw:camera(large)", "Demo:participant"}), waitMs);
    }

    void videoItemDrawsUntilTheTrackEnds()
    {
        QQuickWindow window;
        window.resize(320, 180);
        // Declared after the window and therefore destroyed before it, so the window's content
        // item never deletes an item that lives on the stack.
        VideoTrackItem item(window.contentItem());
        item.setSize(QSizeF(320, 180));
        auto track = std::make_shared<FakeRemoteTrack>(QStringLiteral("t1"), media::TrackKind::Video);
        track->pattern.size = QSize(1, 1); // odd sizes are drawn too
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        item.setTrack(track.get());
        // The viewer count changes within the call, hence no retry; the picture itself may come
        // later and is waited for.
        QCOMPARE(track->pattern.viewers(), 1); // shown: the track makes pictures
        QTRY_VERIFY(item.hasFrame());
        QCOMPARE(item.frameSize(), QSize(1, 1));
        track->pattern.push(QImage(7681, 4321, QImage::Format_RGB32)); // past the texture limit: scaled on upload
        // The item reports the size of the picture as received, even where the uploaded texture is
        // smaller.
        QTRY_COMPARE(item.frameSize(), QSize(7681, 4321));
        QVERIFY(!window.grabWindow().isNull());

        // A hidden item stops counting as a viewer but keeps its track, so showing it again needs
        // no new setTrack().
        item.setVisible(false);
        QCOMPARE(track->pattern.viewers(), 0);
        item.setVisible(true);
        QCOMPARE(track->pattern.viewers(), 1);
        // The track ends while shown: the item is empty, nothing stale stays.
        track.reset();
        // The item was given a raw pointer, so it has to notice the end of the track during the
        // reset above. There is no retry: a later paint must not meet the old pointer.
        QVERIFY(!item.hasFrame());
        QVERIFY(!item.track());
        QVERIFY(!window.grabWindow().isNull());
    }

    void videoPlacement_data()
    {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("source");
        // Fitting takes the smaller scale, 400 / 1920. The height becomes 1080 * 400 / 1920 = 225,
        // and the remaining 175 is split into 87.5 above and below.
        QTest::newRow("16:9 fitted into a square is letter-boxed")
            << QSizeF(1920, 1080) << QSizeF(400, 400) << false << QRectF(0, 87.5, 400, 225) << QRectF(0, 0, 1920, 1080);
        // Cropping fills the box and cuts the picture instead: a square as high as the frame is
        // 1080 wide, which leaves (1920 - 1080) / 2 = 420 on each side.
        QTest::newRow("16:9 cropped into a square shows its middle")
            << QSizeF(1920, 1080) << QSizeF(400, 400) << true << QRectF(0, 0, 400, 400) << QRectF(420, 0, 1080, 1080);
        QTest::newRow("an odd width fitted") << QSizeF(641, 360) << QSizeF(641, 720) << false << QRectF(0, 180, 641, 360)
                                             << QRectF(0, 0, 641, 360);
        QTest::newRow("a 1x1 picture fills its box") << QSizeF(1, 1) << QSizeF(50, 50) << false << QRectF(0, 0, 50, 50)
                                                     << QRectF(0, 0, 1, 1);
        // With no area in the box there is no aspect ratio to crop to, so the source stays the
        // whole frame although crop is set.
        QTest::newRow("an empty box draws nothing out of it") << QSizeF(1920, 1080) << QSizeF(0, 0) << true
                                                              << QRectF(0, 0, 0, 0) << QRectF(0, 0, 1920, 1080);
    }
    void videoPlacement()
    {
        QFETCH(QSizeF, frame);
        QFETCH(QSizeF, box);
        QFETCH(bool, crop);
        QFETCH(QRectF, target);
        QFETCH(QRectF, source);
        QRectF t;
        QRectF s;
        // The target is in coordinates of the box, the source in pixels of the frame. The function
        // is static, so no window or item is needed.
        VideoTrackItem::place(frame, box, crop, &t, &s);
        QCOMPARE(t, target);
        QCOMPARE(s, source);
    }
};

QTEST_MAIN(VoiceStageTest)
#include "VoiceStageTest.moc"
