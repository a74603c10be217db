/*
 * Holds the sign-in state and runs start-up, sign-in, token refresh and sign-out against the auth
 * API. State changes go through setAuthState and setBootstrapToken, which also publish the current
 * access token. login and signOut raise sessionGeneration_, and work that waited compares it with
 * the number it started with, so an answer for an ended session is dropped. Because the notifier
 * can be disposed during a wait, coroutines test their alive token before touching members again.
 * Concurrent refreshes share one RefreshFlight, and writes and deletes of the stored token pair
 * take turns.
 */
#include "core/auth/AuthNotifier.h"

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthLog.h"
#include "core/auth/DeviceId.h"
#include "core/auth/RefreshFlight.h"
#include "core/auth/SessionHintProvider.h"
#include "core/auth/UserSession.h"
#include "core/diagnostics/Scrub.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/ui/ErrorText.h"

#include <QJsonObject>

Q_LOGGING_CATEGORY(ch::lcAuth, "corvidhall.auth")

namespace ch {
namespace {

const QString accessKey = ResilientSecureStorage::accessTokenKey;
const QString refreshKey = ResilientSecureStorage::refreshTokenKey;

void log(const QString& line)
{
    qCDebug(lcAuth).noquote() << scrubSecrets(line);
}

QString describe(const std::exception_ptr& error)
{
    // An exception_ptr cannot be inspected, so the error is thrown again and sorted by its type.
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.toString();
    } catch (const ApiError& apiError) {
        return apiError.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    // A missing key, a null and a value of another type all give nullopt; an empty string still
    // counts as present.
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

// The refresh finished for a session that has ended meanwhile; its tokens are dropped.
class StaleSessionError : public std::runtime_error {
public:
    StaleSessionError() : std::runtime_error("The session changed while the token was refreshed") {}
};

// The token store handed out a token of another account: someone signed in with this profile
// beside this session (a second copy of the client on the same data directory).
class ForeignTokenError : public std::runtime_error {
public:
    ForeignTokenError() : std::runtime_error("The stored token belongs to another account") {}
};

// The notifier was disposed while the operation ran.
class NotifierGone : public std::runtime_error {
public:
    NotifierGone() : std::runtime_error("The session has ended") {}
};

// The notifier's AuthSession for the bearer interceptor: asks the container for the notifier at
// every call, so it never holds on to a disposed one.
class NotifierSession final : public AuthSession {
public:
    explicit NotifierSession(ProviderContainer* container) : container_(container) {}
    QString accessToken() const override { return notifier().accessToken(); }
    QString authStateName() const override { return notifier().authStateName(); }
    QCoro::Task<QString> refreshToken() override { return notifier().refreshToken(); }
    QCoro::Task<void> logout() override { return notifier().logout(); }

private:
    // Looked up anew at each call. A stored reference would dangle once the container replaces the
    // notifier.
    AuthNotifier& notifier() const { return container_->read(authNotifierProvider.notifier()); }
    ProviderContainer* container_;
};

bool isForeignToken(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ForeignTokenError&) {
        return true;
    } catch (...) {
    }
    return false;
}

// A status of 401 from the service, raw or converted.
bool isUnauthorized(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        return failure.status() == 401;
    } catch (const ApiError& apiError) {
        // A converted 401 can come in two forms, as its own error type or as a general HTTP error
        // that carries the status.
        return apiError.as<ApiUnauthorized>() != nullptr
            || (apiError.as<ApiHttpError>() && apiError.as<ApiHttpError>()->statusCode == 401);
    } catch (...) {
    }
    return false;
}

QString foreignSessionNotice()
{
    return AuthNotifier::tr("You were signed out because another account signed in with this profile.");
}

// The value is of no interest: initialising it registers the session factory as a side effect. The
// constructor names it so that it counts as used.
const bool sessionInstalled = [] {
    setAuthSessionFactory([](Ref& ref) -> std::shared_ptr<AuthSession> {
        return std::make_shared<NotifierSession>(&ref.container());
    });
    return true;
}();

} // namespace

AuthNotifier::AuthNotifier(Ref& ref) : Notifier<AuthState>(AuthInitial{}), ref_(ref)
{
    (void)sessionInstalled;
    log(QStringLiteral("[AUTH] build() - init starting"));
    const AliveToken alive = aliveToken();
    // Called from a microtask or from the provider listener, so it can run after the notifier is
    // gone, and more than once. The alive token covers the first case and initStarted_ the second.
    const auto start = [this, alive] {
        if (alive && !initStarted_) {
            initStarted_ = true;
            init();
        }
    };
    if (!ref.read(authStoredSessionReadHeldProvider)) {
        // Deferred, so init() does not change the state while the constructor is still running.
        scheduleMicrotask(start);
        return;
    }
    ref.listen(authStoredSessionReadHeldProvider, [start](const bool*, const bool& held) {
        if (!held)
            start();
    });
}

