#include "features/servers/ServerJoinLandingModel.h"

#include "core/api/ApiError.h"
#include "core/api/ServerApi.h"
#include "core/api/Transport.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "core/utils/LanguageChange.h"
#include "features/servers/InviteLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace ch {

namespace {

// The status of a refused join: the raw transport failure keeps it, an ApiError kind too.
int statusOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.status();
    } catch (const ApiError& apiError) {
        if (apiError.is<ApiRateLimited>())
            return 429;
        if (const auto* http = apiError.as<ApiHttpError>())
            return http->statusCode;
    } catch (...) {
    }
    return 0;
}

} // namespace

ServerJoinLandingModel::ServerJoinLandingModel(QObject* parent) : ServerViewModel(parent)
{
    // The title, the counts and the state line are made in C++: read again in the new language.
    onLanguageChange(this, [this] { emit changed(); });
}

ServerJoinLandingModel::~ServerJoinLandingModel() = default;

void ServerJoinLandingModel::setInviteCode(const QString& code)
{
    if (code == inviteCode_ || started_)
        return;
    inviteCode_ = code;
    emit configChanged();
}

void ServerJoinLandingModel::setHandle(const QString& handle)
{
    if (handle == handle_ || started_)
        return;
    handle_ = handle;
    emit configChanged();
}

bool ServerJoinLandingModel::signedIn() const
{
    return isAuthenticated(container().read(authNotifierProvider));
}

QString ServerJoinLandingModel::view() const
{
    if (loading_)
        return QStringLiteral("loading");
    if (loadFailed_ || !preview_)
        return QStringLiteral("invalid");
    if (!preview_->valid())
        return QStringLiteral("expired");
    if (preview_->alreadyMember())
        return QStringLiteral("member");
    if (!preview_->accepting())
        return QStringLiteral("notAccepting");
    return signedIn() ? QStringLiteral("accept") : QStringLiteral("signIn");
}

QString ServerJoinLandingModel::title() const
{
    return tr("You've been invited to join %1").arg(serverName());
}

QString ServerJoinLandingModel::countsText() const
{
    if (!preview_)
        return {};
    if (const std::optional<qint64> online = preview_->onlineCount())
        return tr("%1 members · %2 online").arg(preview_->memberCount()).arg(*online);
    return QStringLiteral("%1 members").arg(preview_->memberCount());
}

QString ServerJoinLandingModel::stateLine() const
{
    const QString v = view();
    if (v == QLatin1String("notAccepting"))
        return tr("%1 isn't accepting new members right now.").arg(serverName());
    if (v == QLatin1String("member"))
        return tr("You're already in %1").arg(serverName());
    return {};
}

QString ServerJoinLandingModel::location() const
{
    if (!handle_.isEmpty())
        return QStringLiteral("/join/") + handle_ + (inviteCode_.isEmpty() ? QString() : QLatin1Char('/') + inviteCode_);
    return QStringLiteral("/invite/") + inviteCode_;
}

void ServerJoinLandingModel::start()
{
    if (started_)
        return;
    started_ = true;
    auth_ = container().listen(authNotifierProvider, [this](const AuthState*, const AuthState&) { emit changed(); });
    scheduleMicrotask([this, alive = alive()] {
        if (alive)
            startGuarded(loadPreview());
    });
}

QCoro::Task<InvitePreview> ServerJoinLandingModel::previewOfInvite(QString code)
{
    const std::shared_ptr<ApiClient> client = api();
    try {
        co_return co_await client->servers()->resolveInvite(code);
    } catch (...) {
    }
    // A global service that does not resolve codes: the selected server answers, as it used to.
    co_return co_await client->servers()->getInvitePreview(code);
}

QCoro::Task<void> ServerJoinLandingModel::loadPreview()
{
    const AliveToken alive = this->alive();
    loading_ = true;
    loadFailed_ = false;
    emit changed();
    std::optional<InvitePreview> preview;
    try {
        if (!inviteCode_.isEmpty())
            preview = co_await previewOfInvite(inviteCode_);
        else
            preview = co_await api()->servers()->getServerPreviewByToken(handle_);
    } catch (...) {
    }
    if (!alive)
        co_return;
    preview_ = preview;
    loadFailed_ = !preview;
    loading_ = false;
    emit changed();
}

void ServerJoinLandingModel::accept()
{
    if (!preview_ || accepting_)
        return;
    startGuarded(runAccept());
}

QCoro::Task<void> ServerJoinLandingModel::runAccept()
{
    const AliveToken alive = this->alive();
    const QString serverId = preview_->serverId();
    const std::optional<QString> code = inviteCode_.isEmpty() ? std::nullopt : std::optional<QString>(inviteCode_);
    accepting_ = true;
    acceptError_.clear();
    emit changed();
    const std::exception_ptr refused = (co_await joinAndReload(serverId, code)).refusal;
    if (!alive)
        co_return;
    if (refused) {
        acceptError_ = statusOf(refused) == 429 ? tr("Too many invite requests — try again shortly.")
                                                : errorTextFor(refused, tr("Couldn't join the server."));
        accepting_ = false;
        emit changed();
        co_return;
    }
    enterServer(serverId);
}

void ServerJoinLandingModel::loginToJoin()
{
    go(QStringLiteral("/login?redirect=") + location());
}

void ServerJoinLandingModel::openServer()
{
    if (!preview_)
        return;
    enterServer(preview_->serverId());
}

void ServerJoinLandingModel::close()
{
    go(QStringLiteral("/"));
}

void ServerJoinLandingModel::openInApp()
{
    // This is the app: the app-scheme link would only lead back to this page, so it is not
    // handed to the system; the hint offers the download instead.
    downloadHintShown_ = true;
    emit changed();
}

void ServerJoinLandingModel::openDownloadPage()
{
    QDesktopServices::openUrl(QUrl(downloadPageUrl()));
}

} // namespace ch
