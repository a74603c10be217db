/*
 * Turns credentials or a refresh token into a token pair and keeps the session records in step
 * with those pairs. World holds the users and issues, checks and revokes tokens, while AccountData
 * holds profiles, sessions, sign-in failures and the captcha key. Sign-in, registration and
 * refresh first issue a pair and then file it under a session, which is how sign-out and the
 * current-account route can find the session from the bearer token. Sign-in, refresh and sign-out
 * depend on the order of their steps, so keep it when changing them.
 */
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/AccountData.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace ch::devservice {
namespace {

AccountData& accounts(RequestContext& c)
{
    return c.world().part<AccountData>();
}

QJsonObject tokensJson(const TokenPair& pair)
{
    return QJsonObject{{QStringLiteral("access_token"), pair.accessToken},
                       {QStringLiteral("refresh_token"), pair.refreshToken},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")}};
}

// The access token from the Authorization header, or an empty text if the header has another form.
QString bearerOf(const RequestContext& context)
{
    const QByteArray value = context.header("Authorization").trimmed();
    // "bearer " is 7 characters long, so a longer value has something after it. The scheme is
    // matched in any case, and extra spaces are trimmed: "BEARER  abc" gives "abc".
    if (value.size() > 7 && value.left(7).compare("bearer ", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(value.mid(7).trimmed());
    return {};
}

bool isEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text).hasMatch();
}

// A text field of the body: absent or not a text gives an empty one.
QString textField(const QJsonObject& body, const QString& key)
{
    return body.value(key).toString();
}

// A handle that no account has yet, from the address's local part.
QString freeHandle(World& world, const QString& email)
{
    QString base = email.section(u'@', 0, 0).toLower();
    base.remove(QRegularExpression(QStringLiteral("[^a-z0-9_]")));
    if (base.size() < 3)
        base += QStringLiteral("user");
    base = base.left(24);
    QString handle = base;
    // The first free name wins: with "jouser" taken, "jouser2" is tried, then "jouser3". Nothing
    // is reserved, so the account must be added before another handle is asked for.
    for (int n = 2; world.userByHandle(handle); ++n)
        handle = base + QString::number(n);
    return handle;
}

// The password is checked before verification and ban, so only someone who knows it learns that an
// account is unverified or banned.
Reply signIn(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString login = textField(body, QStringLiteral("login")).trimmed();
    const QString password = textField(body, QStringLiteral("password"));
    if (login.isEmpty() || password.isEmpty()) {
        QMap<QString, QString> missing;
        if (login.isEmpty())
            missing.insert(QStringLiteral("login"), QStringLiteral("Field required"));
        if (password.isEmpty())
            missing.insert(QStringLiteral("password"), QStringLiteral("Field required"));
        return Reply::validation(missing);
    }
    AccountData& data = accounts(c);
    // Comes before the password check, so even the right password is refused while the lockout
    // lasts.
    if (const int wait = data.lockoutRemaining(login); wait > 0)
        return Reply::rateLimited(wait, QStringLiteral("Too many sign-in attempts"));

    // An @ marks the login as an email address; freeHandle keeps only a-z, 0-9 and _, so the
    // handles it makes are never mistaken for one.
    User* user = login.contains(u'@') ? c.world().userByEmail(login) : c.world().userByHandle(login);
    // An unknown account and a wrong password give the same answer and both count as a failure.
    // The null test must stay first, as checkPassword is given *user.
    if (!user || !c.world().checkPassword(*user, password)) {
        data.recordLoginFailure(login);
        return Reply::unauthorized(QStringLiteral("Invalid credentials"), QStringLiteral("invalid_credentials"));
    }
    // Cleared as soon as the password matches, so the count also starts afresh for accounts
    // refused below.
    data.clearLoginFailures(login);
    if (!user->emailVerified) {
        // The address is included because the user may have signed in with a handle, while the
        // resend request needs an email.
        QJsonObject answer{{QStringLiteral("detail"), QStringLiteral("Please verify your email address")},
                           {QStringLiteral("code"), QStringLiteral("email_not_verified")},
                           {QStringLiteral("email"), user->email}};
        return Reply::json(answer, 403);
    }
    const AccountProfile& profile = data.profile(user->userId);
    if (profile.banned) {
        // Empty ban texts are sent as JSON null, so a client can tell "not given" from a value.
        QJsonObject answer{{QStringLiteral("detail"), profile.banDetail.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                                  : QJsonValue(profile.banDetail)},
                           {QStringLiteral("code"), QStringLiteral("account_banned")}};
        const QJsonObject until{{QStringLiteral("banned_until"), profile.bannedUntil.isEmpty()
                                                                     ? QJsonValue(QJsonValue::Null)
                                                                     : QJsonValue(profile.bannedUntil)}};
        // The same object goes under one of two keys, chosen per profile, so a client can be tried
        // against both shapes of the answer.
        answer.insert(profile.banUntilInData ? QStringLiteral("data") : QStringLiteral("extensions"), until);
        return Reply::json(answer, 403);
    }
    const TokenPair tokens = c.world().issueTokens(user->userId);
    // The session is filed with the pair just issued, so that a later request can be traced back
    // to it by either token. The address is a constant, not taken from the request.
    data.startSession(user->userId, tokens, QString::fromUtf8(c.header("User-Agent")), QStringLiteral("127.0.0.1"));
    QJsonObject answer = tokensJson(tokens);
    answer.insert(QStringLiteral("user"), data.userJson(*user));
    return Reply::json(answer);
}

Reply registerAccount(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString email = textField(body, QStringLiteral("email")).trimmed();
    const QString password = textField(body, QStringLiteral("password"));
    const QString displayName = textField(body, QStringLiteral("display_name")).trimmed();
    AccountData& data = accounts(c);

    QMap<QString, QString> errors;
    if (!isEmail(email))
        errors.insert(QStringLiteral("email"), QStringLiteral("Enter a valid email address"));
    // The password is measured as sent, since unlike the email and the display name it is not
    // trimmed: spaces count towards the 8.
    if (password.size() < 8)
        errors.insert(QStringLiteral("password"), QStringLiteral("Password must be at least 8 characters"));
    if (displayName.isEmpty() || displayName.size() > 32)
        errors.insert(QStringLiteral("display_name"), QStringLiteral("Display name must be 1 to 32 characters"));
    // The token is required only while a site key is set; with an empty key, registration needs no
    // captcha.
    if (!data.captchaSiteKey.isEmpty() && textField(body, QStringLiteral("captcha_token")).isEmpty())
        errors.insert(QStringLiteral("captcha_token"), QStringLiteral("Captcha required"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // Reached only with valid fields, and before addUser, so a taken address creates nothing.
    if (c.world().userByEmail(email))
        return Reply::error(409, QStringLiteral("An account with this email already exists"), QStringLiteral("email_taken"),
                            QStringLiteral("email"));

    // The account starts unverified. The new user gets tokens right away, but signIn answers 403
    // for as long as emailVerified is false.
    User& user = c.world().addUser(email, password, freeHandle(c.world(), email), displayName);
    user.emailVerified = false;
    data.issueVerificationToken(user.userId);
    const TokenPair tokens = c.world().issueTokens(user.userId);
    data.startSession(user.userId, tokens, QString::fromUtf8(c.header("User-Agent")), QStringLiteral("127.0.0.1"));
    QJsonObject answer = tokensJson(tokens);
    answer.insert(QStringLiteral("user"), data.userJson(user));
    return Reply::json(answer, 201);
}

// The mail requests answer the same whether or not the address has an account, so that they
// cannot be used to find out which addresses are registered.
Reply mailRequest(RequestContext& c, bool verification)
{
    const QString email = textField(c.jsonObject(), QStringLiteral("email")).trimmed();
    // A malformed address is refused before any lookup, so this error says nothing about accounts.
    if (!isEmail(email))
        return Reply::validation({{QStringLiteral("email"), QStringLiteral("Enter a valid email address")}});
    AccountData& data = accounts(c);
    if (User* user = c.world().userByEmail(email)) {
        // A verification request for an already verified account does nothing, yet falls through
        // to the same reply. A reset is recorded for any existing account, with a new id each
        // time.
        if (verification && !user->emailVerified)
            data.issueVerificationToken(user->userId);
        else if (!verification)
            data.recordMail(SentMail{QStringLiteral("password_reset"), user->email, World::newId()});
    }
    return Reply::json(QJsonObject{{QStringLiteral("detail"), verification
                                                                  ? QStringLiteral("If the address needs verifying, a new link was sent")
                                                                  : QStringLiteral("If the address has an account, a reset link was sent")}});
}

}  // namespace

// Sign-in, registration and verification, token refresh, sign-out and the current account, as
// the global service answers them.
void registerAuthRoutes(Router& router)
{
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/login"), Access::Public, signIn);
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/register"), Access::Public, registerAccount);

    // The link of the verification mail.
    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/auth/verify-email"), Access::Public, [](RequestContext& c) {
        if (!accounts(c).verify(c.queryValue(QStringLiteral("token"))))
            return Reply::error(400, QStringLiteral("Invalid or expired verification link"), QStringLiteral("invalid_token"));
        return Reply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("success")}});
    });
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/resend-verification"), Access::Public,
               [](RequestContext& c) { return mailRequest(c, true); });
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/forgot-password"), Access::Public,
               [](RequestContext& c) { return mailRequest(c, false); });

    // The refresh token is rotated on every use: the old one stops working once a new pair is out.
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/refresh"), Access::Public, [](RequestContext& c) {
        // A number, null or an empty text is treated like a missing field.
        const QJsonValue token = c.jsonObject().value(QStringLiteral("refresh_token"));
        if (!token.isString() || token.toString().isEmpty())
            return Reply::validation({{QStringLiteral("refresh_token"), QStringLiteral("Field required")}});
        const TokenCheck check = c.world().checkRefreshToken(token.toString());
        if (check.status == TokenStatus::Expired)
            return Reply::unauthorized(QStringLiteral("Refresh token expired"), QStringLiteral("token_expired"));
        // Expiry has its own code above; every other status that is not Valid ends here, as does a
        // valid token whose user no longer exists.
        if (check.status != TokenStatus::Valid || !c.world().userById(check.userId))
            return Reply::unauthorized(QStringLiteral("Invalid refresh token"), QStringLiteral("invalid_token"));
        // Checked before the revocation, so a banned user's refusal leaves the old token as it
        // was.
        if (accounts(c).profile(check.userId).banned)
            return Reply::forbidden(QStringLiteral("This account is banned"), QStringLiteral("account_banned"));
        c.world().revokeRefreshToken(token.toString());
        const TokenPair pair = c.world().issueTokens(check.userId);
        // The session is looked up by the old token and the new pair is added to it, so refreshing
        // continues one session instead of opening another. A token that belongs to no session
        // gets a new one.
        if (SignInSession* session = accounts(c).sessionOfRefreshToken(token.toString()))
            accounts(c).addTokens(*session, pair);
        else
            accounts(c).startSession(check.userId, pair, QString::fromUtf8(c.header("User-Agent")), QStringLiteral("127.0.0.1"));
        return Reply::json(tokensJson(pair));
    });

    // Ends the session of the token: its refresh token stops working too.
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/logout"), Access::SignedIn, [](RequestContext& c) {
        const QString token = bearerOf(c);
        if (SignInSession* session = accounts(c).sessionOfAccessToken(token))
            accounts(c).endSession(session->sessionId);
        // Runs whether or not a session was found, so the token used for signing out is revoked in
        // either case.
        c.world().revokeAccessToken(token);
        return Reply::empty(204);
    });

    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/me"), Access::SignedIn, [](RequestContext& c) {
        // Only a token that belongs to a session updates the time of last use; without one the
        // account is still returned. The route is SignedIn, which *c.user() below relies on.
        if (SignInSession* session = accounts(c).sessionOfAccessToken(bearerOf(c)))
            session->lastUsedAt = QDateTime::currentDateTimeUtc();
        return Reply::json(accounts(c).userJson(*c.user()));
    });

    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/config/public"), Access::Public, [](RequestContext& c) {
        // The same key that registerAccount tests: null here means that registration asks for no
        // captcha token.
        const QString key = accounts(c).captchaSiteKey;
        return Reply::json(QJsonObject{
            {QStringLiteral("turnstile_site_key"), key.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(key)},
            {QStringLiteral("registration_open"), true}});
    });
}

}  // namespace ch::devservice
