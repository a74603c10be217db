// The overlays on a real window: frames painted at chosen times, one done per overlay, pointer
// input passing through, and the wrapper that follows the soundboard store (one overlay per
// sender and type, the receive preference, the limit on overlays at once) as a sequence table.

#include "../FakeSoundboardPlayer.h"

#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "features/soundboard/SoundboardProviders.h"
#include "features/soundboard/animations/AnimationLayer.h"
#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/SoundboardAnimationOverlay.h"
#include "features/soundboard/animations/SoundboardAnimationWrapper.h"
#include "features/soundboard/animations/SoundboardAnimations.h"

#include <QImage>
#include <QJSEngine>
#include <QJsonObject>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Paints one frame off screen, with no window or clock: t is the point in the run from 0 to 1, and
// the seed defaults to 1, so equal arguments give an equal image.
QImage frame(const QString& type, double t, const QVariantMap& config = {}, quint32 seed = 1,
             const QString& emoji = QStringLiteral("⭐"), QSize size = QSize(400, 300))
{
    // The result is dereferenced on the next line, so only registered type names may be passed
    // here.
    const AnimationDef* def = animationByType(type);
    auto painter = anim::makeAnimationPainter(*def, mergedAnimConfig(*def, config), emoji, anim::AnimationRandom(seed));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Starting from transparent means the alpha read by the
    // tests is exactly what the painter laid down.
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter->paint(p, QSizeF(size), t);
    // Ended by hand because the image is returned before p's destructor would run.
    p.end();
    return image;
}

// Builds the payload of a play event. Every play carries the same sound, so two events can differ
// only in sender, animation type and emoji.
QJsonObject playJson(const QString& sender, const QString& type, const QString& emoji = QStringLiteral("🔔"))
{
    QJsonObject o{{"channel_id", "vc"}, {"triggered_by", sender}, {"sound_id", "s1"}, {"name", "Sound"},
                  {"emoji", emoji}, {"content_hash", QString(64, u'a')}, {"url", "https://clips.test/a.ogg"},
                  {"url_expires_at", "2030-01-01T00:00:00Z"}};
    o.insert("animation", QJsonObject{{"animation_type", type}});
    return o;
}

// An item that counts the presses it receives.
class PressCounter : public QQuickItem {
public:
    int presses = 0;
    // A QQuickItem receives no mouse presses until it names the buttons it accepts.
    explicit PressCounter(QQuickItem* parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::LeftButton); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        e->accept();
    }
};

} // namespace

