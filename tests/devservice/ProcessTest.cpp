// The executable: it prints where it listens, serves the demo world there and ends cleanly on a
// signal.
#include "Http.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

using ch::test::Http;

class ProcessTest : public QObject {
    Q_OBJECT

    // Reads lines from the process's standard output until `count` lines have arrived.
    static QStringList readLines(QProcess& process, int count)
    {
        QStringList lines;
        QElapsedTimer timer;
        timer.start();
        while (lines.size() < count && timer.elapsed() < 15000 && process.state() == QProcess::Running) {
            if (!process.canReadLine() && !process.waitForReadyRead(200))
                continue;
            while (process.canReadLine() && lines.size() < count)
                lines.append(QString::fromUtf8(process.readLine()).chopped(1));
        }
        return lines;
    }

private slots:
    void servesTheDemoWorldAndStopsOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void servesTheDemoWorldAndStopsOnSignal()
    {
        QFETCH(int, signal);
        QProcess process;
        process.start(QStringLiteral(DEVSERVICE_EXE), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(process.waitForStarted());

        const QStringList lines = readLines(process, 3);
        QCOMPARE(lines.size(), 3);
        const QRegularExpression globalLine(QStringLiteral("^devservice listening on (http://127\\.0\\.0\\.1:(\\d+))$"));
        const QRegularExpressionMatch global = globalLine.match(lines.at(0));
        QVERIFY2(global.hasMatch(), qPrintable(lines.at(0)));
        QVERIFY(global.captured(2).toInt() > 0);
        const QRegularExpression serverLine(QStringLiteral("^community server \".+\" \\(.+\\) listening on (http://127\\.0\\.0\\.1:\\d+)$"));
        QStringList csUrls;
        for (const QString& line : lines.mid(1)) {
            const QRegularExpressionMatch match = serverLine.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            csUrls.append(match.captured(1));
        }

        Http http;
        // Every address but the one the demo world keeps out of reach answers.
        for (const QString& base : QStringList{global.captured(1)} + csUrls)
            if (QUrl(base).port() != 0)
                QCOMPARE(http.get(QUrl(base + QStringLiteral("/api/v1/health"))).status, 200);
        const auto world = http.get(QUrl(global.captured(1) + QStringLiteral("/_control/world")));
        const QJsonArray servers = world.json().value(QLatin1String("community_servers")).toArray();
        QCOMPARE(servers.size(), 5);  // the demo account's two and the three of its circle
        QCOMPARE(servers.at(0).toObject().value(QLatin1String("cs_url")).toString(), csUrls.at(0));
        QCOMPARE(world.json().value(QLatin1String("users")).toArray().at(0).toObject().value(QLatin1String("email")).toString(),
                 QStringLiteral("demo@corvidhall.test"));

        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void refusesABadPort()
    {
        QProcess process;
        process.start(QStringLiteral(DEVSERVICE_EXE), {QStringLiteral("--port"), QStringLiteral("70000")});
        QVERIFY(process.waitForFinished(10000));
        QVERIFY(process.exitCode() != 0);
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProcessTest)
#include "ProcessTest.moc"
