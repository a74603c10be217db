// The moderation records as read from answers, the purge rules, where a retention entry opens,
// the server browser's order, and which download links reach the system.
#include "features/admin/InspectorMedia.h"
#include "features/admin/RetentionRules.h"
#include "features/admin/ServerBrowserModel.h"
#include "models/AdminCompliance.h"
#include "models/AdminReports.h"
#include "models/DataError.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Anything that isn't a JSON object turns into an empty one, which then reads as an answer with
// its fields missing.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Builds the smallest report that still reads. The extra text is placed right before the closing
// brace, so it must begin with a comma, as in ,"priority":2.9.
QJsonObject report(const QString& extra = {})
{
    return json(QStringLiteral(R"({"report_id":"r1","entity_type":"user","entity_id":"u1","category":"spam","status":"pending",)"
                               R"("created_at":"2026-01-01T10:00:00Z","updated_at":"2026-01-01T10:00:00Z"%1})")
                    .arg(extra)
                    .toUtf8()
                    .constData());
}

// An empty server or channel leaves the field unset instead of storing an empty string. The entity
// id is fixed at x1, which is the value whereAnEntryOpens_data() expects as an anchor.
RetentionEntry entry(const QString& type, const QString& server, const QString& channel, const QString& reason = {})
{
    RetentionEntry e;
    e.entryId = QStringLiteral("e1");
    e.entityType = type;
    e.entityId = QStringLiteral("x1");
    if (!server.isEmpty())
        e.serverId = server;
    if (!channel.isEmpty())
        e.channelId = channel;
    e.deletedReason = reason;
    return e;
}
} // namespace

