/*
 * Checks the numbers and choices behind the emoji rarity reveal: which roll wins, how long and how
 * richly its tier plays, and which tier the reel shows at a given progress. The free functions are
 * tested first, the timing and reel ones from data tables whose rows each run the matching slot
 * once. The last test goes through `RarityReveal::pick`, which takes and returns variant maps, and
 * expects the same figures the tier table lists.
 */
#include <QtTest>

#include "features/chat/RarityReveal.h"

#include <QJsonObject>

using namespace ch;
using namespace ch::rarity_reveal;

namespace {

// Builds the roll through the JSON parser, so the rarity is given as text and a tier has to be
// derived from it.
EmojiRoll roll(const char* name, const char* rarity)
{
    return EmojiRoll::fromJson(QJsonObject{{"name", name}, {"rarity", rarity}});
}

} // namespace

class RarityRevealTest : public QObject {
    Q_OBJECT

private slots:
    void picksTheFirstRollOfTheHighestTier()
    {
        // "b" and "c" tie at purple, so a later equal roll must not replace an earlier one, and
        // the lower "d" at the end must not either.
        const auto best = bestRoll({roll("a", "green"), roll("b", "purple"), roll("c", "purple"), roll("d", "blue")});
        QVERIFY(best);
        QCOMPARE(best->name(), QStringLiteral("b"));
        QVERIFY(!bestRoll({}));
        QCOMPARE(bestRoll({roll("x", "sparkly")})->name(), QStringLiteral("x"));  // unknown texts are tier 0
    }

    void tiers_data()
    {
        QTest::addColumn<QString>("rarity");
        QTest::addColumn<int>("tier");
        QTest::addColumn<int>("spin");
        QTest::addColumn<int>("hold");
        QTest::addColumn<int>("particles");
        QTest::addColumn<double>("scale");
        QTest::newRow("standard") << "standard" << 0 << 700 << 600 << 0 << 1.0;
        QTest::newRow("unknown") << "shiny" << 0 << 700 << 600 << 0 << 1.0;
        QTest::newRow("green") << "green" << 1 << 1000 << 600 << 4 << 1.0;
        QTest::newRow("blue") << "blue" << 2 << 1200 << 800 << 8 << 1.15;
        QTest::newRow("purple") << "purple" << 3 << 1400 << 1000 << 16 << 1.25;
        QTest::newRow("orange") << "orange" << 4 << 1600 << 1200 << 24 << 1.4;
    }
    void tiers()
    {
        QFETCH(QString, rarity);
        QFETCH(int, tier);
        QFETCH(int, spin);
        QFETCH(int, hold);
        QFETCH(int, particles);
        QFETCH(double, scale);
        // The later checks take the row's tier, not the computed one, so a wrong text mapping
        // fails here alone.
        QCOMPARE(tierOf(rarity), tier);
        QCOMPARE(spinMs(tier), spin);
        QCOMPARE(holdMs(tier), hold);
        QCOMPARE(confettiParticles(tier), particles);
        QCOMPARE(badgeScale(tier), scale);
    }

    // The reel races through the tiers, stands one above the final tier when the spin ends
    // (Legendary wraps to Standard) and the tease carries it onto the final tier.
    void reel_data()
    {
        // The rows fit four forward steps over the tease, modulo 5: rare goes from 3 to 3 + 4 = 7,
        // which is 2, and legendary at half way from 0 to 2.
        QTest::addColumn<int>("finalTier");
        QTest::addColumn<double>("spin");
        QTest::addColumn<double>("tease");
        QTest::addColumn<int>("shown");
        QTest::newRow("start") << 4 << 0.0 << 0.0 << 0;
        QTest::newRow("legendary mid-spin") << 4 << 0.5 << 0.0 << 0;  // 10 × 0.5 mod 5
        QTest::newRow("legendary at 0.45") << 4 << 0.45 << 0.0 << 4;
        QTest::newRow("legendary spin end") << 4 << 1.0 << 0.0 << 0;
        QTest::newRow("legendary mid-tease") << 4 << 1.0 << 0.5 << 2;
        QTest::newRow("legendary landed") << 4 << 1.0 << 1.0 << 4;
        QTest::newRow("rare spin end") << 2 << 1.0 << 0.0 << 3;
        QTest::newRow("rare landed") << 2 << 1.0 << 1.0 << 2;
        QTest::newRow("standard spin end") << 0 << 1.0 << 0.0 << 1;
        QTest::newRow("standard landed") << 0 << 1.0 << 1.0 << 0;
    }
    void reel()
    {
        QFETCH(int, finalTier);
        QFETCH(double, spin);
        QFETCH(double, tease);
        QFETCH(int, shown);
        QCOMPARE(displayTier(finalTier, spin, tease), shown);
    }

    void overlayGetsTheBestRollWithItsTiming()
    {
        RarityReveal reveal;
        const QVariantMap best = reveal.pick({QVariantMap{{"name", "fire"}, {"rarity", "blue"}, {"grapheme", "x"}},
                                              QVariantMap{{"name", "corvid"}, {"rarity", "orange"}}});
        QCOMPARE(best.value("name").toString(), QStringLiteral("corvid"));
        // The winner has no grapheme; the "x" of the losing roll must not leak into the result.
        QCOMPARE(best.value("grapheme").toString(), QString());
        QCOMPARE(best.value("spinMs").toInt(), 1600);
        QCOMPARE(best.value("particles").toInt(), 24);
        QVERIFY(reveal.pick({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(RarityRevealTest)
#include "RarityRevealTest.moc"
