#pragma once

#include "models/DateTime.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// Where a mention was made.
enum class MentionSourceKind { channelMessage, forumPost, forumComment, dm, unknown };

// One entry of a mentions feed. Two items are equal when their mention ids are equal.
struct MentionInboxItem {
    QString mentionId;
    MentionSourceKind kind = MentionSourceKind::unknown;
    QString authorId;
    QString authorName;
    QString preview;
    DateTime createdAt;  // UTC; 1970-01-01 when absent or unreadable
    bool isRead = false;
    std::optional<QString> serverId;
    std::optional<QString> channelId;
    std::optional<QString> channelName;
    std::optional<QString> postId;
    std::optional<QString> commentId;
    std::optional<QString> dmChannelId;

    bool operator==(const MentionInboxItem& other) const { return mentionId == other.mentionId; }

    // An item of a community server's feed (channel messages and forum threads), and one of the
    // global service's feed (direct messages). A value of another JSON type than its key takes
    // throws DataError.
    static MentionInboxItem fromCsJson(const QJsonObject& o);
    static MentionInboxItem fromQorJson(const QJsonObject& o);
};

// One page of a mentions feed. nextCursor null: no further page.
struct MentionInboxPage {
    QList<MentionInboxItem> mentions;
    std::optional<QString> nextCursor;
    std::optional<QString> lastReadMentionId;
    int totalUnread = 0;
};

} // namespace ch
