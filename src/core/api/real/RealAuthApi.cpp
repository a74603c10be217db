#include "core/api/real/RealAuthApi.h"

#include "core/api/ApiError.h"
#include "core/api/ApiPath.h"

#include <QJsonDocument>

#include <nlohmann/json.hpp>

namespace ch {
namespace {

using Ordered = nlohmann::ordered_json;

Ordered text(const QString& value)
{
    return value.toStdString();
}

// A JSON body with its keys in the order they were added.
HttpBody orderedBody(const Ordered& object)
{
    return HttpBody::rawJson(QByteArray::fromStdString(object.dump()));
}

Ordered fromQt(const QJsonValue& value)
{
    return Ordered::parse(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString()).at(0);
}

QString requireText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw ResponseShapeError(QStringLiteral("The answer has no text \"%1\"").arg(key));
    return value.toString();
}

QJsonObject requireChild(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        throw ResponseShapeError(QStringLiteral("The answer has no object \"%1\"").arg(key));
    return value.toObject();
}

SignInResult signInResultOf(const HttpResponse& response)
{
    const QJsonObject body = requireObject(response);
    return SignInResult{requireText(body, QStringLiteral("access_token")), requireText(body, QStringLiteral("refresh_token")),
                        User::fromJson(requireChild(body, QStringLiteral("user")))};
}

} // namespace

RealAuthApi::RealAuthApi(std::shared_ptr<HttpClient> global, std::shared_ptr<HttpClient> bareGlobal)
    : global_(std::move(global)), bareGlobal_(std::move(bareGlobal))
{
}

QCoro::Task<SignInResult> RealAuthApi::login(QString login, QString password, QString deviceId)
{
    Ordered body = Ordered::object();
    body["login"] = text(login);
    body["password"] = text(password);
    if (!deviceId.isEmpty())
        body["device_id"] = text(deviceId);
    const HttpResponse response = co_await global_->post(QStringLiteral("/api/v1/auth/login"), orderedBody(body));
    co_return signInResultOf(response);
}

QCoro::Task<RefreshResult> RealAuthApi::refreshToken(QString refreshToken)
{
    Ordered body = Ordered::object();
    body["refresh_token"] = text(refreshToken);
    body["rotate"] = false;
    const HttpResponse response = co_await bareGlobal_->post(QStringLiteral("/api/v1/auth/refresh"), orderedBody(body));
    const QJsonObject answer = requireObject(response);
    co_return RefreshResult{requireText(answer, QStringLiteral("access_token")),
                            requireText(answer, QStringLiteral("refresh_token"))};
}

QCoro::Task<User> RealAuthApi::getCurrentUser()
{
    const HttpResponse response = co_await global_->get(QStringLiteral("/api/v1/me"));
    co_return User::fromJson(requireObject(response));
}

QCoro::Task<void> RealAuthApi::logout()
{
    GuardedHttpClient client = guarded();
    co_await client.post(QStringLiteral("/api/v1/auth/logout"));
}

QCoro::Task<User> RealAuthApi::updateProfile(QString displayName)
{
    Ordered body = Ordered::object();
    body["display_name"] = text(displayName);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.patch(QStringLiteral("/api/v1/me/profile"), orderedBody(body));
    co_return User::fromJson(requireObject(response));
}

QCoro::Task<void> RealAuthApi::changePassword(QString currentPassword, QString newPassword, QString newPasswordConfirm)
{
    Ordered body = Ordered::object();
    body["current_password"] = text(currentPassword);
    body["new_password"] = text(newPassword);
    body["new_password_confirm"] = text(newPasswordConfirm);
    GuardedHttpClient client = guarded();
    co_await client.post(QStringLiteral("/api/v1/auth/change-password"), orderedBody(body));
}

