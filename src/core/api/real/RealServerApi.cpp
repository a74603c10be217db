#include "core/api/real/RealServerApi.h"

#include "core/api/ApiLog.h"
#include "core/api/ApiPath.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/AnswerReading.h"
#include "core/api/real/RealApiClient.h"

#include <QJsonArray>

namespace ch {

namespace {

const QString servers = QStringLiteral("/api/v1/servers");
const QString communityServers = QStringLiteral("/api/v1/community-servers");
const QString categories = QStringLiteral("/api/v1/categories");
const QString roles = QStringLiteral("/api/v1/roles");

QString op(const char* name)
{
    return QStringLiteral("ServerApi.") + QLatin1String(name);
}

// A multipart form with the one field "file" holding a JPEG image.
HttpBody jpegForm(QByteArray bytes, const QString& fileName)
{
    return HttpBody::multipart({MultipartField{QStringLiteral("file"), std::move(bytes), fileName, "image/jpeg"}});
}

} // namespace

RealServerApi::RealServerApi(GuardedHttpClient global, GuardedHttpClient cs, BaseUrlResolver resolver)
    : global_(std::move(global)), cs_(std::move(cs)), resolver_(std::move(resolver))
{
}

// --- Reading ---------------------------------------------------------------------------------

QCoro::Task<QList<Server>> RealServerApi::getServers()
{
    const HttpResponse response = co_await global_.get(communityServers);
    co_return answers::listUnder<Server>(answers::object(response, op("getServers")), QStringLiteral("servers"),
                                         op("getServers"));
}

QCoro::Task<ServerLookupResult> RealServerApi::lookupServer(QString handle)
{
    const HttpResponse response = co_await global_.get(apiPath(servers + QStringLiteral("/lookup"), handle));
    co_return ServerLookupResult::fromJson(answers::object(response, op("lookupServer")));
}

QCoro::Task<InvitePreview> RealServerApi::getServerPreviewByToken(QString handle)
{
    const ServerLookupResult found = co_await lookupServer(handle);
    // An empty address would count as no override, and the grant would go to whichever server
    // is selected.
    if (found.csUrl().trimmed().isEmpty())
        throw DataError(op("getServerPreviewByToken"), QStringLiteral("cs_url"), QStringLiteral("is empty"));
    RequestOptions options;
    options.extra.insert(extra::csBaseUrlOverride, found.csUrl());
    QueryParams query;
    query.append({QStringLiteral("grant"), found.previewGrant()});
    const HttpResponse response =
        co_await cs_.get(apiPath(servers, found.id(), QStringLiteral("preview")), query, options);
    co_return InvitePreview::fromJson(answers::object(response, op("getServerPreviewByToken")));
}

QCoro::Task<InvitePreview> RealServerApi::getInvitePreview(QString code)
{
    const HttpResponse response = co_await cs_.get(apiPath(QStringLiteral("/api/v1/invites"), code));
    co_return InvitePreview::fromJson(answers::object(response, op("getInvitePreview")));
}

QCoro::Task<InvitePreview> RealServerApi::resolveInvite(QString code)
{
    const HttpResponse response = co_await global_.get(apiPath(QStringLiteral("/api/v1/invites"), code));
    co_return InvitePreview::fromJson(answers::object(response, op("resolveInvite")));
}

QCoro::Task<qint64> RealServerApi::getMyPermissions(QString serverId, std::optional<QString> csUrl)
{
    RequestOptions options;
    if (csUrl && !csUrl->trimmed().isEmpty())
        options.extra.insert(extra::csBaseUrlOverride, *csUrl);
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId), {}, options);
    // An integer as it is, a fraction truncated toward zero, anything else 0.
    co_return answers::integerOr(answers::object(response, op("getMyPermissions")), QStringLiteral("permissions"), 0);
}

QCoro::Task<HeldRoles> RealServerApi::getMyRoles()
{
    const HttpResponse response = co_await cs_.get(QStringLiteral("/api/v1/me/roles"));
    HeldRoles held;
    const QJsonObject body = answers::objectOrEmpty(response, op("getMyRoles"));
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QJsonValue list = it.value();
        QSet<QString>& ids = held[it.key()];
        if (list.isNull())
            continue;
        if (!list.isArray())
            throw DataError(op("getMyRoles"), it.key(), QStringLiteral("expected an array"));
        const QJsonArray array = list.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array.at(i).isString())
                throw DataError(op("getMyRoles"), QStringLiteral("%1[%2]").arg(it.key()).arg(i),
                                QStringLiteral("expected a string"));
            ids.insert(array.at(i).toString());
        }
    }
    co_return held;
}

