// Importing a server from a template link on the global service, and the test-control side of
// the upstream template host: which templates it serves, whether it answers, and the per-account
// import limit.

#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/TemplateData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace ch::devservice {

namespace {

TemplateData& templates(RequestContext& c)
{
    return c.world().part<TemplateData>();
}

// Lowercases the name, turns each run of other characters into one hyphen, and trims hyphens at
// both ends: "  My Cool Server! " becomes "my-cool-server", then a hyphen and six characters of a
// new id. The suffix keeps two imports of the same template from asking for the same handle. The
// cut to 40 comes before the suffix, so a long name never shortens it.
QString handleFor(const QString& name)
{
    QString handle = name.trimmed().toLower();
    handle.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    handle.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    return handle.left(40) + QLatin1Char('-') + World::newId().right(6);
}

// Makes the server the plan describes; nothing of it stays when its listener cannot start.
Reply createFromPlan(RequestContext& c, const TemplatePlan& plan)
{
    World& world = c.world();
    ServerData& data = world.part<ServerData>();
    CommunityServer& server = world.addCommunityServer(plan.name, handleFor(plan.name), c.userId);
    server.description = plan.description;
    // The id is copied once because each later step, and the undo at the end, addresses the server
    // by it.
    const QString serverId = server.serverId;
    // A plan without these permissions leaves the base role as the new server got it.
    if (plan.everyonePermissions) {
        for (ServerRole& role : data.roles(serverId))
            if (role.isBase)
                role.permissions = *plan.everyonePermissions;
    }
    for (const TemplatePlan::Role& role : plan.roles)
        data.addRole(serverId, role.name, role.permissions, role.color).mentionable = role.mentionable;
    // Maps the template's own category ids to the ids created here. Categories have to be made
    // before channels, since channels name their parent by the template's id.
    QHash<QString, QString> categoryIds;
    for (const TemplatePlan::Category& category : plan.categories)
        categoryIds.insert(category.sourceId, data.addCategory(serverId, category.name, category.position).categoryId);
    for (const TemplatePlan::Channel& planned : plan.channels) {
        Channel& channel = world.addChannel(serverId, planned.name, planned.type);
        // A channel with no parent, or one whose parent is not among the plan's categories, gets
        // an empty id from the lookup and so belongs to no category.
        channel.categoryId = categoryIds.value(planned.parentSourceId);
        channel.topic = planned.topic;
        channel.position = planned.position;
        channel.topLevelPosition = planned.position;
        // A limit given for any other channel type is dropped to 0.
        channel.userLimit = planned.type == QLatin1String("voice") ? planned.userLimit : 0;
        channel.voiceBitrateKbps = planned.bitrateKbps;
    }
    data.addMember(server, c.userId);
    // The listener starts last, when roles, categories, channels and the owner's membership are
    // already in place. An empty result means it did not start.
    if (c.service.startCommunityServer(serverId).isEmpty()) {
        data.markDeleted(serverId);
        return Reply::error(502, QStringLiteral("The imported server could not be started"), QStringLiteral("unavailable"));
    }
    // The reply also lists what the plan left out, so the client can tell the user.
    return Reply::json(QJsonObject{{QStringLiteral("server_id"), serverId},
                                   {QStringLiteral("skipped"), QJsonArray::fromStringList(plan.skipped)}});
}

// The checks run from cheap to costly: request body, account limit, link form, host state,
// template lookup, template content. Each failure has its own reply, and nothing is created until
// all of them pass.
Reply importTemplate(RequestContext& c)
{
    const QJsonValue link = c.jsonObject().value(QLatin1String("template_url"));
    if (!link.isString() || link.toString().trimmed().isEmpty())
        return Reply::validation({{QStringLiteral("template_url"), QStringLiteral("A template link is required")}});
    TemplateData& store = templates(c);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The limit is tested before the link is parsed, so an account that has to wait gets the
    // rate-limit reply even for a malformed link.
    if (const int wait = store.waitBeforeImport(c.userId, now); wait > 0)
        return Reply::rateLimited(wait, QStringLiteral("Too many imports — try again in a minute"));
    const std::optional<QString> code = TemplateData::templateCode(link.toString());
    if (!code)
        return Reply::error(400, QStringLiteral("This is not a server template link"), QStringLiteral("invalid_template"));
    if (!store.upstreamReachable())
        return Reply::error(502, QStringLiteral("The template host could not be reached"), QStringLiteral("upstream_unreachable"));
    const std::optional<QByteArray> bytes = store.fetch(*code);
    if (!bytes)
        return Reply::notFound(QStringLiteral("Template not found"), QStringLiteral("template_not_found"));
    TemplateRefusal refusal;
    // The refusal is read only when no plan comes back; it then supplies the status, text and code
    // of the reply.
    const std::optional<TemplatePlan> plan = TemplateData::readTemplate(*bytes, refusal);
    if (!plan)
        return Reply::error(refusal.status, refusal.detail, refusal.code);
    // Only a readable template counts against the limit: a bad link, an unreachable host or an
    // unknown code costs nothing. It is counted before the server is built, so an import whose
    // listener fails to start still counts. The time is the one used for the limit check.
    store.recordImport(c.userId, now);
    return createFromPlan(c, *plan);
}

// --- Test control ----------------------------------------------------------------------------

Reply putTemplate(RequestContext& c)
{
    // The body is handed over as raw bytes and not parsed here; the import is what reads it and
    // can refuse it.
    templates(c).putTemplate(c.param(QStringLiteral("code")), c.body);
    return Reply::empty();
}

Reply removeTemplate(RequestContext& c)
{
    templates(c).removeTemplate(c.param(QStringLiteral("code")));
    return Reply::empty();
}

// {"reachable": bool, "imports_per_minute": n}, each optional.
Reply setUpstream(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    // A key that is absent leaves its setting alone. A value that is present but not a boolean
    // counts as true.
    if (body.contains(QLatin1String("reachable")))
        templates(c).setUpstreamReachable(body.value(QLatin1String("reachable")).toBool(true));
    // Negative numbers become 0, and so does a value that is not a whole number, such as the
    // string "10".
    if (body.contains(QLatin1String("imports_per_minute")))
        templates(c).setImportsPerMinute(std::max(0, body.value(QLatin1String("imports_per_minute")).toInt()));
    return Reply::empty();
}

}  // namespace

void registerTemplateRoutes(Router& router)
{
    // Sign-in is required because the handler uses the account id both as the key of the import
    // limit and as the owner of the new server.
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/servers/import-discord"), Access::SignedIn,
               importTemplate);
    router.add(Backend::Global, "PUT", QStringLiteral("/_control/templates/:code"), Access::Public, putTemplate);
    router.add(Backend::Global, "DELETE", QStringLiteral("/_control/templates/:code"), Access::Public, removeTemplate);
    router.add(Backend::Global, "PUT", QStringLiteral("/_control/template-host"), Access::Public, setUpstream);
}

}  // namespace ch::devservice
