#pragma once

#include "models/MentionEntity.h"
#include "models/MentionInbox.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace ch {

// The mentions inbox: the merged feeds (newest first), their cursors and the unread counts. The
// feeds are the global service's and one per community-server address the user's servers use.
struct MentionsState {
    QList<MentionInboxItem> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    // The last failure of a load outside the page requests.
    std::optional<QString> error;
    // The community-server feeds that have a further page: their address and cursor.
    QHash<QString, QString> csCursors;
    std::optional<QString> qorCursor;
    // Every community-server feed is at its end.
    bool csExhausted = false;
    bool qorExhausted = false;
    std::optional<QString> lastReadMentionId;
    // Unread mentions, shown on the rail.
    int globalUnread = 0;
    // Live mentions per channel since the last mark-all-read.
    QHash<QString, int> perChannelUnread;
};

// The items with the first of every mention id kept (items without an id all kept), newest first.
QList<MentionInboxItem> mergeMentionFeeds(const QList<MentionInboxItem>& items);

// Whether the mentions name the user: the user by id, one of the held roles, everyone or online.
bool isSelfMentioned(const QList<MentionEntity>& mentions, const std::optional<QString>& currentUserId,
                     const QSet<QString>& heldRoleIds);

} // namespace ch
