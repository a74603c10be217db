/*
 * Puts the session's access token on outgoing requests and deals with failed ones. onError takes
 * failures in turn through turns_; a 401 goes to handle401, which refreshes the token if needed
 * and sends the request once more through client_, while other failures are reported and passed
 * on. The repeated request carries the extra::retrying flag, which lets its failure skip the turn
 * and stops a second repeat. The session is looked up through session_ each time and may be null.
 */
#include "core/api/AuthInterceptor.h"

#include "core/api/ApiError.h"
#include "core/api/ApiLog.h"
#include "core/api/CredentialRule.h"
#include "core/api/HttpClient.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/Scrub.h"


namespace ch {
namespace {

const QString logoutPath = QStringLiteral("/api/v1/auth/logout");

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

QString stackOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.stackTrace;
    } catch (...) {
    }
    return {};
}

// Empty for a missing header or another scheme; 7 is the length of "Bearer " with its space.
QString bearerToken(const HttpRequest& request)
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(header.mid(7));
}

} // namespace

QCoro::Task<QString> SignedOutSession::refreshToken()
{
    throw NoRefreshToken();
    // Never reached, but its presence makes this function a coroutine, so NoRefreshToken comes out
    // at the caller's co_await and not from the call itself.
    co_return QString();
}

QCoro::Task<void> SignedOutSession::logout() { co_return; }

AuthInterceptor::AuthInterceptor(SessionFn session, HttpClient* client, Config config)
    : session_(std::move(session)), client_(client), config_(config)
{
}

bool AuthInterceptor::isAuthBypassPath(const QString& path)
{
    static const QStringList bypass{QStringLiteral("/api/v1/me"), QStringLiteral("/api/v1/auth/session"),
                                    QStringLiteral("/api/v1/auth/login"), QStringLiteral("/api/v1/auth/refresh")};
    // Going through a request cuts the path just as pathPart() does for real ones. The match is
    // exact, so /api/v1/me/profile is not on the list.
    HttpRequest probe;
    probe.path = path;
    return bypass.contains(probe.pathPart());
}

QCoro::Task<RequestStep> AuthInterceptor::onRequest(HttpRequest request)
{
    const std::shared_ptr<AuthSession> session = session_();
    const QString token = session ? session->accessToken() : QString();
    // An absolute path names its own host, so the rule is asked about that address and not about
    // baseUrl. If no token may go there, a Bearer header already present is taken off; other
    // schemes stay.
    if (!token.isEmpty() && mayCarryCredentials(QUrl(request.path.startsWith(QLatin1String("http")) ? request.path : request.baseUrl)))
        request.setHeader("Authorization", "Bearer " + token.toUtf8());
    else if (request.header("Authorization").startsWith("Bearer "))
        request.removeHeader("Authorization");
    co_return std::move(request);
}

QCoro::Task<FailureStep> AuthInterceptor::onError(TransportFailure failure)
{
    const QString path = failure.request.pathPart();
    // The step in progress may be waiting for these two: handling them in turn would deadlock.
    const bool exempt = failure.request.extraFlag(extra::retrying) || path == logoutPath;
    std::optional<SerialTurns::Turn> turn;
    // The turn is held until this coroutine ends, so a later 401 waits through the refresh and the
    // repeat and then sees the new token.
    if (!exempt)
        turn.emplace(co_await turns_.next());

    if (failure.status() == 401) {
        if (path == logoutPath)
            co_return std::move(failure);  // the sign-out ignores its own failure
        const std::shared_ptr<AuthSession> session = session_();
        co_return co_await handle401(std::move(failure), session);
    }
    // A failed error report that is itself reported would send another one, and so on without end.
    if (!path.contains(QLatin1String("/diagnostics/client-errors")))
        reportFailure(failure);
    co_return std::move(failure);
}

