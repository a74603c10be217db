/*
 * Builds the inbox list from items of several feeds and decides whether a message's mentions reach
 * the user. Both functions are pure: they work only on their arguments, so the result depends on
 * nothing but the input order and values.
 */
#include "features/mentions/MentionsState.h"

#include <algorithm>

namespace ch {

QList<MentionInboxItem> mergeMentionFeeds(const QList<MentionInboxItem>& items)
{
    // The first copy of an id wins, so input order decides which duplicate survives: ids a, b, a
    // keep the first a and drop the third item.
    QList<MentionInboxItem> kept;
    QSet<QString> seen;
    for (const MentionInboxItem& item : items) {
        if (!item.mentionId.isEmpty()) {
            if (seen.contains(item.mentionId))
                continue;
            seen.insert(item.mentionId);
        }
        kept.append(item);
    }
    // Swapped operands give descending time. The stable sort leaves items with equal microseconds
    // in input order, so the rows do not change places between merges.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const MentionInboxItem& a, const MentionInboxItem& b) {
                         return b.createdAt.microseconds() < a.createdAt.microseconds();
                     });
    return kept;
}

bool isSelfMentioned(const QList<MentionEntity>& mentions, const std::optional<QString>& currentUserId,
                     const QSet<QString>& heldRoleIds)
{
    for (const MentionEntity& m : mentions) {
        switch (m.type()) {
        case MentionType::user:
            if (currentUserId && m.id() == *currentUserId)
                return true;
            break;
        case MentionType::role:
            if (!m.id().isEmpty() && heldRoleIds.contains(m.id()))
                return true;
            break;
        // These two match without looking at the user, so the answer is true even when
        // currentUserId is empty.
        case MentionType::everyone:
        case MentionType::online:
            return true;
        case MentionType::channel:
        case MentionType::unknown:
            break;
        }
    }
    return false;
}

} // namespace ch
