// What clients upload for diagnosis: batches of client error reports and battery reports. The
// operators' console reads them back through the admin routes.

#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/AdminData.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ch::devservice {
namespace {

// The refusal text in postClientErrors spells this number out, so change both together. The config
// route reports it to operators.
constexpr int maxBatch = 100;

AdminData& admin(RequestContext& c)
{
    return c.world().part<AdminData>();
}

// Takes a batch in part: unsound reports are skipped and the rest are stored, so the sender must
// compare "accepted" with what it sent. Of three reports, one without "ts", two are stored and the
// answer says 2.
Reply postClientErrors(RequestContext& c)
{
    const QJsonValue events = c.jsonObject().value(QStringLiteral("events"));
    if (!events.isArray())
        return Reply::validation({{QStringLiteral("events"), QStringLiteral("Must be a list of reports")}});
    const QJsonArray list = events.toArray();
    // Too large a batch is refused before anything is stored: 100 reports pass, 101 leave no
    // trace.
    if (list.size() > maxBatch)
        return Reply::validation({{QStringLiteral("events"), QStringLiteral("At most 100 reports a batch")}});
    int accepted = 0;
    // Taken once, so that all reports of a batch carry the same time of receipt.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QJsonValue& item : list) {
        // An entry that is not an object becomes an empty one here, and so fails the test below
        // like a report without its keys. "ts" must be a text as well; a numeric time gets the
        // report skipped.
        const QJsonObject event = item.toObject();
        // A report needs its kind and its text; anything else is dropped, not fatal to the batch.
        if (!event.value(QStringLiteral("errorType")).isString() || !event.value(QStringLiteral("message")).isString()
            || !event.value(QStringLiteral("ts")).isString())
            continue;
        // The event is kept whole, with keys that are not checked here, beside its fingerprint and
        // the id of the account that sent it.
        admin(c).clientErrors().append(ClientErrorReport{AdminData::fingerprintOf(event), c.userId, event, now});
        ++accepted;
    }
    return Reply::json(QJsonObject{{QStringLiteral("accepted"), accepted}});
}

Reply postBattery(RequestContext& c)
{
    const QJsonValue report = c.json();
    // Only the shape is checked, not the keys: {} is refused, and any object with at least one key
    // is stored as it came.
    if (!report.isObject() || report.toObject().isEmpty())
        return Reply::validation({{QStringLiteral("report"), QStringLiteral("Must be a non-empty object")}});
    admin(c).batteryReports().append(BatteryReport{c.userId, report.toObject(), QDateTime::currentDateTimeUtc()});
    return Reply::json(QJsonObject{{QStringLiteral("accepted"), 1}});
}

// The service's own health, self-test and configuration are for operators only.
Handler operatorsOnly(Handler handler)
{
    // Wraps a handler in a test that runs at each request, not at registration, so the account's
    // current isAdmin value decides. The handler is moved into the returned function, which owns
    // it from then on.
    return [handler = std::move(handler)](RequestContext& c) {
        const User* user = c.user();
        // The null test must come first, as isAdmin is read through the pointer. A wrapped handler
        // can therefore rely on there being a user.
        if (!user || !user->isAdmin)
            return Reply::forbidden(QStringLiteral("Administrators only"), QStringLiteral("admin_required"));
        return handler(c);
    };
}

// Constant values, so the health answer does not vary with the build.
QJsonObject buildInfo()
{
    return QJsonObject{{QStringLiteral("version"), QStringLiteral("local")},
                       {QStringLiteral("git_sha"), QStringLiteral("0000000")},
                       {QStringLiteral("build_time"), QStringLiteral("1970-01-01T00:00:00Z")}};
}

Reply health(RequestContext& c)
{
    QJsonObject components{{QStringLiteral("rest"), QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}}},
                           {QStringLiteral("gateway"), QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}}}};
    // A server is named by its handle, or by its id when it has none, so the key is never a bare
    // "cs:". The state follows from the address alone: an empty one means "down", and no
    // connection is tried.
    for (const CommunityServer& s : c.world().servers())
        components.insert(QStringLiteral("cs:") + (s.handle.isEmpty() ? s.serverId : s.handle), s.csUrl.isEmpty() ? QStringLiteral("down") : QStringLiteral("ok"));
    return Reply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")},
                                   {QStringLiteral("components"), components},
                                   {QStringLiteral("build_info"), buildInfo()}});
}

Reply selfTest(RequestContext& c)
{
    QJsonArray results;
    // The accounts check passes when the world holds at least one user. "success" below repeats
    // this condition, so a new check that can fail must be added there too.
    results.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("accounts")}, {QStringLiteral("passed"), !c.world().users().empty()},
                               {QStringLiteral("error"), QJsonValue::Null}, {QStringLiteral("duration_ms"), 0.1}});
    results.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("registry")}, {QStringLiteral("passed"), true},
                               {QStringLiteral("error"), QJsonValue::Null}, {QStringLiteral("duration_ms"), 0.1}});
    return Reply::json(QJsonObject{{QStringLiteral("success"), !c.world().users().empty()},
                                   {QStringLiteral("results"), results},
                                   {QStringLiteral("finished_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                                   {QStringLiteral("datastore"), QJsonObject{{QStringLiteral("host"), QStringLiteral("memory")}}}});
}

// The lifetimes and the server count are read from the world at each call, the lifetimes in
// seconds. The batch limit is the constant that postClientErrors enforces.
Reply config(RequestContext& c)
{
    // Redacted: lifetimes and counts, never a secret.
    return Reply::json(QJsonObject{{QStringLiteral("config"),
                                    QJsonObject{{QStringLiteral("access_token_lifetime_s"), qint64(c.world().accessTokenLifetime().count())},
                                                {QStringLiteral("refresh_token_lifetime_s"), qint64(c.world().refreshTokenLifetime().count())},
                                                {QStringLiteral("community_servers"), int(c.world().servers().size())},
                                                {QStringLiteral("client_error_batch_max"), maxBatch}}}});
}

}  // namespace

void registerDiagnosticsRoutes(Router& router)
{
    // The reading routes have two gates: the router asks for a signed-in account, and
    // operatorsOnly then asks for an administrator. Leaving out the wrapper on a new one would
    // open it to every account.
    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/diagnostics/health"), Access::SignedIn, operatorsOnly(health));
    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/diagnostics/self-test"), Access::SignedIn, operatorsOnly(selfTest));
    router.add(Backend::Global, "GET", QStringLiteral("/api/v1/diagnostics/config"), Access::SignedIn, operatorsOnly(config));
    // The two upload routes are not wrapped, because ordinary clients send these reports. They
    // still need a signed-in account, whose id is stored with each report.
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/diagnostics/client-errors"), Access::SignedIn,
               postClientErrors);
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/diagnostics/battery"), Access::SignedIn, postBattery);
}

}  // namespace ch::devservice