AuthNotifier::~AuthNotifier() = default;

std::unique_ptr<AuthApi> AuthNotifier::api()
{
    return ref_.read(apiClientProvider)->auth();
}

QString AuthNotifier::accessToken() const
{
    // The signed-in state has precedence. The bootstrap token counts only while there is none, as
    // during start-up; with neither the result is empty.
    if (const auto* signedIn = std::get_if<AuthAuthenticated>(&state()))
        return signedIn->accessToken;
    return bootstrapToken_.value_or(QString());
}

void AuthNotifier::setAuthState(AuthState next)
{
    // The state comes first, because publishToken() works out the token from it.
    setState(std::move(next));
    publishToken();
}

void AuthNotifier::setBootstrapToken(std::optional<QString> token)
{
    // The member feeds accessToken() here, and the provider carries the same value to those who
    // watch it.
    bootstrapToken_ = token;
    ref_.read(authBootstrapTokenProvider.notifier()).set(std::move(token));
    publishToken();
}

void AuthNotifier::publishToken()
{
    if (isDisposed())
        return;
    const QString token = accessToken();
    // Written only on a change: updateUser, for one, sets a new state with the same token, and the
    // token's listeners need not run for that.
    if (ref_.read(authTokenProvider) != token)
        ref_.read(authTokenProvider.notifier()).set(token);
}

// ---- token store ------------------------------------------------------------------------------

QString AuthNotifier::sessionOwner() const
{
    // Whose tokens the store should hold: the signed-in user, or during start-up the owner
    // recorded with the stored token. Empty means unknown, and doRefresh then skips its owner
    // check.
    if (const User* user = authenticatedUser(state()))
        return user->userId();
    return startupOwner_;
}

QCoro::Task<std::optional<StoredToken>> AuthNotifier::readToken(QString key)
{
    const AliveToken alive = aliveToken();
    std::optional<StoredToken> stored = co_await ref_.read(tokenStoreProvider)->read(key);
    // A keychain read can end after this notifier is gone; its callers check the same token.
    if (!alive || (stored && !stored->value.isEmpty()))
        co_return stored;
    // Tokens that the store refused to take live only here, so an empty answer from the store is
    // not yet the end.
    if (memoryTokens_.contains(key))
        co_return std::optional<StoredToken>(memoryTokens_.value(key));
    co_return std::optional<StoredToken>();
}

QCoro::Task<void> AuthNotifier::writeTokens(QList<QPair<QString, QString>> entries, QString userId)
{
    const AliveToken alive = aliveToken();
    // The shared pointer keeps the store alive for this coroutine even when the notifier goes
    // during a wait.
    const std::shared_ptr<ResilientSecureStorage> store = ref_.read(tokenStoreProvider);
    // One unit with the deletes: a sign-out that comes while this pair is being written deletes
    // it after, never between or before its writes (a keychain over D-Bus takes its time).
    const SerialTurns::Turn turn = co_await tokenStoreTurns_.next();
    // The first refused write ends the loop; the clean-up waits until after it, since co_await is
    // not allowed in a catch handler.
    bool failed = false;
    for (const auto& [key, value] : entries) {
        try {
            co_await store->write(key, value, userId);
        } catch (const std::exception& e) {
            qCWarning(lcAuth).noquote() << "[AUTH] token store refused a write (" << e.what()
                                        << "); keeping the session for this run only";
            failed = true;
            break;
        }
    }
    // A store that answers after this notifier went (at exit its jobs end failed) leaves no
    // session to keep.
    if (!alive)
        co_return;
    if (!failed) {
        // The store now has the current pair, so a copy parked by an earlier failure must not be
        // found by readToken later.
        for (const auto& entry : entries)
            memoryTokens_.remove(entry.first);
        co_return;
    }
    // Both or neither: a half-written pair could mix this session with an older one at the next
    // start. The pair stays in memory so that this run goes on signed in.
    for (const auto& [key, value] : entries) {
        // Goes over all entries, including those the store did accept. With two entries and a
        // refusal on the second, the first is taken out again and both end up in memory.
        co_await store->remove(key);
        if (!alive)
            co_return;
        memoryTokens_.insert(key, StoredToken{value, userId});
    }
}

