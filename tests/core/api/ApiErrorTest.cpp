// ApiError kinds: the conversion of transport failures, the text forms, the rejection rule and
// which kinds the error reporter drops.

#include "ApiTestSupport.h"

#include "core/diagnostics/ClientErrorReporter.h"

#include <QTest>

using namespace ch;

namespace {

// Builds the failure that the tests feed into the conversion. A status of 0 stands for a request
// that got no answer: the result then carries no response, and body and headers are ignored. Any
// other status gives a BadResponse holding all three. The default message "boom" makes it visible
// in an expected text when the transport's own message was used.
TransportFailure failureWith(int status, const QJsonValue& body, const QString& message = QStringLiteral("boom"),
                             HttpHeaders headers = {})
{
    HttpRequest request;
    request.path = QStringLiteral("/api/v1/x");
    if (status == 0)
        return TransportFailure(request, std::nullopt, message, FailureKind::ConnectionError);
    HttpResponse response;
    response.statusCode = status;
    response.data = body;
    response.headers = std::move(headers);
    return TransportFailure(request, response, message, FailureKind::BadResponse);
}

// Text that does not parse, or whose top level is not an object, yields an empty object without an
// error, so a typo in a row's JSON would quietly test the "{}" case instead.
QJsonObject obj(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

class ApiErrorTest : public QObject {
    Q_OBJECT

private slots:
    // Each row sends one answer through failureWith and names the full text of the resulting
    // error, which pins the kind, the chosen message and the extra fields at once.
    void conversion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("message");  // the transport failure's own; null = none
        // Empty means that the answer has no Retry-After header at all, not a header with an empty
        // value.
        QTest::addColumn<QByteArray>("retryAfterHeader");
        QTest::addColumn<QString>("expected");  // text form of the kind

        // An undefined value stands for an answer without a body. It is not the same as "{}": with
        // status 401 and no message, "{}" gives ApiUnauthorized while this gives
        // ApiHttpError(401).
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("no answer") << 0 << none << "Connection refused" << QByteArray() << "ApiNetworkError: Connection refused";
        QTest::newRow("no answer, no message") << 0 << none << QString() << QByteArray() << "ApiNetworkError: Connection failed";
        QTest::newRow("401 detail trimmed") << 401 << QJsonValue(obj(R"({"detail":"  Token expired "})")) << "boom" << QByteArray() << "ApiUnauthorized: Token expired";
        QTest::newRow("401 object, no detail, no message") << 401 << QJsonValue(obj("{}")) << QString() << QByteArray() << "ApiUnauthorized: Unauthorized";
        // Without an object as body even a 401 stays a plain ApiHttpError, and with no transport
        // message either, the text falls back to "Request failed".
        QTest::newRow("401 empty body") << 401 << none << QString() << QByteArray() << "ApiHttpError(401): Request failed (code: null, field: null)";
        QTest::newRow("401 text body") << 401 << QJsonValue(QStringLiteral("<html>")) << "boom" << QByteArray() << "ApiHttpError(401): boom (code: null, field: null)";
        QTest::newRow("403 email not verified") << 403 << QJsonValue(obj(R"({"code":"email_not_verified","detail":" Verify "})")) << "boom" << QByteArray() << "ApiEmailNotVerified: Verify";
        QTest::newRow("403 other code") << 403 << QJsonValue(obj(R"({"code":"forbidden","detail":"No"})")) << "boom" << QByteArray() << "ApiHttpError(403): No (code: forbidden, field: null)";
        // The number 3 is kept as the text "3", and the fields print in key order, so age comes
        // before email although the body names email first.
        QTest::newRow("422 field errors") << 422 << QJsonValue(obj(R"({"field_errors":{"email":"taken","age":3}})")) << QString() << QByteArray() << "ApiValidationError: Validation failed — fields: {age: 3, email: taken}";
        QTest::newRow("422 list body") << 422 << QJsonValue(QJsonArray{1, 2}) << "boom" << QByteArray() << "ApiHttpError(422): boom (code: null, field: null)";
        // The fraction is cut, not rounded: 12.9 becomes 12 seconds, where rounding would give 13.
        QTest::newRow("429 retry_after fraction") << 429 << QJsonValue(obj(R"({"retry_after":12.9})")) << "boom" << QByteArray() << "ApiRateLimited: 0:00:12.000000";
        QTest::newRow("429 header") << 429 << QJsonValue(obj("{}")) << "boom" << QByteArray("5") << "ApiRateLimited: 0:00:05.000000";
        // Only a header in seconds is used. The date form ends at the same 60 seconds as an answer
        // with no hint.
        QTest::newRow("429 http-date header") << 429 << QJsonValue(obj("{}")) << "boom" << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT") << "ApiRateLimited: 0:01:00.000000";
        QTest::newRow("429 neither") << 429 << QJsonValue(obj("{}")) << "boom" << QByteArray() << "ApiRateLimited: 0:01:00.000000";
        // A detail of spaces only counts as absent, so the transport's message takes its place,
        // while the code from the same body is still kept.
        QTest::newRow("500 blank detail, code") << 500 << QJsonValue(obj(R"({"detail":"  ","code":"db_down"})")) << "boom" << QByteArray() << "ApiHttpError(500): boom (code: db_down, field: null)";
        QTest::newRow("400 code and field") << 400 << QJsonValue(obj(R"({"detail":"Bad","code":"bad","field":"name"})")) << "boom" << QByteArray() << "ApiHttpError(400): Bad (code: bad, field: name)";
        // Values of the wrong type count as absent instead of making the conversion fail.
        QTest::newRow("detail as list") << 422 << QJsonValue(obj(R"({"detail":[{"msg":"x"}],"field_errors":null})")) << "boom" << QByteArray() << "ApiValidationError: boom — fields: {}";
        QTest::newRow("code as number") << 403 << QJsonValue(obj(R"({"code":7,"detail":"No"})")) << "boom" << QByteArray() << "ApiHttpError(403): No (code: null, field: null)";
        // The unusable text in the body does not end the search: the header is read next and its 7
        // seconds win over the 60 second default.
        QTest::newRow("retry_after as text") << 429 << QJsonValue(obj(R"({"retry_after":"soon"})")) << "boom" << QByteArray("7") << "ApiRateLimited: 0:00:07.000000";
        QTest::newRow("field_errors as list") << 422 << QJsonValue(obj(R"({"field_errors":["a"],"detail":"Bad"})")) << "boom" << QByteArray() << "ApiValidationError: Bad — fields: {}";
    }

    void conversion()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, message);
        QFETCH(QByteArray, retryAfterHeader);
        QFETCH(QString, expected);
        HttpHeaders headers;
        if (!retryAfterHeader.isEmpty())
            headers.append({"Retry-After", retryAfterHeader});
        const ApiError error = ApiError::fromTransportException(failureWith(status, body, message, headers));
        QCOMPARE(error.toString(), expected);
        // what() has to hold the same text encoded as UTF-8; the dash in the validation rows is
        // not ASCII and would show a wrong encoding.
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }

    void messagesAndFields()
    {
        const ApiError limited(ApiRateLimited{std::chrono::seconds(60)});
        QCOMPARE(limited.message(), QStringLiteral("Rate limited. Retry after 60s"));
        QCOMPARE(limited.userMessage(), limited.message());
        const ApiError validation = ApiError::fromTransportException(
            failureWith(422, obj(R"({"field_errors":{"email":"taken","age":3}})")));
        // Has to come before the next line, which dereferences the result of as(): a failed
        // QVERIFY leaves the test here.
        QVERIFY(validation.is<ApiValidationError>());
        QCOMPARE(validation.as<ApiValidationError>()->fieldErrors.value(QStringLiteral("age")), QStringLiteral("3"));
        const ApiError forbidden = ApiError::fromTransportException(failureWith(403, obj(R"({"code":"x"})")));
        QCOMPARE(forbidden.as<ApiHttpError>()->code, std::optional<QString>(QStringLiteral("x")));
        // A field that the body does not name stays an empty optional, which differs from an
        // optional holding an empty string.
        QCOMPARE(forbidden.as<ApiHttpError>()->field, std::optional<QString>());
        QCOMPARE(forbidden.kindName(), QStringLiteral("ApiHttpError"));
    }

    void rejection_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("rejects");
        QTest::newRow("400") << 400 << true;
        QTest::newRow("401") << 401 << true;
        QTest::newRow("403") << 403 << true;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("no answer") << 0 << false;
    }

    // The rule is checked on the raw transport failure and on the ApiError made from it, since
    // callers may hold either form and must get the same verdict.
    void rejection()
    {
        QFETCH(int, status);
        QFETCH(bool, rejects);
        const TransportFailure failure = failureWith(status, obj(R"({"detail":"x"})"));
        QCOMPARE(isRejection(std::make_exception_ptr(failure)), rejects);
        QCOMPARE(isRejection(std::make_exception_ptr(ApiError::fromTransportException(failure))), rejects);
        // Having no refresh token is not an answer from the server, so it must not count as a
        // rejection, whatever the row's status is.
        QVERIFY(!isRejection(std::make_exception_ptr(NoRefreshToken())));
    }

    // The reporter keeps only what normal operation does not expect (or what is forced).
    void reporterDropsExpectedKinds_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("reported");
        QTest::newRow("404 dropped") << 404 << false << false;
        QTest::newRow("401 dropped") << 401 << false << false;
        QTest::newRow("network dropped") << 0 << false << false;
        QTest::newRow("503 reported") << 503 << false << true;
        // The same status as the first row, so only the force flag can account for the different
        // outcome.
        QTest::newRow("404 forced") << 404 << true << true;
    }

    void reporterDropsExpectedKinds()
    {
        QFETCH(int, status);
        QFETCH(bool, force);
        QFETCH(bool, reported);
        // The pending errors outlive a single row. A failed check below returns before the reset
        // at the end, so each row also clears what an earlier one may have left.
        resetClientErrorSink();
        const ApiError error = ApiError::fromTransportException(failureWith(status, obj(R"({"detail":"x"})")));
        reportClientError(std::make_exception_ptr(error), {}, QStringLiteral("test"), {}, force);
        const QList<ClientError> pending = pendingClientErrors();
        // Guards the index below: with a wrong count the test returns here, before pending[0] is
        // read from a list that may be empty.
        QCOMPARE(pending.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(pending[0].errorType, error.kindName());
            QCOMPARE(pending[0].message, error.toString());
        }
        resetClientErrorSink();
    }
};

QTEST_GUILESS_MAIN(ApiErrorTest)
#include "ApiErrorTest.moc"
