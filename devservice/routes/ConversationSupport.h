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

// The fields a send reads: "content", "attachment_ids" and "reply_to_id".
struct SendFields {
    std::optional<QString> content;
    std::optional<QStringList> attachmentIds;
    std::optional<QString> replyToId;
};
SendFields readSendFields(const QJsonObject& body, QMap<QString, QString>& errors);
// A send needs text or an attachment, and at most 4000 characters of text (checked only while
// the fields themselves are sound).
void checkSendContent(const SendFields& fields, QMap<QString, QString>& errors);

// The attachment ids of a send: each must be the sender's, in `space`, and uploaded.
std::optional<Reply> checkAttachments(RequestContext& ctx, const QStringList& ids, const QString& space);
// A message answered by a send must be one of the same channel.
std::optional<Reply> checkReplyTarget(RequestContext& ctx, const std::optional<QString>& replyToId, const QString& channelId);

// Reads an edit body ("content", "remove_attachment_ids") and applies it to `message`; the 422
// answer instead when the body is unsound (the message is then left as it was).
std::optional<Reply> applyEdit(RequestContext& ctx, StoredMessage& message);

// Toggles the reaction named in the path ("emoji", query "emoji_id") of the user on `message`.
struct ReactionToggle {
    bool added = false;
    QJsonObject event;  // the payload of the add or remove event
};
ReactionToggle toggleReactionOf(RequestContext& ctx, StoredMessage& message);

// Moves the user's read marker of `channelId` to the body's "message_id", which must be a message
// of that channel; the 422 answer otherwise.
struct ReadMark {
    QString messageId;
    std::optional<Reply> refusal;
};
ReadMark moveReadMarker(RequestContext& ctx, const QString& channelId);

// The answer to a translation request for a message the user may see.
Reply translationOf(const StoredMessage& message, RequestContext& ctx);
// The image address of an embed whose message the user may see (`canSee`), else 404.
Reply embedImageOf(RequestContext& ctx, const QString& embedId, const std::function<bool(const QString& messageId)>& canSee);

}  // namespace ch::devservice