QCoro::Task<void> AuthNotifier::deleteTokens()
{
    const std::shared_ptr<ResilientSecureStorage> store = ref_.read(tokenStoreProvider);
    // Cleared before the wait as well, so a readToken() that runs meanwhile does not find the old
    // session in memory.
    memoryTokens_.clear();
    const SerialTurns::Turn turn = co_await tokenStoreTurns_.next();
    memoryTokens_.clear();  // a pair written while waiting may have parked itself in memory
    co_await store->remove(accessKey);
    co_await store->remove(refreshKey);
}

// ---- start-up ---------------------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::init()
{
    // Each wait below is followed by a test of this token, since the notifier may be disposed at
    // any of them.
    const AliveToken alive = aliveToken();
    const std::shared_ptr<PreferenceStore> preferences = ref_.read(preferenceStoreProvider);

    // 1. Tokens of old versions, kept as plain preference entries, move into the token store.
    const std::optional<QString> legacyAccess = preferences->getString(accessKey);
    const std::optional<QString> legacyRefresh = preferences->getString(refreshKey);
    if (legacyAccess && !legacyAccess->isEmpty()) {
        QList<QPair<QString, QString>> entries;
        entries.append({accessKey, *legacyAccess});
        if (legacyRefresh && !legacyRefresh->isEmpty())
            entries.append({refreshKey, *legacyRefresh});
        // These old entries do not say whose they are, so the owner is stored empty; doRefresh
        // accepts a token without an owner.
        co_await writeTokens(entries, QString());
        if (!alive)
            co_return;
    }
    // A token in the clear must not outlive the move, even a lone refresh entry.
    if (legacyAccess || legacyRefresh) {
        preferences->remove(accessKey);
        preferences->remove(refreshKey);
    }

    // 2. and 3.
    const std::optional<StoredToken> stored = co_await readToken(accessKey);
    if (!alive)
        co_return;
    const bool present = stored && !stored->value.isEmpty();
    const std::optional<QString> token = present ? std::optional<QString>(stored->value) : std::nullopt;
    log(QStringLiteral("[AUTH] init() native - accessToken=") + (present ? QStringLiteral("present") : QStringLiteral("null/empty")));
    // A token was found after all, so the expectation of starting without a session is taken back.
    if (present && ref_.read(authNoSessionExpectedProvider))
        ref_.read(authNoSessionExpectedProvider.notifier()).set(false);
    if (!present) {
        log(QStringLiteral("[AUTH] init() native - no token, setting AuthUnauthenticated"));
        // Set before the state changes, so whoever reacts to the new state already sees start-up
        // as finished.
        startupFinished_ = true;
        setAuthState(AuthUnauthenticated{});
        co_return;
    }

    // 4.
    startupOwner_ = stored->userId;
    // The state is still AuthInitial, so this is what lets accessToken() supply the token for the
    // getCurrentUser() call below.
    setBootstrapToken(*token);
    // Remembered so that the end of init() can tell whether someone signed in or out during
    // start-up.
    const quint64 generation = sessionGeneration_;

    std::optional<AuthState> outcome;
    try {
        // 5.
        std::exception_ptr firstError;
        try {
            std::unique_ptr<AuthApi> auth = api();
            User user = co_await auth->getCurrentUser();
            if (!alive)
                co_return;
            log(QStringLiteral("[AUTH] init() native - getCurrentUser() SUCCESS: user=") + user.displayName());
            outcome = AuthAuthenticated{std::move(user), *token};
        } catch (...) {
            // Kept for later, since the refresh that follows has to wait and co_await is not
            // allowed in a handler.
            firstError = std::current_exception();
        }
        if (!alive)
            co_return;

        // 6. and 7.
        if (!outcome) {
            // Any failure leads to a refresh, not only a 401. When the network is down the refresh
            // fails as well, and the branches below then decide whether the tokens stay.
            log(QStringLiteral("[AUTH] init() native - getCurrentUser() failed (") + describe(firstError)
                + QStringLiteral("); trying refresh"));
            std::exception_ptr refreshError;
            try {
                const QString fresh = co_await refreshToken();
                if (!alive)
                    co_return;
                setBootstrapToken(fresh);
                std::unique_ptr<AuthApi> auth = api();
                User user = co_await auth->getCurrentUser();
                if (!alive)
                    co_return;
                log(QStringLiteral("[AUTH] init() native - refresh + getCurrentUser() SUCCESS"));
                outcome = AuthAuthenticated{std::move(user), fresh};
            } catch (...) {
                refreshError = std::current_exception();
            }
            if (!alive)
                co_return;
            if (refreshError) {
                if (isForeignToken(refreshError)) {
                    log(QStringLiteral("[AUTH] init() native - the stored refresh token belongs to another account"));
                    // The stored tokens are left in place, because they are the other account's.
                    outcome = AuthError{foreignSessionNotice()};
                } else if (isRejection(refreshError)) {
                    log(QStringLiteral("[AUTH] init() native - refresh rejected (") + describe(refreshError)
                        + QStringLiteral("), clearing tokens"));
                    // doRefresh calls logout() on a rejection, but that does nothing while the
                    // state is not authenticated. During start-up the refused tokens therefore
                    // have to be deleted here.
                    co_await deleteTokens();
                    if (!alive)
                        co_return;
                } else {
                    log(QStringLiteral("[AUTH] init() native - refresh failed transiently (") + describe(refreshError)
                        + QStringLiteral("); keeping tokens"));
                }
                // After a transient failure the user starts signed out, but the tokens remain and
                // the next start tries them again.
                if (!outcome)
                    outcome = AuthUnauthenticated{};
            }
        }
    } catch (...) {
        outcome = AuthUnauthenticated{};
    }
    if (!alive)
        co_return;

    // 8. Whatever happened, the start-up token is done with.
    startupOwner_.clear();
    // Dropped before the final state is set; from then on accessToken() goes by the state alone.
    setBootstrapToken(std::nullopt);
    startupFinished_ = true;
    // A sign-in or sign-out made while start-up ran has the last word.
    if (generation == sessionGeneration_ && std::holds_alternative<AuthInitial>(state()))
        setAuthState(std::move(*outcome));
}

