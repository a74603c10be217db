// Gateway fault switches for tests and scripts that run the service as a process. Like the rest of
// "/_control/", they are served on the global listener only.
#include "devservice/Control.h"
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/GatewayData.h"

#include <QJsonObject>

namespace ch::devservice {

namespace {

// Reads the optional target keys "listener" and "user_id"; false (with the field errors) when one
// is not a string.
bool readTarget(const QJsonObject& body, GatewayTarget& target, QMap<QString, QString>& errors)
{
    // A missing key and a null one both mean that this part of the target was not given. The loop
    // does not stop at the first wrong key, so one reply can name both.
    for (const char* key : {"listener", "user_id"}) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            errors.insert(QLatin1String(key), QStringLiteral("Must be a string"));
    }
    // toString() gives an empty string for a value that is not a string, so the target is filled
    // even when the result is false; callers must look at the result before they use it.
    target = GatewayTarget{body.value(QLatin1String("listener")).toString(), body.value(QLatin1String("user_id")).toString()};
    // The map belongs to the caller and may already hold an error, as in invalidate(); that makes
    // the result false too.
    return errors.isEmpty();
}

Reply heartbeatAcks(RequestContext& context)
{
    const QJsonValue answer = context.jsonObject().value(QLatin1String("answer"));
    // There is no default: a missing "answer" or the text "true" is refused, and the switch keeps
    // its setting.
    if (!answer.isBool())
        return Reply::validation({{QStringLiteral("answer"), QStringLiteral("Must be true or false")}});
    context.control().setHeartbeatAcks(answer.toBool());
    return Reply::json(QJsonObject{{QStringLiteral("answer"), answer.toBool()}});
}

Reply malformed(RequestContext& context)
{
    GatewayTarget target;
    QMap<QString, QString> errors;
    if (!readTarget(context.jsonObject(), target, errors))
        return Reply::validation(errors);
    return Reply::json(QJsonObject{{QStringLiteral("delivered"), context.control().pushMalformedFrames(target)}});
}

Reply invalidate(RequestContext& context)
{
    const QJsonObject body = context.jsonObject();
    GatewayTarget target;
    QMap<QString, QString> errors;
    const QJsonValue resumable = body.value(QLatin1String("resumable"));
    // Null is refused here, unlike for the target keys, because it is neither undefined nor a
    // bool.
    if (!resumable.isUndefined() && !resumable.isBool())
        errors.insert(QStringLiteral("resumable"), QStringLiteral("Must be true or false"));
    // Both checks write into one map, so a bad "resumable" and a bad "listener" come back
    // together, before a session is touched.
    if (!readTarget(body, target, errors))
        return Reply::validation(errors);
    // Without "resumable" in the body the sessions are invalidated as not resumable.
    const int told = context.control().invalidateGatewaySessions(target, resumable.toBool(false));
    return Reply::json(QJsonObject{{QStringLiteral("delivered"), told}});
}

Reply restart(RequestContext& context)
{
    return Reply::json(QJsonObject{{QStringLiteral("dropped"), context.control().restartGateway()}});
}

}  // namespace

void registerGatewayRoutes(Router& router)
{
    const auto add = [&router](const char* path, Handler handler) {
        router.add(Backend::Global, "POST", QString::fromLatin1(path), Access::Public, std::move(handler));
    };
    add("/_control/gateway/heartbeat-acks", heartbeatAcks);
    add("/_control/gateway/malformed", malformed);
    add("/_control/gateway/invalidate", invalidate);
    add("/_control/gateway/restart", restart);
}

}  // namespace ch::devservice
