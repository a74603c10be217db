#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <list>
#include <optional>

namespace ch::devservice {

class World;
struct User;
struct RequestContext;

// One reaction on a message: an emoji (or a custom emoji by id) and who added it.
struct StoredReaction {
    QString emoji;
    QString emojiId;  // empty: a plain emoji
    QStringList userIds;
};

// A message of a server channel or of a direct-message channel (then `channelId` is the
// direct-message channel's id).
struct StoredMessage {
    QString messageId;
    QString channelId;
    QString authorId;
    QString content;
    QDateTime createdAt;
    QDateTime updatedAt;  // null: never edited
    QString replyToId;
    QString forwardedFrom;
    QString forwardedAuthorId;
    QString forwardedContent;
    QDateTime forwardedCreatedAt;
    QStringList attachmentIds;
    QList<StoredReaction> reactions;
    QJsonArray mentions;  // structured mentions found in the text
    bool gamble = false;
    QJsonObject extraJson;  // fields laid over the JSON form (link embeds, call records, deletion)
};

// An uploaded (or announced) attachment. `space` is "qor" for direct messages, else the id of the
// community server it belongs to.
struct StoredAttachment {
    QString attachmentId;
    QString space;
    QString channelId;
    QString ownerId;
    QString filename;
    QString contentType;
    qint64 sizeBytes = 0;
    QString kind = QStringLiteral("file");
    std::optional<qint64> durationMs;
    QString status = QStringLiteral("pending");  // pending -> uploaded -> ready
    QByteArray uploadSecret;  // the signature of the storage addresses
    QByteArray bytes;
    bool received = false;
    QDateTime createdAt;
};

// One mention of a user, in the feed of the listener it was made on ("global" for direct
// messages, else the community server's id).
struct StoredMention {
    QString mentionId;
    QString listener;
    QString userId;
    QString sourceKind;  // "channel_message" or "dm"
    QString messageId;
    QString channelId;
    QString channelName;
    QString serverId;
    QString authorId;
    QString authorName;
    QString preview;
    QDateTime createdAt;
    bool isRead = false;
};

// A link preview whose image address the client asks for.
struct StoredEmbed {
    QString embedId;
    QString messageId;
    QString imageUrl;
};

// A user's uploaded avatar image.
struct StoredAvatar {
    QString hash;
    QByteArray bytes;
};

// Messages, attachments, mentions, embeds and avatars of the conversation endpoints.
class MessageData {
public:
    explicit MessageData(World& world);

    // Messages of one channel in the order they were posted.
    QList<StoredMessage>& messages(const QString& channelId) { return m_messages[channelId]; }
    StoredMessage* message(const QString& messageId);
    StoredMessage& addMessage(const QString& channelId, const QString& authorId, const QString& content);
    bool removeMessage(const QString& messageId);
    // Messages of every channel posted at or after `since`.
    int countSince(const QDateTime& since) const;

    // The message in its JSON form, as `viewerId` sees it ("me" of the reactions).
    QJsonObject messageJson(const StoredMessage& message, const QString& viewerId) const;
    QJsonObject attachmentJson(const StoredAttachment& attachment) const;
    QJsonObject userJson(const QString& userId) const;

    // The structured mentions of a text posted in `channelId`: users ("@" + id) that exist, and
    // roles ("@&" + id) and channels ("#" + id) of that channel's server, each once, in text order.
    QJsonArray mentionsIn(const QString& content, const QString& channelId) const;
    static QString readablePreview(const StoredMessage& message);
    // Records a feed entry for every mentioned user other than the author.
    void recordMentions(const StoredMessage& message, const QString& listener, const QString& sourceKind,
                        const QString& serverId, const QString& channelName);

    // Toggles the user's reaction; true when it was added.
    bool toggleReaction(StoredMessage& message, const QString& userId, const QString& emoji, const QString& emojiId);

    StoredAttachment& addAttachment(const QString& space, const QString& channelId, const QString& ownerId);
    StoredAttachment* attachment(const QString& attachmentId);

    std::list<StoredMention>& mentions() { return m_mentions; }
    StoredMention* mention(const QString& mentionId);

    QHash<QString, StoredEmbed>& embeds() { return m_embeds; }
    // By user id.
    QHash<QString, StoredAvatar>& avatars() { return m_avatars; }

    // Fault switches for tests of sends, over REST and the direct-message gateway command alike:
    // every new message refused (REST answers 503, the command is dropped), or stored with its
    // text rewritten, as a service that normalises texts does.
    void setSendsFail(bool fail) { m_sendsFail = fail; }
    bool sendsFail() const { return m_sendsFail; }
    void setRewriteSentText(bool rewrite) { m_rewriteSentText = rewrite; }
    // The text as the service stores it.
    QString storedText(const QString& content) const;
    // The answer to a send while sends are refused.
    static QString refusedDetail() { return QStringLiteral("Sending is switched off"); }

    // The last message the user has read in a channel; empty when none.
    QString lastRead(const QString& userId, const QString& channelId) const;
    void setLastRead(const QString& userId, const QString& channelId, const QString& messageId);

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_messages, m_channelOfMessage, m_attachments, m_mentions, m_embeds, m_avatars, m_lastRead);
    }

private:
    void seedDirectMessages(const User& demo);
    World& m_world;
    QHash<QString, QList<StoredMessage>> m_messages;
    QHash<QString, QString> m_channelOfMessage;
    QHash<QString, StoredAttachment> m_attachments;
    std::list<StoredMention> m_mentions;
    QHash<QString, StoredEmbed> m_embeds;
    QHash<QString, StoredAvatar> m_avatars;
    QHash<QString, QString> m_lastRead;  // user id + "/" + channel id -> message id
    bool m_sendsFail = false;
    bool m_rewriteSentText = false;
};

// An ISO-8601 text in UTC with milliseconds.
QString isoText(const QDateTime& time);

}  // namespace ch::devservice
