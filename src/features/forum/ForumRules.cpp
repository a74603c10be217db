/*
 * Works out new posts, thread lists, vote tallies, reactions, read marks and attachments from old
 * ones and returns them, leaving the caller's values as they were. The JSON helpers at the top
 * check each key's kind and throw DataError, so patchPost gathers a complete change set before it
 * copies the post. Votes and reactions each have an optimistic step and a rollback; the rollback
 * needs the snapshot taken before that step and a flag telling whether an event has set the counts
 * since. The read mark functions go by position in the loaded list first and fall back on
 * comparing ids.
 */
#include "features/forum/ForumRules.h"

#include "models/DataError.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace ch::forum {

namespace {

const QString postRecord = QStringLiteral("ForumPost");

// Never returns, so callers can go on to use the value right after their check without an else
// branch.
[[noreturn]] void wrongKind(const QString& key, const char* expected)
{
    throw DataError(postRecord, key, QStringLiteral("expected ") + QLatin1String(expected));
}

// The value of a key that is present and not null, or none.
std::optional<QJsonValue> given(const QJsonObject& data, const char* key)
{
    const auto it = data.constFind(QLatin1String(key));
    // A JSON null counts as absent here. Callers for which null means "clear" have to test
    // contains() themselves first, because the result no longer tells the two apart.
    if (it == data.constEnd() || it->isNull() || it->isUndefined())
        return std::nullopt;
    return *it;
}

std::optional<QString> givenText(const QJsonObject& data, const char* key)
{
    const std::optional<QJsonValue> v = given(data, key);
    if (!v)
        return std::nullopt;
    // An empty text is a value, not an absence: a title of "" is handed on and set.
    if (!v->isString())
        wrongKind(QLatin1String(key), "text");
    return v->toString();
}

std::optional<bool> givenBool(const QJsonObject& data, const char* key)
{
    const std::optional<QJsonValue> v = given(data, key);
    if (v && !v->isBool())
        wrongKind(QLatin1String(key), "a boolean");
    return v ? std::optional<bool>(v->toBool()) : std::nullopt;
}

std::optional<qint64> givenInteger(const QJsonObject& data, const char* key)
{
    const std::optional<QJsonValue> v = given(data, key);
    if (v && !v->isDouble())
        wrongKind(QLatin1String(key), "a number");
    return v ? std::optional<qint64>(qint64(v->toDouble())) : std::nullopt;
}

std::optional<DateTime> givenDate(const QJsonObject& data, const char* key)
{
    const std::optional<QString> text = givenText(data, key);
    if (!text)
        return std::nullopt;
    const std::optional<DateTime> parsed = DateTime::parseIso(*text);
    // A malformed date must not come back as none: for last_activity_at that would read as "not
    // sent", and for edited_at as "clear it".
    if (!parsed)
        throw DataError(postRecord, QLatin1String(key), QStringLiteral("not a date: ") + *text);
    return parsed;
}

template <class Record>
std::optional<QList<Record>> givenList(const QJsonObject& data, const char* key)
{
    const std::optional<QJsonValue> v = given(data, key);
    if (!v)
        return std::nullopt;
    if (!v->isArray())
        wrongKind(QLatin1String(key), "a list");
    // One entry that is not an object rejects the whole list. An empty array yields an empty list,
    // which replaces the field, while an absent key yields none and leaves it.
    QList<Record> out;
    for (const QJsonValue& entry : v->toArray()) {
        if (!entry.isObject())
            wrongKind(QLatin1String(key), "a list of objects");
        out.append(Record::fromJson(entry.toObject()));
    }
    return out;
}

// A reference the key names: none when absent; a set or cleared value (null and "" clear).
std::optional<Patch<QString>> givenReference(const QJsonObject& data, const char* key)
{
    // The result has three states, and the contains() test separates the first two: {} gives none,
    // {"status": null} and {"status": ""} give a patch that clears, {"status": "open"} gives a
    // patch that sets.
    if (!data.contains(QLatin1String(key)))
        return std::nullopt;
    const std::optional<QString> text = givenText(data, key);
    if (!text || text->isEmpty())
        return Patch<QString>(std::nullopt);
    return Patch<QString>(*text);
}

// An optional text the key names: null clears it.
std::optional<Patch<QString>> givenOptionalText(const QJsonObject& data, const char* key)
{
    if (!data.contains(QLatin1String(key)))
        return std::nullopt;
    const std::optional<QString> text = givenText(data, key);
    // Unlike givenReference, "" stays a value here, so a body can become empty text without being
    // cleared.
    return text ? Patch<QString>(*text) : Patch<QString>(std::nullopt);
}

// Finds the first entry only, so the reaction functions below count on each emoji being listed at
// most once.
template <class T>
std::optional<qsizetype> indexOfEmoji(const QList<T>& reactions, const QString& emoji)
{
    for (qsizetype i = 0; i < reactions.size(); ++i)
        if (reactions[i].emoji() == emoji)
            return i;
    return std::nullopt;
}

bool allDigits(const QString& s)
{
    // Accepts ASCII digits only, since the length comparison in commentIdAfter holds for plain
    // decimal ids. An empty text is not a number.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<qsizetype> indexOfComment(const QList<ForumComment>& comments, const QString& id)
{
    for (qsizetype i = 0; i < comments.size(); ++i)
        if (comments[i].commentId() == id)
            return i;
    return std::nullopt;
}

} // namespace

ForumPost patchPost(const ForumPost& post, const QJsonObject& data, PostUpdateScope scope)
{
    // Only the fields assigned in c are changed. All parsing happens before copyWith at the end,
    // so a throw on a late key discards the earlier ones too.
    ForumPost::Changes c;
    if (const auto v = givenDate(data, "last_activity_at"))
        c.lastActivityAt = *v;
    if (const auto v = givenText(data, "title"))
        c.title = *v;
    if (const auto v = givenBool(data, "pinned"))
        c.pinned = *v;
    if (const auto v = givenBool(data, "locked"))
        c.locked = *v;
    if (const auto v = givenReference(data, "status"))
        c.status = *v;
    if (const auto v = givenReference(data, "priority"))
        c.priority = *v;
    if (const auto v = givenReference(data, "assignee_id"))
        c.assigneeId = *v;
    if (const auto v = givenReference(data, "assignee_role_id"))
        c.assigneeRoleId = *v;
    if (const auto v = givenReference(data, "category_id"))
        c.categoryId = *v;
    if (scope == PostUpdateScope::Thread) {
        if (const auto v = givenOptionalText(data, "body"))
            c.body = *v;
        if (const auto v = givenOptionalText(data, "body_preview"))
            c.bodyPreview = *v;
        // givenDate returns none for both null and an absent key, so contains() is asked first; a
        // null then clears the edit time instead of leaving it.
        if (data.contains(QLatin1String("edited_at"))) {
            const std::optional<DateTime> edited = givenDate(data, "edited_at");
            c.editedAt = edited ? Patch<DateTime>(*edited) : Patch<DateTime>(std::nullopt);
        }
        if (const auto v = givenInteger(data, "comment_count"))
            c.commentCount = *v;
        if (const auto v = givenInteger(data, "upvotes"))
            c.upvotes = *v;
        if (const auto v = givenInteger(data, "downvotes"))
            c.downvotes = *v;
        if (const auto v = givenInteger(data, "score"))
            c.score = *v;
        if (auto v = givenList<ForumTag>(data, "tags"))
            c.tags = std::move(*v);
        if (auto v = givenList<MessageAttachment>(data, "attachments"))
            c.attachments = std::move(*v);
        // Mentions skip givenList: the raw value, even a null, goes to listFromJson, and its
        // result replaces the whole list.
        if (data.contains(QLatin1String("mentions")))
            c.mentions = MentionEntity::listFromJson(data.value(QLatin1String("mentions")));
    }
    return post.copyWith(c);
}

QList<ForumPost> applyReorder(const QList<ForumPost>& posts, const std::optional<QString>& categoryId,
                              const QStringList& order)
{
    if (order.isEmpty())
        return posts;
    QHash<QString, qint64> index;
    for (qsizetype i = 0; i < order.size(); ++i)
        index.insert(order[i], i);  // a repeated id takes its later index
    QList<ForumPost> out = posts;
    for (ForumPost& post : out) {
        const auto it = index.constFind(post.postId());
        // The category is compared as an optional, so none matches only uncategorised posts. A
        // post named in the order but now held under another category keeps its position. With the
        // order [b, a, b], a gets 1 and b gets 2.
        if (it != index.constEnd() && post.categoryId() == categoryId)
            post = post.copyWith({.manualPosition = *it});
    }
    return out;
}

QList<ForumPost> appendUnlisted(QList<ForumPost> posts, const QList<ForumPost>& page)
{
    QSet<QString> listed;
    listed.reserve(posts.size() + page.size());
    for (const ForumPost& p : posts)
        listed.insert(p.postId());
    // Each id is recorded as it is appended, which also drops a post that occurs twice within the
    // page itself.
    for (const ForumPost& p : page)
        if (!listed.contains(p.postId())) {
            listed.insert(p.postId());
            posts.append(p);
        }
    return posts;
}

bool matchesFilters(const ForumPost& post, const std::optional<QString>& tagId, const std::optional<QString>& status,
                    const std::optional<QString>& priority)
{
    // All given filters must hold together. A post without a status or priority fails any filter
    // set on that field.
    if (tagId && std::none_of(post.tags().begin(), post.tags().end(), [&](const ForumTag& t) { return t.tagId() == *tagId; }))
        return false;
    if (status && post.status() != status)
        return false;
    return !priority || post.priority() == priority;
}

VoteTally applyVote(const VoteTally& old, int value)
{
    // With 5 up, 2 down and an own vote of 1, voting 1 again gives next = 0 and 4 up, 2 down,
    // score 2. Voting -1 instead takes the old vote out and adds the new one: 4 up, 3 down, score
    // 1.
    const qint64 next = value == old.myVote ? 0 : value;
    VoteTally t = old;
    if (old.myVote == 1)
        --t.upvotes;
    if (next == 1)
        ++t.upvotes;
    if (old.myVote == -1)
        --t.downvotes;
    if (next == -1)
        ++t.downvotes;
    // The score is computed afresh from the counters, not adjusted from the old score.
    t.score = t.upvotes - t.downvotes;
    t.myVote = next;
    return t;
}

VoteTally rollbackVote(const VoteTally& current, const VoteTally& snapshot, bool countedMeanwhile)
{
    if (!countedMeanwhile)
        return snapshot;
    // Example: the snapshot has 5 up and no own vote, the local vote shows 6, then an event sets
    // 9. When the request fails the 9 stays and only the own vote returns to 0; restoring the
    // snapshot would lose the event's count.
    return {current.upvotes, current.downvotes, current.score, snapshot.myVote};
}

QList<MessageReaction> toggleOwnReaction(const QList<MessageReaction>& reactions, const QString& emoji)
{
    QList<MessageReaction> out = reactions;
    const std::optional<qsizetype> i = indexOfEmoji(out, emoji);
    if (!i) {
        out.append(MessageReaction::fromJson(QJsonObject{{QStringLiteral("emoji"), emoji},
                                                         {QStringLiteral("count"), 1},
                                                         {QStringLiteral("me"), true}}));
    } else if (!out[*i].me()) {
        out[*i] = out[*i].copyWith({.count = out[*i].count() + 1, .me = true});
    } else if (out[*i].count() > 1) {
        // Withdrawing from a count of 3 leaves 2 without the own flag. The last reaction takes the
        // branch below, so no entry is left with a count of 0.
        out[*i] = out[*i].copyWith({.count = out[*i].count() - 1, .me = false});
    } else {
        out.removeAt(*i);
    }
    return out;
}

QList<MessageReaction> applyReactionCount(const QList<MessageReaction>& reactions, const QString& emoji, qint64 count,
                                          bool adding)
{
    const std::optional<qsizetype> i = indexOfEmoji(reactions, emoji);
    QList<MessageReaction> out = reactions;
    // The count is a total, not a difference, so applying the same event twice gives the same
    // list. A positive count for an unlisted emoji is ignored unless the event adds.
    if (count > 0 && i)
        out[*i] = out[*i].copyWith({.count = count});
    else if (count > 0 && adding)
        out.append(MessageReaction::fromJson(QJsonObject{{QStringLiteral("emoji"), emoji}, {QStringLiteral("count"), count}}));
    else if (count <= 0 && i)
        out.removeAt(*i);
    return out;
}

QList<MessageReaction> rollbackReaction(const QList<MessageReaction>& current, const QList<MessageReaction>& snapshot,
                                        const QString& emoji, bool countedMeanwhile)
{
    const std::optional<qsizetype> cur = indexOfEmoji(current, emoji);
    const std::optional<qsizetype> snap = indexOfEmoji(snapshot, emoji);
    QList<MessageReaction> out = current;
    if (countedMeanwhile) {
        // If the event removed the entry, it is not brought back, even when the snapshot had it.
        if (cur)
            out[*cur] = out[*cur].copyWith({.me = snap ? snapshot[*snap].me() : false});
    } else if (snap && cur) {
        out[*cur] = snapshot[*snap];
    } else if (snap) {
        // The toggle removed the entry, so it returns to its old place. The list may have shrunk
        // since: an old index of 3 with 2 entries left is cut to 2, the end.
        out.insert(std::min(*snap, out.size()), snapshot[*snap]);
    } else if (cur) {
        // The snapshot has no such entry, so the toggle created it.
        out.removeAt(*cur);
    }
    return out;
}

bool commentIdAfter(const QString& id, const QString& mark)
{
    // More digits means a larger number, so 100 comes after 99, which a text comparison would
    // reverse. This assumes ids without leading zeros. At equal length text order is number order,
    // so no conversion is needed and long ids cannot overflow.
    if (allDigits(id) && allDigits(mark) && id.size() != mark.size())
        return id.size() > mark.size();
    return QString::compare(id, mark, Qt::CaseSensitive) > 0;
}

std::optional<QString> firstUnreadCommentId(const std::optional<QString>& mark, const QList<ForumComment>& comments)
{
    if (comments.isEmpty())
        return std::nullopt;
    if (!mark || mark->isEmpty())
        return comments.first().commentId();
    // Once the mark is found, position alone decides. With comments [a, b, c] and mark b the
    // answer is c; with mark c it is none.
    if (const std::optional<qsizetype> i = indexOfComment(comments, *mark))
        return *i + 1 < comments.size() ? std::optional<QString>(comments[*i + 1].commentId()) : std::nullopt;
    for (const ForumComment& c : comments)
        if (commentIdAfter(c.commentId(), *mark))
            return c.commentId();
    return std::nullopt;
}

bool readMarkAdvances(const std::optional<QString>& from, const QString& to, const QList<ForumComment>& comments)
{
    if (!from || from->isEmpty())
        return true;
    if (to == *from)
        return false;
    const std::optional<qsizetype> f = indexOfComment(comments, *from);
    const std::optional<qsizetype> t = indexOfComment(comments, to);
    // Ids are compared only when at least one of the two comments is not loaded.
    if (f && t)
        return *t > *f;
    return commentIdAfter(to, *from);
}

std::optional<QList<MessageAttachment>> patchAttachments(const QList<MessageAttachment>& attachments,
                                                         const ForumAttachmentUpdateEvent& event)
{
    MessageAttachment::Changes c;
    // The status is always taken over; the media fields only when the event carries them, so an
    // event without a thumbnail key leaves an earlier key in place.
    c.status = event.status;
    if (event.thumbnailKey)
        c.thumbnailKey = *event.thumbnailKey;
    if (event.contentType)
        c.contentType = *event.contentType;
    if (event.kind)
        c.kind = *event.kind;
    if (event.durationMs)
        c.durationMs = qint64(*event.durationMs);
    if (event.waveformPeaks)
        c.waveformPeaks = QList<qint64>(event.waveformPeaks->begin(), event.waveformPeaks->end());
    return withAttachmentChanged(attachments, event.attachmentId, c);
}

} // namespace ch::forum
