// The whole way into the client and out again: register, follow the verification link of the
// local service, sign in, then start the real executable and find the session restored from the
// real token store, sign out, and start it once more signed out.
//
// The account steps run through the sign-in pages in this process (the same QML, models and
// notifier the executable runs); the executable shares this process's profile folders and its
// Secret Service. Both live in a private session bus with its own unlocked keyring, started
// here, so that no other test and no desktop session sees these tokens.
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <optional>

#include "QmlModules.h"
#include "support/PrivateBus.h"
#include "core/auth/AuthNotifier.h"
#include "core/storage/SecureStore.h"
#include "core/theme/AppTheme.h"
#include "devservice/world/AccountData.h"
#include "features/auth/AuthScreenHarness.h"

using namespace ch;
using namespace ch::test;

namespace {

// A session bus of our own with gnome-keyring's Secret Service on it, and a profile folder. Both
// daemons run in the foreground as children that the kernel ends with this process, so that a
// test which aborts leaves neither behind.
struct PrivateSession {
    QTemporaryDir home;
    std::unique_ptr<PrivateBus> bus;
    QProcess keyring;
    QString failure;

    PrivateSession()
    {
        if (!home.isValid()) {
            failure = QStringLiteral("no temporary folder");
            return;
        }
        const QString runtime = home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

        bus = std::make_unique<PrivateBus>();
        if (!bus->started()) {
            failure = QStringLiteral("no dbus-daemon");
            return;
        }

        PrivateBus::endWithParent(keyring);
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!keyring.waitForStarted(10000)) {
            failure = QStringLiteral("no gnome-keyring-daemon");
            return;
        }
        keyring.write("pw");
        keyring.closeWriteChannel();
        // Ready once it owns the Secret Service's name on the bus.
        QElapsedTimer waited;
        waited.start();
        while (!secretServiceOnBus() && waited.elapsed() < 10000)
            QThread::msleep(50);
    }

    static bool secretServiceOnBus()
    {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
    }

    ~PrivateSession()
    {
        keyring.terminate();
        if (!keyring.waitForFinished(5000))
            keyring.kill();
        bus.reset();
    }
};

PrivateSession* session = nullptr;

template <class T>
std::optional<T> runToEnd(QCoro::Task<T> task, int timeoutMs = 10000)
{
    std::optional<T> out;
    bool done = false;
    QEventLoop loop;
    auto body = [&]() -> QCoro::Task<void> {
        try {
            out = co_await std::move(task);
        } catch (...) {
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return out;
}

bool runToEnd(QCoro::Task<void> task, int timeoutMs = 10000)
{
    auto wrapped = [](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    return runToEnd(wrapped(std::move(task)), timeoutMs).value_or(false);
}

// Reads the executable's log lines until one holds `marker`.
bool waitForOutput(QProcess& process, QByteArray& output, const QByteArray& marker, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(marker) && timer.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
        // The local service answers the executable from this process's event loop.
        QTest::qWait(50);
        output += process.readAll();
    }
    output += process.readAll();
    return output.contains(marker);
}

const QString kEmail = QStringLiteral("raven@corvidhall.test");
const QString kPassword = QStringLiteral("Nevermore-1845");
const QString kName = QStringLiteral("Raven");

} // namespace

class AuthFlowTest : public QObject {
    Q_OBJECT

    QProcessEnvironment executableEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvidhall.*=true"));
        env.insert(QStringLiteral("CORVIDHALL_GLOBAL_URL"), AuthScreenHarness::sharedService().globalUrl());
        return env;
    }

    // Starts the executable, waits for every marker in turn, and quits it the way the desktop does.
    void runExecutableExpecting(const QList<QByteArray>& markers)
    {
        QProcess process;
        process.setProcessEnvironment(executableEnvironment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(CORVIDHALL_EXE), {});
        QVERIFY(process.waitForStarted());
        QByteArray output;
        for (const QByteArray& marker : markers)
            QVERIFY2(waitForOutput(process, output, marker, 30000), (marker + "\n--- output:\n" + output).constData());
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QElapsedTimer timer;
        timer.start();
        while (process.state() != QProcess::NotRunning && timer.elapsed() < 10000)
            QTest::qWait(50);
        output += process.readAll();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 ("the executable did not quit cleanly\n--- output:\n" + output.right(6000)).constData());
        // No token or password reaches a log line.
        QVERIFY(!output.contains(kPassword.toUtf8()));
        const std::optional<std::optional<QString>> token = runToEnd(KeychainSecureStore().read(QStringLiteral("auth_access_token")));
        if (token && *token && !(*token)->isEmpty())
            QVERIFY(!output.contains((*token)->toUtf8()));
    }