// ---- refresh ----------------------------------------------------------------------------------

QCoro::Task<QString> AuthNotifier::refreshToken()
{
    // Callers that need a token at the same time share one request: if three calls fail together,
    // the first starts the flight and the other two wait for its result.
    std::shared_ptr<RefreshFlight> flight = refreshInFlight_;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        // Stored before runRefresh() starts. The task runs at once until its first suspension and
        // empties this member at its end, so storing it afterwards could leave a finished flight
        // behind.
        refreshInFlight_ = flight;
        // Not awaited here: whoever started the flight waits on it below like the others.
        runRefresh(flight);
    }
    co_await flight->wait();
    // Each waiter gets the same error thrown again.
    if (flight->error)
        std::rethrow_exception(flight->error);
    // A copy: co_return would move the shared result away from the callers still waiting.
    QString token = flight->token;
    co_return token;
}

QCoro::Task<void> AuthNotifier::runRefresh(std::shared_ptr<RefreshFlight> flight)
{
    const AliveToken alive = aliveToken();
    try {
        flight->token = co_await doRefresh();
    } catch (...) {
        // Stored and not thrown, because nobody awaits this task.
        flight->error = std::current_exception();
    }
    // Removed before finish() wakes the waiters, so one that asks again at once starts a new
    // refresh and does not join the finished one.
    if (alive && refreshInFlight_ == flight)
        refreshInFlight_.reset();
    // Reached even when the notifier is gone, since the callers would otherwise wait forever. The
    // flight belongs to this coroutine's parameter and not to the notifier.
    flight->finish();
}

QCoro::Task<QString> AuthNotifier::doRefresh()
{
    const AliveToken alive = aliveToken();
    // Owner and generation are taken before the first wait, so they describe the session that
    // asked for the refresh.
    const quint64 generation = sessionGeneration_;

    const QString owner = sessionOwner();
    const std::optional<StoredToken> stored = co_await readToken(refreshKey);
    if (!alive)
        throw NotifierGone();
    // Thrown outside the try block, so neither of the sign-out branches at the end runs for a
    // missing token.
    if (!stored || stored->value.isEmpty())
        throw NoRefreshToken();

    std::exception_ptr error;
    QString access;
    try {
        // Never refresh this session with another account's token: that would turn it into the
        // other account's session behind the user's back.
        if (!owner.isEmpty() && !stored->userId.isEmpty() && stored->userId != owner)
            throw ForeignTokenError();
        std::unique_ptr<AuthApi> auth = api();
        const RefreshResult result = co_await auth->refreshToken(stored->value);
        if (!alive)
            throw NotifierGone();
        // A sign-out or another sign-in happened meanwhile: these tokens belong to a session that
        // is over and must not bring it back.
        if (generation != sessionGeneration_)
            throw StaleSessionError();
        // Built first: GCC 12 cannot keep an initializer list alive across a suspension.
        QList<QPair<QString, QString>> tokens;
        tokens.append({refreshKey, result.refreshToken});
        tokens.append({accessKey, result.accessToken});
        // With no known owner the one stored beside the old token is carried over.
        co_await writeTokens(std::move(tokens), owner.isEmpty() ? stored->userId : owner);
        if (!alive)
            throw NotifierGone();
        // Asked again because the write waits as well. A sign-out during it deletes the new pair
        // in a later turn, and here the state must be left alone.
        if (generation != sessionGeneration_)
            throw StaleSessionError();
        access = result.accessToken;
        // A signed-in session keeps its user and only changes the token. During start-up there is
        // no user yet, so the fresh token becomes the bootstrap token.
        if (const auto* signedIn = std::get_if<AuthAuthenticated>(&state()))
            setAuthState(AuthAuthenticated{signedIn->user, access});
        else
            setBootstrapToken(access);
    } catch (...) {
        error = std::current_exception();
    }
    // Handled outside the catch block because both sign-outs have to be awaited.
    if (error) {
        if (alive && isForeignToken(error)) {
            qCWarning(lcAuth).noquote() << "[AUTH] the token store holds another account's session; signing out";
            // The false keeps the store untouched: what it holds now is the other account's
            // session.
            co_await signOut(foreignSessionNotice(), false);
        } else if (alive && isRejection(error)) {
            // The service refused the refresh token, so the session cannot go on. NotifierGone and
            // StaleSessionError are stopped by the conditions before or handled as plain failures.
            co_await logout();
        }
        // Thrown after the sign-out, so those waiting on the flight learn why they got no token.
        std::rethrow_exception(error);
    }
    co_return access;
}