QCoro::Task<PrivacyResult> RealAuthApi::updatePrivacy(std::optional<QString> dmPrivacy,
                                                      std::optional<QString> groupAddPrivacy)
{
    Ordered body = Ordered::object();
    if (dmPrivacy)
        body["dm_privacy"] = text(*dmPrivacy);
    if (groupAddPrivacy)
        body["group_add_privacy"] = text(*groupAddPrivacy);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.patch(QStringLiteral("/api/v1/users/me/privacy"), orderedBody(body));
    const QJsonObject answer = requireObject(response);
    co_return PrivacyResult{requireText(answer, QStringLiteral("dm_privacy")),
                            requireText(answer, QStringLiteral("group_add_privacy"))};
}

QCoro::Task<void> RealAuthApi::setServerLayout(QJsonArray layout, std::optional<QString> originDeviceId)
{
    Ordered body = Ordered::object();
    body["layout"] = fromQt(layout);
    if (originDeviceId)
        body["origin_device_id"] = text(*originDeviceId);
    GuardedHttpClient client = guarded();
    co_await client.put(QStringLiteral("/api/v1/users/me/server-layout"), orderedBody(body));
}

QCoro::Task<QVariantMap> RealAuthApi::getPublicConfig()
{
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.get(QStringLiteral("/api/v1/config/public"));
    co_return requireObject(response).toVariantMap();
}

QCoro::Task<QList<DataRequest>> RealAuthApi::listMyDataRequests()
{
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.get(QStringLiteral("/api/v1/me/data-requests"));
    QList<DataRequest> out;
    if (!response.hasBody() || response.data.isNull())
        co_return out;
    if (!response.data.isArray())
        throw ResponseShapeError(QStringLiteral("The answer is not a list of data requests"));
    for (const QJsonValue& item : response.data.toArray()) {
        if (!item.isObject())
            throw ResponseShapeError(QStringLiteral("A data request is not an object"));
        out.append(DataRequest::fromJson(item.toObject()));
    }
    co_return out;
}

QCoro::Task<RegistrationResult> RealAuthApi::registerAccount(QString email, QString password, QString displayName,
                                                            std::optional<QString> captchaToken)
{
    Ordered body = Ordered::object();
    body["email"] = text(email);
    body["password"] = text(password);
    body["display_name"] = text(displayName);
    if (captchaToken)
        body["captcha_token"] = text(*captchaToken);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.post(QStringLiteral("/api/v1/auth/register"), orderedBody(body));
    co_return signInResultOf(response);
}

QCoro::Task<void> RealAuthApi::forgotPassword(QString email)
{
    Ordered body = Ordered::object();
    body["email"] = text(email);
    GuardedHttpClient client = guarded();
    co_await client.post(QStringLiteral("/api/v1/auth/forgot-password"), orderedBody(body));
}

QCoro::Task<void> RealAuthApi::resendVerification(QString email)
{
    Ordered body = Ordered::object();
    body["email"] = text(email);
    co_await global_->post(QStringLiteral("/api/v1/auth/resend-verification"), orderedBody(body));
}

QCoro::Task<User> RealAuthApi::updateEmojiRarityOptOut(bool optOut)
{
    Ordered body = Ordered::object();
    body["emoji_rarity_opt_out"] = optOut;
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.patch(QStringLiteral("/api/v1/me/profile"), orderedBody(body));
    co_return User::fromJson(requireObject(response));
}

QCoro::Task<DataRequest> RealAuthApi::createDataRequest(QString kind, QString password)
{
    Ordered body = Ordered::object();
    body["kind"] = text(kind);
    body["password"] = text(password);
    GuardedHttpClient client = guarded();
    const HttpResponse response = co_await client.post(QStringLiteral("/api/v1/me/data-requests"), orderedBody(body));
    co_return DataRequest::fromJson(requireObject(response));
}

QCoro::Task<QString> RealAuthApi::dataRequestDownloadUrl(QString requestId)
{
    GuardedHttpClient client = guarded();
    const HttpResponse response =
        co_await client.get(ApiPath(QStringLiteral("/api/v1/me/data-requests")).segment(requestId).fixed(QStringLiteral("/download")));
    const QJsonValue url = response.data.isObject() ? response.data.toObject().value(QStringLiteral("url")) : QJsonValue();
    if (!url.isString() || url.toString().isEmpty())
        throw std::runtime_error("No download URL returned");
    co_return url.toString();
}

} // namespace ch
