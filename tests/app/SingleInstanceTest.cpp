// Two real processes of the client: a second start hands its link to the first and exits 0, the
// first comes forward and opens the link; the way back from a verification mail through the
// registered scheme; an endpoint left by a crashed copy is taken over; a listener that never
// answers lets the second copy start after 2 s; "--new-instance" runs a second copy.
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "devservice/World.h"
#include "devservice/world/AccountData.h"
#include "support/DevServiceFixture.h"

namespace {

// One running copy of the client with its combined output.
struct Client {
    QProcess process;
    QByteArray output;

    bool waitFor(const QByteArray& marker, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(marker) && timer.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            output += process.readAll();
        }
        output += process.readAll();
        return output.contains(marker);
    }
    bool finish(int timeoutMs = 10000)
    {
        const bool done = process.waitForFinished(timeoutMs);
        output += process.readAll();
        return done;
    }
    ~Client()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
            if (!process.waitForFinished(5000))
                process.kill();
        }
    }
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    ch::test::DevServiceFixture service;
    QTemporaryDir home;
    QString runtime;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidhall.*=true"));
        env.insert(QStringLiteral("CORVIDHALL_GLOBAL_URL"), service.globalUrl());
        env.remove(QStringLiteral("CORVIDHALL_MULTI"));
        // No session bus, so no Secret Service: a token that another test keeps in the shared one
        // cannot sign these copies in.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        return env;
    }

    void start(Client& client, const QStringList& arguments, const QProcessEnvironment& env)
    {
        client.process.setProcessEnvironment(env);
        client.process.setProcessChannelMode(QProcess::MergedChannels);
        client.process.start(QStringLiteral(CORVIDHALL_EXE), arguments);
        QVERIFY(client.process.waitForStarted());
    }
    void start(Client& client, const QStringList& arguments = {}) { start(client, arguments, environment()); }

    void startPrimary(Client& primary)
    {
        start(primary);
        QVERIFY2(primary.waitFor("path=/login"), primary.output.constData());
        QVERIFY(primary.output.contains("[singleInstance] primary — bound " + endpoint().toUtf8()));
    }

    QString endpoint() const { return runtime + QStringLiteral("/corvidhall-instance"); }

private slots:
    void init()
    {
        // A runtime directory of its own for every case: each has its own endpoint.
        runtime = home.filePath(QStringLiteral("run-%1").arg(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void aSecondStartHandsItsLinkOver()
    {
        Client primary;
        startPrimary(primary);
        if (QTest::currentTestFailed())
            return;

        Client second;
        QElapsedTimer timer;
        timer.start();
        start(second, {QStringLiteral("corvidhall://invite/AbC123")});
        QVERIFY(second.finish());
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QVERIFY2(second.output.contains("[singleInstance] secondary — primary focused, exiting"), second.output.constData());
        // The second copy ended before its window or its error log.
        QVERIFY(!second.output.contains("[startup] first frame"));

        QVERIFY2(primary.waitFor("path=/invite/AbC123"), primary.output.constData());
        QVERIFY(primary.output.contains("[desktopShell] window brought to the foreground"));

        // Not exactly "1": the check still runs, so this copy hands over too.
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("CORVIDHALL_MULTI"), QStringLiteral("true"));
        Client third;
        start(third, {}, env);
        QVERIFY(third.finish());
        QCOMPARE(third.process.exitCode(), 0);

        // "--new-instance" runs a second copy beside the first.
        Client beside;
        start(beside, {QStringLiteral("--new-instance")});
        QVERIFY2(beside.waitFor("[startup] first frame"), beside.output.constData());
        QVERIFY(!beside.output.contains("[singleInstance]"));
    }

    void aVerificationMailLinkReturnsToTheRunningClient()
    {
        Client primary;
        startPrimary(primary);
        if (QTest::currentTestFailed())
            return;

        // The client registered itself as the handler of its scheme.
        QFile entry(home.filePath(QStringLiteral("data/applications/corvidhall-url-handler.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString desktop = QString::fromUtf8(entry.readAll());
        QVERIFY2(desktop.contains(QStringLiteral("Exec=\"%1\" %u").arg(QStringLiteral(CORVIDHALL_EXE))), qPrintable(desktop));
        QFile mimeApps(home.filePath(QStringLiteral("config/mimeapps.list")));
        QVERIFY(mimeApps.open(QIODevice::ReadOnly));
        QVERIFY(mimeApps.readAll().contains("x-scheme-handler/corvidhall=corvidhall-url-handler.desktop"));

        // A new account's verification mail, opened in the browser.
        auto& accounts = service.world().part<ch::devservice::AccountData>();
        ch::devservice::User& user = service.world().addUser(QStringLiteral("new@corvidhall.test"), QStringLiteral("password-1"),
                                                             QStringLiteral("newcomer"), QStringLiteral("Newcomer"));
        user.emailVerified = false;
        const QString token = accounts.issueVerificationToken(user.userId);
        QNetworkAccessManager browser;
        std::unique_ptr<QNetworkReply> page(browser.get(QNetworkRequest(
            ch::test::DevServiceFixture::url(service.globalUrl(), QStringLiteral("/mail/verify-email?token=") + token))));
        QTRY_VERIFY(page->isFinished());
        const QString html = QString::fromUtf8(page->readAll());
        const QRegularExpressionMatch href = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(html);
        QVERIFY2(href.hasMatch(), qPrintable(html));
        const QString link = href.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        QCOMPARE(link, QStringLiteral("corvidhall://verify-email?status=success"));
        QVERIFY(service.world().userByEmail(QStringLiteral("new@corvidhall.test"))->emailVerified);

        // The desktop starts the registered handler with the link.
        Client opened;
        start(opened, {link});
        QVERIFY(opened.finish());
        QCOMPARE(opened.process.exitCode(), 0);
        QVERIFY2(primary.waitFor("path=/verify-email"), primary.output.constData());
    }

    void anEndpointLeftByACrashedCopyIsTakenOver()
    {
        // A socket file nobody listens on, as a killed copy leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = endpoint().toLocal8Bit();
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(endpoint()));

        Client primary;
        start(primary);
        QVERIFY2(primary.waitFor("path=/login"), primary.output.constData());
        QVERIFY(primary.output.contains("[singleInstance] secondary — no primary ack ("));
        QVERIFY(primary.output.contains("[singleInstance] primary — bound"));

        Client second;
        start(second);
        QVERIFY(second.finish());
        QCOMPARE(second.process.exitCode(), 0);
        QVERIFY(second.output.contains("primary focused, exiting"));
    }

    void aListenerThatNeverAnswersLetsTheSecondCopyStart()
    {
        QLocalServer silent;
        QVERIFY(silent.listen(endpoint()));
        QElapsedTimer timer;
        timer.start();
        Client client;
        start(client, {QStringLiteral("corvidhall://invite/x")});
        QVERIFY2(client.waitFor("[startup] first frame"), client.output.constData());
        QVERIFY(timer.elapsed() >= 2000);
        QVERIFY(!client.output.contains("no primary ack"));
        QVERIFY(!client.output.contains("primary — bound"));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
