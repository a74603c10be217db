/*
 * Turns each account operation into one HTTP request with a JSON body and reads the answer into a
 * typed result. Requests take one of three routes: the raw global client, the same client behind a
 * guard from guarded(), or the bare client for calls that bring their own token. The route decides
 * how a failure reaches the caller, so moving a call to another route changes what its callers
 * must catch. Nothing is remembered between calls: the tokens from login, registration and refresh
 * go back to the caller, who has to keep them.
 */
#include "core/api/real/RealAuthApi.h"

#include "core/api/ApiPath.h"
#include "core/api/CredentialRule.h"
#include "core/api/real/AnswerReading.h"

namespace ch {
namespace {

// Shared by login and registerAccount, so both endpoints must answer with the two tokens and the
// user record. `what` names the expected type when a field cannot be read.
SignInResult signInResultOf(const HttpResponse& response)
{
    const QString what = QStringLiteral("SignInResult");
    const QJsonObject body = answers::object(response, what);
    return SignInResult{answers::requiredString(body, QStringLiteral("access_token"), what),
                        answers::requiredString(body, QStringLiteral("refresh_token"), what),
                        answers::recordUnder<User>(body, QStringLiteral("user"), what)};
}

} // namespace

RealAuthApi::RealAuthApi(std::shared_ptr<HttpClient> global, std::shared_ptr<HttpClient> bareGlobal)
    : global_(std::move(global)), bareGlobal_(std::move(bareGlobal))
{
}

// Goes through the raw client, so a refused login reaches the caller as a transport failure and
// not in the guard's form.
QCoro::Task<SignInResult> RealAuthApi::login(QString login, QString password, QString deviceId)
{
    OrderedJson body = OrderedJson::object();
    body["login"] = answers::utf8(login);
    body["password"] = answers::utf8(password);
    // An empty id means that no device is known; the field is then left out instead of being sent
    // as "".
    if (!deviceId.isEmpty())
        body["device_id"] = answers::utf8(deviceId);
    const HttpResponse response = co_await global_->post(QStringLiteral("/api/v1/auth/login"), answers::body(body));
    co_return signInResultOf(response);
}

// Uses the bare client, so the request is authorised by the token in its body alone.
QCoro::Task<RefreshResult> RealAuthApi::refreshToken(QString refreshToken)
{
    OrderedJson body = OrderedJson::object();
    body["refresh_token"] = answers::utf8(refreshToken);
    // Although no rotation is asked for, the answer must still contain a `refresh_token`, which is
    // read as required below.
    body["rotate"] = false;
    const HttpResponse response = co_await bareGlobal_->post(QStringLiteral("/api/v1/auth/refresh"), answers::body(body));
    const QString what = QStringLiteral("RefreshResult");
    const QJsonObject answer = answers::object(response, what);
    co_return RefreshResult{answers::requiredString(answer, QStringLiteral("access_token"), what),
                            answers::requiredString(answer, QStringLiteral("refresh_token"), what)};
}

// Raw client again, so callers see the transport failure itself.
QCoro::Task<User> RealAuthApi::getCurrentUser()
{
    const HttpResponse response = co_await global_->get(QStringLiteral("/api/v1/me"));
    co_return User::fromJson(answers::object(response, QStringLiteral("User")));
}

QCoro::Task<void> RealAuthApi::logout()
{
    // The guard is a named local here and in the methods below, so it lives in the coroutine until
    // the answer has arrived.
    GuardedHttpClient client = guarded();
    co_await client.post(QStringLiteral("/api/v1/auth/logout"));
}

// Ends the session of a token that is passed in, independent of whatever token the global client
// would attach.
QCoro::Task<void> RealAuthApi::logoutWithToken(QString accessToken)
{
    // The header is added by hand below, so the rule for credentials has to be checked here,
    // before the token is put into a request. The error surfaces when the caller awaits the task.
    if (!mayCarryCredentials(QUrl(bareGlobal_->options().baseUrl)))
        throw ApiError(ApiNetworkError{QStringLiteral("The token may not be sent over an unencrypted connection")});
    RequestOptions options;
    options.headers.append({"Authorization", "Bearer " + accessToken.toUtf8()});
    // Wraps the bare client directly, because guarded() would wrap the global one, whose
    // interceptor sets a bearer of its own.
    GuardedHttpClient client(bareGlobal_);
    co_await client.post(QStringLiteral("/api/v1/auth/logout"), {}, {}, std::move(options));
}

// Sends the display name alone; updateEmojiRarityOptOut patches the same path with its own single
// field. Both return the user as the server now reports it.
QCoro::Task<User> RealAuthApi::updateProfile(QString displayName)
{
    OrderedJson body = OrderedJson::object();
    body["display_name"] = answers::utf8(displayName);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.patch(QStringLiteral("/api/v1/me/profile"), answers::body(body));
    co_return User::fromJson(answers::object(response, QStringLiteral("User")));
}

// Both copies of the new password are sent as given; they are not compared here.
QCoro::Task<void> RealAuthApi::changePassword(QString currentPassword, QString newPassword, QString newPasswordConfirm)
{
    OrderedJson body = OrderedJson::object();
    body["current_password"] = answers::utf8(currentPassword);
    body["new_password"] = answers::utf8(newPassword);
    body["new_password_confirm"] = answers::utf8(newPasswordConfirm);
    GuardedHttpClient client = guarded();
    co_await client.post(QStringLiteral("/api/v1/auth/change-password"), answers::body(body));
}

QCoro::Task<PrivacyResult> RealAuthApi::updatePrivacy(std::optional<QString> dmPrivacy,
                                                      std::optional<QString> groupAddPrivacy)
{
    OrderedJson body = OrderedJson::object();
    // An absent setting is left out of the patch. With both absent the request is still sent, with
    // an empty object as its body.
    if (dmPrivacy)
        body["dm_privacy"] = answers::utf8(*dmPrivacy);
    if (groupAddPrivacy)
        body["group_add_privacy"] = answers::utf8(*groupAddPrivacy);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.patch(QStringLiteral("/api/v1/users/me/privacy"), answers::body(body));
    const QString what = QStringLiteral("PrivacyResult");
    const QJsonObject answer = answers::object(response, what);
    // Both settings are required in the answer, even when just one was changed.
    co_return PrivacyResult{answers::requiredString(answer, QStringLiteral("dm_privacy"), what),
                            answers::requiredString(answer, QStringLiteral("group_add_privacy"), what)};
}

// The layout is embedded as nested JSON without being checked here.
QCoro::Task<void> RealAuthApi::setServerLayout(OrderedJson layout, std::optional<QString> originDeviceId)
{
    OrderedJson body = OrderedJson::object();
    body["layout"] = std::move(layout);
    // Lets the request name the device that made the change; without an id the field is left out.
    if (originDeviceId)
        body["origin_device_id"] = answers::utf8(*originDeviceId);
    GuardedHttpClient client = guarded();
    co_await client.put(QStringLiteral("/api/v1/users/me/server-layout"), answers::body(body));
}

QCoro::Task<QVariantMap> RealAuthApi::getPublicConfig()
{
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.get(QStringLiteral("/api/v1/config/public"));
    // Handed on as an untyped map, so callers must check for the keys they use. Nested objects
    // become nested maps.
    co_return answers::object(response, QStringLiteral("PublicConfig")).toVariantMap();
}

QCoro::Task<QList<DataRequest>> RealAuthApi::listMyDataRequests()
{
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.get(QStringLiteral("/api/v1/me/data-requests"));
    const QString what = QStringLiteral("DataRequestList");
    // This answer is a bare array, not an object with a list inside it.
    co_return answers::readEach<DataRequest>(answers::arrayOrEmpty(response, what), what, QString());
}

// A successful registration also signs the user in, since the answer is read exactly like that of
// login. Unlike login it runs behind the guard.
QCoro::Task<RegistrationResult> RealAuthApi::registerAccount(QString email, QString password, QString displayName,
                                                            std::optional<QString> captchaToken)
{
    OrderedJson body = OrderedJson::object();
    body["email"] = answers::utf8(email);
    body["password"] = answers::utf8(password);
    body["display_name"] = answers::utf8(displayName);
    if (captchaToken)
        body["captcha_token"] = answers::utf8(*captchaToken);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.post(QStringLiteral("/api/v1/auth/register"), answers::body(body));
    co_return signInResultOf(response);
}

// The answer is not read: returning without an exception is the whole result.
QCoro::Task<void> RealAuthApi::forgotPassword(QString email)
{
    OrderedJson body = OrderedJson::object();
    body["email"] = answers::utf8(email);
    GuardedHttpClient client = guarded();
    co_await client.post(QStringLiteral("/api/v1/auth/forgot-password"), answers::body(body));
}

// Uses the raw client, unlike forgotPassword, so its failures arrive as transport failures.
QCoro::Task<void> RealAuthApi::resendVerification(QString email)
{
    OrderedJson body = OrderedJson::object();
    body["email"] = answers::utf8(email);
    co_await global_->post(QStringLiteral("/api/v1/auth/resend-verification"), answers::body(body));
}

QCoro::Task<User> RealAuthApi::updateEmojiRarityOptOut(bool optOut)
{
    OrderedJson body = OrderedJson::object();
    body["emoji_rarity_opt_out"] = optOut;
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.patch(QStringLiteral("/api/v1/me/profile"), answers::body(body));
    co_return User::fromJson(answers::object(response, QStringLiteral("User")));
}

// The account password travels with the request, next to the kind of data request wanted.
QCoro::Task<DataRequest> RealAuthApi::createDataRequest(QString kind, QString password)
{
    OrderedJson body = OrderedJson::object();
    body["kind"] = answers::utf8(kind);
    body["password"] = answers::utf8(password);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.post(QStringLiteral("/api/v1/me/data-requests"), answers::body(body));
    co_return DataRequest::fromJson(answers::object(response, QStringLiteral("DataRequest")));
}

QCoro::Task<QString> RealAuthApi::dataRequestDownloadUrl(QString requestId)
{
    GuardedHttpClient client = guarded();
    const HttpResponse response =
        co_await client.get(ApiPath(QStringLiteral("/api/v1/me/data-requests")).segment(requestId).fixed(QStringLiteral("/download")));
    // An answer that is not an object becomes a null value here, so it ends in the same error as a
    // missing, non-text or empty `url`. That error is a plain runtime_error, not a DataError.
    const QJsonValue url = response.data.isObject() ? response.data.toObject().value(QStringLiteral("url")) : QJsonValue();
    if (!url.isString() || url.toString().isEmpty())
        throw std::runtime_error("No download URL returned");
    co_return url.toString();
}

} // namespace ch
