#pragma once

// The pure rules of the forum stores: how an event or an operation changes a thread, a comment or
// the thread list. The stores hold the state and the requests; everything they decide is here.

#include "core/websocket/GatewayEvent.h"
#include "models/Forum.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::forum {

// What a FORUM_POST_UPDATE may change. The thread list takes the fields its cards show; an open
// thread also takes its body, tags, attachments, mentions, counters and edit time. Neither takes
// what belongs to the receiver (my_vote, reactions and read marks): a broadcast cannot know them.
enum class PostUpdateScope { List, Thread };

// The post with the keys of `data` that the scope takes. An absent key leaves its field; null
// clears a reference (status, priority, assignee_id, assignee_role_id, category_id; the empty
// text clears one too) and leaves every other field. Throws DataError on a value of the wrong
// kind or a date that does not parse, so that nothing is applied in part.
ForumPost patchPost(const ForumPost& post, const QJsonObject& data, PostUpdateScope scope);

// Gives the listed posts of `categoryId` (none: the uncategorised ones) named in `order` their
// index there as manual position; the list keeps its order.
QList<ForumPost> applyReorder(const QList<ForumPost>& posts, const std::optional<QString>& categoryId,
                              const QStringList& order);

// `posts` followed by those of `page` that it does not hold yet (a thread created live while the
// page was on its way is listed once).
QList<ForumPost> appendUnlisted(QList<ForumPost> posts, const QList<ForumPost>& page);

// Whether a thread belongs in a list with these filters (none: any).
bool matchesFilters(const ForumPost& post, const std::optional<QString>& tagId, const std::optional<QString>& status,
                    const std::optional<QString>& priority);

// ---- votes

struct VoteTally {
    qint64 upvotes = 0;
    qint64 downvotes = 0;
    qint64 score = 0;
    qint64 myVote = 0;
    bool operator==(const VoteTally&) const = default;
};

template <class Item>
VoteTally tallyOf(const Item& item)
{
    return {item.upvotes(), item.downvotes(), item.score(), item.myVote()};
}

template <class Item>
Item withTally(const Item& item, const VoteTally& t)
{
    return item.copyWith({.upvotes = t.upvotes, .downvotes = t.downvotes, .score = t.score, .myVote = t.myVote});
}

// The local effect of voting `value` (1, -1, 0): the same value again withdraws the vote.
VoteTally applyVote(const VoteTally& old, int value);

// After a failed vote: back to the snapshot; but when a vote event has set the server's counters
// since the vote began (`countedMeanwhile`), they stay, and only the user's own vote goes back.
VoteTally rollbackVote(const VoteTally& current, const VoteTally& snapshot, bool countedMeanwhile);

// ---- reactions

// The user's own toggle: a new entry (count 1, no emoji id, mine), one more, one less, or gone.
QList<MessageReaction> toggleOwnReaction(const QList<MessageReaction>& reactions, const QString& emoji);

// A reaction event's count for one emoji: set on a listed entry, a new entry on an add, the
// entry gone at 0 or below. The user's own flag is never changed by an event.
QList<MessageReaction> applyReactionCount(const QList<MessageReaction>& reactions, const QString& emoji, qint64 count,
                                          bool adding);

// After a failed toggle of `emoji`: its entry goes back to the snapshot's; but when a reaction
// event has set its count since the toggle began (`countedMeanwhile`), the count stays and only
// the user's own flag goes back. Other emoji are left as they are now.
QList<MessageReaction> rollbackReaction(const QList<MessageReaction>& current, const QList<MessageReaction>& snapshot,
                                        const QString& emoji, bool countedMeanwhile);

// ---- read marks

// Whether comment id `id` comes after `mark` in thread order: ids of digits by their value, any
// other ids as text, code unit by code unit (the service's ids are time-ordered and fixed-width).
bool commentIdAfter(const QString& id, const QString& mark);

// The comment before which the new-comments divider stands: the first one when nothing was read,
// the one after the read mark when the mark is loaded, else the first one after it; none when all
// are read.
std::optional<QString> firstUnreadCommentId(const std::optional<QString>& mark, const QList<ForumComment>& comments);

// Whether moving the read mark from `from` to `to` moves it forward (never backwards: a thread
// opened on its first page must not lose what was read further on).
bool readMarkAdvances(const std::optional<QString>& from, const QString& to, const QList<ForumComment>& comments);

// ---- attachments

// The attachments with the event's status and media fields on those of its attachment id; none
// when no attachment has that id.
std::optional<QList<MessageAttachment>> patchAttachments(const QList<MessageAttachment>& attachments,
                                                         const ForumAttachmentUpdateEvent& event);

} // namespace ch::forum