// ---- sign-out ---------------------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::logout()
{
    return signOut(std::nullopt, true);
}

QCoro::Task<void> AuthNotifier::signOut(std::optional<QString> notice, bool storeIsOurs)
{
    const AliveToken alive = aliveToken();
    log(QStringLiteral("[AUTH] logout() requested currentState=") + authStateName() + QStringLiteral(" isWeb=false"));
    // The flag stops a second sign-out while the first waits for the service, when the state still
    // reads as authenticated.
    if (!isAuthenticated(state()) || loggingOut_) {
        log(QStringLiteral("[AUTH] logout() - NO-OP: not authenticated (state=") + authStateName() + QStringLiteral(")"));
        co_return;
    }
    log(QStringLiteral("[AUTH] logout() called"));
    loggingOut_ = true;
    // Raised before the first wait, so a refresh or profile request already under way finds itself
    // outdated when its answer comes.
    ++sessionGeneration_;

    // Comes before the tokens are deleted, because it may need the stored refresh token and reads
    // the owner from the state.
    const bool ended = co_await endServiceSession();
    if (!alive)
        co_return;
    // A notice from the caller explains the sign-out itself and is not replaced by this one.
    if (!ended && !notice)
        notice = tr("Signed out on this device, but the service could not be reached: the session may stay "
                    "active there until it expires.");

    try {
        // A failure here must not stop the sign-out, as the tokens would then stay behind.
        ref_.read(userSessionRegistryProvider)->disconnectGateways();
    } catch (...) {
    }
    if (storeIsOurs) {
        co_await deleteTokens();
        if (!alive)
            co_return;
    } else {
        // Only this run's own copies go; the stored pair is another account's.
        memoryTokens_.clear();
    }
    // The user's data is cleared while the state is still the old one, so the signed-out state is
    // announced only after that.
    co_await clearUserSession(ref_.container());
    if (!alive)
        co_return;
    loggingOut_ = false;
    // Cleared first, or accessToken() would fall back to it as soon as the state is no longer
    // authenticated.
    setBootstrapToken(std::nullopt);
    if (notice)
        setAuthState(AuthError{*notice});
    else
        setAuthState(AuthUnauthenticated{});
}

QCoro::Task<bool> AuthNotifier::endServiceSession()
{
    // The result tells signOut whether the service's session is over: false means it may still be
    // active and leads to the notice there.
    const AliveToken alive = aliveToken();
    std::exception_ptr error;
    try {
        std::unique_ptr<AuthApi> auth = api();
        co_await auth->logout();
        if (alive)
            log(QStringLiteral("[AUTH] logout() - server response OK"));
        co_return true;
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive)
        co_return false;
    log(QStringLiteral("[AUTH] logout() - server logout call failed: ") + describe(error));
    // Only a 401 is worth a second attempt. Another failure, such as a lost connection, says
    // nothing about the token.
    if (!isUnauthorized(error))
        co_return false;

    // The access token ran out: the session is still alive on the service through its refresh
    // token. Take a fresh access token with it and end the session with that.
    const std::optional<StoredToken> stored = co_await readToken(refreshKey);
    if (!alive)
        co_return false;
    const User* user = authenticatedUser(state());
    const QString owner = user ? user->userId() : QString();
    if (!stored || stored->value.isEmpty() || (!stored->userId.isEmpty() && stored->userId != owner)) {
        // Nothing of this session is left that could keep it alive.
        co_return true;
    }
    QString fresh;
    try {
        // Asks the API directly and not through refreshToken(): this can run inside doRefresh, and
        // joining the flight would mean waiting for itself.
        std::unique_ptr<AuthApi> auth = api();
        const RefreshResult result = co_await auth->refreshToken(stored->value);
        fresh = result.accessToken;
    } catch (...) {
        error = std::current_exception();
        // The newer error replaces the 401, and the empty token marks the failure for the test
        // after the handler.
        fresh.clear();
    }
    if (!alive)
        co_return false;
    if (fresh.isEmpty()) {
        // A refused refresh means the service has ended the session already.
        const bool over = isRejection(error);
        log(QStringLiteral("[AUTH] logout() - refresh for the sign-out failed: ") + describe(error));
        co_return over;
    }
    try {
        std::unique_ptr<AuthApi> auth = api();
        // The token is passed along explicitly, since the state still holds the one that ran out.
        co_await auth->logoutWithToken(fresh);
        if (alive)
            log(QStringLiteral("[AUTH] logout() - server response OK after a refresh"));
        co_return true;
    } catch (...) {
        if (alive)
            log(QStringLiteral("[AUTH] logout() - server logout call failed after a refresh: ")
                + describe(std::current_exception()));
    }
    co_return false;
}

