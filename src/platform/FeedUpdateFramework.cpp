/*
 * Updates the client from a signed release feed. The calls build on each other: initialize stores
 * the feed address, isUpdateAvailable remembers a newer release in offered_, checkAndDownload
 * fetches and checks its package and records the path in staged_, and applyAndRestart hands that
 * path to the swap function. Failures found here are thrown as std::runtime_error through fail,
 * and a later step refuses to run when its predecessor left no state.
 */
#include "platform/FeedUpdateFramework.h"

#include "core/api/MediaFetch.h"
#include "core/utils/BuildInfo.h"
#include "platform/PackageVerifier.h"
#include "platform/UpdateSwap.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace ch::platform {
namespace {

constexpr Milliseconds kTransferStall{30000};

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// One GET of a file; a redirect could lead anywhere, so it is a failure like any other.
QCoro::Task<QByteArray> download(QUrl url, const char* what, MediaFetch::Options options)
{
    // The options come by value, so these two settings override the caller's while its size limit
    // and part callback are kept.
    options.followRedirects = false;
    options.stallTimeout = kTransferStall;
    HttpResponse answer;
    try {
        answer = co_await MediaFetch::instance().fetch(url, AnswerKind::File, options);
    } catch (const TransportFailure& failure) {
        // Names the step in the message, as in "feed request failed: ...", and gives callers the
        // same exception type as the other checks.
        fail(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), failure.message));
    }
    co_return answer.rawBody;
}

} // namespace

FeedUpdateFramework::Options FeedUpdateFramework::installedClient()
{
    Options options;
    options.currentVersion = BuildInfo::version();
    options.executablePath = QCoreApplication::applicationFilePath();
    options.stagingDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/updates");
    options.publicKey = builtInUpdatePublicKey();
    options.processId = QCoreApplication::applicationPid();
    return options;
}

FeedUpdateFramework::FeedUpdateFramework(Options options) : options_(std::move(options))
{
    // A swap function supplied by the caller is kept. The default captures nothing and takes the
    // paths and process id from the options passed at call time.
    if (!options_.swap) {
        options_.swap = [](const QString& stagedFile, const Options& o) {
            swapInStagedExecutable(stagedFile, o.executablePath, o.processId, o.restartArguments);
        };
    }
}

FeedUpdateFramework::~FeedUpdateFramework() = default;

void FeedUpdateFramework::initialize(const QUrl& feedUrl)
{
    if (!isAllowedUpdateUrl(feedUrl))
        fail(QStringLiteral("the feed address must be https: ") + feedUrl.toDisplayString());
    if (!ReleaseVersion::parse(options_.currentVersion))
        fail(QStringLiteral("the installed version is not readable: ") + options_.currentVersion);
    // An Ed25519 public key is 32 bytes long, so an empty key stops here, before any request is
    // made.
    if (options_.publicKey.size() != 32)
        fail(QStringLiteral("no release signing key is built in"));
    // Assigned last, so after a first call that throws the address stays empty and
    // fetchNewerRelease refuses to run.
    feedUrl_ = feedUrl;
}

QStringList FeedUpdateFramework::lifecycleHookArguments() const
{
    return {QStringLiteral("--corvidhall-installed"), QStringLiteral("--corvidhall-updated"),
            QStringLiteral("--corvidhall-obsolete"), QStringLiteral("--corvidhall-uninstall")};
}

QString FeedUpdateFramework::updaterProgramName() const
{
    return updateSwapProgramName();
}

// Returns the release the feed names, newer or not; the comparison is left to isUpdateAvailable.
QCoro::Task<ReleaseEntry> FeedUpdateFramework::fetchNewerRelease()
{
    if (feedUrl_.isEmpty())
        fail(QStringLiteral("not initialised"));
    MediaFetch::Options options;
    options.maxBytes = kMaxFeedBytes;
    const QByteArray document = co_await download(feedUrl_, "feed request", options);
    ReleaseEntry entry = parseReleaseFeed(document, feedUrl_);
    // Checked before the entry leaves this method, so neither the version comparison nor the
    // download works with an entry whose signature failed.
    if (!verifyEd25519(options_.publicKey, entry.signedMessage(), entry.signature))
        fail(QStringLiteral("the release %1 is not signed by the release key").arg(entry.version));
    co_return entry;
}

QCoro::Task<bool> FeedUpdateFramework::isUpdateAvailable()
{
    const ReleaseEntry entry = co_await fetchNewerRelease();
    // The installed version can be dereferenced because initialize has already parsed it, and
    // fetchNewerRelease throws without a stored feed address.
    const bool newer = *ReleaseVersion::parse(entry.version) > *ReleaseVersion::parse(options_.currentVersion);
    if (newer)
        offered_ = entry;
    co_return newer;
}

QCoro::Task<> FeedUpdateFramework::checkAndDownload(std::function<void(double)> progress)
{
    // A release remembered from an earlier check is used without asking the feed again.
    if (!offered_ && !co_await isUpdateAvailable())
        fail(QStringLiteral("no newer release is offered"));
    // A copy, so that the entry stays the same across the co_await below even if offered_ is
    // replaced meanwhile.
    const ReleaseEntry entry = *offered_;
    if (!QDir().mkpath(options_.stagingDirectory))
        fail(QStringLiteral("cannot create the staging folder"));

    // The download goes to a part file that only becomes the staged package once every check
    // passed; a cut-off or tampered download leaves nothing behind.
    const QString target = options_.stagingDirectory + QStringLiteral("/corvidhall-") + entry.version;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write the staging file: ") + file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 received = 0;
    // The package goes to the file as it arrives; past the announced size the transfer stops.
    MediaFetch::Options options;
    options.maxBytes = entry.size;
    // Capturing by reference works because the locals live in the coroutine frame while the
    // download is awaited.
    options.onPart = [&](const QByteArray& part) {
        received += part.size();
        // With a size of 100 and 90 bytes received, a part of 20 makes 110: it is neither hashed
        // nor written, and the count can no longer equal the size.
        if (received > entry.size)
            return;  // the transfer stops and the download fails
        hash.addData(part);
        file.write(part);
        // 50 of 200 bytes reports 0.5. A value of 1.0 means that all bytes arrived, not that the
        // digest matched.
        if (progress)
            progress(double(received) / double(entry.size));
    };
    co_await download(entry.packageUrl, "package download", options);
    if (received != entry.size)
        fail(QStringLiteral("the package download was cut off (%1 of %2 bytes)").arg(received).arg(entry.size));
    // result() is the raw 32-byte digest, so entry.sha256 must hold raw bytes and not hex text.
    if (hash.result() != entry.sha256)
        fail(QStringLiteral("the package does not match its SHA-256 digest"));
    // QSaveFile remembers write errors, so a write that failed in onPart surfaces here.
    if (!file.commit())
        fail(QStringLiteral("cannot stage the package: ") + file.errorString());
    staged_ = target;
}

QCoro::Task<> FeedUpdateFramework::applyAndRestart()
{
    if (staged_.isEmpty() || !QFile::exists(staged_))
        fail(QStringLiteral("no update has been downloaded"));
    options_.swap(staged_, options_);
    // Cleared after the swap returns; if it throws, the staged path remains and the call can be
    // repeated.
    staged_.clear();
    co_return;
}

} // namespace ch::platform
