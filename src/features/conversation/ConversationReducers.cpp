/*
 * Computes new message lists, typing lists and reaction tables from old ones, leaving its inputs
 * untouched and keeping no state of its own. A change to one message goes through a shared helper
 * that finds it by id and rebuilds the list around it. The two merges index the incoming messages
 * by id, walk the current list to replace or keep entries, append what is left and sort. That sort
 * and the single insertion use the same comparison, so both lead to the same order.
 */
#include "features/conversation/ConversationReducers.h"

#include "features/conversation/TransportSupport.h"

#include <algorithm>
#include <limits>

namespace ch::reducers {

namespace {

bool contains(const QList<Message>& messages, const QString& messageId)
{
    for (const Message& m : messages) {
        if (m.messageId() == messageId)
            return true;
    }
    return false;
}

// A new list with f applied to every message of the id (the input itself when none has it).
template <class F>
QList<Message> mapMessage(const QList<Message>& messages, const QString& messageId, F&& f)
{
    // Returning the input keeps its data shared, which is how a caller can tell that nothing
    // changed; the rebuild below would give an equal but separate list.
    if (!contains(messages, messageId))
        return messages;
    QList<Message> out;
    out.reserve(messages.size());
    for (const Message& m : messages)
        out.append(m.messageId() == messageId ? f(m) : m);
    return out;
}

// The instant of a creation time: cached messages carry local wall-clock times, pages and
// events UTC ones.
std::int64_t instantMicros(const DateTime& time)
{
    if (time.isUtc())
        return time.microseconds();
    // Taken from the microseconds because QDateTime resolves only milliseconds: 1234567 gives 567.
    // The second modulo keeps the remainder within 0 to 999 for times before the epoch, so -1
    // gives 999.
    const std::int64_t subMilli = ((time.microseconds() % 1000) + 1000) % 1000;
    return time.toQDateTime().toMSecsSinceEpoch() * 1000 + subMilli;
}

void sortByOrder(QList<Message>& messages)
{
    std::stable_sort(messages.begin(), messages.end(), comesBefore);
}

} // namespace

bool comesBefore(const Message& a, const Message& b)
{
    const std::int64_t x = instantMicros(a.createdAt());
    const std::int64_t y = instantMicros(b.createdAt());
    // Both sides are instants by now, so a cached local time and a server UTC time of the same
    // message compare as equal.
    if (x != y)
        return x < y;
    return a.messageId() < b.messageId();
}

QList<Message> insertMessage(const QList<Message>& messages, const Message& message)
{
    if (contains(messages, message.messageId()))
        return messages;
    // From the newest end: a live message lands there at once.
    qsizetype at = messages.size();
    // With messages at 10, 20 and 30, one at 25 passes 30, stops at 20 and lands at index 2. A
    // message newer than the last one costs a single comparison.
    while (at > 0 && comesBefore(message, messages[at - 1]))
        --at;
    QList<Message> out = messages;
    out.insert(at, message);
    return out;
}

QList<Message> updateMessage(const QList<Message>& messages, const Message& message)
{
    return mapMessage(messages, message.messageId(), [&](const Message&) { return message; });
}

QList<Message> softDeleteMessage(const QList<Message>& messages, const QString& messageId, const DateTime& now)
{
    return mapMessage(messages, messageId,
                      [&](const Message& m) { return m.copyWith({.isDeleted = true, .deletedAt = now}); });
}

QStringList setTyping(const QStringList& userIds, const QString& userId)
{
    if (userIds.contains(userId))
        return userIds;
    QStringList out = userIds;
    out.append(userId);
    return out;
}

QList<Message> prependOlder(const QList<Message>& olderPage, const QList<Message>& current)
{
    // Only the ids already listed are checked, and nothing is sorted: the page has to come in
    // order and lie before the current list. For a page 1, 2, 3 and a current list 3, 4 the result
    // is 1, 2, 3, 4, with the current copy of 3.
    QSet<QString> ids;
    ids.reserve(current.size());
    for (const Message& m : current)
        ids.insert(m.messageId());
    QList<Message> out;
    out.reserve(olderPage.size() + current.size());
    for (const Message& m : olderPage) {
        if (!ids.contains(m.messageId()))
            out.append(m);
    }
    out.append(current);
    return out;
}

// Counts are not tied to users, so each event must be applied once: a repeated addition raises the
// count again, while the user's own set stays the same.
ReactionResult applyReaction(const ReactionCounts& reactions, const OwnReactions& myReactions,
                             const QString& messageId, const QString& emoji, bool added, bool isMe)
{
    ReactionResult out{reactions, myReactions};
    if (added) {
        EmojiCounts& counts = out.reactions[messageId];
        auto it = std::find_if(counts.begin(), counts.end(), [&](const EmojiCount& c) { return c.emoji == emoji; });
        if (it == counts.end())
            counts.append({emoji, 1});
        else
            ++it->count;
    } else if (auto found = out.reactions.find(messageId); found != out.reactions.end()) {
        EmojiCounts& counts = *found;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const EmojiCount& c) { return c.emoji == emoji; });
        // An absent emoji gives 1 - 1 = 0 and there is nothing to erase; a count of 3 becomes 2,
        // and a count of 1 drops the entry.
        const qint64 next = (it == counts.end() ? 1 : it->count) - 1;
        if (it != counts.end()) {
            if (next > 0)
                it->count = next;
            else
                counts.erase(it);
        }
        // Keeps the rule that a listed message has at least one count. The reference into the
        // table is dead after the erase, so this comes last.
        if (counts.isEmpty())
            out.reactions.erase(found);
    }
    if (isMe) {
        // The lookup creates an empty set for a message without own marks, even on a removal; the
        // check for emptiness below takes it out again.
        QSet<QString>& mine = out.myReactions[messageId];
        if (added)
            mine.insert(emoji);
        else
            mine.remove(emoji);
        if (mine.isEmpty())
            out.myReactions.remove(messageId);
    }
    return out;
}