// ---- sign-in ----------------------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::login(QString login, QString password)
{
    const AliveToken alive = aliveToken();
    // The login name is personal data: it stays out of the log.
    log(QStringLiteral("[AUTH] login() start login=<%1 chars> isWeb=false stateBefore=").arg(login.size()) + authStateName());
    setAuthState(AuthLoading{});
    // Gives this attempt its own number. If a second login follows, say 6 after 5, the first finds
    // 5 != 6 when its answer comes and leaves the state to the second.
    const quint64 generation = ++sessionGeneration_;

    QString deviceId;
    try {
        // The sign-in does not depend on this; a failure is logged and the attempt goes on.
        deviceId = ref_.read(deviceIdProvider);
    } catch (...) {
        log(QStringLiteral("[AUTH] login() - device id unavailable (ignoring): ") + describe(std::current_exception()));
    }

    std::exception_ptr error;
    std::optional<SignInResult> result;
    try {
        std::unique_ptr<AuthApi> auth = api();
        result = co_await auth->login(login, password, deviceId);
    } catch (...) {
        error = std::current_exception();
    }
    // A newer sign-in or sign-out owns the state by now, so not even an error is shown.
    if (!alive || generation != sessionGeneration_)
        co_return;

    if (!error) {
        try {
            QList<QPair<QString, QString>> tokens;
            tokens.append({accessKey, result->accessToken});
            tokens.append({refreshKey, result->refreshToken});
            // Stored with the user's id, which doRefresh later compares with the signed-in user to
            // notice another account's token.
            co_await writeTokens(std::move(tokens), result->user.userId());
            if (!alive || generation != sessionGeneration_)
                co_return;
            // Runs before the new state is set, so data of the previous account is cleared before
            // anything reacts to the sign-in.
            co_await guardUserSwitch(result->user.userId());
            if (!alive || generation != sessionGeneration_)
                co_return;
            log(QStringLiteral("[AUTH] login() success user=") + result->user.displayName() + QStringLiteral(" tokenPresent=")
                + boolText(!result->accessToken.isEmpty()));
            // A sign-in during start-up can find the old session's bootstrap token still set.
            setBootstrapToken(std::nullopt);
            setAuthState(AuthAuthenticated{result->user, result->accessToken});
            co_return;
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Reached with an error from the request or from the steps after it; the successful path has
    // returned already.
    setAuthState(loginFailureState(error, login));
}

AuthState AuthNotifier::loginFailureState(const std::exception_ptr& error, const QString& login)
{
    const QString fallback = tr("Login failed — please try again");
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        // Status and the service's code only: headers and body of a sign-in answer stay out of
        // the log.
        QJsonObject body;
        // An answer that is missing or not an object leaves body empty. The code is then nullopt
        // and matches none of the cases below.
        if (failure.response && failure.response->data.isObject())
            body = failure.response->data.toObject();
        const std::optional<QString> code = optionalText(body, QStringLiteral("code"));
        log(QStringLiteral("[AUTH] login() failed status=%1 message=%2 code=%3")
                .arg(failure.status())
                .arg(failure.message, code.value_or(QStringLiteral("null"))));
        const int status = failure.status();
        // A 403 gets its own state only with a code known here; other ones fall through to the
        // general text.
        if (status == 403 && code == QLatin1String("email_not_verified")) {
            const std::optional<QString> email = optionalText(body, QStringLiteral("email"));
            // Prefers the address the service names, since the user may have typed a login name
            // that is not one.
            return AuthEmailNotVerified{email && !email->isEmpty() ? *email : login};
        }
        if (status == 403 && code == QLatin1String("account_banned")) {
            const QJsonValue extensions = body.value(QStringLiteral("extensions"));
            // The details are looked for under "extensions" first and under "data" only when that
            // key is absent.
            const QJsonObject details = extensions.isUndefined() ? body.value(QStringLiteral("data")).toObject()
                                                                 : extensions.toObject();
            return AuthAccountBanned{optionalText(body, QStringLiteral("detail")),
                                     optionalText(details, QStringLiteral("banned_until"))};
        }
        if (status == 401)
            return AuthError{tr("Invalid credentials")};
        if (status == 429) {
            bool whole = false;
            // Accepts a whole number of seconds: "30" gives 30. A missing header, a date or a
            // negative number gives 60.
            const qint64 seconds = QString::fromLatin1(failure.response->header("retry-after").trimmed()).toLongLong(&whole);
            return AuthRateLimited{std::chrono::seconds(whole && seconds >= 0 ? seconds : 60)};
        }
        return AuthError{errorTextFor(error, fallback)};
    } catch (...) {
        log(QStringLiteral("[AUTH] login() unexpected error=") + describe(error));
    }
    return AuthError{errorTextFor(error, fallback)};
}

QCoro::Task<void> AuthNotifier::guardUserSwitch(QString userId)
{
    try {
        const std::shared_ptr<PreferenceStore> preferences = ref_.read(preferenceStoreProvider);
        const std::optional<QString> last = preferences->getString(lastUserIdKey);
        // With no user remembered, last is nullopt and differs from any id, so the first sign-in
        // clears the cache too.
        if (last != userId) {
            log(QStringLiteral("[AUTH] user switch detected (last=") + last.value_or(QStringLiteral("null"))
                + QStringLiteral(" new=") + userId + QStringLiteral(") — clearing stale session cache"));
            co_await clearUserSession(ref_.container());
        }
        // Written only after the clearing succeeded. If that throws, the old id stays and the next
        // sign-in tries the clearing again.
        preferences->setString(lastUserIdKey, userId);
    } catch (...) {
        // Swallowed, so a failed clean-up does not turn a valid sign-in into an error.
        log(QStringLiteral("[AUTH] _guardUserSwitch failed (ignoring): ") + describe(std::current_exception()));
    }
}

// ---- registration and account mail ------------------------------------------------------------

QCoro::Task<void> AuthNotifier::registerAccount(QString email, QString password, QString displayName,
                                                std::optional<QString> captchaToken)
{
    const AliveToken alive = aliveToken();
    setAuthState(AuthLoading{});
    std::exception_ptr error;
    try {
        std::unique_ptr<AuthApi> auth = api();
        // The tokens of the answer are not kept: the address is verified before the first sign-in.
        co_await auth->registerAccount(email, password, displayName, captchaToken);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive)
        co_return;
    if (!error) {
        setAuthState(AuthRegistrationSuccess{email});
        co_return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        const auto* invalid = apiError.as<ApiValidationError>();
        // Only errors tied to fields are shown beside them. A validation error without fields gets
        // the general text at the end.
        if (invalid && !invalid->fieldErrors.isEmpty()) {
            setAuthState(AuthValidationError{invalid->fieldErrors,
                                             invalid->message.isEmpty() ? std::nullopt
                                                                        : std::optional<QString>(invalid->message)});
            co_return;
        }
    } catch (...) {
    }
    setAuthState(AuthError{errorTextFor(error, tr("Registration failed — please try again"))});
}

QCoro::Task<void> AuthNotifier::forgotPassword(QString email)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<AuthApi> auth = api();
    // Not caught: a failure reaches the caller and leaves the state as it was.
    co_await auth->forgotPassword(email);
    if (alive)
        setAuthState(AuthForgotPasswordSuccess{});
}

