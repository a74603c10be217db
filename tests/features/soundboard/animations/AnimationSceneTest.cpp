// Frames of the overlays at chosen times: particle spawns and paths, the particle cap, the
// screen effects and the text cards, with fixed random numbers so every value is known.

#include "features/soundboard/animations/AnimationCurves.h"
#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/ParticleScene.h"
#include "features/soundboard/animations/ScreenFxScene.h"
#include "features/soundboard/animations/TextCardScene.h"

#include <QTest>

using namespace ch;
using namespace ch::anim;

namespace {
// Round numbers, so that a fraction of the window can be read straight off the pixels: 0.25 of the
// width is 250.
const QSizeF kSize(1000, 800);
// Every draw gives 0.5, the middle of its range, so spawned values can be worked out by hand.
const AnimationRandom kHalf([] { return 0.5; });

// Merges the config over the type's defaults before the set-up, so a test names only the keys it
// changes. The type must be registered, since the lookup is dereferenced unchecked.
ParticleSetup spawn(const QString& type, const QVariantMap& config = {}, const QString& emoji = QStringLiteral("⭐"),
                    const AnimationRandom& r = kHalf)
{
    return setupParticles(mergedAnimConfig(*animationByType(type), config), emoji, r);
}

bool near(double a, double b, double eps = 1e-6)
{
    return std::abs(a - b) <= eps;
}
} // namespace

// The functions under test turn a point in the run, t from 0 to 1, into plain positions, sizes and
// opacities. They draw nothing, so exact numbers can be compared without an image.
class AnimationSceneTest : public QObject {
    Q_OBJECT
private slots:
    void burstDefaults()
    {
        const ParticleSetup s = spawn("emoji_burst");
        QCOMPARE(s.mode, ParticleMode::Burst);
        QCOMPARE(s.particles.size(), 14);
        QCOMPARE(s.durationS, 2.5);
        for (const Particle& p : s.particles) {
            // Positions are fractions of the window and become pixels only in placeParticle: 0.5
            // and 0.45 give (500, 360) at this size.
            QCOMPARE(p.x, 0.5);
            QCOMPARE(p.y, 0.45);
            QCOMPARE(p.delay, 0.0);
            QCOMPARE(p.size, 24.0);
        }
        // r = 0.5: angle π, speed 375 px/s. At t = 0.2 (0.5 s): 187.5 px to the left, 112.5 px of fall.
        const auto g = placeParticle(s.particles.first(), s.mode, 0.2, s.durationS, kSize);
        QVERIFY(g);
        // The tolerance is there because the sine and cosine of π are not exact in floating point.
        QVERIFY(near(g->x, 500 - 187.5, 1e-9));
        // Gravity adds 450 × 0.5² = 112.5 px to the starting height of 360, so y is 472.5.
        // Sideways flight adds nothing here, as its angle is exactly to the left.
        QVERIFY(near(g->y, 360 + 450 * 0.25, 1e-9));
        QCOMPARE(g->opacity, 1.0);
        QCOMPARE(placeParticle(s.particles.first(), s.mode, 0.75, s.durationS, kSize)->opacity, 0.5);
        // At the very moment of its start a particle is not drawn yet, so the result is empty and
        // must be checked before use.
        QVERIFY(!placeParticle(s.particles.first(), s.mode, 0.0, s.durationS, kSize));
    }

    void fireworksBurstsAtRandomCentres()
    {
        // Needs real random numbers: with every draw at 0.5 the bursts would share one delay and
        // could not be told apart.
        const ParticleSetup s = spawn("fireworks", {}, "⭐", AnimationRandom(std::optional<quint32>(7)));
        // Three bursts of 14 particles each.
        QCOMPARE(s.particles.size(), 42);
        QCOMPARE(s.sprite, QStringLiteral("\u2728"));
        QSet<double> delays;
        for (const Particle& p : s.particles) {
            QVERIFY(p.delay >= 0 && p.delay < 0.4);
            QVERIFY(p.x >= 0.2 && p.x < 0.8);
            QVERIFY(p.y >= 0.2 && p.y < 0.6);
            delays.insert(p.delay);
        }
        // The delay is drawn once per burst and copied to its particles, so 42 particles hold
        // exactly three values. A draw per particle would give far more.
        QCOMPARE(delays.size(), 3);
    }

