// The error reporter: scrubbing of each secret shape, the length cut, the context, the pending
// list before a sink exists, the stored JSON form and the fingerprint.

#include "core/diagnostics/ClientErrorReporter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {

// An error that says whether normal operation expects it, as the REST error kinds do.
class KindError : public std::runtime_error, public ReportableError {
public:
    KindError(const char* text, bool expected) : std::runtime_error(text), expected_(expected) {}
    QString reportedType() const override { return QStringLiteral("KindError"); }
    bool isExpectedFailure() const override { return expected_; }

private:
    bool expected_;
};

const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.abc-DEF_123");

} // namespace

class ClientErrorReporterTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        resetClientErrorSink();
        clearKnownSecrets();
    }
    void cleanup()
    {
        resetClientErrorSink();
        clearKnownSecrets();
    }

    void scrubbing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bearer in lower case with blanks")
            << "failed: bearer    abc.def-123 while loading" << "failed: Bearer [redacted] while loading";
        QTest::newRow("signed token in a URL query")
            << "GET https://x.example/a?grant_id=1&t=" + jwt + "&page=2"
            << "GET https://x.example/a?grant_id=1&t=[redacted-jwt]&page=2";
        QTest::newRow("token-like query value")
            << "GET /api/v1/preview?grant=opaqueGrant42&x=1" << "GET /api/v1/preview?grant=[redacted]&x=1";
        QTest::newRow("current opaque token by exact match")
            << "refresh with Qx7oT0kenValue99 failed" << "refresh with [redacted] failed";
        QTest::newRow("nothing secret") << "plain text, nothing to hide" << "plain text, nothing to hide";
    }

    void scrubbing()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        setKnownSecret(QStringLiteral("auth_refresh_token"), QStringLiteral("Qx7oT0kenValue99"));
        QCOMPARE(scrubText(text), expected);
    }

    void forgottenSecretsStayUntouchedAndShortOnesAreIgnored()
    {
        setKnownSecret(QStringLiteral("auth_access_token"), QStringLiteral("Qx7oT0kenValue99"));
        setKnownSecret(QStringLiteral("auth_access_token"), QString());
        QCOMPARE(scrubText(QStringLiteral("Qx7oT0kenValue99")), QStringLiteral("Qx7oT0kenValue99"));
        setKnownSecret(QStringLiteral("auth_access_token"), QStringLiteral("abc"));
        QCOMPARE(scrubText(QStringLiteral("abc abc")), QStringLiteral("abc abc"));
    }

    void lengthCut()
    {
        const QString exact(maxScrubbedLength, u'a');
        QCOMPARE(scrubText(exact), exact);
        const QString longText(20000, u'b');
        QCOMPARE(scrubText(longText), QString(maxScrubbedLength, u'b') + QStringLiteral("…[truncated]"));
    }

    void context()
    {
        const QVariantMap data{
            {QStringLiteral("path"), QStringLiteral("/api/v1/x?ref=") + jwt},
            {QStringLiteral("status"), 503},
            {QStringLiteral("nested"),
             QVariantMap{{QStringLiteral("headers"), QVariantList{QStringLiteral("Authorization: Bearer s3cr3t"), 7}}}},
        };
        const QJsonObject scrubbed = scrubContext(data);
        QCOMPARE(scrubbed.value("status").toInt(), 503);
        QCOMPARE(scrubbed.value("path").toString(), QStringLiteral("/api/v1/x?ref=[redacted-jwt]"));
        const QJsonArray headers = scrubbed.value("nested").toObject().value("headers").toArray();
        QCOMPARE(headers.at(0).toString(), QStringLiteral("Authorization: Bearer [redacted]"));
        QCOMPARE(headers.at(1).toInt(), 7);
    }

    void reportBuilding()
    {
        QList<ClientError> received;
        installClientErrorSink([&](const ClientError& e) { received << e; });
        reportClientError(std::make_exception_ptr(std::runtime_error("Bearer abc.def failed")), QString(), QString());
        reportClientError(std::make_exception_ptr(KindError("expected one", true)), {}, QStringLiteral("w"));
        reportClientError(std::make_exception_ptr(KindError("forced one", true)), QStringLiteral("  frame 1  \nframe 2"),
                          QStringLiteral("w"), {{QStringLiteral("where"), QStringLiteral("replaced")}}, true,
                          QStringLiteral("fatal"));
        QCOMPARE(received.size(), 2);
        const ClientError& first = received[0];
        QCOMPARE(first.message, QStringLiteral("Bearer [redacted] failed"));
        QVERIFY(!first.context);  // empty where, no context data
        QVERIFY(!first.stackTrace);
        QCOMPARE(first.level, QStringLiteral("error"));
        QVERIFY(first.ts.endsWith(u'Z'));
        QCOMPARE(first.appEnv, std::optional<QString>(QStringLiteral("live")));
        const ClientError& forced = received[1];
        QCOMPARE(forced.errorType, QStringLiteral("KindError"));
        QCOMPARE(forced.level, QStringLiteral("fatal"));
        QCOMPARE(forced.context->value("where").toString(), QStringLiteral("replaced"));
        QCOMPARE(forced.fingerprint(), QStringLiteral("KindError") + QChar(0) + QStringLiteral("forced one") + QChar(0)
                                           + QStringLiteral("frame 1"));
        // The reporter never throws, even when the sink does.
        installClientErrorSink([](const ClientError&) { throw std::runtime_error("sink down"); });
        reportClientError(QStringLiteral("x"), {}, QStringLiteral("w"));
        reportClientError(QStringLiteral("LiveKit Exception: room gone"), {}, QStringLiteral("w"));
    }

    void pendingBeforeSink()
    {
        for (int i = 0; i < 60; ++i)
            reportClientError(QStringLiteral("error %1").arg(i), {}, QStringLiteral("w"));
        QCOMPARE(pendingClientErrors().size(), maxPendingClientErrors);
        QStringList messages;
        installClientErrorSink([&](const ClientError& e) {
            messages << e.message;
            if (messages.size() == 3)
                throw std::runtime_error("one report fails");
        });
        QCOMPARE(messages.size(), 50);
        QCOMPARE(messages.first(), QStringLiteral("error 10"));
        QCOMPARE(messages.last(), QStringLiteral("error 59"));
        QVERIFY(pendingClientErrors().isEmpty());
    }

    void jsonForm()
    {
        ClientError e;
        e.ts = QStringLiteral("2025-03-01T13:05:09.123Z");
        e.errorType = QStringLiteral("ApiHttpError");
        e.message = QStringLiteral("m");
        e.context = QJsonObject{{QStringLiteral("where"), QStringLiteral("w")}};
        e.gitSha = QStringLiteral("0123456789012345678901234567890123456789");
        QCOMPARE(e.toJsonString(),
                 QByteArray(R"({"ts":"2025-03-01T13:05:09.123Z","level":"error","errorType":"ApiHttpError","message":"m",)"
                            R"("context":{"where":"w"},"gitSha":"0123456789012345678901234567890123456789"})"));
        QCOMPARE(ClientError::fromJsonString(e.toJsonString()), std::optional<ClientError>(e));
    }

    void jsonReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("level");
        QTest::newRow("no ts") << QByteArray(R"({"level":"error","message":"m"})") << false << "";
        QTest::newRow("no level") << QByteArray(R"({"ts":"t"})") << true << "error";
        QTest::newRow("level of wrong type") << QByteArray(R"({"ts":"t","level":3})") << false << "";
        QTest::newRow("context not an object") << QByteArray(R"({"ts":"t","context":"x"})") << false << "";
        QTest::newRow("not JSON") << QByteArray("{ts") << false << "";
    }

    void jsonReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, level);
        const std::optional<ClientError> read = ClientError::fromJsonString(json);
        QCOMPARE(read.has_value(), readable);
        if (read) {
            QCOMPARE(read->level, level);
            QCOMPARE(read->errorType, QStringLiteral("Unknown"));
        }
    }
};

QTEST_GUILESS_MAIN(ClientErrorReporterTest)
#include "ClientErrorReporterTest.moc"
