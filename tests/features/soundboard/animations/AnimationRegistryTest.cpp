// The animation registry: every entry's overlay, length and editable fields in picker order,
// the merge of a sound's config over the defaults, the clean-up before a send, and the editor's
// set step.

#include "features/soundboard/animations/AnimationRegistry.h"
#include "features/soundboard/animations/SoundboardAnimations.h"

#include <QTest>

using namespace ch;

// Lets the enum travel through QVariant, which QTest's columns and QFETCH use.
Q_DECLARE_METATYPE(AnimOverlayKind)

class AnimationRegistryTest : public QObject {
    Q_OBJECT
private slots:
    // The expected values are written out by hand, so a change to the registry has to be repeated
    // here on purpose.
    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<AnimOverlayKind>("overlay");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<QStringList>("fields");
        using K = AnimOverlayKind;
        const QStringList sprite{"sprite"}, text{"text"}, none;
        // The order of the rows matters: a row's position is the index at which the registry must
        // hold that type.
        const struct { const char* type; const char* label; K kind; int ms; QStringList fields; } rows[] = {
            {"emoji_rain", "Emoji Rain", K::Particles, 3000, sprite},
            {"emoji_fountain", "Emoji Fountain", K::Particles, 2000, sprite},
            {"emoji_zoom", "Emoji Zoom", K::Particles, 1500, sprite},
            {"emoji_burst", "Emoji Burst", K::Particles, 2500, sprite},
            {"money_rain", "Money Rain", K::Particles, 3000, sprite},
            {"snow", "Snow", K::Particles, 4500, sprite},
            {"leaves", "Falling Leaves", K::Particles, 4500, sprite},
            {"bubbles", "Bubbles", K::Particles, 3500, sprite},
            {"fireworks", "Fireworks", K::Particles, 2500, sprite},
            {"confetti", "Confetti", K::Confetti, 3500, none},
            {"wasted", "Wasted", K::TextCard, 3000, text},
            {"vs_screen", "Fight!", K::TextCard, 1500, text},
            {"achievement", "Achievement", K::TextCard, 3500, text},
            {"press_f", "Press F", K::TextCard, 3000, text},
            {"breaking_news", "Breaking News", K::TextCard, 4000, text},
            {"subtitle", "Subtitle", K::TextCard, 3000, text},
            {"nuke", "Nuke", K::ScreenFx, 2000, none},
            {"vignette_pulse", "Red Alert", K::ScreenFx, 1500, none},
            {"heartbeat", "Heartbeat", K::ScreenFx, 1500, none},
            {"spotlight", "Spotlight", K::ScreenFx, 3000, none},
            {"glitch", "Glitch", K::ScreenFx, 1200, none},
            {"crt_off", "TV Off", K::ScreenFx, 900, none},
            {"matrix", "Matrix", K::ScreenFx, 3000, none},
        };
        int i = 0;
        for (const auto& r : rows)
            QTest::newRow(r.type) << i++ << QString(r.label) << r.kind << r.ms << r.fields;
        // Catches an entry added to the registry without a row here, which the rows alone would
        // not notice.
        QCOMPARE(kAnimations().size(), i);
    }
    void entries()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(AnimOverlayKind, overlay);
        QFETCH(int, durationMs);
        QFETCH(QStringList, fields);
        // The type is not a column of its own; it is read back from the name of the row.
        const QString type = QString::fromLatin1(QTest::currentDataTag());
        const AnimationDef* def = animationByType(type);
        QVERIFY(def);
        // Compares addresses, so the lookup must return the registry's own entry and not a copy.
        QCOMPARE(def, &kAnimations().at(index));
        QCOMPARE(def->label(), label);
        QCOMPARE(def->overlay, overlay);
        // With an empty config the length comes from the entry's defaults alone.
        QCOMPARE(animationDurationMs(type, {}), durationMs);
        SoundboardAnimations views;
        QCOMPARE(views.fieldsOf(type), fields);
    }

    void defaultsOfThemedEntries()
    {
        // U+FE0F after the snowflake asks for its colour emoji form. It is part of the stored
        // value, so a bare U+2744 would not match.
        QCOMPARE(animationByType(QStringLiteral("snow"))->defaults.value("sprite").toString(), QStringLiteral("\u2744\uFE0F"));
        const QVariantMap fireworks = animationByType(QStringLiteral("fireworks"))->defaults;
        QCOMPARE(fireworks.value("mode").toString(), QStringLiteral("burst"));
        QCOMPARE(fireworks.value("sprite").toString(), QStringLiteral("\u2728"));
        QCOMPARE(fireworks.value("bursts").toInt(), 3);
        QCOMPARE(animationByType(QStringLiteral("subtitle"))->defaults.value("text").toString(),
                 QStringLiteral("\u266A dramatic sound \u266A"));
    }

    void unknownTypes()
    {
        // A missing type, an unregistered name and a null string all end in a null pointer, which
        // callers must check before use.
        QVERIFY(!animationByType(std::nullopt));
        QVERIFY(!animationByType(QStringLiteral("laser_show")));
        QVERIFY(!animationByType(QString()));
        QCOMPARE(animationDurationMs(QStringLiteral("laser_show"), {}), 0);
        SoundboardAnimations views;
        QVERIFY(views.fieldsOf(QStringLiteral("laser_show")).isEmpty());
    }

    // The sound's config wins key by key and may carry keys the defaults lack; the length
    // follows the merged mode, style or effect.
    void mergeOverDefaults()
    {
        const AnimationDef& fireworks = *animationByType(QStringLiteral("fireworks"));
        // One key of each sort: sprite is in both maps and the config wins, mode and bursts come
        // from the defaults, and count exists only in the config.
        const QVariantMap merged = mergedAnimConfig(fireworks, {{"sprite", "🎉"}, {"count", 5}});
        QCOMPARE(merged.value("mode").toString(), QStringLiteral("burst"));
        QCOMPARE(merged.value("sprite").toString(), QStringLiteral("🎉"));
        QCOMPARE(merged.value("bursts").toInt(), 3);
        QCOMPARE(merged.value("count").toInt(), 5);
        // The length belongs to the mode and not to the type: emoji_rain normally runs 3000 ms,
        // but with mode zoom it takes the 1500 ms of emoji_zoom.
        QCOMPARE(animationDurationMs("emoji_rain", {{"mode", "zoom"}}), 1500);
        QCOMPARE(animationDurationMs("subtitle", {{"style", "news"}}), 4000);
        QCOMPARE(animationDurationMs("nuke", {{"effect", "glitch"}}), 1200);
        // A value of the wrong kind counts as absent.
        QCOMPARE(animationDurationMs("nuke", {{"effect", 7}}), 2000);
    }

    void sanitize()
    {
        // Text is trimmed before it is tested for being empty. "  hi  " stays as "hi", while "", "
        // \t " and the invalid QVariant lose their keys. The number passes through.
        const QVariantMap out = sanitizeAnimConfig(
            {{"text", "  hi  "}, {"sprite", ""}, {"count", 5}, {"gone", QVariant()}, {"blank", " \t "}});
        QCOMPARE(out, (QVariantMap{{"text", "hi"}, {"count", 5}}));
        // Values that are not text come out unchanged, including nested lists and maps, so
        // cleaning such a config has no effect.
        const QVariantMap kept{{"on", true}, {"list", QVariantList{1, 2}}, {"map", QVariantMap{{"a", 1}}}, {"n", 0.5}};
        QCOMPARE(sanitizeAnimConfig(kept), kept);
    }

    // The editor's set step: a value is put under its key, an empty one removes the key so the
    // default applies again.
    void editorSetStep()
    {
        SoundboardAnimations views;
        const QVariantMap start{{"text", "old"}, {"sprite", "🔥"}};
        // The result is a new map. The next call starts from the same start, which still holds
        // "old".
        QCOMPARE(views.withField(start, "text", "new"), (QVariantMap{{"text", "new"}, {"sprite", "🔥"}}));
        QCOMPARE(views.withField(start, "text", ""), (QVariantMap{{"sprite", "🔥"}}));
        // An empty config is a valid starting point, and the markup of a custom emoji is stored as
        // it is.
        QCOMPARE(views.withField({}, "sprite", "<:party:42>"), (QVariantMap{{"sprite", "<:party:42>"}}));
        QCOMPARE(views.defaultOf("wasted", "text").toString(), QStringLiteral("WASTED"));
        // An invalid QVariant means that the type has no such field, which differs from a field
        // whose default is empty.
        QVERIFY(!views.defaultOf("confetti", "text").isValid());
        const QVariantList list = views.animations();
        // Must change together with the table of entries above, which has the same 23 rows.
        QCOMPARE(list.size(), 23);
        QCOMPARE(list.first().toMap().value("id").toString(), QStringLiteral("emoji_rain"));
        QCOMPARE(list.last().toMap().value("label").toString(), QStringLiteral("Matrix"));
    }
};

// Nothing here opens a window, so a main with only a core application is enough.
QTEST_GUILESS_MAIN(AnimationRegistryTest)
#include "AnimationRegistryTest.moc"
