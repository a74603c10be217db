#pragma once

#include "core/api/Transport.h"
#include "models/DataRequest.h"
#include "models/User.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace ch {

// The answer of a sign-in or a registration.
struct SignInResult {
    QString accessToken;
    QString refreshToken;
    User user;
};
using RegistrationResult = SignInResult;

// The answer of a token refresh.
struct RefreshResult {
    QString accessToken;
    QString refreshToken;
};

// The privacy settings as the service confirmed them.
struct PrivacyResult {
    QString dmPrivacy;
    QString groupAddPrivacy;
};

// The account area of the REST client: the signed-in user's own account on the global service.
//
// Failures: the operations marked "raw" throw the TransportFailure itself (with its answer, for
// the caller to inspect); every other one throws an ApiError kind. An answer that lacks a
// required key, or has it with the wrong JSON type, throws DataError.
class AuthApi {
public:
    virtual ~AuthApi() = default;

    // POST /api/v1/auth/login. Raw. "device_id" is sent only when given and not empty.
    virtual QCoro::Task<SignInResult> login(QString login, QString password, QString deviceId = {}) = 0;
    // POST /api/v1/auth/refresh on the bare client (no bearer, no refresh on 401). Raw.
    virtual QCoro::Task<RefreshResult> refreshToken(QString refreshToken) = 0;
    // GET /api/v1/me. Raw.
    virtual QCoro::Task<User> getCurrentUser() = 0;
    // POST /api/v1/auth/logout.
    virtual QCoro::Task<void> logout() = 0;
    // POST /api/v1/auth/logout with this access token instead of the session's (on the bare
    // client: a sign-out that had to take a fresh token first).
    virtual QCoro::Task<void> logoutWithToken(QString accessToken) = 0;
    // PATCH /api/v1/me/profile {"display_name"}.
    virtual QCoro::Task<User> updateProfile(QString displayName) = 0;
    // POST /api/v1/auth/change-password.
    virtual QCoro::Task<void> changePassword(QString currentPassword, QString newPassword,
                                             QString newPasswordConfirm) = 0;
    // PATCH /api/v1/users/me/privacy with only the values given.
    virtual QCoro::Task<PrivacyResult> updatePrivacy(std::optional<QString> dmPrivacy,
                                                     std::optional<QString> groupAddPrivacy) = 0;
    // PUT /api/v1/users/me/server-layout; "origin_device_id" only when given. The layout is sent as
    // written: its items have a fixed key order.
    virtual QCoro::Task<void> setServerLayout(OrderedJson layout, std::optional<QString> originDeviceId) = 0;
    // GET /api/v1/config/public: the whole answer object.
    virtual QCoro::Task<QVariantMap> getPublicConfig() = 0;
    // GET /api/v1/me/data-requests; no body gives the empty list.
    virtual QCoro::Task<QList<DataRequest>> listMyDataRequests() = 0;

    // POST /api/v1/auth/register; "captcha_token" only when given.
    virtual QCoro::Task<RegistrationResult> registerAccount(QString email, QString password, QString displayName,
                                                           std::optional<QString> captchaToken) = 0;
    // POST /api/v1/auth/forgot-password {"email"}.
    virtual QCoro::Task<void> forgotPassword(QString email) = 0;
    // POST /api/v1/auth/resend-verification {"email"}. Raw.
    virtual QCoro::Task<void> resendVerification(QString email) = 0;
    // PATCH /api/v1/me/profile {"emoji_rarity_opt_out"}.
    virtual QCoro::Task<User> updateEmojiRarityOptOut(bool optOut) = 0;
    // POST /api/v1/me/data-requests {"kind": "export"|"erasure", "password"}.
    virtual QCoro::Task<DataRequest> createDataRequest(QString kind, QString password) = 0;
    // GET /api/v1/me/data-requests/{id}/download: the answer's "url"; throws
    // std::runtime_error("No download URL returned") when it is missing or empty.
    virtual QCoro::Task<QString> dataRequestDownloadUrl(QString requestId) = 0;
};

} // namespace ch
