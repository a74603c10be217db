/*
 * Carries out the admin operations as REST calls below one fixed prefix. A method builds the path,
 * with a query or JSON body where the endpoint takes one, awaits a single request on the client
 * kept in `global_`, and reads the answer if the caller gets one. That client is the only state,
 * so the methods depend on no order among themselves. Strict reads fail with DataError when a body
 * or key is absent or null, lenient ones take it as empty; the create methods for nodes and
 * clusters check nothing and may return an empty id. Arguments come in by value so that the
 * coroutine frame owns them while a request is pending.
 */
#include "core/api/real/RealAdminApi.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"

namespace ch {
namespace {

// Ends without a slash because `at` puts one in: at("users") gives "/api/v1/admin/users".
const QString admin = QStringLiteral("/api/v1/admin");

// `rest` is joined as it stands, without encoding, which is why it may hold a slash of its own
// ("storage/overview"). Pass fixed text only; ids and other values from outside go to apiPath as
// separate segments.
QString at(const QString& rest) { return admin + QLatin1Char('/') + rest; }

// An empty string counts as given here and is sent as an empty parameter; only a missing optional
// leaves the key out. That is the difference from addIfNotEmpty.
void addIfGiven(QueryParams& query, const QString& key, const std::optional<QString>& value)
{
    if (value)
        query.append({key, *value});
}

// For filters that come as plain strings, where the empty text means "no filter" and must not
// reach the query.
void addIfNotEmpty(QueryParams& query, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        query.append({key, value});
}

// The scan and the clean-ups of the storage view can take long on a large bucket.
RequestOptions longWait()
{
    // Two minutes for receiving the answer (120,000 ms); the other options keep their defaults.
    // The calls that use it are the leaked-object scan and the two purges.
    RequestOptions options;
    options.receiveTimeout = Milliseconds(120'000);
    return options;
}

// Strict form: a missing body, a missing key and a null list all fail, so an empty result means
// the server really sent []. One element that is no object fails the whole list, named by its
// place, such as "entries[2]".
QList<QJsonObject> listRequired(const HttpResponse& response, const QString& key, const QString& what)
{
    return answers::listUnder<QJsonObject>(answers::object(response, what), key, what);
}

// Lenient about absence only: no body, {} and {"users": null} all give an empty list, so the
// caller can't tell them from a real []. A wrong type still fails, as {"users": 5} does at "users"
// and {"users": [1]} at "users[0]".
QList<QJsonObject> listLenient(const HttpResponse& response, const QString& key, const QString& what)
{
    return answers::listUnderOrEmpty<QJsonObject>(answers::objectOrEmpty(response, what), key, what);
}

// Keys go out in the order the call lists them, so reordering the fields at a call site changes
// the bytes sent. A null value is written as null, not dropped; a field that should be left out
// must not be in the list, which is why some methods build their body by hand.
HttpBody object(std::initializer_list<std::pair<const char*, OrderedJson>> fields)
{
    // Starting from an explicit object makes an empty field list come out as {} rather than null.
    OrderedJson body = OrderedJson::object();
    for (const auto& [key, value] : fields)
        body[key] = value;
    // The text is produced here, so the returned body keeps no reference to the temporary field
    // list.
    return answers::body(body);
}

// Sends the two characters {}, which is not the same as HttpBody::none(), where the request
// carries no body.
HttpBody emptyObject() { return answers::body(OrderedJson::object()); }

} // namespace

// The client is taken by value and moved, so this object holds its own copy of the handle.
RealAdminApi::RealAdminApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

// ---- users and sessions

QCoro::Task<QJsonObject> RealAdminApi::getMetrics()
{
    // The result is the raw object; its fields are not checked here. "AdminMetrics" is merely the
    // name a DataError would carry, as with the other names given to the readers.
    co_return answers::object(co_await global_.get(at(QStringLiteral("metrics"))), QStringLiteral("AdminMetrics"));
}

QCoro::Task<QList<User>> RealAdminApi::listUsers(std::optional<QString> search)
{
    // Asks for at most 500 users and sends no offset or cursor, so there is no second page:
    // narrowing a longer list is left to `search`.
    QueryParams query{{QStringLiteral("limit"), QStringLiteral("500")}};
    addIfGiven(query, QStringLiteral("search"), search);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("users")), query);
    const QString what = QStringLiteral("admin users");
    // Elements pass through User::fromJson, and one bad record fails the whole call with a path
    // such as "users[3]" instead of being skipped.
    co_return answers::listUnder<User>(answers::object(response, what), QStringLiteral("users"), what);
}

