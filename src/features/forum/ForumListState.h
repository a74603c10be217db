#pragma once

#include "models/Forum.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The store key of a forum or board channel's thread list. Only the channel id reaches requests
// and events; the server id keeps the lists of equal channel ids on two servers apart.
struct ForumKey {
    QString channelId;
    QString serverId;
    bool operator==(const ForumKey&) const = default;
};

inline size_t qHash(const ForumKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.channelId, key.serverId);
}

// The loaded threads of one channel, in the server's order of its pages (live creations first),
// with the paging position and the three filters.
struct ForumState {
    QList<ForumPost> posts;
    bool isLoading = false;     // a first page, refresh or next page is on its way
    bool hasMore = false;       // the last page came with a next cursor
    std::optional<QString> nextCursor;
    std::optional<QString> tagId;           // one tag id
    std::optional<QString> statusFilter;    // a board status, sent unchanged
    std::optional<QString> priorityFilter;  // a board priority, sent unchanged
};

} // namespace ch