QCoro::Task<void> AuthNotifier::resendVerification(QString email)
{
    std::exception_ptr error;
    try {
        std::unique_ptr<AuthApi> auth = api();
        co_await auth->resendVerification(email);
    } catch (const TransportFailure&) {
        // Only transport failures are turned into a readable AuthActionError; other exceptions
        // pass through unchanged. The state is not touched in either case.
        error = std::current_exception();
    }
    if (error)
        throw AuthActionError(errorTextFor(error, tr("Could not resend the verification email — please try again")));
}

void AuthNotifier::setValidationError()
{
    setAuthState(AuthError{tr("Passwords do not match")});
}

void AuthNotifier::clearError()
{
    // Acts on error states only, so a call while signed in does not end the session.
    if (isAuthErrorState(state()))
        setAuthState(AuthUnauthenticated{});
}

// ---- the signed-in user -----------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::revalidateSession()
{
    const AliveToken alive = aliveToken();
    if (!isAuthenticated(state()))
        co_return;
    try {
        // Looks before refreshing, so a session without a stored refresh token is simply left
        // alone. The state is asked again because the read can outlast the session.
        const std::optional<StoredToken> stored = co_await readToken(refreshKey);
        if (!alive || !stored || stored->value.isEmpty() || !isAuthenticated(state()))
            co_return;
        // The returned token is not needed, as doRefresh has already put it into the state.
        co_await refreshToken();
    } catch (...) {
        // A rejected refresh has signed out already; anything else waits for the next try.
    }
}