private slots:
    void initTestCase()
    {
        if (!session->failure.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no private Secret Service: ") + session->failure));
        // The token store answers in this session, or there is nothing to test against.
        KeychainSecureStore probe;
        if (!runToEnd(probe.write(QStringLiteral("probe"), QStringLiteral("1")))
            || runToEnd(probe.read(QStringLiteral("probe"))).value_or(std::nullopt) != QStringLiteral("1"))
            QSKIP("the private Secret Service does not answer");
        QVERIFY(runToEnd(probe.remove(QStringLiteral("probe"))));
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
    }

    void registersVerifiesSignsInAndStaysSignedIn()
    {
        {
            AuthScreenHarness h(QStringLiteral("/register"), AuthScreenHarness::Stores::System);
            QVERIFY(h.ready);
            QVERIFY(h.shown(QStringLiteral("registerScreen")));

            // Register.
            h.type(QStringLiteral("display_name_field"), kName);
            h.type(QStringLiteral("email_field"), kEmail);
            h.type(QStringLiteral("password_field"), kPassword);
            h.type(QStringLiteral("confirm_password_field"), kPassword);
            h.click(QStringLiteral("register_button"));
            QTRY_COMPARE(h.router->location(), QStringLiteral("/verify-inbox?email=raven%40corvidhall.test"));
            QVERIFY(!isAuthenticated(h.state()));

            // Signing in before the address is verified leads back to the waiting page.
            h.go(QStringLiteral("/login"));
            h.type(QStringLiteral("login_field"), kEmail);
            h.type(QStringLiteral("password_field"), kPassword);
            h.click(QStringLiteral("login_button"));
            QTRY_COMPARE(h.router->location(), QStringLiteral("/verify-inbox?email=raven%40corvidhall.test"));
            h.settle();

            // Follow the link of the verification mail.
            const QString token = h.service.world().part<devservice::AccountData>().verificationTokenFor(kEmail);
            QVERIFY(!token.isEmpty());
            QNetworkAccessManager network;
            QNetworkReply* reply = network.get(QNetworkRequest(DevServiceFixture::url(
                h.service.globalUrl(), QStringLiteral("/api/v1/auth/verify-email?token=") + token)));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("status")).toString(),
                     QStringLiteral("success"));
            reply->deleteLater();

            // The link opens the result page, which leads to sign-in.
            h.go(QStringLiteral("/verify-email?status=success"));
            QCOMPARE(h.text(QStringLiteral("verifyTitle")), QStringLiteral("Email Verified!"));
            h.click(QStringLiteral("goToLogin"));
            QTRY_COMPARE(h.router->location(), QStringLiteral("/login?verified=true"));
            QTRY_COMPARE(h.snackBarText(), QStringLiteral("Email verified!"));
            h.settle();
            h.type(QStringLiteral("login_field"), kEmail);
            h.type(QStringLiteral("password_field"), kPassword);
            h.click(QStringLiteral("login_button"));
            QTRY_VERIFY(isAuthenticated(h.state()));
            QCOMPARE(authenticatedUser(h.state())->displayName(), kName);
            QTRY_COMPARE(h.router->location(), QStringLiteral("/"));
        }
        // Both tokens are in the Secret Service, not in the preferences.
        const auto access = runToEnd(KeychainSecureStore().read(QStringLiteral("auth_access_token")));
        const auto refresh = runToEnd(KeychainSecureStore().read(QStringLiteral("auth_refresh_token")));
        QVERIFY(access && *access && !(*access)->isEmpty());
        QVERIFY(refresh && *refresh && !(*refresh)->isEmpty());

        // The executable restores the session from the token store and shows the shell.
        AuthScreenHarness::sharedService().control().clearJournal();
        runExecutableExpecting({QByteArray("[AUTH] init() native - getCurrentUser() SUCCESS: user=") + kName.toUtf8(),
                                QByteArray("authState=AuthAuthenticated, path=/")});
        bool meAsked = false;
        for (const devservice::JournalEntry& e : AuthScreenHarness::sharedService().control().journal())
            meAsked = meAsked || (e.path == QLatin1String("/api/v1/me") && e.bearer && !e.userId.isEmpty());
        QVERIFY(meAsked);
    }

    void signsOutAndStartsSignedOut()
    {
        {
            AuthScreenHarness h(QStringLiteral("/"), AuthScreenHarness::Stores::System);
            QVERIFY(h.ready);
            QVERIFY(isAuthenticated(h.state()));
            AuthScreenHarness::sharedService().control().clearJournal();
            QVERIFY(runToEnd(h.notifier().logout()));
            QTRY_VERIFY(std::holds_alternative<AuthUnauthenticated>(h.state()));
            QTRY_COMPARE(h.router->path(), QStringLiteral("/login"));
            QCOMPARE(h.requests("POST", QStringLiteral("/api/v1/auth/logout")).size(), 1);
        }
        const auto access = runToEnd(KeychainSecureStore().read(QStringLiteral("auth_access_token")));
        QVERIFY(access.has_value());
        QVERIFY(!access->has_value() || (*access)->isEmpty());

        runExecutableExpecting({QByteArray("[AUTH] init() native - accessToken=null/empty"), QByteArray("path=/login")});
    }
};

int main(int argc, char* argv[])
{
    // Before the application object: nothing may reach the desktop's session bus first.
    PrivateSession privateSession;
    session = &privateSession;
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CorvidHall"));
    AuthFlowTest test;
    const int result = QTest::qExec(&test, argc, argv);
    session = nullptr;
    return result;
}

#include "AuthFlowTest.moc"