QCoro::Task<QList<Member>> RealServerApi::getMembers(QString serverId)
{
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("members")));
    co_return answers::readEach<Member>(answers::array(response, op("getMembers")), op("getMembers"),
                                        QStringLiteral("members"));
}

QCoro::Task<QList<Role>> RealServerApi::getRoles(QString serverId)
{
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("roles")));
    co_return answers::listUnder<Role>(answers::object(response, op("getRoles")), QStringLiteral("roles"), op("getRoles"),
                                       [&serverId](QJsonObject o) {
                                           o.insert(QStringLiteral("server_id"), serverId);
                                           return Role::fromJson(o);
                                       });
}

QCoro::Task<QList<ChannelCategory>> RealServerApi::getCategories(QString serverId)
{
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("categories")));
    co_return answers::readEach<ChannelCategory>(answers::array(response, op("getCategories")), op("getCategories"),
                                                 QStringLiteral("categories"));
}

QCoro::Task<QList<Ban>> RealServerApi::listBans(QString serverId)
{
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("bans")));
    co_return answers::readEach<Ban>(answers::array(response, op("listBans")), op("listBans"),
                                     QStringLiteral("bans"));
}

QCoro::Task<QList<CustomEmojiRef>> RealServerApi::listEmojis(QString serverId)
{
    const HttpResponse response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("emojis")));
    co_return answers::readEach<CustomEmojiRef>(
        answers::array(response, op("listEmojis")), op("listEmojis"), QStringLiteral("emojis"),
        [](const QJsonObject& o) { return CustomEmojiRef(CustomEmoji::fromJson(o)); });
}

QCoro::Task<QList<CustomEmojiRef>> RealServerApi::meUsableEmojis()
{
    const HttpResponse response = co_await cs_.get(QStringLiteral("/api/v1/me/usable-emojis"));
    co_return answers::listUnder<CustomEmojiRef>(
        answers::object(response, op("meUsableEmojis")), QStringLiteral("emojis"), op("meUsableEmojis"),
        [](const QJsonObject& o) { return CustomEmojiRef(CustomEmoji::fromUsableJson(o)); });
}

QCoro::Task<MentionPermissionMatrix> RealServerApi::getMentionPermissions(QString serverId)
{
    const HttpResponse response =
        co_await cs_.get(apiPath(servers, serverId, QStringLiteral("mention-permissions")));
    co_return MentionPermissionMatrix::fromJson(answers::object(response, op("getMentionPermissions")));
}

QCoro::Task<MentionSelfAllowance> RealServerApi::getMentionPermissionsSelf(QString serverId)
{
    const HttpResponse response =
        co_await cs_.get(apiPath(servers, serverId, QStringLiteral("mention-permissions"), QStringLiteral("self")));
    co_return MentionSelfAllowance::fromJson(answers::object(response, op("getMentionPermissionsSelf")));
}

QCoro::Task<std::optional<MemberAvatarUrls>> RealServerApi::getMemberAvatarUrls(QString serverId, QString userId)
{
    std::optional<HttpResponse> response;
    try {
        response = co_await cs_.get(apiPath(servers, serverId, QStringLiteral("members"), userId, QStringLiteral("avatar")));
    } catch (const ApiError& error) {
        const ApiHttpError* http = error.as<ApiHttpError>();
        if (!http || http->statusCode != 404)
            throw;
    }
    if (!response)
        co_return std::nullopt;  // the member has no avatar of their own on this server
    const QJsonObject body = answers::object(*response, op("getMemberAvatarUrls"));
    answers::requiredString(body, QStringLiteral("avatar_hash"), op("getMemberAvatarUrls"));
    answers::requiredString(body, QStringLiteral("full_url"), op("getMemberAvatarUrls"));
    co_return MemberAvatarUrls{answers::requiredString(body, QStringLiteral("thumb_url"), op("getMemberAvatarUrls"))};
}

// --- Servers ---------------------------------------------------------------------------------

QCoro::Task<QString> RealServerApi::createInvite(QString serverId, std::optional<int> expiresInSeconds,
                                                 std::optional<int> maxUses)
{
    OrderedJson body = OrderedJson::object();
    if (maxUses)
        body["max_uses"] = *maxUses;
    if (expiresInSeconds)
        body["expires_in_seconds"] = *expiresInSeconds;
    const HttpResponse response =
        co_await cs_.post(apiPath(servers, serverId, QStringLiteral("invites")), answers::body(body));
    co_return answers::requiredString(answers::object(response, op("createInvite")), QStringLiteral("code"),
                                      op("createInvite"));
}