QList<Message> patchAttachment(const QList<Message>& messages, const AttachmentPatch& patch)
{
    MessageAttachment::Changes c;
    c.status = patch.status;
    if (patch.thumbnailKey)
        c.thumbnailKey = *patch.thumbnailKey;
    if (patch.contentType)
        c.contentType = *patch.contentType;
    if (patch.kind)
        c.kind = *patch.kind;
    if (patch.durationMs)
        c.durationMs = *patch.durationMs;
    if (patch.waveformPeaks)
        c.waveformPeaks = *patch.waveformPeaks;
    return mapMessage(messages, patch.messageId, [&](const Message& m) {
        // When the helper yields no changed list, the message keeps the attachments it had.
        return m.copyWith({.attachments = withAttachmentChanged(m.attachments(), patch.attachmentId, c).value_or(m.attachments())});
    });
}

QList<Message> patchEmbed(const QList<Message>& messages, const MessageEmbed& embed, const QString& messageId)
{
    return mapMessage(messages, messageId, [&](const Message& m) {
        QList<MessageEmbed> embeds;
        for (const MessageEmbed& e : m.embeds()) {
            if (e.embedId() != embed.embedId())
                embeds.append(e);
        }
        embeds.append(embed);
        return m.copyWith({.embeds = std::move(embeds)});
    });
}

