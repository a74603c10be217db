/*
 * Drives one process-wide update framework and records its progress in a log file. Start-up hands
 * the framework over once it has initialised, and the check, version and apply functions then
 * reach it through the shared state. Start-up therefore has to come first: until then a check
 * returns Failed and applying does nothing. Exceptions from initialising, checking and applying
 * are caught here and become log lines and plain results.
 */
#include "core/update/Updater.h"

#include "core/diagnostics/Logging.h"
#include "core/diagnostics/StackTrace.h"
#include "platform/FeedUpdateFramework.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <exception>

#ifndef CH_UPDATE_HOST
// Has to be a string literal without a trailing slash, since updateFeedUrl joins it to the path by
// literal concatenation.
#define CH_UPDATE_HOST "https://updates.corvidhall.app"
#endif

namespace ch {

Q_LOGGING_CATEGORY(lcUpdater, "corvidhall.updater")

namespace {

struct UpdaterState {
    std::unique_ptr<platform::UpdateFramework> framework;
    bool initialised = false;
    QString logPath;
    QString logDirectory;  // for tests; empty: the application support directory
};

UpdaterState& state()
{
    // Built on first use, so callers do not depend on the order in which static objects are
    // initialised.
    static UpdaterState s;
    return s;
}

QString describe(std::exception_ptr error)
{
    const ExceptionDescription d = describeException(error);
    // An exception without a message is described by its full text, so that the log line still
    // says something.
    return d.message.isEmpty() ? d.text() : d.message;
}

bool usable()
{
    // The framework pointer is tested as well as the flag, because both are dropped when the
    // application quits.
    return desktopUpdaterActive() && state().initialised && state().framework;
}

} // namespace

bool desktopUpdaterActive()
{
    return !qEnvironmentVariableIsSet("FLATPAK_ID");
}

QUrl updateFeedUrl()
{
    // A variable that is set but empty counts as unset and gives the release feed.
    const QString overridden = qEnvironmentVariable("CORVIDHALL_UPDATE_FEED");
    if (!overridden.isEmpty())
        return QUrl(overridden);
    return QUrl(QStringLiteral(CH_UPDATE_HOST "/corvidhall-updates/win/live"));
}

QString updateLogPath()
{
    UpdaterState& s = state();
    // The path is kept once resolved. A failed lookup is not kept, so the next call tries again.
    if (s.logPath.isEmpty()) {
        const QString directory = s.logDirectory.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : s.logDirectory;
        if (directory.isEmpty())
            return {};
        s.logPath = QDir(directory).filePath(QStringLiteral("update.log"));
    }
    return s.logPath;
}

void updaterLog(const QString& message, bool isError)
{
    // Comes before the path is looked at, so an error reaches the debug output even when the log
    // file cannot be opened.
    if (isError)
        qCDebug(lcUpdater).noquote() << QStringLiteral("[updater] ") + message;
    const QString path = updateLogPath();
    if (path.isEmpty())
        return;
    // Opening for append creates a missing file but not a missing directory.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.write((u'[' + currentLogTime() + QStringLiteral("] ") + message + u'\n').toUtf8());
    file.flush();
}

QByteArray updatePublicKeyFor(const QByteArray& builtIn, const QUrl& feed, const QString& localKeyHex)
{
    // A built-in key wins outright; the local key is not even looked at then.
    if (!builtIn.isEmpty())
        return builtIn;
    const QHostAddress host(feed.host());
    const bool onThisMachine = feed.scheme() == QLatin1String("http")
        && (feed.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback()));
    if (!onThisMachine)
        return {};
    // fromHex skips characters that are not hex digits, so the length decides: 64 digits give 32
    // bytes and are accepted, 62 give 31 and yield no key.
    const QByteArray key = QByteArray::fromHex(localKeyHex.toLatin1());
    return key.size() == 32 ? key : QByteArray();
}

bool handleUpdaterStartup(const QStringList& arguments)
{
    if (!desktopUpdaterActive())
        return true;
    platform::FeedUpdateFramework::Options options = platform::FeedUpdateFramework::installedClient();
    options.publicKey = updatePublicKeyFor(options.publicKey, updateFeedUrl(), qEnvironmentVariable("CORVIDHALL_UPDATE_LOCAL_KEY"));
    return handleUpdaterStartup(arguments, std::make_unique<platform::FeedUpdateFramework>(std::move(options)));
}

