// The soundboard gateway payloads: required keys (missing, null or of another type) fail naming
// the key, optional ones take their defaults, integers truncate, and a bad combo step fails the
// whole operation.

#include "models/DataError.h"
#include "models/SoundboardEvents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace ch;

namespace {

// Leaves out volume, media kind, animation, width and height, so the same object serves for
// checking defaults and as the base of the failing rows.
const QByteArray play = R"({"channel_id":"vc","triggered_by":"u1","sound_id":"s1","name":"Horn","emoji":"📯","content_hash":"ab","url":"https://clips.test/s1","url_expires_at":"2030-01-01T00:00:00Z"})";
// The delay has a fraction on purpose: it has to come out as 250, where rounding would give 251.
const QByteArray step = R"({"sound_id":"s1","content_hash":"ab","url":"https://clips.test/s1","url_expires_at":"2030-01-01T00:00:00Z","emoji":"📯","delay_ms":250.9})";

// Bytes that don't parse give an empty object and no error, so a typo in a constant shows up later
// as a failure on a required key.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}
// The object is taken by value, so the caller's copy stays unchanged and calls can be nested to
// change several keys. An undefined value takes the key out, while a null is stored like any other
// value.
QJsonObject with(QJsonObject o, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    return o;
}
// Fills in the keys around the steps, so a row can vary the steps alone.
QJsonObject combo(const QJsonArray& steps)
{
    return QJsonObject{{"channel_id", "vc"}, {"triggered_by", "u1"}, {"combo_id", "c1"}, {"name", "Fanfare"},
                       {"emoji", "🎺"}, {"steps", steps}};
}

using Reader = std::function<void(const QJsonObject&)>;
// Lets one table of rows drive four record types by name. The records are thrown away, as only
// success or the error matters. A name not in this table yields an empty function, and calling
// that throws something other than DataError, so a new type needs its entry here first.
const QHash<QString, Reader> readers{
    {"play", [](const QJsonObject& o) { (void)SoundboardPlayEvent::fromJson(o); }},
    {"combo", [](const QJsonObject& o) { (void)SoundboardComboPlayEvent::fromJson(o); }},
    {"ready", [](const QJsonObject& o) { (void)SoundboardSoundReadyEvent::fromJson(o); }},
    {"update", [](const QJsonObject& o) { (void)SoundboardLibraryUpdateEvent::fromJson(o); }},
};

} // namespace

// Failures go through one table for the four readers; defaults and number conversion are checked
// on the fields in a slot of their own.
class SoundboardEventsTest : public QObject {
    Q_OBJECT

private slots:
    void readersFailOnBadRequiredKeys_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("failingKey");  // empty: reads
        const QJsonObject p = object(play);
        QTest::newRow("play reads") << "play" << p << "";
        QTest::newRow("play without url_expires_at") << "play" << with(p, "url_expires_at", {}) << "url_expires_at";
        QTest::newRow("play with a bad date") << "play" << with(p, "url_expires_at", "soon") << "url_expires_at";
        QTest::newRow("play with null emoji") << "play" << with(p, "emoji", QJsonValue::Null) << "emoji";
        QTest::newRow("play with numeric sender") << "play" << with(p, "triggered_by", 7) << "triggered_by";
        // The animation is optional, but once present it has to be complete, and the error gives
        // the path down to the inner key.
        QTest::newRow("play with a bad animation")
            << "play" << with(p, "animation", QJsonObject{{"config", QJsonObject()}}) << "animation.animation_type";
        // The default volume covers an absent key and not one of the wrong type.
        QTest::newRow("play with text volume") << "play" << with(p, "volume", "loud") << "volume";
        QTest::newRow("combo without steps reads") << "combo" << with(combo({}), "steps", {}) << "";
        QTest::newRow("combo with a step without delay")
            << "combo" << combo({with(object(step), "delay_ms", {})}) << "steps[0].delay_ms";
        // The element itself is wrong here, so the path ends at its index; the row before fails
        // inside the element and goes on to the field.
        QTest::newRow("combo with a step that is no object") << "combo" << combo({1}) << "steps[0]";
        QTest::newRow("combo without combo_id") << "combo" << with(combo({}), "combo_id", {}) << "combo_id";
        QTest::newRow("ready without error reads") << "ready" << QJsonObject{{"sound_id", "s"}, {"status", "failed"}} << "";
        QTest::newRow("ready without status") << "ready" << QJsonObject{{"sound_id", "s"}} << "status";
        // The action is an arbitrary word, so the reader takes it as text and doesn't check it
        // against a list.
        QTest::newRow("update reads")
            << "update" << QJsonObject{{"server_id", "sv"}, {"action", "any"}, {"sound_id", "s"}} << "";
        QTest::newRow("update without action")
            << "update" << QJsonObject{{"server_id", "sv"}, {"sound_id", "s"}} << "action";
    }
    void readersFailOnBadRequiredKeys()
    {
        QFETCH(QString, reader);
        QFETCH(QJsonObject, json);
        QFETCH(QString, failingKey);
        QString failedAt;
        bool failed = false;
        try {
            readers.value(reader)(json);
        } catch (const DataError& e) {
            failed = true;
            failedAt = e.key();
        }
        // Both checks are needed: the key alone couldn't tell a successful read from an error that
        // names no key, since failedAt is empty in both cases.
        QCOMPARE(failed, !failingKey.isEmpty());
        QCOMPARE(failedAt, failingKey);
    }

    void optionalKeysTakeTheirDefaults()
    {
        const SoundboardPlayEvent e = SoundboardPlayEvent::fromJson(object(play));
        QCOMPARE(e.volume, 1.0);
        QCOMPARE(e.mediaKind, QStringLiteral("audio"));
        QVERIFY(!e.animation && !e.width && !e.height);
        // Compares the first ten characters, the date, and leaves the written form of the time
        // open.
        QCOMPARE(e.urlExpiresAt.toIsoString().left(10), QStringLiteral("2030-01-01"));

        // Nested calls add three keys to one copy. The width of 640.7 is cut to 640, and the whole
        // number 2 is read as the real 2.0.
        const SoundboardPlayEvent video = SoundboardPlayEvent::fromJson(
            with(with(with(object(play), "media_kind", "video"), "width", 640.7), "volume", 2));
        QCOMPARE(video.mediaKind, QStringLiteral("video"));
        QCOMPARE(video.width, std::optional<qint64>(640));
        QCOMPARE(video.volume, 2.0);  // kept as sent; playback clamps

        const SoundboardComboPlayEvent c = SoundboardComboPlayEvent::fromJson(combo({object(step)}));
        QCOMPARE(c.steps.size(), 1);
        // The 250.9 of the step loses its fraction. The step has no volume either, so it gets the
        // same default as a single sound.
        QCOMPARE(c.steps[0].delayMs, 250);
        QCOMPARE(c.steps[0].volume, 1.0);
    }
};

QTEST_GUILESS_MAIN(SoundboardEventsTest)
#include "SoundboardEventsTest.moc"
