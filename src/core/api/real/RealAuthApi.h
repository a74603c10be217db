/*
 * Declares the account API as a set of coroutines over two shared HTTP clients, which are its sole
 * state. Arguments are taken by value, so each coroutine owns its copies while it is suspended.
 * The object itself is not kept alive by a running call and must outlive it.
 */
#pragma once

#include "core/api/AuthApi.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/GuardedHttpClient.h"

#include <memory>

namespace ch {

// The account area over the global client (bearer interceptor) and, for the token refresh alone,
// the bare global client.
class RealAuthApi final : public AuthApi {
public:
    RealAuthApi(std::shared_ptr<HttpClient> global, std::shared_ptr<HttpClient> bareGlobal);

    QCoro::Task<SignInResult> login(QString login, QString password, QString deviceId) override;
    QCoro::Task<RefreshResult> refreshToken(QString refreshToken) override;
    QCoro::Task<User> getCurrentUser() override;
    QCoro::Task<void> logout() override;
    // For a token the global client does not hold or no longer holds; throws ApiError if the base
    // URL may not carry credentials.
    QCoro::Task<void> logoutWithToken(QString accessToken) override;
    QCoro::Task<User> updateProfile(QString displayName) override;
    QCoro::Task<void> changePassword(QString currentPassword, QString newPassword, QString newPasswordConfirm) override;
    QCoro::Task<PrivacyResult> updatePrivacy(std::optional<QString> dmPrivacy,
                                             std::optional<QString> groupAddPrivacy) override;
    QCoro::Task<void> setServerLayout(OrderedJson layout, std::optional<QString> originDeviceId) override;
    QCoro::Task<QVariantMap> getPublicConfig() override;
    QCoro::Task<QList<DataRequest>> listMyDataRequests() override;
    QCoro::Task<RegistrationResult> registerAccount(QString email, QString password, QString displayName,
                                                   std::optional<QString> captchaToken) override;
    QCoro::Task<void> forgotPassword(QString email) override;
    QCoro::Task<void> resendVerification(QString email) override;
    QCoro::Task<User> updateEmojiRarityOptOut(bool optOut) override;
    QCoro::Task<DataRequest> createDataRequest(QString kind, QString password) override;
    QCoro::Task<QString> dataRequestDownloadUrl(QString requestId) override;

private:
    // Makes a fresh guard per call over the same shared client.
    GuardedHttpClient guarded() const { return GuardedHttpClient(global_); }

    std::shared_ptr<HttpClient> global_;
    // Adds no bearer by itself; logoutWithToken uses it too and sets the header by hand.
    std::shared_ptr<HttpClient> bareGlobal_;
};

} // namespace ch
