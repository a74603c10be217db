/*
 * Keeps the account side of the world in memory: verification tokens, sent mail, failed sign-ins,
 * sessions and data requests, and renders users, sessions and requests as JSON. Users themselves
 * belong to the World, which is asked for them by id and told which token digests to revoke. A
 * session records digests of its tokens, never the tokens, so lookups hash the given token first.
 * Signing in creates a session, later token pairs are added to it, and ending it revokes what it
 * has collected. Lookups return pointers or references into the stored records, so changes made
 * through them persist.
 */
#include "devservice/world/AccountData.h"

namespace ch::devservice {
namespace {

// Converts to UTC first, so 14:00 at offset +02:00 is written as 12:00:00.000Z.
QString isoTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A short device description from the User-Agent, as a sessions list shows it.
void describeAgent(const QString& agent, SignInSession& session)
{
    // The desktop client sends "CorvidHall/<version> (<system>)": the system names the device.
    const qsizetype open = agent.indexOf(u'(');
    // For "CorvidHall/1.2 (Windows 11)" the bracket is at index 15 and the length is 27, so 10
    // characters from index 16 give "Windows 11". Any other agent is named by its first word:
    // "Mozilla/5.0 (X11)" gives "Mozilla/5.0".
    if (agent.startsWith(QLatin1String("CorvidHall/")) && open > 0 && agent.endsWith(u')'))
        session.deviceName = agent.mid(open + 1, agent.size() - open - 2);
    else
        session.deviceName = agent.isEmpty() ? QStringLiteral("Unknown device") : agent.section(u' ', 0, 0);
    const QString lower = agent.toLower();
    // The first match wins, and the whole agent string is searched, not just the device name.
    session.os = lower.contains(QLatin1String("windows")) ? QStringLiteral("Windows")
        : lower.contains(QLatin1String("mac"))            ? QStringLiteral("macOS")
        : lower.contains(QLatin1String("linux"))          ? QStringLiteral("Linux")
                                                          : QStringLiteral("Unknown");
    session.browser = QStringLiteral("CorvidHall Desktop");
}

}  // namespace

AccountData::AccountData(World& world) : m_world(world) {}

// Joins the World's user with the profile kept here. Avatar, status message and update time are
// constant nulls, the status is always "online", and the upload limit is 25 × 1024 × 1024 bytes.
QJsonObject AccountData::userJson(const User& user)
{
    const AccountProfile& p = profile(user.userId);
    return QJsonObject{
        {QStringLiteral("user_id"), user.userId},
        {QStringLiteral("global_handle"), user.globalHandle},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("avatar_url"), QJsonValue::Null},
        {QStringLiteral("avatar_thumb_url"), QJsonValue::Null},
        {QStringLiteral("avatar_hash"), QJsonValue::Null},
        {QStringLiteral("display_name"), user.displayName},
        {QStringLiteral("status"), QStringLiteral("online")},
        {QStringLiteral("status_message"), QJsonValue::Null},
        {QStringLiteral("created_at"), isoTime(user.createdAt)},
        {QStringLiteral("updated_at"), QJsonValue::Null},
        {QStringLiteral("is_admin"), user.isAdmin},
        {QStringLiteral("server_order"), QJsonArray()},
        {QStringLiteral("server_layout"), p.serverLayout},
        {QStringLiteral("dm_privacy"), p.dmPrivacy},
        {QStringLiteral("group_add_privacy"), p.groupAddPrivacy},
        {QStringLiteral("emoji_rarity_opt_out"), p.emojiRarityOptOut},
        {QStringLiteral("limits"), QJsonObject()},
        {QStringLiteral("max_upload_bytes"), 26214400},
        {QStringLiteral("is_banned"), p.banned},
    };
}

// The token is stored even when the user is unknown; only the mail is skipped then. Earlier tokens
// of the same user are not withdrawn, so several can be open at once.
QString AccountData::issueVerificationToken(const QString& userId)
{
    const QString token = World::newId() + World::newId();
    m_verificationTokens.insert(token, userId);
    if (const User* user = m_world.userById(userId))
        recordMail(SentMail{QStringLiteral("verification"), user->email, token});
    return token;
}

void AccountData::recordMail(SentMail mail)
{
    // The mail is stored before the callback runs, so a listener that looks up the token already
    // finds it.
    m_outbox.append(std::move(mail));
    if (onMail)
        onMail(m_outbox.constLast());
}

// Searches from the newest mail backwards, so a resent verification wins over the earlier one. The
// outbox is not changed by verify, so a token found here may already be used. Without a match the
// result is an empty string.
QString AccountData::verificationTokenFor(const QString& email) const
{
    for (auto it = m_outbox.crbegin(); it != m_outbox.crend(); ++it)
        if (it->kind == QLatin1String("verification") && it->email.compare(email, Qt::CaseInsensitive) == 0)
            return it->token;
    return {};
}

bool AccountData::verify(const QString& token)
{
    const auto it = m_verificationTokens.find(token);
    if (it == m_verificationTokens.end())
        return false;
    User* user = m_world.userById(it.value());
    // A token works once. It is erased after its user id has been read and before the user is
    // checked, so a token whose user no longer exists is used up too.
    m_verificationTokens.erase(it);
    if (!user)
        return false;
    user->emailVerified = true;
    return true;
}

// Whole seconds until the login may be tried again, 0 when it is not locked. Logins are compared
// in lower case, as recordLoginFailure stores them.
int AccountData::lockoutRemaining(const QString& login) const
{
    const auto it = m_failures.constFind(login.toLower());
    if (it == m_failures.cend() || !it->lockedUntil.isValid())
        return 0;
    const qint64 left = QDateTime::currentDateTimeUtc().secsTo(it->lockedUntil);
    return left > 0 ? int(left) : 0;
}