QCoro::Task<Server> RealServerApi::updateServer(QString serverId, ServerUpdate update)
{
    OrderedJson body = OrderedJson::object();
    if (update.name)
        body["name"] = answers::utf8(*update.name);
    if (update.description)
        body["description"] = answers::utf8(*update.description);
    if (update.joinMode)
        body["join_mode"] = answers::utf8(*update.joinMode);
    if (update.maxUploadBytes)
        body["max_upload_bytes"] = *update.maxUploadBytes;
    if (update.allowedMimeCategories)
        body["allowed_mime_categories"] = answers::json(*update.allowedMimeCategories);
    if (update.allowVoiceMessages)
        body["allow_voice_messages"] = *update.allowVoiceMessages;
    if (update.clearAutoRole)
        body["auto_role_id"] = nullptr;
    else if (update.autoRoleId)
        body["auto_role_id"] = answers::utf8(*update.autoRoleId);

    // The address the PATCH goes to, taken now: should the selection change while it runs, the
    // answer still gets the updated server's own backend, not the newly selected one.
    QString sentTo = resolver_ ? resolver_() : QString();
    const HttpResponse response = co_await cs_.patch(apiPath(servers, serverId), answers::body(body));
    QJsonObject server = answers::object(response, op("updateServer"));
    if (!server.contains(QStringLiteral("cs_url"))) {
        if (sentTo.endsWith(QLatin1Char('/')))
            sentTo.chop(1);
        server.insert(QStringLiteral("cs_url"), sentTo);
    }
    co_return Server::fromJson(server);
}

QCoro::Task<CreatedGuild> RealServerApi::createGuild(QString name, std::optional<QString> description)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    if (description && !description->isEmpty())
        body["description"] = answers::utf8(*description);
    const HttpResponse response = co_await global_.post(communityServers, answers::body(body));
    const QJsonObject answer = answers::object(response, op("createGuild"));
    co_return CreatedGuild{answers::requiredString(answer, QStringLiteral("cs_url"), op("createGuild")),
                           answers::requiredString(answer, QStringLiteral("server_id"), op("createGuild"))};
}

QCoro::Task<void> RealServerApi::deleteServer(QString serverId)
{
    co_await global_.del(apiPath(communityServers, serverId));
}

QCoro::Task<ServerIconUploadResult> RealServerApi::uploadServerIcon(QString serverId, QByteArray jpegBytes)
{
    const HttpResponse response = co_await global_.post(
        apiPath(QStringLiteral("/api/v1/me/servers"), serverId, QStringLiteral("icon")),
        jpegForm(std::move(jpegBytes), QStringLiteral("icon.jpg")));
    co_return ServerIconUploadResult::fromJson(answers::object(response, op("uploadServerIcon")));
}

QCoro::Task<void> RealServerApi::joinByServerId(QString serverId, std::optional<QString> inviteCode)
{
    HttpBody body;
    if (inviteCode) {
        OrderedJson json = OrderedJson::object();
        json["invite_code"] = answers::utf8(*inviteCode);
        body = answers::body(json);
    }
    // The raw client: the caller reads the status of a refusal from the transport failure.
    co_await global_.client()->post(apiPath(servers + QStringLiteral("/by-id"), serverId, QStringLiteral("join")),
                                    std::move(body));
}

QCoro::Task<ImportResult> RealServerApi::importDiscordServer(QString templateUrl)
{
    OrderedJson body = OrderedJson::object();
    body["template_url"] = answers::utf8(templateUrl);
    RequestOptions options;
    options.receiveTimeout = importReceiveTimeout;
    const HttpResponse response =
        co_await global_.post(servers + QStringLiteral("/import-discord"), answers::body(body), {}, options);
    co_return ImportResult::fromJson(answers::object(response, op("importDiscordServer")));
}

QCoro::Task<void> RealServerApi::leaveServer(QString serverId)
{
    try {
        co_await cs_.del(apiPath(servers, serverId, QStringLiteral("members"), QStringLiteral("me")));
    } catch (const ApiError& error) {
        const ApiHttpError* http = error.as<ApiHttpError>();
        if (!http || http->statusCode != 404)
            throw;
        // The community server no longer knows the member: leaving there is done already.
    }
    co_await global_.del(apiPath(servers, serverId, QStringLiteral("membership")));
}

// --- Categories and channel order ------------------------------------------------------------