QList<Message> mergeNewestPage(const QList<Message>& current, const QList<Message>& page, const QSet<QString>& cachedIds,
                               bool pageIsFull)
{
    QHash<QString, qsizetype> index;
    index.reserve(page.size());
    std::int64_t pageOldest = std::numeric_limits<std::int64_t>::max();
    for (qsizetype i = 0; i < page.size(); ++i) {
        // Maps each id to its place in the page, so that the walk over the current list finds the
        // server's copy without searching.
        index.insert(page[i].messageId(), i);
        pageOldest = std::min(pageOldest, page[i].createdAt().microseconds());
    }
    bool overlaps = false;
    for (const QString& id : cachedIds) {
        if (index.contains(id)) {
            overlaps = true;
            break;
        }
    }
    QList<Message> out;
    out.reserve(current.size() + page.size());
    QList<bool> used(page.size(), false);
    for (const Message& m : current) {
        if (auto it = index.constFind(m.messageId()); it != index.constEnd()) {
            out.append(page[*it]);
            used[*it] = true;
            continue;
        }
        // Whatever is listed but did not come from the cache is kept, since its absence from the
        // page does not show that it was deleted.
        if (!cachedIds.contains(m.messageId())) {
            out.append(m);  // arrived live while the page was on its way
            continue;
        }
        const bool older = m.createdAt().microseconds() < pageOldest;
        // A page that is not full reaches back to the start of the history, so a cached message
        // missing from it no longer exists on the server.
        if (older && pageIsFull && overlaps)
            out.append(m);
    }
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (!used[i])
            out.append(page[i]);
    }
    // Needed because page messages that were not listed yet were appended behind the current ones,
    // whatever their time.
    sortByOrder(out);
    return out;
}

QList<Message> mergeFetched(const QList<Message>& current, const QList<Message>& fetched)
{
    QHash<QString, qsizetype> index;
    index.reserve(fetched.size());
    // A later duplicate overwrites the earlier position: for fetched ids a, b, b, c the index
    // holds 2 for b, so the last copy is the one used.
    for (qsizetype i = 0; i < fetched.size(); ++i)
        index.insert(fetched[i].messageId(), i);
    QList<Message> out;
    out.reserve(current.size() + fetched.size());
    QList<bool> used(fetched.size(), false);
    for (const Message& m : current) {
        if (auto it = index.constFind(m.messageId()); it != index.constEnd()) {
            out.append(fetched[*it]);
            used[*it] = true;
        } else {
            out.append(m);
        }
    }
    for (qsizetype i = 0; i < fetched.size(); ++i) {
        // One copy of an id that two overlapping pages both hold: the one the index kept.
        if (!used[i] && index.value(fetched[i].messageId()) == i)
            out.append(fetched[i]);
    }
    sortByOrder(out);
    return out;
}

std::optional<Message> storedCopyOf(const QList<Message>& messages, const OutgoingMessage& send, const QString& authorId,
                                    const QSet<QString>& claimed)
{
    // Compared in trimmed form because the content is sent trimmed.
    const QString text = trimmedContent(send.text);
    const QSet<QString> attachments(send.attachmentIds.begin(), send.attachmentIds.end());
    // Milliseconds to microseconds: a send at 20000 ms accepts copies dated from 5000000 µs on.
    const std::int64_t earliest = (send.createdMs - storedCopySlackMs) * 1000;
    for (const Message& m : messages) {
        // Skipping claimed messages lets two sends with the same text each find a copy of their
        // own.
        if (m.authorId() != authorId || claimed.contains(m.messageId()) || m.content() != text
            || m.replyToId() != send.replyToId || instantMicros(m.createdAt()) < earliest)
            continue;
        QSet<QString> stored;
        for (const MessageAttachment& a : m.attachments())
            stored.insert(a.attachmentId());
        // Compared as sets, so the order in which the service lists the attachments does not
        // matter.
        if (stored == attachments)
            return m;
    }
    return std::nullopt;
}

std::optional<QString> unreadDividerId(const QList<Message>& messages, int unread)
{
    // The empty list has to leave here, since clamping to an upper bound of -1 below the lower
    // bound 0 is undefined.
    if (unread < 1 || messages.isEmpty())
        return std::nullopt;
    // Of 10 messages with 3 unread, index 7 is the first unread; with 15 unread, -5 is clamped to
    // 0, the oldest loaded message.
    const qsizetype at = std::clamp<qsizetype>(messages.size() - unread, 0, messages.size() - 1);
    return messages[at].messageId();
}

} // namespace ch::reducers
