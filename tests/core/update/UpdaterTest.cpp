// The updater over its own feed framework against the local service: a signed release is
// downloaded, verified and staged; tampered, foreign-signed, mislabelled, cut-off and malformed
// releases are refused and leave nothing staged. The updater's log lines, its lifecycle hooks,
// the Flatpak switch and the notifier's 15 s / 600 s schedule on the fake clock.
#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/update/DesktopUpdateNotifier.h"
#include "core/update/Updater.h"
#include "devservice/world/UpdateData.h"
#include "platform/FeedUpdateFramework.h"
#include "platform/UpdateSwap.h"
#include "support/DevServiceFixture.h"
#include "support/TaskRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;
using devservice::UpdateData;
using platform::FeedUpdateFramework;

namespace {

// Log messages and version checks are compared with this value. The build number after the plus
// sign counts too: 1.0.659+658 is expected to be older.
const QString installed = QStringLiteral("1.0.659+659");
// Both feedUrl() and feedRequests() use this path, so the address the updater asks and the journal
// entries counted cannot drift apart.
const QString feedPath = QStringLiteral("/corvidhall-updates/win/live");

// A file that cannot be opened gives an empty list, just like an empty file, so a test that cares
// about the difference checks QFile::exists itself.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Text ending in a newline splits into one extra empty piece: "a\nb\n" gives a, b and "". Only
    // that last piece is dropped; blank lines further up stay visible to the comparisons.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The messages of the update log, without their time stamps (whose form is checked apart).
QStringList messagesOf(const QString& path)
{
    QStringList out;
    // Keeps everything after the first "] ", so a later "] " inside the message survives. A line
    // without that separator becomes an empty string, which no expected message matches.
    for (const QString& line : readLines(path))
        out << line.section(QStringLiteral("] "), 1);
    return out;
}

} // namespace

// One local service and one temporary directory serve all cases, while init() gives each case
// fresh release data, an empty journal and its own paths. Some cases drive a FeedUpdateFramework
// directly; others hand it to handleUpdaterStartup() and then use the process-wide updater through
// free functions or the notifier, which is why that global state must be reset between cases.
class UpdaterTest : public QObject {
    Q_OBJECT

    DevServiceFixture service;
    QTemporaryDir dir;
    // Raised by init() before each test function and each data row, so the first case uses
    // staging-1 and log-1. Files left by one case therefore never satisfy or spoil the checks of
    // the next.
    int run = 0;

    // Returns a reference into the running service's world, so a change made through it alters
    // what the service serves next. Make it before the updater asks the feed.
    UpdateData& release() { return service.world().part<UpdateData>(); }
    QUrl feedUrl() const { return DevServiceFixture::url(service.globalUrl(), feedPath); }
    QString stagingDir() const { return dir.filePath(QStringLiteral("staging-%1").arg(run)); }
    QString logDir() const { return dir.filePath(QStringLiteral("log-%1").arg(run)); }
    QString logPath() const { return QDir(logDir()).filePath(QStringLiteral("update.log")); }

    // The paths depend on the current run number, so call this inside a test, after init(). A test
    // passes a swap callback to take the place of replacing the executable.
    FeedUpdateFramework::Options options(std::function<void(const QString&, const FeedUpdateFramework::Options&)> swap = {})
    {
        FeedUpdateFramework::Options o;
        o.currentVersion = installed;
        o.executablePath = dir.filePath(QStringLiteral("corvidhall"));
        o.stagingDirectory = stagingDir();
        o.publicKey = UpdateData::devPublicKey();
        o.swap = std::move(swap);
        return o;
    }

    // Counts exact path matches since init() cleared the journal, each true comparison adding 1.
    // Package downloads do not raise it: a full check with download is expected to count as 1.
    int feedRequests()
    {
        int n = 0;
        for (const auto& entry : service.control().journal())
            n += entry.path == feedPath;
        return n;
    }

private slots:
    void init()
    {
        // Must come first, because logDir() below and stagingDir() in the tests build their names
        // from it.
        ++run;
        // Replaces the whole release, which drops any fault or version a previous case or row had
        // set.
        release() = UpdateData(service.world());
        service.control().clearJournal();
        // The environment belongs to the process, so the value set by the Flatpak test would
        // otherwise reach every later case.
        qunsetenv("FLATPAK_ID");
        // The start-up tests pass no address to the framework; the updater takes the feed from
        // this variable, and the first log line is expected to repeat it.
        qputenv("CORVIDHALL_UPDATE_FEED", feedUrl().toString().toUtf8());
        resetUpdaterForTests(logDir());
    }