QCoro::Task<ChannelCategory> RealServerApi::createCategory(QString serverId, QString name, int position)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    body["position"] = position;
    const HttpResponse response =
        co_await cs_.post(apiPath(servers, serverId, QStringLiteral("categories")), answers::body(body));
    co_return ChannelCategory::fromJson(answers::object(response, op("createCategory")));
}

QCoro::Task<ChannelCategory> RealServerApi::updateCategory(QString categoryId, CategoryUpdate update)
{
    OrderedJson body = OrderedJson::object();
    if (update.name)
        body["name"] = answers::utf8(*update.name);
    if (update.position)
        body["position"] = *update.position;
    const HttpResponse response = co_await cs_.patch(apiPath(categories, categoryId), answers::body(body));
    co_return ChannelCategory::fromJson(answers::object(response, op("updateCategory")));
}

QCoro::Task<void> RealServerApi::deleteCategory(QString categoryId)
{
    co_await cs_.del(apiPath(categories, categoryId));
}

QCoro::Task<void> RealServerApi::updateChannelPositions(QString serverId, QList<ChannelPositionEntry> entries)
{
    OrderedJson body = OrderedJson::array();
    for (const ChannelPositionEntry& entry : entries) {
        OrderedJson item = OrderedJson::object();
        item["channel_id"] = answers::utf8(entry.channelId);
        item["position"] = entry.position;
        item["top_level_position"] = entry.topLevelPosition;
        if (entry.categoryId)
            item["category_id"] = answers::utf8(*entry.categoryId);
        body.push_back(std::move(item));
    }
    co_await cs_.patch(apiPath(servers, serverId, QStringLiteral("channels"), QStringLiteral("positions")),
                       answers::body(body));
}

// --- Roles -----------------------------------------------------------------------------------

QCoro::Task<Role> RealServerApi::createRole(QString serverId, QString name)
{
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    body["color"] = 0;
    body["permissions"] = 0;
    const HttpResponse response =
        co_await cs_.post(apiPath(servers, serverId, QStringLiteral("roles")), answers::body(body));
    QJsonObject role = answers::object(response, op("createRole"));
    role.insert(QStringLiteral("server_id"), serverId);
    co_return Role::fromJson(role);
}

QCoro::Task<Role> RealServerApi::updateRole(QString roleId, qint64 permissions, RoleUpdate update)
{
    OrderedJson body = OrderedJson::object();
    if (update.name)
        body["name"] = answers::utf8(*update.name);
    if (update.color)
        body["color"] = *update.color;
    if (update.mentionable)
        body["mentionable"] = *update.mentionable;
    body["permissions"] = permissions;
    const HttpResponse response = co_await cs_.patch(apiPath(roles, roleId), answers::body(body));
    co_return Role::fromJson(answers::object(response, op("updateRole")));
}

QCoro::Task<void> RealServerApi::deleteRole(QString roleId)
{
    co_await cs_.del(apiPath(roles, roleId));
}

QCoro::Task<void> RealServerApi::updateRolePositions(QString serverId, QList<RolePositionEntry> entries)
{
    OrderedJson body = OrderedJson::array();
    for (const RolePositionEntry& entry : entries) {
        OrderedJson item = OrderedJson::object();
        item["role_id"] = answers::utf8(entry.roleId);
        item["position"] = entry.position;
        body.push_back(std::move(item));
    }
    co_await cs_.patch(apiPath(servers, serverId, QStringLiteral("roles"), QStringLiteral("positions")),
                       answers::body(body));
}

QCoro::Task<void> RealServerApi::assignRole(QString serverId, QString userId, QString roleId)
{
    co_await cs_.put(apiPath(servers, serverId, QStringLiteral("members"), userId, QStringLiteral("roles"), roleId));
}

// --- Custom emoji ----------------------------------------------------------------------------

QCoro::Task<EmojiUploadToken> RealServerApi::emojiUploadToken(QString serverId, QString contentType, qint64 sizeBytes)
{
    Q_UNUSED(contentType);  // the image sent is always the cropped PNG
    OrderedJson body = OrderedJson::object();
    body["content_type"] = "image/png";
    body["size_bytes"] = sizeBytes;
    const HttpResponse response = co_await cs_.post(
        apiPath(servers, serverId, QStringLiteral("emojis"), QStringLiteral("upload-token")), answers::body(body));
    co_return EmojiUploadToken::fromJson(answers::object(response, op("emojiUploadToken")));
}