QCoro::Task<QJsonObject> RealAdminApi::getUserSessions(QString userId)
{
    // The id sits between two fixed parts as a segment of its own, giving
    // /api/v1/admin/users/<id>/sessions.
    const HttpResponse response = co_await global_.get(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("sessions")));
    co_return answers::object(response, QStringLiteral("UserSessionsPage"));
}

QCoro::Task<void> RealAdminApi::revokeUserSession(QString userId, QString sessionId)
{
    // The trailing session id is all that separates this request from the one that ends every
    // session of the user, so it must not be dropped from the path.
    co_await global_.del(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("sessions"), sessionId));
}

QCoro::Task<void> RealAdminApi::revokeAllUserSessions(QString userId)
{
    co_await global_.del(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("sessions")));
}

QCoro::Task<void> RealAdminApi::banUser(QString userId, std::optional<QString> reason)
{
    // Without a reason the endpoint still gets an object, {}, whereas deleteServer sends no body
    // in the same case. A reason that is given but empty goes out as "".
    const HttpBody body = reason ? object({{"reason", answers::utf8(*reason)}}) : emptyObject();
    co_await global_.post(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("ban")), body);
}

QCoro::Task<void> RealAdminApi::unbanUser(QString userId)
{
    co_await global_.post(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("unban")));
}

QCoro::Task<void> RealAdminApi::makeAdmin(QString userId)
{
    // Granting and removing the admin role are the same PATCH to the same path; the flag in the
    // body alone decides which.
    const HttpBody body = object({{"is_admin", true}});
    co_await global_.patch(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("admin")), body);
}

QCoro::Task<void> RealAdminApi::removeAdmin(QString userId)
{
    const HttpBody body = object({{"is_admin", false}});
    co_await global_.patch(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("admin")), body);
}

QCoro::Task<void> RealAdminApi::deleteUser(QString userId)
{
    co_await global_.del(apiPath(at(QStringLiteral("users")), userId));
}

QCoro::Task<void> RealAdminApi::eraseUser(QString userId)
{
    // A DELETE that carries a body. The confirmation is a constant, so this method asks nobody:
    // whatever question the user should answer has to come before the call.
    const HttpBody body = object({{"confirm", true}});
    co_await global_.del(apiPath(at(QStringLiteral("users")), userId, QStringLiteral("erase")), body);
}

// ---- servers

