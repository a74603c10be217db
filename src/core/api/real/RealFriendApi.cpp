/*
 * Reads friends, friend requests and user lookups into typed values, and sends the requests that
 * change them. The two lists share a helper that builds a user from a list entry, filling what the
 * entry lacks before parsing. The lookup fills gaps in its own answer instead and treats an
 * unknown handle as an empty result, not an error. The actions send their request and discard the
 * answer.
 */
#include "core/api/real/RealFriendApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

#include <QDateTime>

namespace ch {
namespace {

const QString friendsPath = QStringLiteral("/api/v1/friends");

// Only these three show as themselves; anything else (also "invisible") shows as offline.
QString shownStatus(const QJsonValue& status)
{
    // A missing or non-string status converts to an empty string, matches none of the three names
    // and so ends up as offline.
    const QString s = status.toString();
    if (s == QLatin1String("online") || s == QLatin1String("idle") || s == QLatin1String("dnd"))
        return s;
    return QStringLiteral("offline");
}

// The friend's user from a list entry; the keys the entry does not carry get the fixed values of
// a user seen from outside (no e-mail, not an administrator, default privacy and limits).
User friendUser(const QJsonObject& entry, const QString& what, const QString& status, const DateTime& when)
{
    // Status and time come from the caller, because the two lists get them from different places.
    // The one time fills both date keys, since an entry is not read for separate ones.
    QJsonObject user{
        {QStringLiteral("user_id"), answers::requiredString(entry, QStringLiteral("user_id"), what)},
        {QStringLiteral("global_handle"), answers::requiredString(entry, QStringLiteral("global_handle"), what)},
        {QStringLiteral("display_name"), answers::requiredString(entry, QStringLiteral("display_name"), what)},
        {QStringLiteral("status"), status},
        {QStringLiteral("created_at"), when.toIsoString()},
        {QStringLiteral("updated_at"), when.toIsoString()},
    };
    // Avatar keys are copied only when the entry has a value, so a missing avatar stays a missing
    // key instead of an empty string.
    for (const QString& key : {QStringLiteral("avatar_url"), QStringLiteral("avatar_thumb_url"),
                               QStringLiteral("avatar_hash")}) {
        if (const auto value = answers::optionalString(entry, key, what))
            user.insert(key, *value);
    }
    return User::fromJson(user);
}

DateTime now() { return DateTime::fromQDateTime(QDateTime::currentDateTimeUtc()); }

} // namespace

RealFriendApi::RealFriendApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

QCoro::Task<QList<Friendship>> RealFriendApi::getFriends()
{
    const HttpResponse response = co_await global_.get(friendsPath);
    const QString what = QStringLiteral("friends");
    const QJsonObject body = answers::object(response, what);
    // Taken once, after the answer has arrived, so the entries of one read share the same time. It
    // says when the list was read, not when the friendship began.
    const DateTime readAt = now();
    QList<Friendship> out;
    for (const QJsonObject& entry : answers::listUnder<QJsonObject>(body, QStringLiteral("friends"), what)) {
        const User user = friendUser(entry, what, shownStatus(entry.value(QStringLiteral("status"))), readAt);
        // The other user's id is passed for both leading ids, as the entry is not read for an id
        // of its own. The requester stays empty for accepted friends.
        out.append(Friendship(user.userId(), user.userId(), FriendshipStatus::accepted, QString(), readAt, user));
    }
    co_return out;
}

QCoro::Task<QList<Friendship>> RealFriendApi::getPendingRequests()
{
    const HttpResponse response = co_await global_.get(friendsPath + QStringLiteral("/requests"));
    const QString what = QStringLiteral("friend requests");
    const QJsonObject body = answers::object(response, what);
    QList<Friendship> out;
    for (const QJsonObject& entry :
         answers::listUnder<QJsonObject>(body, QStringLiteral("pending_requests"), what)) {
        const QString direction = answers::requiredString(entry, QStringLiteral("direction"), what);
        const QString createdText = answers::requiredString(entry, QStringLiteral("created_at"), what);
        const auto createdAt = DateTime::parseIso(createdText);
        // One unreadable date fails the whole list; no entry is skipped quietly.
        if (!createdAt)
            throw DataError(what, QStringLiteral("created_at"), QStringLiteral("is not an ISO-8601 date"));
        // The status is fixed here, and a status in the entry itself is not looked at.
        const User user = friendUser(entry, what, QStringLiteral("offline"), *createdAt);
        // An incoming request from "u7" is recorded as requested by "u7". Any other direction
        // leaves the field empty, so an empty requester marks a request that is not incoming.
        const QString requestedBy = direction == QLatin1String("incoming") ? user.userId() : QString();
        out.append(Friendship(user.userId(), user.userId(), FriendshipStatus::pending, requestedBy, *createdAt, user));
    }
    co_return out;
}

QCoro::Task<std::optional<User>> RealFriendApi::lookupUserByHandle(QString handle)
{
    // Declared outside the try block so that only the request itself is guarded. Errors in reading
    // the answer further down are not caught here.
    HttpResponse response;
    try {
        const QueryParams query{{QStringLiteral("handle"), handle}};
        response = co_await global_.get(QStringLiteral("/api/v1/users/lookup"), query);
    } catch (const ApiError& error) {
        const auto* http = error.as<ApiHttpError>();
        // Only a 404 means that nobody has this handle. Other HTTP errors, and failures that are
        // not HTTP errors at all, go on to the caller.
        if (http && http->statusCode == 404)
            co_return std::nullopt;
        throw;
    }
    // A successful answer without data also counts as not found.
    if (answers::isAbsent(response.data))
        co_return std::nullopt;
    QJsonObject user = answers::object(response, QStringLiteral("user lookup"));
    // The lookup answer is a public profile; the keys it leaves out get a stranger's values.
    const QString localNow = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Adds a key only if it is missing altogether. One that is present is kept as it is, even when
    // its value is null.
    const auto fill = [&](const QString& key, const QJsonValue& value) {
        if (!user.contains(key))
            user.insert(key, value);
    };
    fill(QStringLiteral("email"), QString());
    fill(QStringLiteral("created_at"), localNow);
    fill(QStringLiteral("updated_at"), localNow);
    fill(QStringLiteral("status"), QStringLiteral("offline"));
    fill(QStringLiteral("is_admin"), false);
    co_return User::fromJson(user);
}

QCoro::Task<void> RealFriendApi::sendFriendRequest(QString userId)
{
    OrderedJson body = OrderedJson::object();
    // A new request names the user in the body. Accepting or rejecting one names the user in the
    // path, as in /api/v1/friends/requests/u7/accept.
    body["user_id"] = answers::utf8(userId);
    co_await global_.post(friendsPath + QStringLiteral("/requests"), answers::body(body));
}

QCoro::Task<void> RealFriendApi::acceptFriendRequest(QString userId)
{
    co_await global_.post(apiPath(friendsPath + QStringLiteral("/requests"), userId, QStringLiteral("accept")));
}

QCoro::Task<void> RealFriendApi::rejectFriendRequest(QString userId)
{
    co_await global_.post(apiPath(friendsPath + QStringLiteral("/requests"), userId, QStringLiteral("reject")));
}

QCoro::Task<void> RealFriendApi::removeFriend(QString userId)
{
    // Addresses the friend directly below the friends path, without the "requests" segment;
    // blockUser appends "block" to the same path.
    co_await global_.del(apiPath(friendsPath, userId));
}

QCoro::Task<void> RealFriendApi::blockUser(QString userId)
{
    co_await global_.post(apiPath(friendsPath, userId, QStringLiteral("block")));
}

} // namespace ch
