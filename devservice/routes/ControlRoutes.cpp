// The test-control interface over HTTP, for scripts and tests that run the service as a process.
// Only the global listener serves it; its requests are neither journaled nor subject to faults.
#include "devservice/Control.h"
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>

namespace ch::devservice {

namespace {

// Sent by injectFault as the general message of its 422 answer, with no field named, because a
// body of another shape has no fields to blame.
const QString objectExpected = QStringLiteral("The body must be a JSON object");

// Reads the optional target keys "listener" and "user_id" shared by the gateway operations.
GatewayTarget targetOf(const QJsonObject& body)
{
    // A key that is absent, null or not a text reads as an empty text here, which stands for "not
    // given". The handlers run checkTarget first, so that a number under "listener" is refused
    // instead of being taken for a missing one.
    return GatewayTarget{body.value(QLatin1String("listener")).toString(), body.value(QLatin1String("user_id")).toString()};
}

// An empty name passes, since the listener is optional. Any other name must be the global
// listener's id or one for which the service has an address, so a community server without an
// address does not count as a listener.
bool isKnownListener(RequestContext& context, const QString& listener)
{
    return listener.isEmpty() || listener == ListenerInfo::globalId() || !context.service.csUrl(listener).isEmpty();
}

// Adds field errors to `errors` and returns nothing; the caller must test the map before it uses
// targetOf. The "user_id" is checked for its type only: an id that belongs to no account passes.
void checkTarget(RequestContext& context, const QJsonObject& body, QMap<QString, QString>& errors)
{
    for (const char* key : {"listener", "user_id"}) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            errors.insert(QLatin1String(key), QStringLiteral("Must be a string"));
    }
    // A listener of the wrong type already has its error, so the lookup is left for a text or a
    // missing value.
    if (!errors.contains(QStringLiteral("listener")) && !isKnownListener(context, targetOf(body).listener))
        errors.insert(QStringLiteral("listener"), QStringLiteral("No such listener"));
}

// An optional whole number in [min, max]; `fallback` when absent.
std::optional<int> intField(const QJsonObject& body, const char* key, int fallback, int min, int max,
                            QMap<QString, QString>& errors)
{
    const QJsonValue value = body.value(QLatin1String(key));
    // Null counts as absent. The fallback is returned as it stands, without the range test below.
    if (value.isUndefined() || value.isNull())
        return fallback;
    const double number = value.toDouble(-1e300);
    // The round trip through qint64 finds fractions: 2.5 becomes 2 and is refused, while 3.0 stays
    // 3 and passes. Both bounds are allowed values.
    if (!value.isDouble() || number != double(qint64(number)) || number < min || number > max) {
        // An empty result means that an error has been recorded. Callers can therefore put any
        // number in its place with value_or and go on collecting errors, as long as they return
        // before that number is used.
        errors.insert(QLatin1String(key), QStringLiteral("Must be a whole number from %1 to %2").arg(min).arg(max));
        return std::nullopt;
    }
    return int(number);
}

// Gives a script the ids, handles and addresses it needs for the other control calls, such as a
// "user_id" or "listener" to aim at.
Reply world(RequestContext& context)
{
    QJsonArray servers;
    for (const CommunityServer& server : context.world().servers()) {
        QJsonArray channels;
        for (const Channel& channel : server.channels)
            channels.append(QJsonObject{{QStringLiteral("channel_id"), channel.channelId},
                                        {QStringLiteral("name"), channel.name},
                                        {QStringLiteral("type"), channel.type}});
        // A server without an address still appears, with an empty "gateway_url", so that no
        // gateway address is derived from an empty one.
        servers.append(QJsonObject{{QStringLiteral("server_id"), server.serverId},
                                   {QStringLiteral("name"), server.name},
                                   {QStringLiteral("handle"), server.handle},
                                   {QStringLiteral("cs_url"), server.csUrl},
                                   {QStringLiteral("gateway_url"),
                                    server.csUrl.isEmpty() ? QString() : DevService::gatewayUrl(server.csUrl)},
                                   {QStringLiteral("channels"), channels}});
    }
    QJsonArray users;
    for (const User& user : context.world().users())
        users.append(QJsonObject{{QStringLiteral("user_id"), user.userId},
                                 {QStringLiteral("email"), user.email},
                                 {QStringLiteral("global_handle"), user.globalHandle},
                                 {QStringLiteral("display_name"), user.displayName}});
    const QString global = context.service.globalUrl();
    return Reply::json(QJsonObject{{QStringLiteral("global_url"), global},
                                   {QStringLiteral("gateway_url"), DevService::gatewayUrl(global)},
                                   {QStringLiteral("community_servers"), servers},
                                   {QStringLiteral("users"), users}});
}

// Errors of the frame and of the target are gathered first, so one answer names them all, and
// nothing is sent unless both are sound.
Reply pushFrame(RequestContext& context)
{
    const QJsonObject body = context.jsonObject();
    QMap<QString, QString> errors;
    if (!body.value(QLatin1String("frame")).isString())
        errors.insert(QStringLiteral("frame"), QStringLiteral("Must be a string"));
    checkTarget(context, body, errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // The frame goes on as the text it is. It is not parsed here, so a test can also push one that
    // is not valid JSON.
    const int delivered = context.control().pushFrame(body.value(QLatin1String("frame")).toString(), targetOf(body));
    return Reply::json(QJsonObject{{QStringLiteral("delivered"), delivered}});
}

// Both target keys may be left out; they then reach the control object as empty texts. The answer
// holds the count that it returns.
Reply dropConnections(RequestContext& context)
{
    const QJsonObject body = context.jsonObject();
    QMap<QString, QString> errors;
    checkTarget(context, body, errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    const int dropped = context.control().dropGatewayConnections(targetOf(body));
    return Reply::json(QJsonObject{{QStringLiteral("dropped"), dropped}});
}

// Builds a Fault from the body field by field and collects every error on the way. The fault is
// registered only after the whole body has passed, so a refused request leaves no fault behind.
Reply injectFault(RequestContext& context)
{
    if (!context.json().isObject())
        return Reply::validation({}, objectExpected);
    const QJsonObject body = context.jsonObject();
    QMap<QString, QString> errors;
    Fault fault;

    const QJsonValue method = body.value(QLatin1String("method"));
    // Upper case lets "get" match as "GET". With the key absent or null, the method keeps the
    // value that a new Fault starts with.
    if (method.isString())
        fault.method = method.toString().toLatin1().toUpper();
    else if (!method.isUndefined() && !method.isNull())
        errors.insert(QStringLiteral("method"), QStringLiteral("Must be a string"));

    const QString path = body.value(QLatin1String("path")).toString();
    // One test covers three cases: a missing path and one that is not a text both read as empty,
    // and so fail like a path without the leading slash.
    if (!path.startsWith(QLatin1Char('/')))
        errors.insert(QStringLiteral("path"), QStringLiteral("Must be a path pattern starting with \"/\""));
    fault.path = path;

    fault.listener = body.value(QLatin1String("listener")).toString();
    if (!isKnownListener(context, fault.listener))
        errors.insert(QStringLiteral("listener"), QStringLiteral("No such listener"));

    // The range has to include 0 to reach from -1 to the positive counts, so 0 is refused on its
    // own below. For example, -2 gets the range message, 0 gets the second message, and -1 and 1
    // pass.
    const std::optional<int> count = intField(body, "count", 1, -1, 1000000, errors);
    if (count && *count == 0)
        errors.insert(QStringLiteral("count"), QStringLiteral("Must be -1 or at least 1"));
    // The 1 is used only when intField failed, and then the error return below comes before the
    // fault is registered.
    fault.count = count.value_or(1);
    // The upper bound is one day in milliseconds, 86,400,000, which still fits in an int.
    fault.delayMs = intField(body, "delay_ms", 0, 0, 24 * 3600 * 1000, errors).value_or(0);
    fault.drop = body.value(QLatin1String("drop")).toBool(false);

    const QJsonValue status = body.value(QLatin1String("status"));
    // The status decides whether the fault carries an answer of its own. Without one, fault.reply
    // stays unset, and the fault can still delay or drop.
    if (!status.isUndefined() && !status.isNull()) {
        // The fallback 0 cannot be returned, because an absent or null status never gets here. A
        // status outside 100 to 599 skips the block, so fault.reply stays unset and the body and
        // headers are not looked at.
        if (const std::optional<int> code = intField(body, "status", 0, 100, 599, errors)) {
            Reply reply;
            reply.status = *code;
            const QJsonValue replyBody = body.value(QLatin1String("body"));
            // The type of "body" picks the content type: a text goes out as plain text, an object
            // or a list as compact JSON. With any other type, the body and content type stay as a
            // new Reply has them.
            if (replyBody.isString()) {
                reply.body = replyBody.toString().toUtf8();
                reply.contentType = "text/plain; charset=utf-8";
            } else if (replyBody.isObject()) {
                reply.body = QJsonDocument(replyBody.toObject()).toJson(QJsonDocument::Compact);
                reply.contentType = "application/json";
            } else if (replyBody.isArray()) {
                reply.body = QJsonDocument(replyBody.toArray()).toJson(QJsonDocument::Compact);
                reply.contentType = "application/json";
            }
            const QJsonValue headers = body.value(QLatin1String("headers"));
            if (headers.isObject()) {
                const QJsonObject list = headers.toObject();
                for (auto it = list.begin(); it != list.end(); ++it)
                    reply.headers.append({it.key().toLatin1(), it.value().toString().toUtf8()});
            } else if (!headers.isUndefined() && !headers.isNull()) {
                errors.insert(QStringLiteral("headers"), QStringLiteral("Must be an object of texts"));
            }
            fault.reply = reply;
        }
    } else if (body.contains(QLatin1String("body")) || body.contains(QLatin1String("headers"))) {
        errors.insert(QStringLiteral("status"), QStringLiteral("Required with a body or headers"));
    }
    // A dropped connection sends no answer, so the two exclude each other. This test must come
    // after the status has been read, as only then is fault.reply set.
    if (fault.drop && fault.reply)
        errors.insert(QStringLiteral("drop"), QStringLiteral("A dropped connection has no status"));

    if (!errors.isEmpty())
        return Reply::validation(errors);
    const int id = context.control().injectFault(std::move(fault));
    return Reply::json(QJsonObject{{QStringLiteral("fault_id"), id}}, 201);
}

// With "kind" missing, access tokens are meant. "user_id" is passed on unchecked, as an empty text
// when it is absent, and the answer gives the number that the control object reports.
Reply expireTokens(RequestContext& context)
{
    const QJsonObject body = context.jsonObject();
    const QString kind = body.value(QLatin1String("kind")).toString(QStringLiteral("access"));
    if (kind != QLatin1String("access") && kind != QLatin1String("refresh"))
        return Reply::validation({{QStringLiteral("kind"), QStringLiteral("Must be \"access\" or \"refresh\"")}});
    const QString userId = body.value(QLatin1String("user_id")).toString();
    const int expired = kind == QLatin1String("access") ? context.control().expireAccessTokens(userId)
                                                         : context.control().expireRefreshTokens(userId);
    return Reply::json(QJsonObject{{QStringLiteral("expired"), expired}});
}

// The current lifetimes serve as fallbacks, so a key left out keeps its value: {"access_seconds":
// 5} changes the access lifetime and writes the refresh lifetime back unchanged.
Reply setTokenLifetimes(RequestContext& context)
{
    const QJsonObject body = context.jsonObject();
    QMap<QString, QString> errors;
    // 366 days make 31,622,400 seconds, well within an int.
    constexpr int year = 366 * 24 * 3600;
    // The 0 from value_or marks a failed read and never reaches setTokenLifetimes, because the
    // error return comes first.
    const int access = intField(body, "access_seconds", int(context.world().accessTokenLifetime().count()), 1, year, errors).value_or(0);
    const int refresh = intField(body, "refresh_seconds", int(context.world().refreshTokenLifetime().count()), 1, year, errors).value_or(0);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    context.control().setTokenLifetimes(std::chrono::seconds(access), std::chrono::seconds(refresh));
    return Reply::empty();
}

Reply journal(RequestContext& context)
{
    QJsonArray requests;
    for (const JournalEntry& entry : context.control().journal())
        requests.append(entry.toJson());
    return Reply::json(QJsonObject{{QStringLiteral("requests"), requests}});
}

}  // namespace

void registerControlRoutes(Router& router)
{
    // Puts each control route on the global listener with public access, so a script needs no
    // account to call it. Holding the router by reference is enough, since the lambda is used only
    // within this function.
    const auto add = [&router](const char* method, const char* path, Handler handler) {
        router.add(Backend::Global, method, QString::fromLatin1(path), Access::Public, std::move(handler));
    };
    add("GET", "/_control/world", world);
    add("POST", "/_control/gateway/push", pushFrame);
    add("POST", "/_control/gateway/drop", dropConnections);
    add("POST", "/_control/faults", injectFault);
    add("DELETE", "/_control/faults", [](RequestContext& context) {
        context.control().clearFaults();
        return Reply::empty();
    });
    add("PUT", "/_control/sends", [](RequestContext& context) {
        // {"fail": bool, "rewrite_text": bool}; a key left out keeps its switch.
        const QJsonObject body = context.jsonObject();
        QMap<QString, QString> errors;
        // Both keys are checked before either switch is set, so a bad "rewrite_text" cannot leave
        // "fail" already changed. Null is refused here, unlike in intField, where it counts as
        // absent.
        for (const char* key : {"fail", "rewrite_text"}) {
            const QJsonValue value = body.value(QLatin1String(key));
            if (!value.isUndefined() && !value.isBool())
                errors.insert(QLatin1String(key), QStringLiteral("Must be true or false"));
        }
        if (!errors.isEmpty())
            return Reply::validation(errors);
        // toBool would read a missing key as false and turn the switch off, hence the test with
        // contains.
        if (body.contains(QLatin1String("fail")))
            context.control().setSendsFail(body.value(QLatin1String("fail")).toBool());
        if (body.contains(QLatin1String("rewrite_text")))
            context.control().setRewriteSentText(body.value(QLatin1String("rewrite_text")).toBool());
        return Reply::empty();
    });
    add("GET", "/_control/journal", journal);
    add("DELETE", "/_control/journal", [](RequestContext& context) {
        context.control().clearJournal();
        return Reply::empty();
    });
    add("POST", "/_control/tokens/expire", expireTokens);
    add("PUT", "/_control/tokens/lifetimes", setTokenLifetimes);
}

}  // namespace ch::devservice