void AccountData::recordLoginFailure(const QString& login)
{
    Failures& f = m_failures[login.toLower()];
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The window runs from its first failure and does not slide. The first failure after it has
    // run out starts a new window with a count of zero and no lock.
    if (!f.windowStart.isValid() || f.windowStart.secsTo(now) > loginLockoutSeconds) {
        f.windowStart = now;
        f.count = 0;
        f.lockedUntil = {};
    }
    // The count is raised before the comparison, so the failure that reaches the limit sets the
    // lock: with a limit of 5, the fifth does. Further failures in the same window move the end of
    // the lock forward.
    if (++f.count >= loginAttemptLimit)
        f.lockedUntil = now.addSecs(loginLockoutSeconds);
}

SignInSession& AccountData::startSession(const QString& userId, const TokenPair& tokens, const QString& userAgent,
                                         const QString& ipAddress)
{
    SignInSession session;
    session.sessionId = World::newId();
    session.userId = userId;
    describeAgent(userAgent, session);
    session.ipAddress = ipAddress;
    session.createdAt = QDateTime::currentDateTimeUtc();
    m_sessions.push_back(std::move(session));
    // The tokens go to the stored record, because the local one has been moved from.
    addTokens(m_sessions.back(), tokens);
    return m_sessions.back();
}

// Access digests pile up while the refresh digest is replaced: after sign-in and two refreshes a
// session holds three access digests and one refresh digest. The old access digests are kept so
// that endSession can revoke them all.
void AccountData::addTokens(SignInSession& session, const TokenPair& tokens)
{
    session.accessDigests.insert(World::tokenDigest(tokens.accessToken));
    session.refreshDigest = World::tokenDigest(tokens.refreshToken);
    session.lastUsedAt = QDateTime::currentDateTimeUtc();
}

// Finds the session by any access token it was ever given, not just the latest; null when there is
// none.
SignInSession* AccountData::sessionOfAccessToken(const QString& accessToken)
{
    const QByteArray d = World::tokenDigest(accessToken);
    for (SignInSession& s : m_sessions)
        if (s.accessDigests.contains(d))
            return &s;
    return nullptr;
}

// Only the newest refresh token leads to a session, since addTokens overwrites the previous
// digest.
SignInSession* AccountData::sessionOfRefreshToken(const QString& refreshToken)
{
    const QByteArray d = World::tokenDigest(refreshToken);
    for (SignInSession& s : m_sessions)
        if (s.refreshDigest == d)
            return &s;
    return nullptr;
}

void AccountData::endSession(const QString& sessionId)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->sessionId != sessionId)
            continue;
        // The digests live in the record, so they have to be revoked before it is erased. An
        // unknown session id changes nothing.
        for (const QByteArray& d : std::as_const(it->accessDigests))
            m_world.revokeAccessDigest(d);
        m_world.revokeRefreshDigest(it->refreshDigest);
        m_sessions.erase(it);
        return;
    }
}

// The pointers lead into the stored sessions, and endSession erases the record behind one; copy
// what is needed from a session before ending it.
QList<SignInSession*> AccountData::sessionsOf(const QString& userId)
{
    QList<SignInSession*> out;
    for (SignInSession& s : m_sessions)
        if (s.userId == userId)
            out.append(&s);
    return out;
}

DataRequestRecord& AccountData::addDataRequest(const QString& userId, const QString& kind)
{
    DataRequestRecord r;
    r.requestId = World::newId();
    r.userId = userId;
    r.kind = kind;
    r.requestedAt = QDateTime::currentDateTimeUtc();
    // The status is not set here, so a new request starts with the default of its type.
    m_dataRequests.push_back(std::move(r));
    return m_dataRequests.back();
}

DataRequestRecord* AccountData::dataRequest(const QString& requestId)
{
    for (DataRequestRecord& r : m_dataRequests)
        if (r.requestId == requestId)
            return &r;
    return nullptr;
}

QList<DataRequestRecord*> AccountData::dataRequestsOf(const QString& userId)
{
    QList<DataRequestRecord*> out;
    for (DataRequestRecord& r : m_dataRequests)
        if (r.userId == userId)
            out.append(&r);
    return out;
}

// An empty review note and an unset expiry are sent as null, not as empty strings. The review time
// and the error are always null.
QJsonObject AccountData::dataRequestJson(const DataRequestRecord& request)
{
    return QJsonObject{
        {QStringLiteral("request_id"), request.requestId},
        {QStringLiteral("kind"), request.kind},
        {QStringLiteral("status"), request.status},
        {QStringLiteral("requested_at"), isoTime(request.requestedAt)},
        {QStringLiteral("reviewed_at"), QJsonValue::Null},
        {QStringLiteral("review_note"), request.reviewNote.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(request.reviewNote)},
        {QStringLiteral("result_expires_at"),
         request.resultExpiresAt.isValid() ? QJsonValue(isoTime(request.resultExpiresAt)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("error"), QJsonValue::Null},
    };
}

// The token_id is the session's id, not a token or its digest. Whether this is the caller's own
// session cannot be told from the record, so the caller passes it in.
QJsonObject AccountData::sessionJson(const SignInSession& s, bool current)
{
    return QJsonObject{
        {QStringLiteral("token_id"), s.sessionId},
        {QStringLiteral("device_name"), s.deviceName},
        {QStringLiteral("os"), s.os},
        {QStringLiteral("browser"), s.browser},
        {QStringLiteral("ip_address"), s.ipAddress.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.ipAddress)},
        {QStringLiteral("created_at"), s.createdAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("last_used_at"), s.lastUsedAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("is_current"), current},
        {QStringLiteral("country"), s.country.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.country)},
        {QStringLiteral("city"), s.city.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.city)},
    };
}

}  // namespace ch::devservice