    void verticalPaths()
    {
        // Rain: speed 0.7 and delay 0.3 has covered 0.49 of its path at the end.
        Particle rain;
        rain.x = 0.25;
        rain.size = 30;
        rain.speed = 0.7;
        rain.delay = 0.3;
        // At t equal to the delay the drop has not started, so there is nothing to place.
        QVERIFY(!placeParticle(rain, ParticleMode::Rain, 0.3, 3, kSize));
        const auto end = placeParticle(rain, ParticleMode::Rain, 1.0, 3, kSize);
        QCOMPARE(end->x, 250.0);
        // Progress is (1 - 0.3) × 0.7 = 0.49. The path runs from one size above the window to one
        // size below it, 800 + 2 × 30 = 860 px, so the drop ends at -30 + 421.4 = 391.4.
        QVERIFY(near(end->y, -30 + (60 + 800) * 0.49));
        QCOMPARE(end->opacity, 1.0);

        // Rise: from below the bottom edge upwards, swaying, fading over the last fifth.
        Particle bubble = rain;
        bubble.speed = 1;
        bubble.delay = 0;
        bubble.swayAmp = 20;
        bubble.phase = 0;
        bubble.rises = true;
        const auto mid = placeParticle(bubble, ParticleMode::Rise, 0.125, 3.5, kSize);
        // The same 860 px path taken upwards: 830 - 107.5 = 722.5.
        QVERIFY(near(mid->y, 800 + 30 - 860 * 0.125));
        // 4π × 0.125 is π/2, where the sine peaks, so the bubble is the full 20 px to the right,
        // at 270.
        QVERIFY(near(mid->x, 250 + 20 * std::sin(4 * M_PI * 0.125)));
        // The fade covers 0.8 to 1.0, and 0.9 is its middle.
        QVERIFY(near(placeParticle(bubble, ParticleMode::Rise, 0.9, 3.5, kSize)->opacity, 0.5));
        const auto gone = placeParticle(bubble, ParticleMode::Rise, 1.0, 3.5, kSize);
        // Rounding may leave a trace of opacity at the end, so both no glyph and an invisible one
        // are accepted.
        QVERIFY(!gone || gone->opacity < 1e-9);  // faded out
    }