// Each test gets its own window and its own container, with the real soundboard notifier running
// on fake clip players. Events go into the notifier, the wrapper reacts to its state, and the
// tests read the result from the overlays on the window's layer.
class AnimationOverlayTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    PlayerBench bench;
    std::shared_ptr<PreferenceStore> prefs;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QQuickWindow> window;

    // Runs everything pending from one step. The second drain is needed because events handled in
    // between can queue further microtasks.
    void settle()
    {
        drainMicrotasks();
        QCoreApplication::processEvents();
        drainMicrotasks();
    }
    // Looked up on each call, because every test has a new window and a kept pointer would belong
    // to an old one.
    AnimationLayer* pagesLayer() { return AnimationLayer::forWindow(window.get(), AnimationLayer::Level::Pages); }
    // Reads the layer's children directly instead of asking the wrapper, so it is an independent
    // view of what is on screen. Overlays that have finished but are not yet deleted are left out.
    QList<SoundboardAnimationOverlay*> overlays()
    {
        QList<SoundboardAnimationOverlay*> out;
        for (QQuickItem* child : pagesLayer()->childItems())
            if (auto* o = qobject_cast<SoundboardAnimationOverlay*>(child); o && !o->finished())
                out.push_back(o);
        return out;
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so rows can't
    // affect each other. If a check fails in here, the test itself is skipped.
    void init()
    {
        // A new bench restarts the clip count, so "clip 1" in a row means the first clip of that
        // row.
        bench = PlayerBench();
        prefs = std::make_shared<PreferenceStore>(dir.filePath("prefs.ini"));
        // The file lives in a directory shared by all tests, so a row that switched receiving off
        // would still silence the next one. With the key gone the default applies, and the rows
        // without "off" rely on it showing overlays.
        prefs->remove("soundboard_receive_animations");
        container = std::make_unique<ProviderContainer>(std::initializer_list<Override>{
            overrideWithValue(preferenceStoreProvider, prefs),
            overrideWith(soundboardNotifierProvider, [this](Ref&) {
                SoundboardNotifier::Services services;
                services.createPlayer = bench.factory();
                // No sender is ignored, so a play is never dropped for that reason.
                services.isIgnored = [](const QString&) { return false; };
                return std::make_unique<SoundboardNotifier>(std::move(services));
            })});
        window = std::make_unique<QQuickWindow>();
        window->resize(640, 480);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The window goes first. A wrapper left on it by a failed check was built with a reference
        // to the container and must not outlive it.
        window.reset();
        container.reset();
    }

    void framesAtChosenTimes()
    {
        const QPoint centre(200, 150);
        QCOMPARE(frame("nuke", 0.0).pixelColor(10, 10), QColor(Qt::white));
        // The flash falls from 1 at t = 0 to 0 at t = 0.4, so at 0.2 it is at half: 0.5 × 255 ≈
        // 127. The range leaves room for rounding.
        QVERIFY(qAlpha(frame("nuke", 0.2).pixel(10, 10)) > 120 && qAlpha(frame("nuke", 0.2).pixel(10, 10)) < 135);
        // Just before the switch the black is at 2 × 0.49 = 0.98, an alpha of about 250. One
        // hundredth later the same pixel is pure white.
        const QColor almostBlack = frame("crt_off", 0.49).pixelColor(centre);
        QVERIFY(almostBlack.alpha() >= 248);
        QVERIFY(almostBlack.red() < 8);
        QCOMPARE(frame("crt_off", 0.5).pixelColor(centre), QColor(Qt::white));
        // The wasted cover at full strength: black at 78 %.
        QVERIFY(std::abs(qAlpha(frame("wasted", 0.5).pixel(2, 2)) - 199) <= 1);
        // The red alert leaves the middle clear and reddens the corners at its peak.
        const QImage alert = frame("vignette_pulse", 0.5);
        QCOMPARE(qAlpha(alert.pixel(centre)), 0);
        QVERIFY(qAlpha(alert.pixel(0, 0)) > 30);
        QVERIFY(qRed(alert.pixel(0, 0)) > qGreen(alert.pixel(0, 0)));
        // The spotlight darkens outside its light and not inside.
        const QImage spot = frame("spotlight", 0.5);
        QVERIFY(qAlpha(spot.pixel(2, 2)) > 180);
        // By t = 0.5 the light has swung 0.12 of the width to the left of the middle: (0.5 - 0.12)
        // × 400 = 152 and 0.45 × 300 = 135.
        const QPointF light = QPointF((0.5 - 0.12) * 400, 0.45 * 300);
        QCOMPARE(qAlpha(spot.pixel(light.toPoint())), 0);
        // Nothing of the confetti, the subtitle or a particle overlay covers the whole window.
        for (const char* type : {"confetti", "subtitle", "emoji_rain"})
            QCOMPARE(qAlpha(frame(type, 0.5).pixel(1, 1)), 0);
    }

    void seedFixesTheFrame()
    {
        for (const char* type : {"emoji_burst", "fireworks", "matrix", "confetti", "snow"}) {
            // Equal seeds must give equal pixels, which also shows that nothing in the frame
            // depends on the clock or on shared random state.
            QCOMPARE(frame(type, 0.4, {}, 5), frame(type, 0.4, {}, 5));
            QVERIFY2(frame(type, 0.4, {}, 5) != frame(type, 0.4, {}, 6), type);
        }
    }

    void longTextsAreDrawnCut()
    {
        const QString huge(10000, u'W');
        // One timer covers all six frames, so the limit of two seconds is for the lot and not for
        // each.
        QElapsedTimer timer;
        timer.start();
        for (const char* type : {"subtitle", "breaking_news", "wasted", "achievement", "press_f"})
            QVERIFY(!frame(type, 0.5, {{"text", huge}}).isNull());
        QVERIFY(!frame("emoji_rain", 0.5, {{"sprite", huge}}).isNull());
        QVERIFY(timer.elapsed() < 2000);
        // The limit counts UTF-16 units. The emoji takes two of them, so a plain cut after three
        // would leave half a surrogate pair; the whole character is dropped instead.
        QCOMPARE(anim::cutText(QStringLiteral("ab\U0001F600"), 3), QStringLiteral("ab"));
    }

    void overlayEndsOnceAndLetsInputThrough()
    {
        // Fills the window beneath the overlay, so a press that the overlay swallowed would be
        // missing from its count.
        auto* below = new PressCounter(window->contentItem());
        below->setSize(window->size());
        auto* overlay = pagesLayer()->show("crt_off", {}, "⭐");
        QVERIFY(overlay);
        QCOMPARE(overlay->size(), QSizeF(window->size()));
        QSignalSpy done(overlay, &SoundboardAnimationOverlay::done);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(320, 240));
        QCOMPARE(below->presses, 1);
        QVERIFY(overlay->running());
        // A QPointer turns null when its object is deleted, which is how the removal below is
        // noticed.
        QPointer<SoundboardAnimationOverlay> alive(overlay);
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 3000);
        QCOMPARE(overlay->progress(), 1.0);
        QTRY_VERIFY(!alive);  // removed once done
        // Counted again after the deletion, since tearing the overlay down must not send a second
        // done.
        QCOMPARE(done.size(), 1);

        // A resize while one runs: the layer and its overlays follow the window.
        auto* second = pagesLayer()->show("glitch", {}, "⭐");
        window->resize(800, 600);
        QTRY_COMPARE(second->size(), QSizeF(800, 600));
        // Hidden (minimised) meanwhile: the run still ends, once.
        QSignalSpy secondDone(second, &SoundboardAnimationOverlay::done);
        // A hidden window renders no frames, so a run driven by frames alone would never send done
        // and the wait would time out.
        window->hide();
        QTRY_COMPARE_WITH_TIMEOUT(secondDone.size(), 1, 3000);
        window->show();
        // An unregistered type gives a null pointer instead of an overlay.
        QVERIFY(!pagesLayer()->show("laser_show", {}, "⭐"));
    }

    void unknownTypeEndsAtOnce()
    {
        SoundboardAnimationOverlay overlay;
        overlay.setType("laser_show");
        QSignalSpy done(&overlay, &SoundboardAnimationOverlay::done);
        overlay.start();
        // No event loop has run since start(), so done was sent from within that call.
        QCOMPARE(done.size(), 1);
        QCOMPARE(overlay.size(), QSizeF(0, 0));
        overlay.stop();
        QCOMPARE(done.size(), 1);

        // Stopped early (removed while running), then run out: still one done.
        SoundboardAnimationOverlay early;
        early.setType("glitch");
        QSignalSpy earlyDone(&early, &SoundboardAnimationOverlay::done);
        early.start();
        QVERIFY(early.running());
        early.stop();
        early.stop();
        // Gives a timer or animation that survived stop() the chance to fire a second done.
        QTest::qWait(50);
        QCOMPARE(earlyDone.size(), 1);
        QVERIFY(!early.running());
    }

    void previewAboveDialogs()
    {
        SoundboardAnimations views;
        QJSEngine engine;
        // A factory: called with an object, it returns a function that adds one to that object's
        // n. The count can then be read from C++ through box.
        QJSValue counter = engine.evaluate("(function(o) { return function() { o.n++; }; })");
        QJSValue box = engine.newObject();
        box.setProperty("n", 0);
        views.preview(window->contentItem(), "crt_off", {}, "⭐", counter.call({box}));
        auto* top = AnimationLayer::forWindow(window.get(), AnimationLayer::Level::Top);
        QCOMPARE(top->overlayCount(), 1);
        QVERIFY(top->z() > pagesLayer()->z());
        QTRY_COMPARE_WITH_TIMEOUT(box.property("n").toInt(), 1, 3000);
        QTRY_COMPARE(top->overlayCount(), 0);
        // With an unknown type the callback still comes, and before preview() returns, so n is 2
        // without any waiting. A caller that waits for the callback is never left hanging.
        views.preview(window->contentItem(), "laser_show", {}, "⭐", counter.call({box}));
        QCOMPARE(box.property("n").toInt(), 2);
    }

    // Each row: steps, then the keys on screen after them and the overlays made in all.
    //   "play U TYPE"  a play of sender U with that animation arrives
    //   "end U TYPE"   that overlay finishes its run
    //   "clip N"       the N-th clip ends (its sender's entry goes back to none)
    //   "off"          the receive preference is switched off
    void wrapperSequences_data()
    {
        // Keys read "sender:type" and are listed in key order, not in order of play: glitch stands
        // before nuke below although it was played second.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("onScreen");
        QTest::addColumn<int>("made");
        QTest::newRow("two senders at once") << QStringList{"play u1 emoji_rain", "play u2 emoji_rain"}
                                             << QStringList{"u1:emoji_rain", "u2:emoji_rain"} << 2;
        QTest::newRow("same sender and type twice") << QStringList{"play u1 nuke", "play u1 nuke"}
                                                    << QStringList{"u1:nuke"} << 1;
        QTest::newRow("same sender, another type") << QStringList{"play u1 nuke", "play u1 glitch"}
                                                   << QStringList{"u1:glitch", "u1:nuke"} << 2;
        // The clip is still playing when its animation ends, so the store keeps u1's entry while
        // u2's play changes the state. A wrapper that only compared the state with the screen
        // would show nuke again, and made would be 3.
        QTest::newRow("clip outlives its animation") << QStringList{"play u1 nuke", "end u1 nuke", "play u2 snow", "clip 1"}
                                                     << QStringList{"u2:snow"} << 2;
        // The counterpart of the row above: a new play with the same key does get a new overlay,
        // so an ended run blocks only its own play.
        QTest::newRow("played again after the end") << QStringList{"play u1 nuke", "end u1 nuke", "play u1 nuke"}
                                                    << QStringList{"u1:nuke"} << 2;
        QTest::newRow("receiving off") << QStringList{"off", "play u1 nuke"} << QStringList{} << 0;
        QTest::newRow("off keeps running ones") << QStringList{"play u1 nuke", "off", "play u2 nuke"}
                                                << QStringList{"u1:nuke"} << 1;
        QTest::newRow("unknown type shows nothing") << QStringList{"play u1 laser_show", "play u2 nuke"}
                                                    << QStringList{"u2:nuke"} << 1;
    }
    void wrapperSequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, onScreen);
        QFETCH(int, made);
        auto& store = container->read(soundboardNotifierProvider.notifier());
        auto* wrapper = new SoundboardAnimationWrapper(*container, window->contentItem());
        int created = 0;
        // Counts only growth. For "played again after the end" the count goes 0, 1, 0, 1, which
        // adds up to 2 made. The last value lives inside the lambda, hence mutable.
        connect(wrapper, &SoundboardAnimationWrapper::overlaysChanged, this, [&, last = 0]() mutable {
            if (wrapper->overlayCount() > last)
                created += wrapper->overlayCount() - last;
            last = wrapper->overlayCount();
        });
        for (const QString& step : steps) {
            const QStringList w = step.split(' ');
            if (w[0] == "play") {
                store.handleGatewayEvent("SOUNDBOARD_PLAY", playJson(w[1], w[2]), QStringLiteral("vc"));
            } else if (w[0] == "end") {
                // The match is by type alone, so a row that ends an overlay has that type on
                // screen just once.
                for (auto* o : overlays())
                    if (o->type() == w[2])
                        o->stop();
            } else if (w[0] == "clip") {
                bench.complete(w[1].toInt() - 1);
            } else if (w[0] == "off") {
                prefs->setBool("soundboard_receive_animations", false);
            }
            // Each step is carried through before the next, so the wrapper sees every state in
            // between and not just the last one.
            settle();
        }
        QCOMPARE(wrapper->keysOnScreen(), onScreen);
        QCOMPARE(created, made);
        // Compares the layer's children with the wrapper's own list of keys, so an overlay the
        // wrapper lost track of would show up here.
        QCOMPARE(overlays().size(), onScreen.size());
        delete wrapper;
        // The overlays are children of the layer, so the wrapper has to take them down itself when
        // it goes.
        QCOMPARE(overlays().size(), 0);
    }

    void wrapperEmojiFallbackAndLimit()
    {
        auto& store = container->read(soundboardNotifierProvider.notifier());
        auto* wrapper = new SoundboardAnimationWrapper(*container, window->contentItem());
        // An empty emoji in the event makes the overlay fall back to the star, U+2B50.
        store.handleGatewayEvent("SOUNDBOARD_PLAY", playJson("u0", "achievement", QString()), QStringLiteral("vc"));
        settle();
        QCOMPARE(overlays().size(), 1);
        QCOMPARE(overlays().first()->emoji(), QStringLiteral("\u2B50"));
        // Nineteen more senders, each with a key of its own. A matrix run lasts 3 s, so the early
        // ones are still on screen when the last arrives and only the limit holds the count down.
        for (int i = 1; i < 20; ++i) {
            store.handleGatewayEvent("SOUNDBOARD_PLAY", playJson(QStringLiteral("u%1").arg(i), "matrix"), QStringLiteral("vc"));
            settle();
        }
        QCOMPARE(wrapper->overlayCount(), AnimationCues::kMaxOnScreen);
        // Input still reaches the window's content below all of them.
        auto* below = new PressCounter(window->contentItem());
        below->setSize(window->size());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(below->presses, 1);
        // A hidden wrapper shows nothing new.
        for (auto* o : overlays())
            o->stop();
        // Clears the screen first, so the zero below can only mean that the late play added
        // nothing.
        settle();
        wrapper->setVisible(false);
        store.handleGatewayEvent("SOUNDBOARD_PLAY", playJson("late", "nuke"), QStringLiteral("vc"));
        settle();
        QCOMPARE(wrapper->overlayCount(), 0);
        delete wrapper;
    }
};

// Windows need a GUI application, which this main sets up. The .moc include is required because a
// class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(AnimationOverlayTest)
#include "AnimationOverlayTest.moc"
