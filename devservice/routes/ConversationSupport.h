#pragma once

// Checks shared by the conversation routes (messages, direct messages, attachments, mentions).

#include "devservice/Router.h"
#include "devservice/World.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <functional>
#include <optional>

namespace ch::devservice {

void registerAttachmentRoutes(Router& router);
void registerMentionRoutes(Router& router);
void registerCallRoutes(Router& router);

// The channel of this community server named in the path, when the signed-in user is a member of
// the server; otherwise the answer to send (404 for an unknown channel or another server's,
// 403 for a non-member).
struct ChannelAccess {
    Channel* channel = nullptr;
    std::optional<Reply> refusal;
};
ChannelAccess serverChannel(RequestContext& ctx, const QString& channelId);

// Whether the signed-in user is a member of the community server this listener plays.
bool isServerMember(RequestContext& ctx);

// A JSON object body, or the 422 answer to send instead.
std::optional<Reply> requireObjectBody(RequestContext& ctx);

// An optional list of texts under `key`; a value of another shape is a field error.
std::optional<QStringList> textList(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors);

// A required non-empty text under `key`.
QString requiredText(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors);
// An optional text under `key` (absent or null: none).
std::optional<QString> optionalText(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors);

struct StoredMessage;

// The answer to a translation request for a message the user may see.
Reply translationOf(const StoredMessage& message, RequestContext& ctx);
// The image address of an embed whose message the user may see (`canSee`), else 404.
Reply embedImageOf(RequestContext& ctx, const QString& embedId, const std::function<bool(const QString& messageId)>& canSee);

}  // namespace ch::devservice
