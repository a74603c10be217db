// The console's small formatting rules: a block's remaining time, the battery figures, a
// component's status and whether it counts as healthy, and audit details as JSON indented by two
// spaces a level.
#include "features/admin/AuditLogModel.h"
#include "features/admin/BatteryModel.h"
#include "features/admin/RateLimitsModel.h"
#include "features/admin/ServiceStatusModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace ch;

// Calls the models' static text functions directly, so neither a service nor a window is needed.
// Where a rule has several cases, a slot ending in _data supplies the rows and Qt Test runs the
// slot of the same name once for each. Column names and types must match the QFETCH lines that
// read them.
class AdminTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Up to and including 60 the time stays in seconds; above that it is given in whole minutes,
    // rounded up. So 61 gives 2m, 120 still gives 2m and 121 gives 3m.
    void remainingTime_data()
    {
        QTest::addColumn<qint64>("ttl");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 s") << qint64(0) << "0s remaining";
        QTest::newRow("60 s") << qint64(60) << "60s remaining";
        QTest::newRow("61 s rounds up") << qint64(61) << "2m remaining";
        QTest::newRow("120 s") << qint64(120) << "2m remaining";
        QTest::newRow("121 s") << qint64(121) << "3m remaining";
        QTest::newRow("negative stays in seconds") << qint64(-5) << "-5s remaining";
    }
    void remainingTime()
    {
        QFETCH(qint64, ttl);
        QFETCH(QString, text);
        QCOMPARE(RateLimitsModel::remainingText(ttl), text);
    }

    // Both kinds of password reset share a colour and differ in the label. An unlisted category is
    // shown by its raw name, so a new one from the service stays readable.
    void categories_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        QTest::newRow("login") << "login" << "Login" << "#ed4245";
        QTest::newRow("reset by address") << "password_reset" << "Password Reset (IP)" << "#ff9800";
        QTest::newRow("reset by mail") << "password_reset_email" << "Password Reset (Email)" << "#ff9800";
        QTest::newRow("another name shows itself in grey") << "signup" << "signup" << "#72767d";
    }
    void categories()
    {
        QFETCH(QString, category);
        QFETCH(QString, label);
        QFETCH(QString, color);
        QCOMPARE(RateLimitsModel::categoryLabel(category), label);
        QCOMPARE(RateLimitsModel::categoryColor(category), color);
    }

    void batteryFigures()
    {
        // Rounded to one decimal. The samples lie clear of 2.05, which has no exact binary form
        // and could round either way.
        QCOMPARE(BatteryModel::drainText(2.04), QStringLiteral("2.0%"));
        QCOMPARE(BatteryModel::drainText(2.06), QStringLiteral("2.1%"));
        // A missing figure is a dash, so it cannot be mistaken for a measured zero.
        QCOMPARE(BatteryModel::drainText(std::nullopt), QStringLiteral("—"));
        QCOMPARE(BatteryModel::reconnectsText(0.44), QStringLiteral("0.4"));
        QCOMPARE(BatteryModel::reconnectsText(std::nullopt), QStringLiteral("—"));
    }

    void componentStatus_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("healthy");
        // The status keeps its spelling for display, while the health check ignores case: "OK" and
        // "Up" both count.
        QTest::newRow("object, OK in capitals") << QByteArray(R"({"status":"OK"})") << "OK" << true;
        QTest::newRow("object without status") << QByteArray(R"({"detail":1})") << "unknown" << false;
        QTest::newRow("plain up") << QByteArray(R"("Up")") << "Up" << true;
        QTest::newRow("plain healthy") << QByteArray(R"("healthy")") << "healthy" << true;
        QTest::newRow("plain other word") << QByteArray(R"("degraded")") << "degraded" << false;
        // A value that is neither object nor string is shown as its JSON text and is not healthy.
        QTest::newRow("a number") << QByteArray("3") << "3" << false;
    }
    void componentStatus()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, status);
        QFETCH(bool, healthy);
        // The value is wrapped in an object because QJsonDocument takes only an object or an array
        // at the top; a bare "Up" or 3 would not parse.
        const QJsonValue v = QJsonDocument::fromJson("{\"v\":" + value + "}").object().value(QStringLiteral("v"));
        QCOMPARE(ServiceStatusModel::componentStatus(v), status);
        QCOMPARE(ServiceStatusModel::isHealthy(status), healthy);
    }

    void detailsIndentTwoSpacesALevel()
    {
        // The input has "reason" first, but QJsonObject orders its keys, so "evidence" leads in
        // the expected text.
        const QJsonObject details = QJsonDocument::fromJson(R"({"reason":"spam","evidence":{"reports":["r-1"]}})").object();
        QCOMPARE(AuditLogModel::detailsText(details),
                 QStringLiteral("{\n  \"evidence\": {\n    \"reports\": [\n      \"r-1\"\n    ]\n  },\n  \"reason\": \"spam\"\n}"));
    }
};

QTEST_GUILESS_MAIN(AdminTextsTest)
#include "AdminTextsTest.moc"
