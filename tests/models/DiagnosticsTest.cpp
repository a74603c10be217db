// The global service's diagnostic answers: required keys without defaults, the optional datastore,
// durations as reals, the written key order and deep equality of the untyped maps.
#include "RecordTestSupport.h"

#include "models/Diagnostics.h"

#include <QtTest>

using namespace ch;
using namespace ch::diagnostics;

namespace {

// The two raw literals join into one object, so the first has to end with its comma. The other
// tests change one key of this text at a time. The duration is written without a fraction, and the
// datastore nests a list two levels down, so that conversion to a real and deep comparison have
// something to work on.
const char* selfTest = R"({"success":true,"results":[{"name":"db","passed":false,"error":"timeout","duration_ms":12}],)"
                       R"("finished_at":"2025-03-01T12:00:00Z","datastore":{"postgres":{"ok":true,"lag":[1,2]}}})";
// One component is an object and the other a bare text, so the map has to accept mixed value
// types. The build time is deliberately no date, because that field is read as plain text.
const char* health = R"({"status":"ok","components":{"rest":{"status":"ok"},"cs:1":"down"},)"
                     R"("build_info":{"version":"2.1","git_sha":"abc1234","build_time":"yesterday"}})";

// The self-test answer through both of its readers, which must agree.
SelfTestResponse readSelfTest(const QByteArray& json)
{
    const SelfTestResponse simd = parseWith<SelfTestResponse>(json, [](const auto& o) { return SelfTestResponse::fromJson(o); });
    const SelfTestResponse qt = SelfTestResponse::fromJson(QJsonDocument::fromJson(json).object());
    // A mismatch ends the whole run through qFatal. QCOMPARE can't be used here, since on failure
    // it returns without a value and this function has to return a record.
    if (!(simd == qt))
        qFatal("the readers disagree: %s / %s", qPrintable(simd.toString()), qPrintable(qt.toString()));
    return simd;
}

} // namespace

// QtTest runs a slot once per row of the slot with the same name plus _data, and a slot without
// such a partner once.
class DiagnosticsTest : public QObject {
    Q_OBJECT
private slots:
    void selfTestReads()
    {
        const SelfTestResponse r = readSelfTest(selfTest);
        QVERIFY(r.success());
        QCOMPARE(r.results().size(), 1);
        QCOMPARE(r.results().first().durationMs(), 12.0);
        QCOMPARE(r.results().first().error(), std::optional<QString>(QStringLiteral("timeout")));
        QVERIFY(r.datastore());
        // A key absent along this chain would give an empty object or array and so a size of 0,
        // which fails the comparison instead of crashing.
        QCOMPARE(r.datastore()->value(QStringLiteral("postgres")).toObject().value(QStringLiteral("lag")).toArray().size(), 2);
        // Written back in the table order, the duration as a real and a null error kept.
        const SelfTestResult noError = SelfTestResult::fromJson(QJsonDocument::fromJson(R"({"name":"x","passed":true,"duration_ms":3})").object());
        QCOMPARE(testing::dump(noError.toJson()), QByteArray(R"({"name":"x","passed":true,"error":null,"duration_ms":3.0})"));
        QCOMPARE(testing::keysOf(r.toJson()), (QStringList{"success", "results", "finished_at", "datastore"}));
    }

    void optionalAndRequiredKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failingKey");  // empty: reads
        // An empty value makes withKey erase the key, while the text null keeps the key with a
        // JSON null. Both have to read as no datastore.
        QTest::newRow("no datastore") << testing::withKey(selfTest, "datastore", {}) << QString();
        QTest::newRow("null datastore") << testing::withKey(selfTest, "datastore", "null") << QString();
        QTest::newRow("no results") << testing::withKey(selfTest, "results", {}) << QStringLiteral("results");
        // The element is at fault here, not the list, so the expected key carries its zero-based
        // index.
        QTest::newRow("results not objects") << testing::withKey(selfTest, "results", "[1]") << QStringLiteral("results[0]");
        // The required list may be empty; it is the key itself that has to be there.
        QTest::newRow("empty results") << testing::withKey(selfTest, "results", "[]") << QString();
        QTest::newRow("bad date") << testing::withKey(selfTest, "finished_at", "\"soon\"") << QStringLiteral("finished_at");
        QTest::newRow("success null") << testing::withKey(selfTest, "success", "null") << QStringLiteral("success");
    }
    void optionalAndRequiredKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failingKey);
        if (failingKey.isEmpty()) {
            const SelfTestResponse r = readSelfTest(json);
            // The search text has no space after the colon because withKey writes compact JSON. A
            // null datastore gives "datastore":null, which doesn't match, so the record has to
            // hold nothing; the empty results row still matches and has to hold one.
            QVERIFY(r.datastore().has_value() == json.contains("\"datastore\":{"));
        } else {
            CH_READER_FAILS_BOTH(SelfTestResponse, fromJson, json, failingKey);
        }
    }

    void healthAndConfig()
    {
        CH_READ_BOTH(HealthDetailedResponse, QByteArray(health), h);
        QCOMPARE(h.buildInfo().gitSha(), QStringLiteral("abc1234"));
        QCOMPARE(h.components().value(QStringLiteral("cs:1")).toString(), QStringLiteral("down"));
        // The components come out sorted by key, cs:1 before rest, although the input has them the
        // other way round.
        QCOMPARE(h.toString(), QStringLiteral("HealthDetailedResponse(status: ok, components: {cs:1: down, rest: {status: ok}}, "
                                              "buildInfo: BuildInfo(version: 2.1, gitSha: abc1234, buildTime: yesterday))"));
        // A fault inside a nested record is named by the path from the outer object, joined with a
        // dot.
        CH_FAILS_BOTH(HealthDetailedResponse,
                      QByteArray(R"({"status":"ok","components":{},"build_info":{"version":"1","build_time":"t"}})"),
                      QStringLiteral("build_info.git_sha"));
        CH_READ_BOTH(ConfigResponse, QByteArray(R"({"config":{"a":1}})"), c);
        QCOMPARE(c.config().value(QStringLiteral("a")).toInt(), 1);
        CH_FAILS_BOTH(ConfigResponse, QByteArray(R"({"config":[]})"), QStringLiteral("config"));
    }

    void equalityIsDeep()
    {
        const SelfTestResponse a = readSelfTest(selfTest);
        const SelfTestResponse b = readSelfTest(selfTest);
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        // Just the last number of the nested list differs, 3 instead of 2, so a comparison that
        // stopped at the keys or the list length would still call the two equal.
        const QByteArray other = testing::withKey(selfTest, "datastore", R"({"postgres":{"ok":true,"lag":[1,3]}})");
        const SelfTestResponse c = readSelfTest(other);
        QVERIFY(!(a == c));
    }
};

QTEST_GUILESS_MAIN(DiagnosticsTest)
#include "DiagnosticsTest.moc"