QCoro::Task<QList<Server>> RealAdminApi::listServers()
{
    const HttpResponse response = co_await global_.get(at(QStringLiteral("servers")));
    const QString what = QStringLiteral("admin servers");
    // Strict in both steps: a missing body or "servers" key fails, and so does one element that
    // Server::fromJson rejects.
    co_return answers::listUnder<Server>(answers::object(response, what), QStringLiteral("servers"), what);
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::getServersHealth()
{
    const HttpResponse response = co_await global_.get(at(QStringLiteral("servers/health")));
    const QString what = QStringLiteral("ServerHealth");
    // The body is itself the array, with no key around it, so the key passed on is empty and a bad
    // element is reported as "[0]" rather than "servers[0]". A null body gives an empty list.
    co_return answers::readEach<QJsonObject>(answers::arrayOrEmpty(response, what), what, QString());
}

QCoro::Task<std::optional<QString>> RealAdminApi::setVanitySlug(QString serverId, std::optional<QString> slug,
                                                                bool overrideReserved)
{
    // The slug key is written even when there is no slug: none gives
    // {"vanity_slug":null,"override_reserved":false}. Leaving the key out would make a request
    // without a slug look different on the wire.
    const HttpBody body = object({{"vanity_slug", answers::json(slug)}, {"override_reserved", overrideReserved}});
    const HttpResponse response =
        co_await global_.put(apiPath(at(QStringLiteral("servers")), serverId, QStringLiteral("vanity")), body);
    const QString what = QStringLiteral("vanity slug");
    // Returns the slug the server answers with, not the one passed in. No body, no key and null
    // all give none; a value that is no string fails.
    co_return answers::optionalString(answers::objectOrEmpty(response, what), QStringLiteral("vanity_slug"), what);
}

QCoro::Task<QJsonObject> RealAdminApi::getServerStructure(QString serverId)
{
    // This endpoint takes the server id as a query parameter, unlike the neighbouring ones that
    // have it in the path.
    const QueryParams query{{QStringLiteral("server_id"), serverId}};
    const HttpResponse response = co_await global_.get(at(QStringLiteral("server-structure")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("ServerStructure"));
}

QCoro::Task<void> RealAdminApi::toggleServer(QString serverId, bool isActive)
{
    // Sets the state it is given and does not flip the current one, so repeating a call sends the
    // same request again.
    const HttpBody body = object({{"is_active", isActive}});
    co_await global_.patch(apiPath(at(QStringLiteral("servers")), serverId), body);
}

QCoro::Task<void> RealAdminApi::deleteServer(QString serverId, std::optional<QString> reason)
{
    // No reason means no body at all here, not an empty object.
    const HttpBody body = reason ? object({{"reason", answers::utf8(*reason)}}) : HttpBody::none();
    co_await global_.del(apiPath(at(QStringLiteral("servers")), serverId), body);
}

// ---- storage

QCoro::Task<QList<QJsonObject>> RealAdminApi::listStorage(QString uploader)
{
    QueryParams query;
    // An empty uploader drops the filter from the query.
    addIfNotEmpty(query, QStringLiteral("uploader"), uploader);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/overview")), query);
    // The key in the answer, "storage_by_server", differs from the endpoint's name; a missing list
    // is an error and not an empty overview.
    co_return listRequired(response, QStringLiteral("storage_by_server"), QStringLiteral("StorageStats"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::getCsStorageOverview(QString uploader)
{
    QueryParams query;
    addIfNotEmpty(query, QStringLiteral("uploader"), uploader);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/cs-overview")), query);
    co_return listRequired(response, QStringLiteral("clusters"), QStringLiteral("CsClusterStorage"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::listAttachments()
{
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/attachments")));
    co_return listRequired(response, QStringLiteral("attachments"), QStringLiteral("Attachment"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::getStorageUsers()
{
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/users")));
    // Unlike the attachments list, a missing "users" key reads as no users.
    co_return listLenient(response, QStringLiteral("users"), QStringLiteral("StorageUser"));
}

QCoro::Task<QJsonObject> RealAdminApi::getStorageOrphans()
{
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/orphans")));
    // A null body comes back as {}, so callers must cope with keys that are not there.
    co_return answers::objectOrEmpty(response, QStringLiteral("StorageOrphans"));
}

QCoro::Task<QList<StorageChannel>> RealAdminApi::getStorageChannels(QString clusterId, QString serverId)
{
    // Both ids are sent even when empty; neither is treated as an optional filter.
    const QueryParams query{{QStringLiteral("cluster_id"), clusterId}, {QStringLiteral("server_id"), serverId}};
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/channels")), query);
    const QString what = QStringLiteral("storage channels");
    // Absence gives an empty list, but each element present must still satisfy
    // StorageChannel::fromJson.
    co_return answers::listUnderOrEmpty<StorageChannel>(answers::objectOrEmpty(response, what), QStringLiteral("channels"),
                                                        what);
}

QCoro::Task<OrphanPurgeResult> RealAdminApi::purgeStorageOrphans()
{
    // The two empty braces hold the places of body and query, because the options come last in
    // `post`. Dropping one would shift longWait() into the wrong argument.
    const HttpResponse response = co_await global_.post(at(QStringLiteral("storage/orphans/purge")), {}, {}, longWait());
    // With no body the record is read from {}, so its own reader decides what missing counts mean.
    // It is called directly, not through answers::record, which would fail on an absent body.
    co_return OrphanPurgeResult::fromJson(answers::objectOrEmpty(response, QStringLiteral("OrphanPurgeResult")));
}

QCoro::Task<LeakScanResult> RealAdminApi::getLeakedObjects()
{
    // `get` has no body argument, so a single empty brace (the query) precedes the options here,
    // against two for `post`.
    const HttpResponse response = co_await global_.get(at(QStringLiteral("storage/leaked-objects")), {}, longWait());
    co_return LeakScanResult::fromJson(answers::objectOrEmpty(response, QStringLiteral("LeakScanResult")));
}

QCoro::Task<LeakPurgeResult> RealAdminApi::purgeLeakedObjects()
{
    const HttpResponse response =
        co_await global_.post(at(QStringLiteral("storage/leaked-objects/purge")), {}, {}, longWait());
    // Read from {} when the answer is empty, as for the orphan purge.
    co_return LeakPurgeResult::fromJson(answers::objectOrEmpty(response, QStringLiteral("LeakPurgeResult")));
}

// ---- fleet, nodes and clusters

QCoro::Task<QJsonObject> RealAdminApi::getFleet()
{
    // An empty answer gives {} instead of an error, so the caller sees a fleet without keys.
    co_return answers::objectOrEmpty(co_await global_.get(at(QStringLiteral("fleet"))), QStringLiteral("FleetResponse"));
}

QCoro::Task<QJsonObject> RealAdminApi::getNodeMetrics(QString nodeId, QString window)
{
    // The window text is passed through unchecked; which values are accepted is up to the server.
    const QueryParams query{{QStringLiteral("window"), window}};
    const HttpResponse response =
        co_await global_.get(apiPath(at(QStringLiteral("fleet")), nodeId, QStringLiteral("metrics")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("NodeMetricsResponse"));
}

QCoro::Task<QJsonObject> RealAdminApi::getNodeSelfTest(QString nodeId)
{
    const HttpResponse response =
        co_await global_.get(apiPath(at(QStringLiteral("fleet")), nodeId, QStringLiteral("self-test")));
    co_return answers::objectOrEmpty(response, QStringLiteral("SelfTestResponse"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::listClusters()
{
    // Raw objects are returned, and an answer without "clusters" reads as no clusters.
    co_return listLenient(co_await global_.get(at(QStringLiteral("clusters"))), QStringLiteral("clusters"),
                      QStringLiteral("Cluster"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::listNodes()
{
    co_return listLenient(co_await global_.get(at(QStringLiteral("nodes"))), QStringLiteral("nodes"),
                      QStringLiteral("CsNode"));
}

QCoro::Task<QString> RealAdminApi::createNode(QString clusterId, QString serverName)
{
    // The signature has the cluster first and the body has the name first. Both arguments are
    // QString, so swapped ones compile without a warning.
    const HttpBody body = object({{"server_name", answers::utf8(serverName)}, {"cluster_id", answers::utf8(clusterId)}});
    const HttpResponse response = co_await global_.post(at(QStringLiteral("nodes")), body);
    // Read with Qt's own conversions, which never throw: no body, no "node_id" or an id that is a
    // number all give an empty string. Callers have to test for that, as no DataError reports it.
    co_return response.data.toObject().value(QStringLiteral("node_id")).toString();
}

QCoro::Task<void> RealAdminApi::updateNode(QString nodeId, std::optional<QString> clusterId,
                                           std::optional<QString> serverName)
{
    // A partial update: a field left as none is not in the body, while an empty string is sent as
    // a value. With neither given the request still goes out, with {}.
    OrderedJson body = OrderedJson::object();
    if (serverName)
        body["server_name"] = answers::utf8(*serverName);
    if (clusterId)
        body["cluster_id"] = answers::utf8(*clusterId);
    co_await global_.patch(apiPath(at(QStringLiteral("nodes")), nodeId), answers::body(body));
}

QCoro::Task<void> RealAdminApi::enrollNodeKey(QString nodeId, QString publicKeyPem)
{
    // The key text goes out as given, line breaks included, since JSON escapes them; nothing
    // checks its format here.
    const HttpBody body = object({{"public_key_pem", answers::utf8(publicKeyPem)}});
    co_await global_.post(apiPath(at(QStringLiteral("nodes")), nodeId, QStringLiteral("keys")), body);
}

QCoro::Task<QString> RealAdminApi::createCluster(QString ingressUrl, QString name, std::optional<QString> region)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    // An empty region counts as none and its key is left out, unlike updateNode, where an empty
    // text is sent. When present it stands between the name and the ingress URL.
    if (region && !region->isEmpty())
        body["region"] = answers::utf8(*region);
    body["ingress_url"] = answers::utf8(ingressUrl);
    const HttpResponse response = co_await global_.post(at(QStringLiteral("clusters")), answers::body(body));
    // Gives an empty string when the answer holds no "cluster_id" text, just as createNode does
    // for its id.
    co_return response.data.toObject().value(QStringLiteral("cluster_id")).toString();
}

QCoro::Task<void> RealAdminApi::updateCluster(QString clusterId, QString ingressUrl, QString name)
{
    // Both fields are written on every call, so there is no "leave unchanged": to alter one, pass
    // the current value of the other. The URL precedes the name in the signature but follows it in
    // the body.
    const HttpBody body = object({{"name", answers::utf8(name)}, {"ingress_url", answers::utf8(ingressUrl)}});
    co_await global_.patch(apiPath(at(QStringLiteral("clusters")), clusterId), body);
}

QCoro::Task<void> RealAdminApi::deleteCluster(QString clusterId)
{
    co_await global_.del(apiPath(at(QStringLiteral("clusters")), clusterId));
}

// ---- logs and diagnostics

QCoro::Task<QJsonObject> RealAdminApi::listServerLogs(QString level, QString q, QString serverId, QString service,
                                                      std::optional<QString> cursor)
{
    // Pages of 100 entries. The four filters are plain strings whose order in the signature
    // differs from that in the query, so check the argument order at a call site.
    QueryParams query{{QStringLiteral("limit"), QStringLiteral("100")}};
    addIfNotEmpty(query, QStringLiteral("level"), level);
    addIfNotEmpty(query, QStringLiteral("service"), service);
    addIfNotEmpty(query, QStringLiteral("server_id"), serverId);
    addIfNotEmpty(query, QStringLiteral("q"), q);
    // value_or folds a missing cursor into an empty one, and neither is sent; both therefore ask
    // for the first page.
    addIfNotEmpty(query, QStringLiteral("cursor"), cursor.value_or(QString()));
    const HttpResponse response = co_await global_.get(at(QStringLiteral("logs")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("ServerLogPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::getAuditLog(int offset)
{
    // The offset counts entries, not pages: with 50 to a page, the second page starts at offset 50
    // and the third at 100. The value is not range-checked.
    const QueryParams query{{QStringLiteral("limit"), QStringLiteral("50")}, {QStringLiteral("offset"), QString::number(offset)}};
    const HttpResponse response = co_await global_.get(at(QStringLiteral("audit-log")), query);
    co_return answers::object(response, QStringLiteral("AuditLogPage"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::getRateLimits()
{
    // A missing "entries" key fails, so an empty list can be trusted to mean that the server
    // listed none.
    co_return listRequired(co_await global_.get(at(QStringLiteral("rate-limits"))), QStringLiteral("entries"),
                       QStringLiteral("RateLimitEntry"));
}

QCoro::Task<void> RealAdminApi::clearRateLimit(QString key)
{
    // Keys hold ":" and the like; as one encoded segment they cannot reach another endpoint.
    co_await global_.del(apiPath(at(QStringLiteral("rate-limits")), key));
}

QCoro::Task<QJsonObject> RealAdminApi::getBatteryStats()
{
    co_return answers::objectOrEmpty(co_await global_.get(at(QStringLiteral("battery-stats"))),
                                     QStringLiteral("BatteryStatsPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::listClientErrorGroups(std::optional<QString> build,
                                                             std::optional<QString> platform,
                                                             std::optional<bool> resolved, QString sort)
{
    // `sort` has no "none" form and is sent even when empty, unlike the filters below.
    QueryParams query{{QStringLiteral("sort"), sort}, {QStringLiteral("limit"), QStringLiteral("50")}};
    // Three cases: none sends no filter, so groups of either state are asked for, while true and
    // false are sent as words. Testing the value instead of the optional would lose the false
    // case.
    if (resolved)
        query.append({QStringLiteral("resolved"), answers::boolText(*resolved)});
    addIfGiven(query, QStringLiteral("build"), build);
    addIfGiven(query, QStringLiteral("platform"), platform);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("client-errors")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("ClientErrorGroupPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::getClientErrorGroup(QString fingerprint)
{
    // A fingerprint holds free text (and NUL separators): one encoded segment.
    const HttpResponse response = co_await global_.get(apiPath(at(QStringLiteral("client-errors")), fingerprint));
    // A missing body is an error here, whereas the group list above reads it as {}.
    co_return answers::object(response, QStringLiteral("ClientErrorGroupDetail"));
}

QCoro::Task<QJsonObject> RealAdminApi::resolveClientErrorGroup(QString fingerprint, bool resolved,
                                                               std::optional<QString> notes)
{
    // `resolved` is written for true and false alike, so the same call also takes the mark back.
    // Notes are left out when none, but an empty text is sent.
    OrderedJson body = OrderedJson::object();
    body["resolved"] = resolved;
    if (notes)
        body["notes"] = answers::utf8(*notes);
    const HttpResponse response = co_await global_.post(
        apiPath(at(QStringLiteral("client-errors")), fingerprint, QStringLiteral("resolve")), answers::body(body));
    co_return answers::object(response, QStringLiteral("ClientErrorResolveResult"));
}

// ---- moderation

QCoro::Task<QJsonObject> RealAdminApi::listReports(std::optional<QString> category, std::optional<QString> cursor,
                                                   std::optional<QString> status)
{
    // Fifty reports to a page, with the cursor as the way to continue. An empty filter that is
    // given is sent as empty, so pass none to leave it out.
    QueryParams query{{QStringLiteral("limit"), QStringLiteral("50")}};
    addIfGiven(query, QStringLiteral("status"), status);
    addIfGiven(query, QStringLiteral("category"), category);
    addIfGiven(query, QStringLiteral("cursor"), cursor);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("reports")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("AdminReportPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::getReport(QString reportId)
{
    const HttpResponse response = co_await global_.get(apiPath(at(QStringLiteral("reports")), reportId));
    // A null body gives {} and no error, so an empty object must not be taken for a report with
    // details.
    co_return answers::objectOrEmpty(response, QStringLiteral("AdminReportDetail"));
}

QCoro::Task<QJsonObject> RealAdminApi::inspectReport(QString reportId)
{
    const HttpResponse response =
        co_await global_.get(apiPath(at(QStringLiteral("reports")), reportId, QStringLiteral("inspect")));
    // Stricter than getReport: no body fails the call.
    co_return answers::object(response, QStringLiteral("ReportInspector"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::escalateReport(QString reportId, QString authority)
{
    const HttpBody body = object({{"authority", answers::utf8(authority)}});
    const HttpResponse response =
        co_await global_.post(apiPath(at(QStringLiteral("reports")), reportId, QStringLiteral("escalate")), body);
    // The result is the server's "authorities" list from the answer to the escalation. An answer
    // without it gives an empty list, which is not a sign that the request failed.
    co_return listLenient(response, QStringLiteral("authorities"), QStringLiteral("escalation"));
}

QCoro::Task<void> RealAdminApi::actionReport(QString reportId, std::optional<QString> actionNotes, QString status)
{
    // The status is part of every update; notes are added only when given, so a call without them
    // doesn't mention the key.
    OrderedJson body = OrderedJson::object();
    body["status"] = answers::utf8(status);
    if (actionNotes)
        body["action_notes"] = answers::utf8(*actionNotes);
    co_await global_.patch(apiPath(at(QStringLiteral("reports")), reportId), answers::body(body));
}

QCoro::Task<AttachmentPreview> RealAdminApi::reportPreviewUrl(QString reportId, QString attachmentId)
{
    const HttpBody body = object({{"attachment_id", answers::utf8(attachmentId)}});
    const HttpResponse response =
        co_await global_.post(apiPath(at(QStringLiteral("reports")), reportId, QStringLiteral("preview-url")), body);
    // Needs a whole record: a missing body, or a field AttachmentPreview::fromJson rejects, fails,
    // so the caller never gets a half-filled preview.
    co_return answers::record<AttachmentPreview>(response, QStringLiteral("AttachmentPreview"));
}

QCoro::Task<QJsonObject> RealAdminApi::getReportContext(QString reportId, std::optional<QString> cursor,
                                                        std::optional<QString> direction)
{
    // A smaller page than the other lists, 20 entries. Cursor and direction are independent
    // optionals, and no check is made that they come together.
    QueryParams query{{QStringLiteral("limit"), QStringLiteral("20")}};
    addIfGiven(query, QStringLiteral("cursor"), cursor);
    addIfGiven(query, QStringLiteral("direction"), direction);
    const HttpResponse response =
        co_await global_.get(apiPath(at(QStringLiteral("reports")), reportId, QStringLiteral("context")), query);
    co_return answers::object(response, QStringLiteral("ReportContextPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::listRetention(std::optional<QString> author, std::optional<QString> entityType,
                                                     std::optional<QString> holdStatus, bool includePurged, int offset)
{
    // `include_purged` is spelled out as "true" or "false" on every call, so the server's default
    // plays no part. Paging is by offset in steps of 50, as in the audit log.
    QueryParams query{{QStringLiteral("include_purged"), answers::boolText(includePurged)},
                      {QStringLiteral("limit"), QStringLiteral("50")},
                      {QStringLiteral("offset"), QString::number(offset)}};
    addIfGiven(query, QStringLiteral("entity_type"), entityType);
    addIfGiven(query, QStringLiteral("author"), author);
    addIfGiven(query, QStringLiteral("hold_status"), holdStatus);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("retention")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("RetentionListResponse"));
}

QCoro::Task<QJsonObject> RealAdminApi::finalizeRetention(QString entryId, std::optional<QString> clusterId,
                                                         bool legalCleared, bool override)
{
    // Both flags travel in the query although this is a POST, whose body argument stays empty.
    // They are sent even when false, and in the opposite order to the signature, where
    // `legalCleared` comes before `override`; as two bools they are easy to swap unnoticed.
    QueryParams query{{QStringLiteral("override"), answers::boolText(override)},
                      {QStringLiteral("legal_cleared"), answers::boolText(legalCleared)}};
    addIfGiven(query, QStringLiteral("cluster_id"), clusterId);
    const HttpResponse response =
        co_await global_.post(apiPath(at(QStringLiteral("retention")), entryId, QStringLiteral("finalize")), {}, query);
    // The answer must be an object, which is returned as the entry after the change.
    co_return answers::object(response, QStringLiteral("RetentionEntry"));
}

QCoro::Task<QList<QJsonObject>> RealAdminApi::listDataRequests(std::optional<QString> kind,
                                                               std::optional<QString> status)
{
    // May stay empty, in which case the request asks for all kinds and states. No limit is sent.
    QueryParams query;
    addIfGiven(query, QStringLiteral("kind"), kind);
    addIfGiven(query, QStringLiteral("status"), status);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("data-requests")), query);
    const QString what = QStringLiteral("AdminDataRequest");
    // Like the health list, the body is a bare array, so an element that is no object is reported
    // as "[i]".
    co_return answers::readEach<QJsonObject>(answers::arrayOrEmpty(response, what), what, QString());
}

QCoro::Task<void> RealAdminApi::approveDataRequest(QString requestId)
{
    co_await global_.post(apiPath(at(QStringLiteral("data-requests")), requestId, QStringLiteral("approve")));
}

QCoro::Task<void> RealAdminApi::rejectDataRequest(QString requestId, std::optional<QString> note)
{
    // The note key is present either way: no note gives {"note":null}. banUser, by contrast,
    // leaves its reason out.
    const HttpBody body = object({{"note", answers::json(note)}});
    co_await global_.post(apiPath(at(QStringLiteral("data-requests")), requestId, QStringLiteral("reject")), body);
}

QCoro::Task<QJsonObject> RealAdminApi::getChannelHistory(std::optional<QString> anchorId, QString channelId,
                                                         std::optional<QString> cursor,
                                                         std::optional<QString> direction, QString serverId)
{
    // Server and channel are required and lead the query; anchor, direction and cursor follow if
    // given. The method doesn't check which of them may be combined.
    QueryParams query{{QStringLiteral("server_id"), serverId},
                      {QStringLiteral("channel_id"), channelId},
                      {QStringLiteral("limit"), QStringLiteral("50")}};
    addIfGiven(query, QStringLiteral("anchor_id"), anchorId);
    addIfGiven(query, QStringLiteral("direction"), direction);
    addIfGiven(query, QStringLiteral("cursor"), cursor);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("channel-history")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("ChannelHistoryPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::getDmHistory(std::optional<QString> anchorId, std::optional<QString> cursor,
                                                    std::optional<QString> direction, QString dmChannelId)
{
    // A direct-message channel is found by its own id alone, with no server id. The optional
    // parameters work as in getChannelHistory.
    QueryParams query{{QStringLiteral("dm_channel_id"), dmChannelId}, {QStringLiteral("limit"), QStringLiteral("50")}};
    addIfGiven(query, QStringLiteral("anchor_id"), anchorId);
    addIfGiven(query, QStringLiteral("direction"), direction);
    addIfGiven(query, QStringLiteral("cursor"), cursor);
    const HttpResponse response = co_await global_.get(at(QStringLiteral("dm-history")), query);
    // Carries the same name as the channel history, so a DataError from here doesn't tell which of
    // the two calls failed.
    co_return answers::objectOrEmpty(response, QStringLiteral("ChannelHistoryPage"));
}

QCoro::Task<QJsonObject> RealAdminApi::getUserContent(QString user)
{
    // The text goes into the query as given, even when empty, and is not looked up or checked
    // first.
    const QueryParams query{{QStringLiteral("user"), user}};
    const HttpResponse response = co_await global_.get(at(QStringLiteral("user-content")), query);
    co_return answers::objectOrEmpty(response, QStringLiteral("UserContent"));
}

QCoro::Task<QJsonObject> RealAdminApi::summarizeUserContent(QString user)
{
    // Here the same user text goes in a JSON body rather than the query.
    const HttpBody body = object({{"user", answers::utf8(user)}});
    // Runs with the client's default options; longWait() is not applied to this call.
    const HttpResponse response = co_await global_.post(at(QStringLiteral("user-content/summarize")), body);
    co_return answers::objectOrEmpty(response, QStringLiteral("UserContentSummary"));
}

} // namespace ch