QCoro::Task<FailureStep> AuthInterceptor::handle401(TransportFailure failure, std::shared_ptr<AuthSession> session)
{
    const HttpRequest& request = failure.request;
    const QString path = request.pathPart();
    const bool retrying = request.extraFlag(extra::retrying);
    const bool bypass = isAuthBypassPath(request.path);
    qCDebug(lcApi).noquote() << scrubSecrets(
        QStringLiteral("[AUTH][401] received status=%1 method=%2 path=%3 baseUrl=%4 retrying=%5 authState=%6 bypass=%7")
            .arg(failure.status())
            .arg(QString::fromLatin1(request.method), path, request.baseUrl, boolText(retrying),
                 session ? session->authStateName() : QStringLiteral("none"), boolText(bypass)));

    if (bypass) {
        qCDebug(lcApi).noquote() << "[AUTH][401] bypassing logout/retry for auth bootstrap path=" + path
                + "; propagating error to caller";
        co_return std::move(failure);
    }
    if (!session)
        co_return std::move(failure);
    if (retrying) {
        // Refused again on the repeat. Only a client with issuerClient set takes that as the end
        // of the session; elsewhere the refusal does not speak for the token's issuer.
        if (config_.issuerClient) {
            qCDebug(lcApi).noquote() << "[AUTH][401] retried request still auth-rejected for path=" + path
                    + "; calling logout()";
            co_await session->logout();
        } else {
            qCDebug(lcApi).noquote() << "[AUTH][401] retried request still auth-rejected for path=" + path
                    + "; not the token's issuer, keeping session";
        }
        co_return std::move(failure);
    }

    // Several requests refused at once: the first one refreshes; the others carried the old token
    // and go again with the new one instead of refreshing once each.
    QString token = session->accessToken();
    const QString carried = bearerToken(request);
    // Example: A and B both went out with T1. A finds T1 still current and refreshes to T2; B then
    // finds T2 where it carried T1, skips this block and goes again with T2.
    if (token.isEmpty() || token == carried) {
        std::exception_ptr refreshError;
        try {
            token = co_await session->refreshToken();
        } catch (...) {
            // Kept for after the handler, because co_await is not allowed inside a catch block and
            // logout() has to be awaited.
            refreshError = std::current_exception();
        }
        if (refreshError) {
            const QString text = scrubSecrets(describe(refreshError));
            qCDebug(lcApi).noquote() << "[AUTH][401] refresh failed for path=" + path + " error=" + text;
            qCDebug(lcApi).noquote() << "[AUTH][401] refresh stack for path=" + path + ": "
                    + scrubSecrets(stackOf(refreshError));
            // Only a refusal of the refresh ends the session; a 500 during it, for example, leaves
            // the session for a later try. The caller gets the original 401 either way.
            if (isRejection(refreshError)) {
                co_await session->logout();
            } else {
                qCDebug(lcApi).noquote() << "[AUTH][401] refresh failed transiently for path=" + path
                        + "; keeping session";
            }
            co_return std::move(failure);
        }
    }

    HttpRequest retry = request;
    retry.extra.insert(extra::retrying, true);
    if (!token.isEmpty())
        retry.setHeader("Authorization", "Bearer " + token.toUtf8());
    else
        retry.removeHeader("Authorization");
    qCDebug(lcApi).noquote() << QStringLiteral("[AUTH][401] retrying %1 %2 with authTokenPresent=%3")
                                    .arg(QString::fromLatin1(retry.method), retry.urlForLog(), boolText(!token.isEmpty()));

    std::optional<TransportFailure> retryFailure;
    bool otherFailure = false;
    try {
        HttpResponse answer = co_await client_->fetch(std::move(retry));
        co_return std::move(answer);
    } catch (const TransportFailure& second) {
        retryFailure = second;
    } catch (...) {
        otherFailure = true;
    }
    const QString text = retryFailure ? retryFailure->toString() : QStringLiteral("unknown error");
    qCDebug(lcApi).noquote() << "[AUTH][401] retried request failed for path=" + path + " error="
            + scrubSecrets(text) + "; not logging out";
    // An exception that is no TransportFailure cannot be passed on as one, so the first 401 goes
    // back instead.
    if (otherFailure || !retryFailure)
        co_return std::move(failure);
    co_return std::move(*retryFailure);
}

void AuthInterceptor::reportFailure(const TransportFailure& failure) const
{
    try {
        // Without an answer the status key stays in the report with a null value.
        const QVariant status = failure.hasStatus() ? QVariant(failure.status()) : QVariant::fromValue(nullptr);
        // Converted first, so that the report can take its type name and the expected-or-not
        // verdict from ApiError.
        reportClientError(std::make_exception_ptr(ApiError::fromTransportException(failure)), failure.stackTrace,
                          QStringLiteral("HttpClient.onError"),
                          {{QStringLiteral("method"), QString::fromLatin1(failure.request.method)},
                           {QStringLiteral("path"), failure.request.pathPart()},
                           {QStringLiteral("status"), status}});
    } catch (...) {
        // The failure is passed on whatever happens here.
    }
}

} // namespace ch
