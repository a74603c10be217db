// Starts the real executable offscreen and checks that it shows its first page and quits cleanly.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "support/DevServiceFixture.h"

class SmokeTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    ch::test::DevServiceFixture service;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
        // Its own runtime directory, so that no other copy of the client is found as running.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        // No session bus, so no Secret Service: a token that another test keeps in the shared one
        // cannot sign this copy in.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidhall.*=true"));
        env.insert(QStringLiteral("CORVIDHALL_GLOBAL_URL"), service.globalUrl());
        return env;
    }

    // Waits until the combined output of the process holds `marker`.
    static bool waitForOutput(QProcess& process, QByteArray& output, const QByteArray& marker, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(marker) && timer.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            output += process.readAll();
        }
        output += process.readAll();
        return output.contains(marker);
    }

private slots:
    void overlayRoleConsumesItsFeedAndExits()
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(CORVIDHALL_EXE), {QStringLiteral("--foo"), QStringLiteral("--overlay")});
        QVERIFY(process.waitForStarted());
        process.write("{\"type\":\"state\"}\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void clientShowsFirstPageAndQuitsOnRequest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // What the preferences remember of a stored session ("" for no preferences at all: a
        // first start).
        QTest::addColumn<QString>("sessionHint");
        QTest::newRow("no arguments") << QStringList{} << "";
        QTest::newRow("three dashes are not the overlay switch") << QStringList{QStringLiteral("---overlay")} << "";
        QTest::newRow("a value appended is not the overlay switch") << QStringList{QStringLiteral("--overlay=1")} << "";
        QTest::newRow("remembered: no session") << QStringList{} << "false";
        QTest::newRow("remembered: a session that is gone") << QStringList{} << "true";
    }

    void clientShowsFirstPageAndQuitsOnRequest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, sessionHint);
        QFile preferences(home.path() + QStringLiteral("/data/CorvidHall/preferences.ini"));
        preferences.remove();
        if (!sessionHint.isEmpty()) {
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/data/CorvidHall")));
            QVERIFY(preferences.open(QIODevice::WriteOnly));
            preferences.write("[General]\nauth_session_stored=" + sessionHint.toLatin1() + "\n");
            preferences.close();
        }
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(CORVIDHALL_EXE), arguments);
        QVERIFY(process.waitForStarted());
        QByteArray output;
        // Nobody is signed in on a fresh installation: the very first frame is the sign-in page,
        // not the splash.
        QVERIFY2(waitForOutput(process, output, "[startup] first frame", 30000), output.constData());
        QVERIFY2(waitForOutput(process, output, "[startup] first frame: /login", 1000), output.constData());
        // What no sound, recording or call has asked for is not mapped, nor the widget toolkit, nor
        // the zip reader of 3MF models or the screen-saver extension of the idle time.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* library : {"libQt6Widgets", "libQt6Multimedia", "libprotobuf", "libcorvidhall_media.so",
                                    "libcorvidhall_zip.so", "libquazip", "libQt6Core5Compat", "libXss"})
            QVERIFY2(!mapped.contains(library), library);
        // TLS is started ahead only where a session is remembered.
        if (sessionHint != QLatin1String("true"))
            QVERIFY(!mapped.contains("libcrypto.so"));
        // With no session remembered, or nothing remembered at all, the token store is read only
        // once the sign-in page is up, and still read, so that a session stored after all is found.
        if (sessionHint != QLatin1String("true")) {
            const QByteArray read("[AUTH] init() native - accessToken=");
            QVERIFY2(waitForOutput(process, output, read, 10000), output.constData());
            QVERIFY2(output.indexOf(read) > output.indexOf("[startup] first frame"), output.constData());
        }
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY2(process.waitForFinished(10000), output.constData());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(SmokeTest)
#include "SmokeTest.moc"