    void spawnCountsAndModes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("config");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::newRow("rain lanes") << "emoji_rain" << QVariantMap{} << 8 << int(ParticleMode::Rain);
        QTest::newRow("snow drifts") << "snow" << QVariantMap{} << 22 << int(ParticleMode::Drift);
        QTest::newRow("bubbles rise") << "bubbles" << QVariantMap{} << 22 << int(ParticleMode::Rise);
        QTest::newRow("fountain") << "emoji_fountain" << QVariantMap{} << 12 << int(ParticleMode::Fountain);
        // Zoom shows a single glyph that zoomGlyph works out from t alone, so its particle list
        // stays empty.
        QTest::newRow("zoom spawns none") << "emoji_zoom" << QVariantMap{} << 0 << int(ParticleMode::Zoom);
        QTest::newRow("unknown mode rains") << "emoji_rain" << QVariantMap{{"mode", "swirl"}} << 8 << int(ParticleMode::Rain);
        QTest::newRow("lanes cut to whole") << "emoji_rain" << QVariantMap{{"lanes", 3.9}} << 3 << int(ParticleMode::Rain);
        // Text is not converted to a number, even when it looks like one; the default of 8 lanes
        // applies.
        QTest::newRow("lanes as text: default") << "emoji_rain" << QVariantMap{{"lanes", "50"}} << 8 << int(ParticleMode::Rain);
        // A negative number is of the right kind, so it is raised to 0 and not replaced by the
        // default.
        QTest::newRow("negative count") << "emoji_fountain" << QVariantMap{{"count", -5}} << 0 << int(ParticleMode::Fountain);
        // 1e12 doesn't fit in a 32-bit int, so the value has to be limited before it is narrowed.
        QTest::newRow("huge lanes capped") << "snow" << QVariantMap{{"lanes", 1e12}} << kMaxParticles << int(ParticleMode::Drift);
        QTest::newRow("bursts × count capped") << "fireworks" << QVariantMap{{"bursts", 1000}, {"count", 1000}}
                                               << kMaxParticles << int(ParticleMode::Burst);
        // Asks for 7 × 100 = 700 and gets 196, which is 7 × 28: the bursts stay equal in size and
        // none is cut short.
        QTest::newRow("bursts × count within cap") << "fireworks" << QVariantMap{{"bursts", 7}, {"count", 100}} << 196
                                                   << int(ParticleMode::Burst);
        // The 3 has replaced the default "burst" in the merge, so the type's own mode is gone and
        // the general fallback, rain with 8 lanes, applies.
        QTest::newRow("mode not text: rain") << "emoji_burst" << QVariantMap{{"mode", 3}} << 8 << int(ParticleMode::Rain);
    }
    void spawnCountsAndModes()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, config);
        QFETCH(int, count);
        QFETCH(int, mode);
        const ParticleSetup s = spawn(type, config);
        QCOMPARE(s.particles.size(), count);
        // Compared as int because the table stores the mode as one, which spares the enum a
        // metatype declaration.
        QCOMPARE(int(s.mode), mode);
    }

    void spriteChoice()
    {
        // Three sources in order: the sound's own sprite, then the type's default, then the emoji.
        // Snow has a default, so the star passed in is not used; emoji_rain has none and shows the
        // duck.
        QCOMPARE(spawn("snow").sprite, QStringLiteral("\u2744\uFE0F"));
        QCOMPARE(spawn("emoji_rain", {}, "🦆").sprite, QStringLiteral("🦆"));
        QCOMPARE(spawn("emoji_rain", {{"sprite", "<:party:42>"}}, "🦆").sprite, QStringLiteral("<:party:42>"));
    }

    void zoomOvershootsAndSettles()
    {
        QCOMPARE(zoomGlyph(0.0, kSize), std::nullopt);  // size 0 at the start
        // Looks for the largest size over a hundred samples, since the exact moment of the
        // overshoot doesn't matter. It has to pass 168, the size at which the glyph settles.
        double peak = 0;
        for (int i = 1; i <= 100; ++i)
            peak = std::max(peak, zoomGlyph(i / 100.0, kSize) ? zoomGlyph(i / 100.0, kSize)->size : 0.0);
        QVERIFY(peak > 168);
        const auto settled = zoomGlyph(0.67, kSize);
        // Within one pixel only, because the swing is still dying down at this point.
        QVERIFY(near(settled->size, 168, 1.0));
        QCOMPARE(settled->opacity, 1.0);
        QCOMPARE(settled->x, 500.0);
        QCOMPARE(settled->y, 400.0);
        const auto gone = zoomGlyph(1.0, kSize);
        QVERIFY(!gone || gone->opacity < 1e-3);  // faded out
    }

    void curves()
    {
        QVERIFY(near(easeOut(0.5), 0.8024, 1e-3));
        // This curve passes its target before coming back, so whatever uses it must cope with
        // values above 1.
        QVERIFY(easeOutBack(0.6) > 1.0);
        QVERIFY(near(easeOutCubic(1.0), 1.0));
        QVERIFY(near(elasticOut(1.0), 1.0, 1e-3));
    }

    void screenEffectValues_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        QTest::newRow("flash start") << "flash" << 0.0 << 1.0;
        // Halfway through a flash that is gone at 0.4, so the opacity is 0.5.
        QTest::newRow("flash half") << "flash" << 0.2 << 0.5;
        QTest::newRow("flash gone") << "flash" << 0.4 << 0.0;
        QTest::newRow("ring width end") << "ringWidth" << 1.0 << 24.0;
        QTest::newRow("ring radius end") << "ringRadius" << 1.0 << 700.0;
        QTest::newRow("ring opacity half") << "ringOpacity" << 0.5 << 0.35;
        QTest::newRow("vignette middle") << "vignette" << 0.5 << 0.85;
        QTest::newRow("vignette start") << "vignette" << 0.0 << 0.0;
        // Two beats in one run, the second weaker than the first, with complete rest between them
        // at 0.5.
        QTest::newRow("heartbeat first") << "heartbeat" << 0.25 << 0.925;
        QTest::newRow("heartbeat second") << "heartbeat" << 0.75 << 0.775;
        QTest::newRow("heartbeat between") << "heartbeat" << 0.5 << 0.0;
        // Half dark at 0.075 and again at 0.925, equally far from both ends of the run.
        QTest::newRow("spotlight rising") << "dark" << 0.075 << 0.5;
        QTest::newRow("spotlight full") << "dark" << 0.5 << 1.0;
        QTest::newRow("spotlight falling") << "dark" << 0.925 << 0.5;
        // The light starts 0.12 of the width to the right of the middle: 0.62 × 1000 = 620.
        QTest::newRow("spotlight x start") << "lightX" << 0.0 << 620.0;
        // The centre line is at 0.45 × 800 = 360, and at a quarter of the run the light is 0.08 ×
        // 800 = 64 px below it, at 424.
        QTest::newRow("spotlight y quarter") << "lightY" << 0.25 << 424.0;
        QTest::newRow("glitch opacity") << "glitch" << 0.5 << 0.25;
    }
    void screenEffectValues()
    {
        QFETCH(QString, what);
        QFETCH(double, t);
        QFETCH(double, expected);
        // Maps the names in the table to the functions that read them. Only the chosen one runs. A
        // new name in the table needs an entry here, since an empty std::function throws when
        // called.
        const QMap<QString, std::function<double()>> read{
            {"flash", [&] { return nukeFlashOpacity(t); }},
            {"ringWidth", [&] { return nukeRing(t, kSize).lineWidth; }},
            {"ringRadius", [&] { return nukeRing(t, kSize).radius; }},
            {"ringOpacity", [&] { return nukeRing(t, kSize).opacity; }},
            {"vignette", [&] { return pulseIntensity(ScreenEffect::VignettePulse, t); }},
            {"heartbeat", [&] { return pulseIntensity(ScreenEffect::Heartbeat, t); }},
            {"dark", [&] { return spotlightDarkness(t); }},
            {"lightX", [&] { return spotlightCentre(t, kSize).x(); }},
            {"lightY", [&] { return spotlightCentre(t, kSize).y(); }},
            {"glitch", [&] { return glitchOpacity(t); }},
        };
        QVERIFY2(near(read.value(what)(), expected, 1e-6), qPrintable(QString::number(read.value(what)())));
    }

    void glitchStepsRepeat()
    {
        const auto first = glitchBars(0.5, 800);
        const auto sameStep = glitchBars(0.52, 800);  // ⌊24t⌋ = 12 for both
        QCOMPARE(first.size(), sameStep.size());
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(first[i].y, sameStep[i].y);
            QCOMPARE(first[i].colour, sameStep[i].colour);
        }
        QVERIFY(first.size() >= 4 && first.size() <= 8);
        // 24 × 0.55 = 13.2 falls into step 13, so the bars are made anew. Either their number or
        // the first position has to differ from step 12.
        const auto next = glitchBars(0.55, 800);
        QVERIFY(next.size() != first.size() || next.first().y != first.first().y);
        for (const auto& bar : first) {
            QVERIFY(bar.height >= 4 && bar.height < 32);
            QVERIFY(bar.shift >= -20 && bar.shift < 20);
        }
    }

    void crtOff()
    {
        const CrtFrame almost = crtOffFrame(0.49, kSize);
        // While the screen darkens, the opacity is 2t and the white rectangle is absent, so it
        // must be tested before it is read.
        QVERIFY(near(almost.blackOpacity, 0.98));
        QVERIFY(!almost.white);
        const CrtFrame white = crtOffFrame(0.5, kSize);
        QCOMPARE(*white.white, QRectF(0, 0, 1000, 800));
        QCOMPARE(white.whiteOpacity, 1.0);
        // By 0.85 the white has shrunk in height to a line of 2 px and still spans the full width.
        // Only after that does it shrink sideways, to a fading 2 × 2 dot in the centre.
        const CrtFrame line = crtOffFrame(0.85, kSize);
        QVERIFY(near(line.white->height(), 2));
        QVERIFY(near(line.white->width(), 1000));
        const CrtFrame end = crtOffFrame(1.0, kSize);
        QCOMPARE(end.white->size(), QSizeF(2, 2));
        QCOMPARE(end.white->center(), QPointF(500, 400));
        QCOMPARE(end.whiteOpacity, 0.0);
    }

    void matrixColumns()
    {
        const auto cols = makeMatrixColumns(kHalf);
        QCOMPARE(cols.size(), 18);
        // Each column is placed at random inside its own eighteenth of the width. A draw of 0.5
        // puts the first in the middle of its strip.
        QCOMPARE(cols.first().x, 0.5 / 18);
        QCOMPARE(cols.first().speed, 1.1);
        QCOMPARE(cols.first().glyphs.size(), 10);
        // The run opens with a row of white heads along the top.
        int heads = 0;
        // At t = 0 only the head and the first trail glyph of a column are returned. Rows are 22
        // px apart, hence -22 for the glyph above the head.
        for (const auto& g : matrixGlyphs(cols, 0.0, kSize)) {
            if (!g.head) {
                QCOMPARE(g.topLeft.y(), -22.0);  // the first trail glyph, just above the edge
                continue;
            }
            ++heads;
            QCOMPARE(g.topLeft.y(), 0.0);
            QCOMPARE(g.opacity, 1.0);
        }
        QCOMPARE(heads, 18);
        // Speed 0.7, delay 0.3: the head is about halfway down at the end (0.49 of its path).
        MatrixColumn slow = cols.first();
        slow.speed = 0.7;
        slow.delay = 0.3;
        const auto end = matrixGlyphs({slow}, 1.0, kSize);
        QVERIFY(!end.isEmpty());
        QVERIFY(end.first().head);
        // Progress is again 0.7 × 0.7 = 0.49. The path is 954 px, the window's 800 plus seven rows
        // of 22, so the head is at about 467.
        QVERIFY(near(end.first().topLeft.y(), 0.49 * 954));
        QCOMPARE(end.first().opacity, 0.0);
        const auto trail = matrixGlyphs({slow}, 0.8, kSize);
        // Index 1 is the first glyph behind the head: one seventh dimmer than a full trail, and
        // the trail as a whole is at 0.6, so about 0.51. At 0.8 the closing fade has not begun.
        QVERIFY(near(trail.at(1).opacity, (1 - 1 / 7.0) * 0.6));
    }

    void textCards_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("expected");
        QTest::newRow("subtitle in") << int(CardStyle::Subtitle) << 0.1 << "text" << 2.0 / 3.0;
        QTest::newRow("subtitle out") << int(CardStyle::Subtitle) << 0.91 << "text" << 0.5;
        // Half of the cover's full strength of 0.78.
        QTest::newRow("wasted cover") << int(CardStyle::Wasted) << 0.15 << "backdrop" << 0.39;
        QTest::newRow("wasted text") << int(CardStyle::Wasted) << 0.5 << "text" << 1.0;
        QTest::newRow("fight starts big") << int(CardStyle::Fight) << 0.0 << "scale" << 3.0;
        QTest::newRow("fight lands") << int(CardStyle::Fight) << 0.25 << "scale" << 1.0;
        // Halfway through the landing, which takes the text from three times its size to its own
        // by 0.25.
        QTest::newRow("fight flash") << int(CardStyle::Fight) << 0.125 << "backdrop" << 0.2;
        QTest::newRow("fight fades") << int(CardStyle::Fight) << 0.85 << "text" << 0.5;
        // Offsets are in pixels and positive downwards: the achievement waits 120 px above its
        // place, the news bar 80 px below.
        QTest::newRow("achievement hidden") << int(CardStyle::Achievement) << 0.0 << "offset" << -120.0;
        QTest::newRow("achievement placed") << int(CardStyle::Achievement) << 0.5 << "offset" << 0.0;
        QTest::newRow("achievement leaves") << int(CardStyle::Achievement) << 1.0 << "offset" << -120.0;
        QTest::newRow("news below") << int(CardStyle::News) << 0.0 << "offset" << 80.0;
        QTest::newRow("news shown") << int(CardStyle::News) << 0.5 << "offset" << 0.0;
        // Halfway out again: 40 of the 80 px.
        QTest::newRow("news leaving") << int(CardStyle::News) << 0.94 << "offset" << 40.0;
        QTest::newRow("press F in") << int(CardStyle::PressF) << 0.075 << "text" << 0.5;
    }
    void textCards()
    {
        QFETCH(int, style);
        QFETCH(double, t);
        QFETCH(QString, what);
        QFETCH(double, expected);
        const CardFrame f = cardFrame(CardStyle(style), t);
        // Any name other than the three tested here reads the vertical offset, which the table
        // calls "offset".
        const double v = what == "text" ? f.textOpacity : what == "backdrop" ? f.backdropOpacity
                       : what == "scale" ? f.textScale : f.offsetY;
        QVERIFY2(near(v, expected, 1e-3), qPrintable(QString::number(v)));
    }

    void fightDipsBelowItsSize()
    {
        double lowest = 3;
        // Samples only the first quarter of the run, where the text lands. It has to dip below its
        // final size before it settles at 1, but never under half of it.
        for (int i = 0; i <= 100; ++i)
            lowest = std::min(lowest, cardFrame(CardStyle::Fight, 0.25 * i / 100).textScale);
        QVERIFY(lowest < 1.0);
        QVERIFY(lowest >= 0.5);
    }

    void cardStyles()
    {
        QCOMPARE(cardStyleOf("fight"), CardStyle::Fight);
        // An unknown style takes the look and the 3000 ms of a subtitle, but brings no default
        // text of its own.
        QCOMPARE(cardStyleOf("bogus"), CardStyle::Subtitle);
        QCOMPARE(textCardDurationMs("bogus"), 3000);
        QCOMPARE(defaultCardText("bogus"), QString());
        QCOMPARE(animationDurationMs("vs_screen", {}), 1500);
        QCOMPARE(defaultCardText("fight"), QStringLiteral("FIGHT!"));
    }
};

QTEST_GUILESS_MAIN(AnimationSceneTest)
#include "AnimationSceneTest.moc"
