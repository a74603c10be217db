// The executable: it prints where it listens, serves the demo world there and ends cleanly on a
// signal.
#include "Http.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using ch::test::Http;

// Runs the built executable as a child process, so it sees only what a user would: output, HTTP
// answers and the exit code.
class ProcessTest : public QObject {
    Q_OBJECT

    // Reads lines from the process's standard output until `count` lines have arrived.
    static QStringList readLines(QProcess& process, int count)
    {
        // May return fewer lines than asked for, when 15 seconds pass or the process ends, so
        // callers have to check what they got.
        QStringList lines;
        QElapsedTimer timer;
        timer.start();
        while (lines.size() < count && timer.elapsed() < 15000 && process.state() == QProcess::Running) {
            // Buffered lines are looked for first, because waitForReadyRead waits for new data.
            // The short waits let the loop look at the deadline and the process state again.
            if (!process.canReadLine() && !process.waitForReadyRead(200))
                continue;
            // Stops at count even if more is buffered; the rest stays with the process. Each line
            // loses its newline.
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

    // SIGTERM and SIGINT must both lead to an orderly exit.
    void servesTheDemoWorldAndStopsOnSignal()
    {
        QFETCH(int, signal);
        QProcess process;
        // Port 0 lets the system choose free ports, so runs do not collide. The real ones are
        // known only from the output.
        process.start(QStringLiteral(DEVSERVICE_EXE), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(process.waitForStarted());

        const QStringList lines = readLines(process, 3);
        QCOMPARE(lines.size(), 3);
        // Capture 1 is the whole address and capture 2 the port, which must no longer be 0.
        const QRegularExpression globalLine(QStringLiteral("^devservice listening on (http://127\\.0\\.0\\.1:(\\d+))$"));
        const QRegularExpressionMatch global = globalLine.match(lines.at(0));
        QVERIFY2(global.hasMatch(), qPrintable(lines.at(0)));
        QVERIFY(global.captured(2).toInt() > 0);
        // Name and id may be anything, but not empty.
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
        // The world lists the servers in the order in which they were printed.
        QCOMPARE(servers.at(0).toObject().value(QLatin1String("cs_url")).toString(), csUrls.at(0));
        QCOMPARE(world.json().value(QLatin1String("users")).toArray().at(0).toObject().value(QLatin1String("email")).toString(),
                 QStringLiteral("demo@corvidhall.test"));

        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(10000));
        // A process killed by an unhandled signal would report CrashExit. NormalExit with code 0
        // shows that the signal was caught and the program returned by itself.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    // Started by `scripts/run`, the service keeps its world in a file: a client signed in before a
    // restart stays signed in, and --fresh starts a new world.
    void keepsItsWorldAcrossRestartsInAFile()
    {
        // Declared before the runs so that the file outlives each process; the directory is
        // removed when the test ends.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("world.sqlite"));
        Http http;
        // One life of the service: start it on the shared file, find its address, let use() talk
        // to it, then stop it with SIGTERM and wait. The next run may open the file only after
        // this one has exited.
        const auto run = [&](const QStringList& extra, const std::function<void(const QString&)>& use) {
            QProcess process;
            process.start(QStringLiteral(DEVSERVICE_EXE),
                          QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--world-file"), file} + extra);
            QVERIFY(process.waitForStarted());
            QString global;
            for (const QString& line : readLines(process, 2)) {
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral("^devservice listening on (http://\\S+)$")).match(line);
                if (m.hasMatch())
                    global = m.captured(1);
            }
            QVERIFY(!global.isEmpty());
            use(global);
            ::kill(pid_t(process.processId()), SIGTERM);
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitCode(), 0);
        };
        // The demo user is the first one listed. The id tells one world from another.
        const auto demoId = [&](const QString& global) {
            return http.get(QUrl(global + QStringLiteral("/_control/world")))
                .json().value(QLatin1String("users")).toArray().at(0).toObject().value(QLatin1String("user_id")).toString();
        };
        const auto refresh = [&](const QString& global, const QString& token) {
            return http.send("POST", QUrl(global + QStringLiteral("/api/v1/auth/refresh")),
                             QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), token}}).toJson());
        };

        // Carried from one run to the next: the id to recognise the world, the token to prove that
        // the sign-in survived.
        QString firstId, refreshToken;
        run({}, [&](const QString& global) {
            firstId = demoId(global);
            const auto signIn = http.send("POST", QUrl(global + QStringLiteral("/api/v1/auth/login")),
                                          R"({"login":"demo@corvidhall.test","password":"demo-password"})");
            QCOMPARE(signIn.status, 200);
            refreshToken = signIn.json().value(QLatin1String("refresh_token")).toString();
        });
        // A failed check inside a lambda leaves only the lambda, so the id is checked again here
        // before the later runs rely on it.
        QVERIFY(!firstId.isEmpty());
        run({}, [&](const QString& global) {
            QCOMPARE(demoId(global), firstId);
            const auto renewed = refresh(global, refreshToken);
            QCOMPARE(renewed.status, 200);
            // The renewed token replaces the old one, so that the last run presents one that has
            // not been used yet.
            refreshToken = renewed.json().value(QLatin1String("refresh_token")).toString();
        });
        // Same file, new world: the id differs, and a token the old world would know is refused
        // with 401.
        run({QStringLiteral("--fresh")}, [&](const QString& global) {
            QVERIFY(demoId(global) != firstId);
            QCOMPARE(refresh(global, refreshToken).status, 401);
        });
    }

    // 70000 is above 65535, the highest port. The program must end by itself with an error code
    // and without announcing any address on standard output.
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
