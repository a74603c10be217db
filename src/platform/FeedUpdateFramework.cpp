#include "platform/FeedUpdateFramework.h"

#include "core/utils/BuildInfo.h"
#include "platform/PackageVerifier.h"
#include "platform/UpdateSwap.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace ch::platform {
namespace {

constexpr int kTransferTimeoutMs = 30000;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    // A redirect could lead anywhere; the feed names its package address itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

void checkReply(QNetworkReply& reply, const char* what)
{
    if (reply.error() != QNetworkReply::NoError)
        fail(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), reply.errorString()));
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        fail(QStringLiteral("%1 failed: HTTP %2").arg(QLatin1String(what)).arg(status));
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
    if (options_.publicKey.size() != 32)
        fail(QStringLiteral("no release signing key is built in"));
    feedUrl_ = feedUrl;
    network_ = std::make_unique<QNetworkAccessManager>();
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

QCoro::Task<ReleaseEntry> FeedUpdateFramework::fetchNewerRelease()
{
    if (!network_)
        fail(QStringLiteral("not initialised"));
    std::unique_ptr<QNetworkReply> reply(co_await network_->get(requestFor(feedUrl_)));
    checkReply(*reply, "feed request");
    const QByteArray document = reply->read(kMaxFeedBytes + 1);
    ReleaseEntry entry = parseReleaseFeed(document, feedUrl_);
    if (!verifyEd25519(options_.publicKey, entry.signedMessage(), entry.signature))
        fail(QStringLiteral("the release %1 is not signed by the release key").arg(entry.version));
    co_return entry;
}

QCoro::Task<bool> FeedUpdateFramework::isUpdateAvailable()
{
    const ReleaseEntry entry = co_await fetchNewerRelease();
    const bool newer = *ReleaseVersion::parse(entry.version) > *ReleaseVersion::parse(options_.currentVersion);
    if (newer)
        offered_ = entry;
    co_return newer;
}

QCoro::Task<> FeedUpdateFramework::checkAndDownload(std::function<void(double)> progress)
{
    if (!offered_ && !co_await isUpdateAvailable())
        fail(QStringLiteral("no newer release is offered"));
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
    bool oversized = false;
    std::unique_ptr<QNetworkReply> reply(network_->get(requestFor(entry.packageUrl)));
    QNetworkReply* raw = reply.get();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&, raw] {
        const QByteArray chunk = raw->readAll();
        received += chunk.size();
        if (received > entry.size) {
            oversized = true;
            raw->abort();
            return;
        }
        hash.addData(chunk);
        file.write(chunk);
        if (progress)
            progress(double(received) / double(entry.size));
    });
    co_await raw;
    if (oversized)
        fail(QStringLiteral("the package is larger than the release says"));
    checkReply(*reply, "package download");
    if (received != entry.size)
        fail(QStringLiteral("the package download was cut off (%1 of %2 bytes)").arg(received).arg(entry.size));
    if (hash.result() != entry.sha256)
        fail(QStringLiteral("the package does not match its SHA-256 digest"));
    if (!file.commit())
        fail(QStringLiteral("cannot stage the package: ") + file.errorString());
    staged_ = target;
}

QCoro::Task<> FeedUpdateFramework::applyAndRestart()
{
    if (staged_.isEmpty() || !QFile::exists(staged_))
        fail(QStringLiteral("no update has been downloaded"));
    options_.swap(staged_, options_);
    staged_.clear();
    co_return;
}

} // namespace ch::platform