    // Runs once after the last case, while the service and the temporary directory still exist, so
    // the global updater lets go of its framework before they are destroyed.
    void cleanupTestCase() { resetUpdaterForTests(); }

    void aSignedReleaseIsDownloadedVerifiedAndStaged()
    {
        FeedUpdateFramework framework(options());
        framework.initialize(feedUrl());
        QCOMPARE(runToEnd(framework.isUpdateAvailable()).value, std::optional(true));
        QList<double> progress;
        // The callback captures a local list by reference, which holds because runToEnd() returns
        // only once the task has finished.
        const auto downloaded = runToEnd(framework.checkAndDownload([&](double p) { progress << p; }));
        QVERIFY2(downloaded.ok(), qPrintable(downloaded.errorText()));
        QFile staged(framework.stagedFile());
        QVERIFY(staged.open(QIODevice::ReadOnly));
        QCOMPARE(staged.readAll(), release().package);
        // Progress is a fraction, not a percentage, and the last report must be the full 1.0. At
        // least one report is needed, as last() may not be called on an empty list.
        QCOMPARE(progress.last(), 1.0);
    }

    void refusedReleases_data()
    {
        QTest::addColumn<std::function<void(UpdateData&)>>("fault");
        QTest::addColumn<QString>("error");
        // Tells which step must refuse the release: signature and feed form are judged by
        // isUpdateAvailable(), while the package bytes can only be judged once they are fetched.
        QTest::addColumn<bool>("atDownload");
        QTest::newRow("package bytes changed")
            << std::function<void(UpdateData&)>([](UpdateData& d) { d.tamperPackage = true; }) << "SHA-256" << true;
        QTest::newRow("signed with another key")
            << std::function<void(UpdateData&)>([](UpdateData& d) { d.foreignSignature = true; }) << "not signed" << false;
        QTest::newRow("feed claims a newer version than signed")
            << std::function<void(UpdateData&)>([](UpdateData& d) { d.feedVersionOverride = QStringLiteral("9.0.0+900"); })
            << "not signed" << false;
        QTest::newRow("download cut off half-way")
            << std::function<void(UpdateData&)>([](UpdateData& d) {
                   // The package is made 200000 bytes long so that stopping after 100000 really
                   // ends the transfer in the middle of the body.
                   d.package = QByteArray(200000, 'x');
                   d.cutAfterBytes = 100000;
               })
            << "package download" << true;
        QTest::newRow("feed is not JSON")
            << std::function<void(UpdateData&)>([](UpdateData& d) { d.malformedFeed = true; }) << "malformed release feed"
            << false;
    }

