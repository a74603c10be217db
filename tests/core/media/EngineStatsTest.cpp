// The engine's statistics read into sender layers and report entries, from answers in the
// engine's own schema: every field only when present, entries that lack some keep the rest.
#include "core/media/qt/EngineStats.h"

#include "ffi.pb.h"

#include <google/protobuf/text_format.h>

#include <QFile>
#include <QtTest>

using namespace ch::media;
namespace lk = livekit::proto;

namespace {

// Parses a protobuf text-format file into the message type the caller names. A missing or
// unreadable file ends the whole test program through qFatal, so callers get a parsed message and
// need no check.
template <class Message>
Message fixture(const char* name)
{
    // CH_FIXTURES must be a string literal defined by the build, because it is joined to the
    // folder name at compile time.
    QFile f(QStringLiteral(CH_FIXTURES "/media/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    Message m;
    google::protobuf::TextFormat::Parser parser;
    // Without this the parser rejects a message whose required fields are unset, and the fixtures
    // contain entries that lack their details.
    parser.AllowPartialMessage(true);
    if (!parser.ParseFromString(f.readAll().toStdString(), &m))
        qFatal("unreadable fixture %s", name);
    return m;
}

// Copies a repeated protobuf field into the vector that the reading functions are given.
template <class Repeated>
std::vector<lk::RtcStats> list(const Repeated& r)
{
    return {r.begin(), r.end()};
}

} // namespace

// Both tests address results by position, so the order of entries in the fixture files matters:
// inserting one shifts the indices checked here.
class EngineStatsTest : public QObject {
    Q_OBJECT
private slots:
    void senderLayersOfAScreenShare()
    {
        const auto answer = fixture<lk::GetStatsCallback>("sender-stats.textproto");
        const QList<SenderLayerStats> layers = senderLayerStats(list(answer.stats()));
        QCOMPARE(layers.size(), 3); // the audio layer is not a video sender's

        const SenderLayerStats& low = layers[0];
        // Comparing with a filled optional tells a reported value from an absent one, which a
        // plain number defaulting to 0 could not do.
        QCOMPARE(low.bytesSent, std::optional<qint64>(250000));
        QCOMPARE(low.frameWidth, std::optional<int>(640));
        QCOMPARE(low.qualityLimitationReason, QStringLiteral("bandwidth"));
        QVERIFY(!low.roundTripTime); // nothing reported for this layer

        const SenderLayerStats& top = layers[1];
        QCOMPARE(top.bytesSent, std::optional<qint64>(900000));
        QCOMPARE(top.framesSent, std::optional<qint64>(600));
        QCOMPARE(top.framesPerSecond, std::optional<double>(30));
        QCOMPARE(top.codecMimeType, QStringLiteral("video/VP8"));
        QCOMPARE(top.encoderImplementation, QStringLiteral("libvpx"));
        QCOMPARE(top.qualityLimitationReason, QStringLiteral("none"));
        QCOMPARE(top.nackCount, std::optional<qint64>(4));
        QCOMPARE(top.pliCount, std::optional<qint64>(2));
        QCOMPARE(top.firCount, std::optional<qint64>(1));
        // Optionals are compared with plain equality, not with Qt's fuzzy comparison for doubles,
        // so the value has to arrive unrounded.
        QCOMPARE(top.roundTripTime, std::optional<double>(0.031));
        QCOMPARE(top.jitter, std::optional<double>(0.004));
        QCOMPARE(top.frameHeight, std::optional<int>(1080));

        // A layer without its details: what it has, and nothing made up.
        const SenderLayerStats& bare = layers[2];
        QCOMPARE(bare.bytesSent, std::optional<qint64>(12));
        QVERIFY(!bare.framesSent && !bare.framesPerSecond && !bare.frameWidth && !bare.nackCount);
        // Text fields have no optional around them; an empty string stands for not reported.
        QVERIFY(bare.codecMimeType.isEmpty() && bare.encoderImplementation.isEmpty());
    }

    void reportEntriesForTheProbe()
    {
        const auto answer = fixture<lk::GetSessionStatsCallback>("session-stats.textproto");
        // The session answer is read through its publisher list only.
        const QList<StatsEntry> entries = statsEntries(list(answer.result().publisher_stats()));
        // Entries without details count too: the total of 8 includes the empty pair at index 1 and
        // the bare source at index 5.
        QCOMPARE(entries.size(), 8);
        QCOMPARE(entries[0].type, QStringLiteral("candidate-pair"));
        QCOMPARE(entries[0].values.value(QStringLiteral("state")).toString(), QStringLiteral("failed"));
        QCOMPARE(entries[0].values.value(QStringLiteral("nominated")).toBool(), false);
        QVERIFY(entries[1].values.isEmpty()); // a pair without details is kept, empty
        QCOMPARE(entries[2].values.value(QStringLiteral("state")).toString(), QStringLiteral("succeeded"));
        QCOMPARE(entries[2].values.value(QStringLiteral("availableOutgoingBitrate")).toDouble(), 2400000.0);
        QCOMPARE(entries[3].type, QStringLiteral("media-source"));
        QCOMPARE(entries[3].values.value(QStringLiteral("kind")).toString(), QStringLiteral("audio"));
        // The key itself must be missing. Reading it with value() would not show that, since an
        // absent entry converts to 0.
        QVERIFY(!entries[3].values.contains(QStringLiteral("framesPerSecond")));
        QCOMPARE(entries[4].values.value(QStringLiteral("trackIdentifier")).toString(), QStringLiteral("TR_V"));
        QCOMPARE(entries[4].values.value(QStringLiteral("framesPerSecond")).toDouble(), 29.5);
        // No kind and no track: both are missing (the probe treats missing as matching).
        QVERIFY(!entries[5].values.contains(QStringLiteral("kind")) && !entries[5].values.contains(QStringLiteral("trackIdentifier")));
        QCOMPARE(entries[6].type, QStringLiteral("transport"));
        QCOMPARE(entries[7].type, QStringLiteral("peer-connection"));
    }
};

QTEST_GUILESS_MAIN(EngineStatsTest)
#include "EngineStatsTest.moc"