QCoro::Task<void> AuthNotifier::reloadUser()
{
    const AliveToken alive = aliveToken();
    if (!isAuthenticated(state()))
        co_return;
    const quint64 generation = sessionGeneration_;
    try {
        std::unique_ptr<AuthApi> auth = api();
        User user = co_await auth->getCurrentUser();
        // Dropped when the session changed during the request; the user could be the previous one.
        if (alive && generation == sessionGeneration_)
            updateUser(std::move(user));
    } catch (...) {
    }
}

void AuthNotifier::updateUser(User user)
{
    // Keeps the current token and does nothing when nobody is signed in. The new value is complete
    // before setAuthState replaces the state that signedIn points into.
    if (const auto* signedIn = std::get_if<AuthAuthenticated>(&state()))
        setAuthState(AuthAuthenticated{std::move(user), signedIn->accessToken});
}

void AuthNotifier::applyServerLayout(QJsonArray layout)
{
    // Changes only the local copy of the user; no request is sent.
    if (const auto* signedIn = std::get_if<AuthAuthenticated>(&state()))
        setAuthState(AuthAuthenticated{signedIn->user.copyWith({.serverLayout = std::move(layout)}), signedIn->accessToken});
}

bool AuthNotifier::applyReturnedUser(quint64 generation, User user)
{
    // Only into the session that asked: a sign-out (or another sign-in) meanwhile wins, and the
    // token is the session's current one, which a refresh may have replaced.
    const auto* signedIn = std::get_if<AuthAuthenticated>(&state());
    if (!signedIn || generation != sessionGeneration_)
        return false;
    setAuthState(AuthAuthenticated{std::move(user), signedIn->accessToken});
    return true;
}

QCoro::Task<void> AuthNotifier::updateProfile(QString displayName)
{
    const AliveToken alive = aliveToken();
    if (!isAuthenticated(state()))
        co_return;
    const quint64 generation = sessionGeneration_;
    std::unique_ptr<AuthApi> auth = api();
    // An error goes to the caller, and the shown user stays as it was.
    User user = co_await auth->updateProfile(displayName);
    if (alive)
        applyReturnedUser(generation, std::move(user));
}

QCoro::Task<void> AuthNotifier::updateEmojiRarityOptOut(bool optOut)
{
    const AliveToken alive = aliveToken();
    if (!isAuthenticated(state()))
        co_return;
    const quint64 generation = sessionGeneration_;
    std::unique_ptr<AuthApi> auth = api();
    User user = co_await auth->updateEmojiRarityOptOut(optOut);
    // Goes through the generation check, so an answer that arrives after a sign-out changes
    // nothing.
    if (alive)
        applyReturnedUser(generation, std::move(user));
}

QCoro::Task<void> AuthNotifier::uploadAvatar(QByteArray bytes, ProgressCallback onProgress)
{
    const AliveToken alive = aliveToken();
    const auto* signedIn = std::get_if<AuthAuthenticated>(&state());
    if (!signedIn)
        co_return;
    // Copied, because the state can be replaced during the upload and signedIn would then point to
    // a value that is gone.
    const User before = signedIn->user;
    const quint64 generation = sessionGeneration_;
    std::unique_ptr<AvatarApi> avatars = ref_.read(apiClientProvider)->avatar();
    const AvatarUploadResult uploaded = co_await avatars->uploadAvatar(std::move(bytes), std::move(onProgress));
    if (!alive)
        co_return;
    // Comes before the state change, so views that react to the new user do not find the old
    // picture in the cache.
    if (avatarCacheInvalidator_)
        avatarCacheInvalidator_(before.userId());
    // The answer carries only the avatar fields, so the user is put together from the copy made
    // before the upload.
    applyReturnedUser(generation, before.copyWith({.avatarUrl = uploaded.avatarUrl(),
                                                   .avatarThumbUrl = uploaded.avatarThumbUrl(),
                                                   .avatarHash = uploaded.avatarHash()}));
}

} // namespace ch