    void refusedReleases()
    {
        QFETCH(std::function<void(UpdateData&)>, fault);
        QFETCH(QString, error);
        QFETCH(bool, atDownload);
        fault(release());
        FeedUpdateFramework framework(options());
        framework.initialize(feedUrl());
        const auto available = runToEnd(framework.isUpdateAvailable());
        // For a package fault the check itself must still succeed, which proves that the refusal
        // comes from the download and not from an earlier step.
        if (atDownload) {
            QCOMPARE(available.value, std::optional(true));
            const auto downloaded = runToEnd(framework.checkAndDownload({}));
            QVERIFY(!downloaded.ok());
            QVERIFY2(downloaded.errorText().contains(error), qPrintable(downloaded.errorText()));
        } else {
            QVERIFY(!available.ok());
            QVERIFY2(available.errorText().contains(error), qPrintable(available.errorText()));
        }
        QVERIFY(framework.stagedFile().isEmpty());
        // Hidden files are listed too, so a partial download left under a dot name would also fail
        // the test. A staging directory that was never created gives an empty list and passes.
        QCOMPARE(QDir(stagingDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // With nothing staged, applying must fail rather than restart into a missing or refused
        // file.
        QVERIFY(!runToEnd(framework.applyAndRestart()).ok());
    }

    void theInstalledOrAnOlderVersionIsUpToDate_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::newRow("same") << installed;
        QTest::newRow("older build") << QStringLiteral("1.0.659+658");
        // Only the build differs, 658 against 659, so a comparison that ignored the part after the
        // plus sign would not see this offer as older.
        QTest::newRow("older minor") << QStringLiteral("0.9.999+999");
    }

    void theInstalledOrAnOlderVersionIsUpToDate()
    {
        QFETCH(QString, offered);
        release().version = offered;
        FeedUpdateFramework framework(options());
        framework.initialize(feedUrl());
        QCOMPARE(runToEnd(framework.isUpdateAvailable()).value, std::optional(false));
    }

    void anInsecureFeedAddressIsRefused()
    {
        FeedUpdateFramework framework(options());
        // The refusal is an exception thrown by initialize() itself, not a failed task, so the
        // caller learns of it before any check can be started.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, framework.initialize(QUrl(QStringLiteral("http://updates.example/feed"))));
    }

    // Which key a release must be signed with: the built-in one; without it, the development key
    // only for a feed on this machine; otherwise none, and no update is accepted.
    void signingKeyChoice_data()
    {
        const QByteArray dev = UpdateData::devPublicKey();
        const QString devHex = QString::fromLatin1(dev.toHex());
        // This local hides the release() member inside the function. Its bytes differ from the
        // development key, so the rows show which of the two was chosen.
        const QByteArray release(32, '\x07');
        QTest::addColumn<QByteArray>("builtIn");
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("localKey");
        QTest::addColumn<QByteArray>("expected");
        const QString local = QStringLiteral("http://127.0.0.1:48080/corvidhall-updates/win/live");
        const QString published = QStringLiteral("https://updates.corvidhall.app/corvidhall-updates/win/live");
        QTest::newRow("built in, public feed") << release << published << devHex << release;
        QTest::newRow("built in, local feed") << release << local << devHex << release;
        // The development key is offered here, yet the result must be empty: a published feed
        // never falls back to it.
        QTest::newRow("none, public feed") << QByteArray() << published << devHex << QByteArray();
        QTest::newRow("none, local feed") << QByteArray() << local << devHex << dev;
        QTest::newRow("none, localhost feed") << QByteArray() << QStringLiteral("http://localhost:1/f") << devHex << dev;
        // A host on a private network is still another machine, so it gets no key either.
        QTest::newRow("none, plain remote feed") << QByteArray() << QStringLiteral("http://10.0.0.5/f") << devHex << QByteArray();
        QTest::newRow("none, local feed, no key") << QByteArray() << local << QString() << QByteArray();
        // The text "abcd" decodes to just 2 bytes, and a key of the wrong length counts as no key.
        QTest::newRow("none, local feed, short key") << QByteArray() << local << QStringLiteral("abcd") << QByteArray();
    }

    void signingKeyChoice()
    {
        QFETCH(QByteArray, builtIn);
        QFETCH(QString, feed);
        QFETCH(QString, localKey);
        QFETCH(QByteArray, expected);
        QCOMPARE(updatePublicKeyFor(builtIn, QUrl(feed), localKey), expected);
    }

    void startUpLineAndTheScheduledChecks()
    {
        // The clock is never passed on; while it exists, the notifier's timers run on it. It has
        // to be there before the first read of the provider.
        FakeClock clock;
        QVERIFY(handleUpdaterStartup({}, std::make_unique<FeedUpdateFramework>(options())));
        QCOMPARE(updaterCurrentVersion(), installed);
        ProviderContainer container;
        // This first read also builds the notifier and starts its schedule, so it must come before
        // the clock is advanced.
        QCOMPARE(container.read(desktopUpdateProvider), false);
        // 14999 ms is one short of the 15 s delay, and the next single millisecond reaches it,
        // which pins the exact moment of the first check.
        clock.advance(14999ms);
        QCOMPARE(feedRequests(), 0);
        clock.advance(1ms);
        // The fake clock only triggers the check; the request and download take real time, so the
        // result has to be awaited.
        QTRY_VERIFY(container.read(desktopUpdateProvider));
        QCOMPARE(feedRequests(), 1);
        // Once an update is ready no further checks ask the feed.
        clock.advance(1200s);
        // Gives a wrongly sent request real time to reach the journal. Without the wait the count
        // would still be 1 simply because nothing had arrived yet.
        QTest::qWait(50);
        QCOMPARE(feedRequests(), 1);

        const QStringList messages = messagesOf(logPath());
        // The exact count comes first, so the indexes below are valid and no extra line goes
        // unnoticed.
        QCOMPARE(messages.size(), 4);
        QCOMPARE(messages[0], QStringLiteral("app started — version=%1, feed=%2, log=%3")
                                  .arg(installed, feedUrl().toString(), logPath()));
        QCOMPARE(messages[1], QStringLiteral("check: querying feed"));
        QCOMPARE(messages[2], QStringLiteral("check: update available — downloading…"));
        QVERIFY2(QRegularExpression(QStringLiteral("^download: complete in \\d+ ms — ready to apply$")).match(messages[3]).hasMatch(),
                 qPrintable(messages[3]));
        // Accepts milliseconds or microseconds, that is three or six digits after the seconds, and
        // requires some text after the stamp.
        static const QRegularExpression shape(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\] \\S"));
        for (const QString& line : readLines(logPath()))
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    }

    void upToDateChecksRepeatEvery600s()
    {
        release().version = installed;
        FakeClock clock;
        QVERIFY(handleUpdaterStartup({}, std::make_unique<FeedUpdateFramework>(options())));
        ProviderContainer container;
        // The value is not needed; reading it is what starts the schedule.
        container.read(desktopUpdateProvider);
        clock.advance(15s);
        QTRY_COMPARE(feedRequests(), 1);
        // The 600 s are counted from the start, not from the first check: 15 + 584 = 599 s is
        // still too early, one more second makes 600, and the next check falls at 1200 s.
        clock.advance(584s);
        QTest::qWait(50);
        QCOMPARE(feedRequests(), 1);
        clock.advance(1s);
        QTRY_COMPARE(feedRequests(), 2);
        clock.advance(600s);
        QTRY_COMPARE(feedRequests(), 3);
        // A request is journalled before its check has finished, so the third log line may come
        // slightly after the third request and is awaited as well.
        QTRY_COMPARE(messagesOf(logPath()).count(QStringLiteral("check: up to date")), 3);
        QCOMPARE(container.read(desktopUpdateProvider), false);
    }

    void aCheckTellsAReadyUpToDateAndFailedCheckApart_data()
    {
        // Each row may change the served release, the framework options or neither, which lets
        // faults on both sides share one test body.
        QTest::addColumn<std::function<void(UpdateData&, FeedUpdateFramework::Options&)>>("setUp");
        QTest::addColumn<UpdateCheck>("expected");
        using SetUp = std::function<void(UpdateData&, FeedUpdateFramework::Options&)>;
        QTest::newRow("newer signed release") << SetUp([](UpdateData&, auto&) {}) << UpdateCheck::Ready;
        QTest::newRow("installed version offered")
            << SetUp([](UpdateData& d, auto&) { d.version = installed; }) << UpdateCheck::UpToDate;
        QTest::newRow("refused download") << SetUp([](UpdateData& d, auto&) { d.tamperPackage = true; })
                                          << UpdateCheck::Failed;
        QTest::newRow("unreadable feed") << SetUp([](UpdateData& d, auto&) { d.malformedFeed = true; })
                                         << UpdateCheck::Failed;
        QTest::newRow("updater not initialised") << SetUp([](UpdateData&, auto& o) { o.publicKey.clear(); })
                                                 << UpdateCheck::Failed;
    }

    void aCheckTellsAReadyUpToDateAndFailedCheckApart()
    {
        QFETCH(std::function<void(UpdateData&, FeedUpdateFramework::Options&)>, setUp);
        QFETCH(UpdateCheck, expected);
        FeedUpdateFramework::Options o = options();
        setUp(release(), o);
        QVERIFY(handleUpdaterStartup({}, std::make_unique<FeedUpdateFramework>(o)));
        FakeClock clock;
        ProviderContainer container;
        // Building the notifier also schedules its own checks, but the fake clock is never
        // advanced here, so checkNow() is the only check that runs.
        DesktopUpdateNotifier& notifier = container.read(desktopUpdateProvider.notifier());
        QCOMPARE(runToEnd(notifier.checkNow()).value, std::optional(expected));
        // The provider holds just a bool and reads false for both UpToDate and Failed, so only the
        // result of checkNow() can tell those two apart.
        QCOMPARE(container.read(desktopUpdateProvider), expected == UpdateCheck::Ready);
    }

    void aRefusedDownloadIsLoggedAsAFailure()
    {
        release().tamperPackage = true;
        QVERIFY(handleUpdaterStartup({}, std::make_unique<FeedUpdateFramework>(options())));
        // The updater turns the failure into a plain false, the same answer as when it does not
        // run at all, so the log line is what shows the cause.
        QCOMPARE(runToEnd(checkAndDownloadUpdate()).value, std::optional(false));
        QVERIFY2(messagesOf(logPath()).last().startsWith(QStringLiteral("check/download FAILED: ")),
                 qPrintable(messagesOf(logPath()).join(u'\n')));
        QCOMPARE(QDir(stagingDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void lifecycleHookArgumentsEndTheStart()
    {
        // The hooks are given in the opposite order to the expected log line, which shows that the
        // line follows a fixed order and not the command line. The link between them is left out.
        const QStringList args{QStringLiteral("--corvidhall-uninstall"), QStringLiteral("corvidhall://invite/x"),
                               QStringLiteral("--corvidhall-updated")};
        // False tells the caller to exit. The log then holds the hook line alone, with no "app
        // started" before it.
        QVERIFY(!handleUpdaterStartup(args, std::make_unique<FeedUpdateFramework>(options())));
        QCOMPARE(messagesOf(logPath()),
                 QStringList{QStringLiteral("lifecycle hook --corvidhall-updated,--corvidhall-uninstall → exit")});
    }

    void insideFlatpakNothingRuns()
    {
        qputenv("FLATPAK_ID", "");
        FakeClock clock;
        // The same kind of hook argument that ends a normal start must be ignored here, so the
        // result is true and the client goes on.
        QVERIFY(handleUpdaterStartup({QStringLiteral("--corvidhall-updated")}, std::make_unique<FeedUpdateFramework>(options())));
        QCOMPARE(updaterCurrentVersion(), QString());
        ProviderContainer container;
        container.read(desktopUpdateProvider);
        // Meaningful only because the provider was read just before: the notifier exists and still
        // has set no timer.
        QCOMPARE(clock.activeTimerCount(), 0);
        QCOMPARE(runToEnd(checkAndDownloadUpdate()).value, std::optional(false));
        QVERIFY(!QFile::exists(logPath()));
        QCOMPARE(feedRequests(), 0);
    }

    void aFailedInitialisationWritesNothing()
    {
        FeedUpdateFramework::Options o = options();
        o.publicKey.clear();
        // Without a public key the framework cannot be initialised, yet the start must go on: a
        // broken updater may not keep the client from opening.
        QVERIFY(handleUpdaterStartup({}, std::make_unique<FeedUpdateFramework>(o)));
        QCOMPARE(runToEnd(checkAndDownloadUpdate()).value, std::optional(false));
        QVERIFY(!QFile::exists(logPath()));
    }

    void applyFailureKeepsTheClientRunning()
    {
        QVERIFY(handleUpdaterStartup({}, std::make_unique<FeedUpdateFramework>(options([](const QString&, const auto&) {
            throw std::runtime_error("disk full");
        }))));
        // Applying needs a staged package, so the release is downloaded first; otherwise the swap
        // callback would not be reached.
        QCOMPARE(runToEnd(checkAndDownloadUpdate()).value, std::optional(true));
        // The task ends normally although the swap threw: the updater catches the exception, and
        // the failure shows only in the log.
        QVERIFY(runToEnd(applyUpdateAndRestart()).ok());
        const QStringList messages = messagesOf(logPath());
        QCOMPARE(messages.at(messages.size() - 2),
                 QStringLiteral("apply: requested (current=%1) — staging via corvidhall-relaunch…").arg(installed));
        QCOMPARE(messages.last(), QStringLiteral("apply FAILED: disk full"));
    }

    void applySwapsTheExecutableAndRestartsAfterTheOldProcessEnded()
    {
        const QString exe = dir.filePath(QStringLiteral("app-%1").arg(run));
        const QString marker = dir.filePath(QStringLiteral("restarted-%1").arg(run));
        QFile old(exe);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old program would exit without writing anything, so the marker file can only come
        // from the new one.
        old.write("#!/bin/sh\nexit 1\n");
        old.close();
        const QString staged = dir.filePath(QStringLiteral("staged-%1").arg(run));
        QFile next(staged);
        QVERIFY(next.open(QIODevice::WriteOnly));
        // The new program writes all its arguments into the file named by the first, which proves
        // both that it was started and what it was given.
        next.write("#!/bin/sh\necho \"$@\" > \"$1\"\n");
        next.close();
        // A process that has already ended stands for the client that exits.
        QProcess ended;
        ended.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.2")});
        QVERIFY(ended.waitForStarted());
        // Read while the process is still running, because QProcess reports 0 once it has
        // finished.
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        platform::swapInStagedExecutable(staged, exe, pid, {marker, QStringLiteral("--flag")});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        // The shell creates the marker before echo fills it, so the file can exist while still
        // empty; its content is therefore awaited separately.
        QTRY_COMPARE(readLines(marker), QStringList{marker + QStringLiteral(" --flag")});
        // The replaced program must be kept beside the new one under the added suffix, with its
        // content unchanged.
        QCOMPARE(readLines(exe + QStringLiteral(".previous")), (QStringList{"#!/bin/sh", "exit 1"}));
        // The staged file was written through QFile without execute permission, so the swap itself
        // has to grant it.
        QVERIFY(QFileInfo(exe).isExecutable());
    }
};

// Runs the tests with a core application, which supplies the event loop that timers and network
// replies need, without requiring a display.
QTEST_GUILESS_MAIN(UpdaterTest)
#include "UpdaterTest.moc"
