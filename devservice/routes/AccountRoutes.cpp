/*
 * Serves the signed-in user's own account on the global backend. registerAccountRoutes binds paths
 * to handlers, which read the JSON body, check it, and then change the user, the world or the
 * AccountData part they all share. Handlers that change settings collect or return field errors
 * before the first write, so a refused request leaves the account as it was. The bearer token of
 * the request, compared by digest, tells the session that is asking from the account's other
 * sessions.
 */
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/GatewayFanout.h"

#include <QJsonArray>
#include <QUrl>

namespace ch::devservice {
namespace {

// The part of the world that holds profiles, sign-in sessions and data requests; the reference is
// to shared state, so a handler's change is seen by later requests.
AccountData& accounts(RequestContext& c)
{
    return c.world().part<AccountData>();
}

// Takes the access token out of the Authorization header, or gives an empty string when the header
// is missing or has another scheme.
QString bearerOf(const RequestContext& context)
{
    const QByteArray value = context.header("Authorization").trimmed();
    // The scheme with its space is 7 characters and is matched without regard to case: "Bearer
    // abc" gives "abc", while a bare "Bearer" is too short and gives nothing.
    if (value.size() > 7 && value.left(7).compare("bearer ", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(value.mid(7).trimmed());
    return {};
}

// The values updatePrivacy accepts for both of its keys; its error message spells out the same
// three and must change with them.
const QStringList privacyChoices{QStringLiteral("everyone"), QStringLiteral("mutual"), QStringLiteral("friends")};

// Works as a patch: keys missing from the body stay as they are. New values wait in the two
// optionals until all checks have passed, so one bad field keeps the other from being applied too.
Reply updateProfile(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    User& user = *c.user();
    AccountProfile& profile = accounts(c).profile(user.userId);
    QMap<QString, QString> errors;
    std::optional<QString> displayName;
    std::optional<bool> optOut;
    if (body.contains(QStringLiteral("display_name"))) {
        // Trimmed before the length check, so a name of spaces counts as empty and outer spaces do
        // not use up the 32 characters. A value that is not a string also reads as empty here and
        // is refused below.
        const QString name = body.value(QStringLiteral("display_name")).toString().trimmed();
        if (!body.value(QStringLiteral("display_name")).isString() || name.isEmpty() || name.size() > 32)
            errors.insert(QStringLiteral("display_name"), QStringLiteral("Display name must be 1 to 32 characters"));
        else
            displayName = name;
    }
    if (body.contains(QStringLiteral("emoji_rarity_opt_out"))) {
        if (!body.value(QStringLiteral("emoji_rarity_opt_out")).isBool())
            errors.insert(QStringLiteral("emoji_rarity_opt_out"), QStringLiteral("Must be true or false"));
        else
            optOut = body.value(QStringLiteral("emoji_rarity_opt_out")).toBool();
    }
    // The one refused field's message is the answer's text too, as the account screens show it.
    if (!errors.isEmpty())
        return Reply::validation(errors, errors.size() == 1 ? errors.first() : QStringLiteral("Validation failed"));
    // Reached when the body holds neither known key; an empty patch is refused rather than
    // answered as a success.
    if (!displayName && !optOut)
        return Reply::validation({}, QStringLiteral("Nothing to change"));
    if (displayName)
        user.displayName = *displayName;
    if (optOut)
        profile.emojiRarityOptOut = *optOut;
    // Built after the assignments, so the answer shows the account as it now is.
    return Reply::json(accounts(c).userJson(user));
}

// Checks the form of the three fields first, then the current password, and changes the password
// last.
Reply changePassword(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString current = body.value(QStringLiteral("current_password")).toString();
    const QString next = body.value(QStringLiteral("new_password")).toString();
    const QString confirm = body.value(QStringLiteral("new_password_confirm")).toString();
    User& user = *c.user();
    QMap<QString, QString> errors;
    if (current.isEmpty())
        errors.insert(QStringLiteral("current_password"), QStringLiteral("Field required"));
    // At most one error concerns the new password: a short one is reported as short, and the
    // comparison with the confirmation is made once the length is right.
    if (next.size() < 8)
        errors.insert(QStringLiteral("new_password"), QStringLiteral("Password must be at least 8 characters"));
    else if (next != confirm)
        errors.insert(QStringLiteral("new_password_confirm"), QStringLiteral("Passwords do not match"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // 400, not 401: a wrong password is no reason to end the session.
    if (!c.world().checkPassword(user, current))
        return Reply::error(400, QStringLiteral("Current password is incorrect"), QStringLiteral("invalid_password"),
                            QStringLiteral("current_password"));
    c.world().setPassword(user, next);
    // Every other sign-in of the account ends with the old password.
    const QString token = bearerOf(c);
    for (SignInSession* s : accounts(c).sessionsOf(user.userId))
        if (!s->accessDigests.contains(World::tokenDigest(token)))
            accounts(c).endSession(s->sessionId);
    return Reply::empty(204);
}

// Sets one or both privacy choices; the answer holds both, including the one the request left out.
Reply updatePrivacy(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    AccountProfile& profile = accounts(c).profile(c.user()->userId);
    QMap<QString, QString> errors;
    for (const QString& key : {QStringLiteral("dm_privacy"), QStringLiteral("group_add_privacy")}) {
        // An absent key passes. A value that is not a string reads as empty text, which is not
        // among the choices, so null or a number is refused.
        if (body.contains(key) && !privacyChoices.contains(body.value(key).toString()))
            errors.insert(key, QStringLiteral("Must be one of everyone, mutual, friends"));
    }
    if (!errors.isEmpty())
        return Reply::validation(errors);
    if (body.contains(QStringLiteral("dm_privacy")))
        profile.dmPrivacy = body.value(QStringLiteral("dm_privacy")).toString();
    if (body.contains(QStringLiteral("group_add_privacy")))
        profile.groupAddPrivacy = body.value(QStringLiteral("group_add_privacy")).toString();
    return Reply::json(QJsonObject{{QStringLiteral("dm_privacy"), profile.dmPrivacy},
                                   {QStringLiteral("group_add_privacy"), profile.groupAddPrivacy}});
}

// Replaces the stored layout as a whole; nothing is merged, and an empty list clears it. The
// entries must be objects, but what is inside them is stored without a check.
Reply setServerLayout(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QJsonValue layout = body.value(QStringLiteral("layout"));
    if (!layout.isArray())
        return Reply::validation({{QStringLiteral("layout"), QStringLiteral("Must be a list")}});
    for (const QJsonValue& entry : layout.toArray())
        if (!entry.isObject())
            return Reply::validation({{QStringLiteral("layout"), QStringLiteral("Every entry must be an object")}});
    const QJsonValue origin = body.value(QStringLiteral("origin_device_id"));
    // The origin may be absent or null, which both mean that no device named itself; any other
    // value that is not a string is refused.
    if (!origin.isUndefined() && !origin.isNull() && !origin.isString())
        return Reply::validation({{QStringLiteral("origin_device_id"), QStringLiteral("Must be a text")}});
    // Stored before the event goes out, so a device that asks for the layout on hearing the event
    // gets the new one.
    accounts(c).profile(c.user()->userId).serverLayout = layout.toArray();
    // Every device of the user hears of it; the saving device knows itself by the origin.
    QJsonObject event{{QStringLiteral("server_layout"), layout}};
    // The key is left out of the event when no origin was given, rather than sent as null.
    if (origin.isString())
        event.insert(QStringLiteral("origin_device_id"), origin);
    publishUserEvent(c, c.user()->userId, QStringLiteral("SETTINGS_UPDATED"), event);
    return Reply::empty(204);
}

// Opens an export or erasure request after the user has confirmed it with the password.
Reply createDataRequest(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString kind = body.value(QStringLiteral("kind")).toString();
    const QString password = body.value(QStringLiteral("password")).toString();
    QMap<QString, QString> errors;
    if (kind != QLatin1String("export") && kind != QLatin1String("erasure"))
        errors.insert(QStringLiteral("kind"), QStringLiteral("Must be export or erasure"));
    if (password.isEmpty())
        errors.insert(QStringLiteral("password"), QStringLiteral("Field required"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    User& user = *c.user();
    // Checked before the search for open requests, so the 409 below is told to callers who know
    // the password.
    if (!c.world().checkPassword(user, password))
        return Reply::forbidden(QStringLiteral("Password is incorrect"), QStringLiteral("invalid_password"));
    AccountData& data = accounts(c);
    // One unfinished request per kind: an open export blocks a second export but not an erasure,
    // and a finished one blocks nothing.
    for (const DataRequestRecord* r : data.dataRequestsOf(user.userId))
        if (r->kind == kind && !r->isTerminal())
            return Reply::error(409, QStringLiteral("You already have a request of this kind in progress"),
                                QStringLiteral("request_in_progress"));
    return Reply::json(AccountData::dataRequestJson(data.addDataRequest(user.userId, kind)), 201);
}

// Gives the address of a finished export. The checks go from ownership to readiness to expiry, so
// a stranger learns nothing about the state of the request.
Reply dataRequestDownload(RequestContext& c)
{
    DataRequestRecord* request = accounts(c).dataRequest(c.param(QStringLiteral("requestId")));
    // Another user's request is answered as if it did not exist.
    if (!request || request->userId != c.user()->userId)
        return Reply::notFound(QStringLiteral("Data request not found"));
    // An erasure has no download and is answered like an export that is still running.
    if (request->kind != QLatin1String("export") || request->status != QLatin1String("completed"))
        return Reply::error(409, QStringLiteral("The export is not ready"), QStringLiteral("not_ready"));
    // A request without a valid expiry time passes this check and counts as not expired.
    if (request->resultExpiresAt.isValid() && request->resultExpiresAt < QDateTime::currentDateTimeUtc())
        return Reply::error(410, QStringLiteral("The export has expired"), QStringLiteral("expired"));
    const QString url = c.listener.baseUrl + QStringLiteral("/_downloads/") + QString::fromLatin1(QUrl::toPercentEncoding(request->requestId))
        + QStringLiteral(".zip?signature=") + World::newId();
    return Reply::json(QJsonObject{{QStringLiteral("url"), url}});
}

}  // namespace

// The signed-in user's own account: profile, password, privacy, server layout, sign-in sessions
// and data requests.
void registerAccountRoutes(Router& router)
{
    router.add(Backend::Global, "PATCH", QStringLiteral("/api/v1/me/profile"), Access::SignedIn, updateProfile);
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/auth/change-password"), Access::SignedIn, changePassword);
    router.add(Backend::Global, "PATCH", QStringLiteral("/api/v1/users/me/privacy"), Access::SignedIn, updatePrivacy);
    router.add(Backend::Global, "PUT", QStringLiteral("/api/v1/users/me/server-layout"), Access::SignedIn, setServerLayout);

    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/me/sessions"), Access::SignedIn, [](RequestContext& c) {
        // The digest of the caller's own token; the session that holds it is marked as the current
        // one in the list.
        const QByteArray current = World::tokenDigest(bearerOf(c));
        QJsonArray list;
        for (const SignInSession* s : accounts(c).sessionsOf(c.user()->userId))
            list.append(AccountData::sessionJson(*s, s->accessDigests.contains(current)));
        return Reply::json(QJsonObject{{QStringLiteral("sessions"), list}});
    });
    router.add(Backend::Global, "DELETE", QStringLiteral("/api/v1/me/sessions/:sessionId"), Access::SignedIn,
               [](RequestContext& c) {
                   const QString id = c.param(QStringLiteral("sessionId"));
                   // Searching the caller's own sessions, not all of them, means that another
                   // user's session id ends in the same 404 as an unknown one.
                   for (const SignInSession* s : accounts(c).sessionsOf(c.user()->userId)) {
                       if (s->sessionId == id) {
                           accounts(c).endSession(id);
                           return Reply::empty(204);
                       }
                   }
                   return Reply::notFound(QStringLiteral("Session not found"));
               });
    // Ends every other session of the account; the one asking stays signed in.
    router.add(Backend::Global, "DELETE", QStringLiteral("/api/v1/me/sessions"), Access::SignedIn, [](RequestContext& c) {
        const QByteArray current = World::tokenDigest(bearerOf(c));
        // The ids are copied first, so the loop that ends sessions does not lean on session
        // pointers while sessions go away.
        QStringList others;
        for (const SignInSession* s : accounts(c).sessionsOf(c.user()->userId))
            if (!s->accessDigests.contains(current))
                others.append(s->sessionId);
        for (const QString& id : others)
            accounts(c).endSession(id);
        return Reply::empty(204);
    });

    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/me/data-requests"), Access::SignedIn, [](RequestContext& c) {
        QJsonArray list;
        // Unfinished and finished requests are both listed; the answer is a bare array, not an
        // object around it.
        for (const DataRequestRecord* r : accounts(c).dataRequestsOf(c.user()->userId))
            list.append(AccountData::dataRequestJson(*r));
        return Reply::json(list);
    });
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/me/data-requests"), Access::SignedIn, createDataRequest);
    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/me/data-requests/:requestId/download"), Access::SignedIn,
               dataRequestDownload);
}

}  // namespace ch::devservice