QCoro::Task<EmojiFinalizeResult> RealServerApi::createEmoji(QString serverId, bool animated, QString name,
                                                            bool removeBackground, QString stagingKey)
{
    Q_UNUSED(animated);  // a still PNG, also when the picked file was a GIF
    OrderedJson body = OrderedJson::object();
    body["name"] = answers::utf8(name);
    body["staging_key"] = answers::utf8(stagingKey);
    body["animated"] = false;
    if (removeBackground)
        body["remove_background"] = true;
    const HttpResponse response =
        co_await cs_.post(apiPath(servers, serverId, QStringLiteral("emojis")), answers::body(body));
    co_return EmojiFinalizeResult::fromJson(answers::object(response, op("createEmoji")));
}

QCoro::Task<void> RealServerApi::acceptEmoji(QString serverId, QString emojiId)
{
    co_await cs_.post(apiPath(servers, serverId, QStringLiteral("emojis"), emojiId, QStringLiteral("accept")));
}

QCoro::Task<void> RealServerApi::deleteEmoji(QString serverId, QString emojiId)
{
    co_await cs_.del(apiPath(servers, serverId, QStringLiteral("emojis"), emojiId));
}

// --- Mention permissions ---------------------------------------------------------------------

QCoro::Task<void> RealServerApi::putMentionPermissions(QString serverId, QList<MentionPermissionTargetRef> targets)
{
    OrderedJson list = OrderedJson::array();
    for (const MentionPermissionTargetRef& target : targets)
        list.push_back(target.toJson());
    OrderedJson body = OrderedJson::object();
    body["targets"] = std::move(list);
    co_await cs_.put(apiPath(servers, serverId, QStringLiteral("mention-permissions")), answers::body(body));
}

// --- Bans and kicks --------------------------------------------------------------------------

QCoro::Task<void> RealServerApi::banMember(QString serverId, QString userId)
{
    co_await cs_.post(apiPath(servers, serverId, QStringLiteral("bans"), userId));
}

QCoro::Task<void> RealServerApi::unbanMember(QString serverId, QString userId)
{
    co_await cs_.del(apiPath(servers, serverId, QStringLiteral("bans"), userId));
}

QCoro::Task<void> RealServerApi::kickMember(QString serverId, QString userId)
{
    co_await cs_.del(apiPath(servers, serverId, QStringLiteral("members"), userId));
}

// --- The user's own per-server profile -------------------------------------------------------

QCoro::Task<void> RealServerApi::setMemberProfile(QString serverId, QString displayName)
{
    OrderedJson body = OrderedJson::object();
    body["display_name"] = answers::utf8(displayName);
    body["avatar_hash"] = nullptr;
    co_await cs_.put(apiPath(servers, serverId, QStringLiteral("members"), QStringLiteral("me"), QStringLiteral("profile")),
                     answers::body(body));
}

QCoro::Task<void> RealServerApi::clearMemberProfile(QString serverId)
{
    co_await cs_.del(apiPath(servers, serverId, QStringLiteral("members"), QStringLiteral("me"), QStringLiteral("profile")));
}

QCoro::Task<void> RealServerApi::clearMemberAvatar(QString serverId)
{
    co_await cs_.del(apiPath(servers, serverId, QStringLiteral("members"), QStringLiteral("me"), QStringLiteral("avatar")));
}

QCoro::Task<QString> RealServerApi::uploadMemberAvatar(QString serverId, QByteArray jpegBytes)
{
    const HttpResponse response = co_await cs_.post(
        apiPath(servers, serverId, QStringLiteral("members"), QStringLiteral("me"), QStringLiteral("avatar")),
        jpegForm(std::move(jpegBytes), QStringLiteral("avatar.jpg")));
    co_return answers::requiredString(answers::object(response, op("uploadMemberAvatar")), QStringLiteral("avatar_hash"),
                                      op("uploadMemberAvatar"));
}

// --- Providers -------------------------------------------------------------------------------

const FutureProvider<QList<CustomEmojiRef>> usableEmojisProvider{
    "usableEmojisProvider",
    [](Ref& ref) -> QCoro::Task<QList<CustomEmojiRef>> {
        // The list comes from the selected server. With none (home, direct messages) there is
        // nothing to ask: the request would only be refused, and reported as a client error.
        if (!ref.read(selectedCsUrlProvider))
            co_return QList<CustomEmojiRef>{};
        const std::unique_ptr<ServerApi> api = ref.read(apiClientProvider)->servers();
        QList<CustomEmojiRef> emojis;
        QString failure;
        try {
            emojis = co_await api->meUsableEmojis();
        } catch (const ApiError& error) {
            failure = error.toString();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        if (!failure.isNull())
            qCDebug(lcApi).noquote() << "[usableEmojisProvider] usableEmojisProvider failed:" << failure;
        co_return emojis;
    },
    AutoDispose};

} // namespace ch