// These tests feed fixed JSON or hand-built entries to the readers and rules and compare the
// results; no service or sign-in is involved.
class ModerationRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void reportFields_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("priority");
        // A missing priority falls back to 5, while one of the wrong type makes the report fail.
        // For rows that fail, the priority column is only a filler.
        QTest::newRow("no priority") << QString() << true << qint64(5);
        QTest::newRow("fraction truncated") << QStringLiteral(R"(,"priority":2.9)") << true << qint64(2);
        QTest::newRow("priority as text") << QStringLiteral(R"(,"priority":"2")") << false << qint64(0);
        QTest::newRow("reporter not an object") << QStringLiteral(R"(,"reporter":"u9")") << false << qint64(0);
    }
    void reportFields()
    {
        QFETCH(QString, extra);
        QFETCH(bool, reads);
        QFETCH(qint64, priority);
        // Both outcomes are checked: a report that reads although it should not stops at
        // QVERIFY(reads), and an unexpected DataError fails in the handler.
        try {
            const AdminReport r = AdminReport::fromJson(report(extra));
            QVERIFY(reads);
            QCOMPARE(r.priority, priority);
        } catch (const DataError&) {
            QVERIFY(!reads);
        }
    }

    void aReportWithoutAValidUpdateTimeFails()
    {
        QJsonObject o = report();
        o.remove(QStringLiteral("updated_at"));
        QVERIFY_THROWS_EXCEPTION(DataError, AdminReport::fromJson(o));
        // A time that can't be parsed must fail exactly like a missing one.
        o.insert(QStringLiteral("updated_at"), QStringLiteral("yesterday"));
        QVERIFY_THROWS_EXCEPTION(DataError, AdminReport::fromJson(o));
        QJsonObject detail = report();
        // Here the base report is valid, so the failure can only come from the context being text.
        detail.insert(QStringLiteral("context"), QStringLiteral("text"));
        QVERIFY_THROWS_EXCEPTION(DataError, AdminReportDetail::fromJson(detail));
    }

    void inspectorKinds_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kind");  // index in the family; -1: the reply fails
        const QString user = QStringLiteral(R"("inspector":{"type":"user","user_id":"u1","handle":"h","registered_at":"2026-01-01T00:00:00Z"})");
        QTest::newRow("user") << QStringLiteral(R"({"report_id":"r","entity_type":"user",%1})").arg(user) << 0;
        // Index 6 is the unavailable case. The flag wins over a complete user inspector, but only
        // as a real boolean, as the next row shows.
        QTest::newRow("unavailable wins") << QStringLiteral(R"({"unavailable":true,"report_id":"r","entity_type":"user",%1})").arg(user) << 6;
        QTest::newRow("unavailable as text does not count")
            << QStringLiteral(R"({"unavailable":"true","report_id":"r","entity_type":"user",%1})").arg(user) << 0;
        // An inspector type this client doesn't know, or none at all, reads as unavailable instead
        // of failing, even without a report id.
        QTest::newRow("unknown type") << QStringLiteral(R"({"inspector":{"type":"sticker"}})") << 6;
        QTest::newRow("no inspector") << QStringLiteral(R"({})") << 6;
        // Once the type is known the reply is held to its required fields, so a missing report id
        // or message author is an error.
        QTest::newRow("typed without report id") << QStringLiteral(R"({"entity_type":"user",%1})").arg(user) << -1;
        QTest::newRow("message without author")
            << QStringLiteral(R"({"report_id":"r","entity_type":"cs_message","inspector":{"type":"message","message_id":"m",)"
                              R"("channel_id":"c","created_at":"2026-01-01T00:00:00Z"}})") << -1;
    }
    void inspectorKinds()
    {
        QFETCH(QString, reply);
        QFETCH(int, kind);
        try {
            const ReportInspector i = reportInspectorFromJson(QJsonDocument::fromJson(reply.toUtf8()).object());
            // index() is the position in the variant. A row that expects -1 also fails here if the
            // reply reads, since a held alternative never has a negative index.
            QCOMPARE(int(i.index()), kind);
        } catch (const DataError&) {
            QCOMPARE(kind, -1);
        }
    }

    void contextAndHistoryReadTheirSpecialCases()
    {
        const ReportContextPage page = ReportContextPage::fromJson(
            json(R"({"messages":[{"message_id":"m1","created_at":"2026-01-01T00:00:00Z"}]})"));
        // In the context list a message may lack its author: the id is then empty and the handle
        // unset. The inspector's own message is stricter and fails without one.
        QCOMPARE(page.messages.first().authorUserId, QString());
        QVERIFY(!page.messages.first().authorHandle);
        // With the flag set the message list is ignored, so the empty entry in it is neither read
        // nor kept.
        const ChannelHistoryPage gone = ChannelHistoryPage::fromJson(json(R"({"unavailable":true,"reason":"not_found","messages":[{}]})"));
        QVERIFY(gone.unavailable);
        QCOMPARE(gone.reason.value_or(QString()), QStringLiteral("not_found"));
        QVERIFY(gone.messages.isEmpty());
        const ChannelHistoryPage normal = ChannelHistoryPage::fromJson(json(R"({"unavailable":"true","messages":[]})"));
        QVERIFY(!normal.unavailable);
    }

    void legalHoldAndExpiry_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("legal");
        QTest::newRow("exact") << QStringLiteral("legal_hold") << true;
        // A hold is either the bare word or the word followed by a colon and a case. Testing only
        // for the prefix would also catch "legal_holding".
        QTest::newRow("with case") << QStringLiteral("legal_hold:case-7") << true;
        QTest::newRow("longer word") << QStringLiteral("legal_holding") << false;
        QTest::newRow("other") << QStringLiteral("user_deleted") << false;
    }
    void legalHoldAndExpiry()
    {
        QFETCH(QString, reason);
        QFETCH(bool, legal);
        RetentionEntry e = entry(QStringLiteral("message"), {}, {}, reason);
        QCOMPARE(e.isLegalHold(), legal);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The hold ends at the very moment passed in, which already counts as expired. Using one
        // stored time for both keeps the clock from moving between them.
        e.holdUntil = DateTime::fromQDateTime(now);
        QVERIFY(e.isExpired(now));
        // A purged entry is no longer reported as expired, although its hold has run out.
        e.purgedAt = e.holdUntil;
        QVERIFY(!e.isExpired(now));
    }

    // Nothing is purged without every box the entry needs.
    void purgeRules_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("legal");
        QTest::addColumn<bool>("overrideTicked");
        QTest::addColumn<bool>("legalTicked");
        QTest::addColumn<bool>("allowed");
        // The rows cover the eight combinations that matter. A purge needs an expired hold or the
        // override, and for a legal hold the clearance as well; neither box stands in for the
        // other.
        QTest::newRow("expired, no hold") << true << false << false << false << true;
        QTest::newRow("active, no override") << false << false << false << false << false;
        QTest::newRow("active, override") << false << false << true << false << true;
        QTest::newRow("legal, active, override only") << false << true << true << false << false;
        QTest::newRow("legal, active, cleared only") << false << true << false << true << false;
        QTest::newRow("legal, active, both") << false << true << true << true << true;
        QTest::newRow("legal, expired, not cleared") << true << true << false << false << false;
        // The hold has run out, so the override is not needed; the clearance still is, because a
        // legal hold doesn't lapse with time.
        QTest::newRow("legal, expired, cleared") << true << true << false << true << true;
    }
    void purgeRules()
    {
        QFETCH(bool, expired);
        QFETCH(bool, legal);
        QFETCH(bool, overrideTicked);
        QFETCH(bool, legalTicked);
        QFETCH(bool, allowed);
        QCOMPARE(retention::purgeAllowed(expired, legal, overrideTicked, legalTicked), allowed);
        // The same two facts decide which boxes are offered: the override only while the hold
        // runs, the clearance only for a legal hold.
        const retention::PurgeRule rule = retention::purgeRuleOf(expired, legal);
        QCOMPARE(rule.showOverride, !expired);
        QCOMPARE(rule.showLegalCleared, legal);
    }

    void whereAnEntryOpens_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("anchor");
        using K = retention::InspectTarget::Kind;
        QTest::newRow("server") << "server" << "s1" << "" << int(K::Server) << "";
        // A server entry needs its own server id; a channel id doesn't replace it.
        QTest::newRow("server without id") << "server" << "" << "c1" << int(K::None) << "";
        // An attachment opens its channel without an anchor, since its id is not that of a message
        // to scroll to.
        QTest::newRow("attachment") << "attachment" << "s1" << "c1" << int(K::Channel) << "";
        QTest::newRow("message anchored") << "message" << "s1" << "c1" << int(K::Channel) << "x1";
        // A direct message has no server, so the channel id alone is enough. An ordinary message
        // needs both, as the next row shows.
        QTest::newRow("dm message anchored") << "dm_message" << "" << "d1" << int(K::Dm) << "x1";
        QTest::newRow("message without server") << "message" << "" << "c1" << int(K::None) << "";
        QTest::newRow("no channel") << "role" << "s1" << "" << int(K::None) << "";
    }
    void whereAnEntryOpens()
    {
        QFETCH(QString, type);
        QFETCH(QString, server);
        QFETCH(QString, channel);
        QFETCH(int, kind);
        QFETCH(QString, anchor);
        const retention::InspectTarget t = retention::inspectTargetOf(entry(type, server, channel));
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.anchorId, anchor);
    }

    void theServerBrowserOrdersAndHidesNothing()
    {
        // The channel "orphan" names a category that isn't in the list, and the category "Empty"
        // has no channels. Together with "lobby", which has no category, they are the cases the
        // grouping has to settle.
        const ServerStructure s = ServerStructure::fromJson(json(R"({
            "server":{"name":"N"},
            "categories":[{"category_id":"k1","name":"Talk"},{"category_id":"k2","name":"Empty"}],
            "channels":[{"channel_id":"a","name":"alpha","type":"text","category_id":"k1"},
                        {"channel_id":"z","name":"Zeta","type":"voice","category_id":"k1"},
                        {"channel_id":"l","name":"lobby","type":"text"},
                        {"channel_id":"o","name":"orphan","type":"forum","category_id":"gone"}]})"));
        const QVariantList rows = ServerBrowserModel::rowsOf(s);
        QStringList shown;
        for (const QVariant& r : rows)
            shown.append(r.toMap().value(QStringLiteral("name")).toString());
        // Channels without a known category come first under CHANNELS, so the orphan isn't lost,
        // and the empty category gets no row. Zeta stands before alpha, which neither the order of
        // the answer nor a sort that ignores case would give.
        QCOMPARE(shown, (QStringList{QStringLiteral("CHANNELS"), QStringLiteral("lobby"), QStringLiteral("orphan"),
                                     QStringLiteral("TALK"), QStringLiteral("Zeta"), QStringLiteral("alpha")}));
        // Row 4 is Zeta, counting the two headings. As a voice channel it is listed but can't be
        // browsed, and its missing message count reads as 0.
        QCOMPARE(rows.at(4).toMap().value(QStringLiteral("browsable")).toBool(), false);
        QCOMPARE(rows.at(4).toMap().value(QStringLiteral("count")).toString(), QStringLiteral("0 msgs"));
    }

    void onlySafeLinksReachTheSystem_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://files.example/a.pdf?sig=1" << true;
        // Plain http is accepted for the loopback address, which the local service uses, and
        // refused for a remote host in the next row.
        QTest::newRow("loopback http") << "http://127.0.0.1:4000/_moderation/files/t" << true;
        QTest::newRow("remote http") << "http://files.example/a.pdf" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("smb") << "smb://host/share/x.exe" << false;
        QTest::newRow("custom scheme") << "corvidhall://x" << false;
        // The scheme alone doesn't decide: an https link with a user name and password in it is
        // refused too.
        QTest::newRow("credentials") << "https://user:pw@files.example/a" << false;
    }
    void onlySafeLinksReachTheSystem()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(InspectorLinks::isOpenable(url), openable);
    }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(ModerationRecordsTest)
#include "ModerationRecordsTest.moc"
