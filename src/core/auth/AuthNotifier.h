#pragma once

#include "core/api/AuthApi.h"
#include "core/api/AuthSession.h"
#include "core/api/Interceptor.h"
#include "core/auth/AuthState.h"
#include "core/state/Providers.h"
#include "core/storage/ResilientSecureStorage.h"
#include "models/ConversationRecords.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ch {

// A failure of an account operation already turned into a text to show as it comes
// (resendVerification throws it).
class AuthActionError : public std::runtime_error {
public:
    explicit AuthActionError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Owns the session of the one signed-in user: restores it at start-up from the token store,
// signs in and out, refreshes the access token (one refresh at a time for all callers) and keeps
// the user record of the session current. It is also the AuthSession that the bearer
// interceptor asks for the token, the refresh and the sign-out.
//
// What the authentication screens call (all on the UI thread; watch authNotifierProvider for the
// outcome, see AuthState.h for what each state shows):
//   login(login, password)       sign-in screen. AuthLoading, then AuthAuthenticated or one of
//                                AuthError (message), AuthRateLimited (retryAfter, the countdown
//                                of the "retry after" value), AuthEmailNotVerified (email),
//                                AuthAccountBanned (detail, bannedUntil). Never throws.
//   registerAccount(email, password, displayName, captchaToken)
//                                registration screen. AuthLoading, then AuthRegistrationSuccess
//                                (email) — the user stays signed out — or AuthValidationError
//                                (fieldErrors of a 422 answer, detail) or AuthError (message).
//                                Never throws.
//   forgotPassword(email)        forgot-password screen. AuthForgotPasswordSuccess on success;
//                                sets no state before or on failure: the failure (an ApiError,
//                                whose userMessage() is the text) is thrown to the caller.
//   resendVerification(email)    verify-inbox page. Sets no state; throws AuthActionError with the
//                                text to show on failure.
//   setValidationError()         reset-password page: AuthError("Passwords do not match").
//   clearError() / clearErrors() any edit of a form: the error kinds (AuthError, AuthRateLimited,
//                                AuthValidationError, AuthEmailNotVerified, AuthAccountBanned)
//                                return to AuthUnauthenticated; other states stay.
//   logout()                     settings. Never throws; does nothing when not signed in.
// The e-mail verification itself happens through the link of the verification e-mail; the
// service then opens "/verify-email?status=…", which needs no call here.
//
// Other callers: refreshToken() (bearer interceptor, keep-alive, gateways), revalidateSession()
// (resume), reloadUser(), updateUser(), applyServerLayout(), updateProfile(), uploadAvatar(),
// updateEmojiRarityOptOut() (settings).
class AuthNotifier final : public Notifier<AuthState>, public AuthSession {
    Q_OBJECT

public:
    explicit AuthNotifier(Ref& ref);
    ~AuthNotifier() override;

    // Sign-in and account screens.
    QCoro::Task<void> login(QString login, QString password);
    QCoro::Task<void> registerAccount(QString email, QString password, QString displayName,
                                      std::optional<QString> captchaToken = std::nullopt);
    QCoro::Task<void> forgotPassword(QString email);
    QCoro::Task<void> resendVerification(QString email);
    void setValidationError();
    void clearError();
    void clearErrors() { clearError(); }

    // The session.
    QCoro::Task<void> logout() override;
    QCoro::Task<QString> refreshToken() override;
    QCoro::Task<void> revalidateSession();
    QCoro::Task<void> reloadUser();
    void updateUser(User user);
    void applyServerLayout(QJsonArray layout);
    // Failures reach the caller (ApiError kinds) and change nothing.
    QCoro::Task<void> updateProfile(QString displayName);
    QCoro::Task<void> updateEmojiRarityOptOut(bool optOut);
    // POST /api/v1/me/avatar through the avatar area, then the avatar cache entries of the user
    // are dropped (setAvatarCacheInvalidator); failures reach the caller and change nothing.
    QCoro::Task<void> uploadAvatar(QByteArray bytes, ProgressCallback onProgress = {});
    void setAvatarCacheInvalidator(std::function<void(const QString& userId)> invalidate)
    {
        avatarCacheInvalidator_ = std::move(invalidate);
    }

    // AuthSession: the token requests carry (the signed-in token, else the start-up token).
    QString accessToken() const override;
    QString authStateName() const override { return ch::authStateName(state()); }

    // Start-up has run to its end (AuthAuthenticated or AuthUnauthenticated reached from it).
    bool startupFinished() const { return startupFinished_; }

private:
    QCoro::Task<void> init();
    QCoro::Task<QString> doRefresh();
    QCoro::Task<void> runRefresh(std::shared_ptr<struct RefreshFlight> flight);
    QCoro::Task<void> guardUserSwitch(QString userId);
    QCoro::Task<std::optional<StoredToken>> readToken(QString key);
    QCoro::Task<void> writeTokens(QList<QPair<QString, QString>> entries, QString userId);
    QCoro::Task<void> deleteTokens();
    // Signs out; `notice` (a user text) is shown on the sign-in page afterwards. With `storeIsOurs`
    // false the token store holds another account's session, which is left alone.
    QCoro::Task<void> signOut(std::optional<QString> notice, bool storeIsOurs);
    // Ends the session on the service; false when that could not be done (it may stay alive there).
    QCoro::Task<bool> endServiceSession();
    // The user whose tokens this session may use: the signed-in one, or while start-up runs the
    // owner of the stored access token ("" when unknown).
    QString sessionOwner() const;
    AuthState loginFailureState(const std::exception_ptr& error, const QString& login);
    bool applyReturnedUser(quint64 generation, User user);
    void setBootstrapToken(std::optional<QString> token);
    void publishToken();
    void setAuthState(AuthState next);
    std::unique_ptr<AuthApi> api();

    Ref& ref_;
    bool initStarted_ = false;
    bool startupFinished_ = false;
    bool loggingOut_ = false;
    // Counts sign-ins and sign-outs: a refresh or profile answer from an older session is dropped.
    quint64 sessionGeneration_ = 0;
    std::optional<QString> bootstrapToken_;
    QString startupOwner_;
    // Tokens the secure store refused: kept for this run only, never written anywhere else.
    QHash<QString, StoredToken> memoryTokens_;
    SerialTurns tokenStoreTurns_;  // token writes and deletes, one unit at a time
    std::shared_ptr<struct RefreshFlight> refreshInFlight_;
    std::function<void(const QString& userId)> avatarCacheInvalidator_;
};

// The session's state; reading it builds the notifier, which starts the restore.
inline const NotifierProvider<AuthNotifier> authNotifierProvider{
    "authNotifierProvider", [](Ref& ref) { return std::make_unique<AuthNotifier>(ref); }};

// The access token in use while start-up runs, or after a refresh made while not signed in.
inline const StateProvider<std::optional<QString>> authBootstrapTokenProvider{"authBootstrapTokenProvider",
                                                                              std::optional<QString>()};

// The signed-in user, or null.
inline const Provider<std::optional<User>> currentUserProvider{
    "currentUserProvider", [](Ref& ref) -> std::optional<User> {
        const User* user = authenticatedUser(ref.watch(authNotifierProvider));
        return user ? std::optional<User>(*user) : std::nullopt;
    }};

// The signed-in user's id, or null.
inline const Provider<std::optional<QString>> currentUserIdProvider{
    "currentUserIdProvider", [](Ref& ref) -> std::optional<QString> {
        const User* user = authenticatedUser(ref.watch(authNotifierProvider));
        return user ? std::optional<QString>(user->userId()) : std::nullopt;
    }};

} // namespace ch
