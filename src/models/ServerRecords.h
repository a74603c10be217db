#pragma once

#include "models/Record.h"

namespace ch {

#define CH_BAN_FIELDS(F)                                                                        \
    F(QString, userId, "user_id", required)                                                     \
    F(QString, bannedBy, "banned_by", required)                                                 \
    F(std::optional<QString>, reason, "reason", nullable)                                       \
    F(DateTime, bannedAt, "banned_at", required)

// One entry of a server's ban list.
class Ban {
    CH_RECORD(Ban, CH_BAN_FIELDS)
};

// The first three are read from the object "server" of the answer, the others from the answer.
#define CH_INVITE_PREVIEW_FIELDS(F)                                                             \
    F(QString, serverId, "id", required)                                                        \
    F(QString, serverName, "name", required)                                                    \
    F(std::optional<QString>, iconThumbUrl, "icon_thumb_url", nullable)                         \
    F(qint64, memberCount, "member_count", required)                                            \
    F(std::optional<qint64>, onlineCount, "online_count", nullable)                             \
    F(bool, valid, "valid", orValue(false))                                                     \
    F(bool, accepting, "accepting", orValue(false))                                             \
    F(bool, alreadyMember, "already_member", orValue(false))

// What an invite code or a server preview shows before joining. An invite that is not valid is
// not shown. Read only; it has no JSON writer.
class InvitePreview {
    CH_VALUE_RECORD(InvitePreview, CH_INVITE_PREVIEW_FIELDS)

    // Fails when "server" is absent or not an object, or by the usual rules on any key.
    static InvitePreview fromJson(const QJsonObject& o);
    static InvitePreview fromJson(const ::simdjson::dom::object& o);

private:
    template <class In>
    static InvitePreview readFrom(const typename In::Object& o);
};

#define CH_IMPORT_RESULT_FIELDS(F)                                                              \
    F(QString, serverId, "server_id", required)                                                 \
    F(QStringList, skipped, "skipped", orEmpty)

// The answer to importing a server from a template link: the new server and the names of the
// template items that were not imported. Read only.
class ImportResult {
    CH_VALUE_RECORD(ImportResult, CH_IMPORT_RESULT_FIELDS)
    CH_RECORD_READER(ImportResult)
};

#define CH_SERVER_ICON_UPLOAD_RESULT_FIELDS(F)                                                  \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, iconUrl, "icon_url", required)                                                   \
    F(QString, iconThumbUrl, "icon_thumb_url", required)                                        \
    F(QString, iconHash, "icon_hash", required)

// The server's new icon addresses and version after an icon upload.
class ServerIconUploadResult {
    CH_RECORD(ServerIconUploadResult, CH_SERVER_ICON_UPLOAD_RESULT_FIELDS)
};

} // namespace ch