bool handleUpdaterStartup(const QStringList& arguments, std::unique_ptr<platform::UpdateFramework> framework)
{
    if (!desktopUpdaterActive() || !framework)
        return true;
    const QUrl feed = updateFeedUrl();
    try {
        // The framework stays local until this succeeds. If it throws, the shared state is
        // untouched, later checks return Failed and start-up goes on without an updater.
        framework->initialize(feed);
    } catch (...) {
        qCDebug(lcUpdater).noquote() << QStringLiteral("[updater] initialisation of the update framework failed: ")
                + describe(std::current_exception());
        return true;
    }
    UpdaterState& s = state();
    s.framework = std::move(framework);
    s.initialised = true;
    // The framework's network objects go while the application object still stands.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // From this point on usable() is false, so a check or apply begun during shutdown ends at
        // once.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            state().framework.reset();
            state().initialised = false;
        });
    }

    QStringList hooks;
    // Only arguments that the framework itself names count as hooks; others on the command line
    // are ignored.
    for (const QString& hook : s.framework->lifecycleHookArguments()) {
        if (arguments.contains(hook))
            hooks << hook;
    }
    // The log line is written before returning, as the caller ends the process on false.
    if (!hooks.isEmpty()) {
        updaterLog(QStringLiteral("lifecycle hook ") + hooks.join(u',') + QStringLiteral(" → exit"));
        return false;
    }
    const QString log = updateLogPath();
    updaterLog(QStringLiteral("app started — version=") + updaterCurrentVersion() + QStringLiteral(", feed=")
               + feed.toString() + QStringLiteral(", log=") + (log.isEmpty() ? QStringLiteral("(unavailable)") : log));
    return true;
}

QString updaterCurrentVersion()
{
    if (!usable())
        return {};
    try {
        return state().framework->currentVersion();
    } catch (...) {
        return {};
    }
}

QCoro::Task<UpdateCheck> checkForUpdate()
{
    if (!usable())
        co_return UpdateCheck::Failed;
    platform::UpdateFramework* framework = state().framework.get();
    try {
        updaterLog(QStringLiteral("check: querying feed"));
        // Nothing newer is a normal outcome and kept apart from a feed that cannot be read, which
        // throws and ends in the handler below.
        if (!co_await framework->isUpdateAvailable()) {
            updaterLog(QStringLiteral("check: up to date"));
            co_return UpdateCheck::UpToDate;
        }
        updaterLog(QStringLiteral("check: update available — downloading…"));
        QElapsedTimer stopwatch;
        stopwatch.start();
        // Progress values are dropped; only the total time is logged.
        co_await framework->checkAndDownload([](double) {});
        updaterLog(QStringLiteral("download: complete in %1 ms — ready to apply").arg(stopwatch.elapsed()));
        co_return UpdateCheck::Ready;
    } catch (...) {
        updaterLog(QStringLiteral("check/download FAILED: ") + describe(std::current_exception()), true);
        co_return UpdateCheck::Failed;
    }
}

QCoro::Task<bool> checkAndDownloadUpdate()
{
    // UpToDate and Failed both become false here; callers that need to tell them apart use
    // checkForUpdate.
    co_return co_await checkForUpdate() == UpdateCheck::Ready;
}

QCoro::Task<> applyUpdateAndRestart()
{
    if (!usable())
        co_return;
    platform::UpdateFramework* framework = state().framework.get();
    try {
        updaterLog(QStringLiteral("apply: requested (current=") + updaterCurrentVersion()
                   + QStringLiteral(") — staging via ") + framework->updaterProgramName() + QStringLiteral("…"));
        // Has to finish before the exit below: the staged update is applied only after this
        // process has gone. If it throws, the handler returns and the exit is skipped.
        co_await framework->applyAndRestart();
        updaterLog(QStringLiteral("apply: staged — exiting now so that ") + framework->updaterProgramName()
                   + QStringLiteral(" can apply the update without its 60-second wait"));
    } catch (...) {
        updaterLog(QStringLiteral("apply FAILED: ") + describe(std::current_exception()), true);
        co_return;
    }
    // Leaving the event loop ends the client in order (gateways closed, preferences written).
    QCoreApplication::exit(0);
}

QCoro::Task<> applyFlatpakUpdateAndRestart()
{
    // The co_return makes this a coroutine, so callers can await it just like
    // applyUpdateAndRestart.
    co_return;
}

void resetUpdaterForTests(const QString& logDirectory)
{
    UpdaterState& s = state();
    s.framework.reset();
    s.initialised = false;
    // The cached path has to go too, or updateLogPath would keep returning the old file and ignore
    // the new directory.
    s.logPath.clear();
    s.logDirectory = logDirectory;
}

} // namespace ch
