/*
 * Builds posts, comments and reactions from short JSON text and turns them back into one-line
 * strings, so that a test can seed a thread and compare its state as text. The builders start from
 * a minimal object, lay the caller's keys over it and hand the result to the models' own fromJson.
 * The describers leave out post fields that still have their starting value, which keeps expected
 * strings short. Posts and comments share the reaction format and the order of the vote numbers.
 */
#pragma once

// Posts, comments and their one-line descriptions for the forum tables.

#include "models/Forum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ch::test {

// `extra` as JSON text, merged over a minimal valid post of channel "c1".
inline QJsonObject postObject(const QString& id, const QString& extra = {})
{
    QJsonObject o{{QStringLiteral("post_id"), id},
                  {QStringLiteral("channel_id"), QStringLiteral("c1")},
                  {QStringLiteral("author_id"), QStringLiteral("u-a")},
                  {QStringLiteral("title"), QStringLiteral("T ") + id},
                  {QStringLiteral("last_activity_at"), QStringLiteral("2026-01-01T00:00:00Z")},
                  {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
    // Text that does not parse as an object gives an empty one, so the result is then the bare
    // minimal post.
    const QJsonObject more = QJsonDocument::fromJson(extra.toUtf8()).object();
    // insert() replaces an existing key, so `extra` wins: {"title":"x"} takes the place of "T p1".
    // Nested values are replaced whole, not merged.
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

inline ForumPost post(const QString& id, const QString& extra = {})
{
    return ForumPost::fromJson(postObject(id, extra));
}

// Same overlay as for posts. The comment belongs to "p1" unless `extra` says otherwise, and id
// "a1" gets the content "text a1".
inline QJsonObject commentObject(const QString& id, const QString& extra = {})
{
    QJsonObject o{{QStringLiteral("comment_id"), id},
                  {QStringLiteral("post_id"), QStringLiteral("p1")},
                  {QStringLiteral("channel_id"), QStringLiteral("c1")},
                  {QStringLiteral("author_id"), QStringLiteral("u-a")},
                  {QStringLiteral("content"), QStringLiteral("text ") + id},
                  {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
    const QJsonObject more = QJsonDocument::fromJson(extra.toUtf8()).object();
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

inline ForumComment comment(const QString& id, const QString& extra = {})
{
    return ForumComment::fromJson(commentObject(id, extra));
}

// Each reaction brings its own leading space, so the result can be appended as it is: count 2 with
// the own flag gives " 👍2*", and an empty list adds nothing.
inline QString describe(const QList<MessageReaction>& reactions)
{
    QString out;
    for (const MessageReaction& r : reactions)
        out += u' ' + r.emoji() + QString::number(r.count()) + (r.me() ? QStringLiteral("*") : QString());
    return out;
}

// "p1" followed by the fields that differ from a fresh post: " status=open", " comments=2" …
inline QString describe(const ForumPost& p)
{
    QString out = p.postId();
    auto field = [&](const char* name, const QString& value) { out += u' ' + QLatin1String(name) + u'=' + value; };
    // The default title comes from postObject(), so the two places have to change together.
    if (p.title() != QStringLiteral("T ") + p.postId())
        field("title", p.title());
    // The optional fields are printed when they are present, whatever they hold.
    if (p.status())
        field("status", *p.status());
    if (p.priority())
        field("priority", *p.priority());
    if (p.assigneeId())
        field("assignee", *p.assigneeId());
    if (p.assigneeRoleId())
        field("role", *p.assigneeRoleId());
    if (p.categoryId())
        field("category", *p.categoryId());
    if (p.pinned())
        field("pinned", QStringLiteral("1"));
    if (p.locked())
        field("locked", QStringLiteral("1"));
    if (p.manualPosition())
        field("pos", QString::number(*p.manualPosition()));
    if (p.commentCount())
        field("comments", QString::number(p.commentCount()));
    if (p.unread())
        field("unread", QStringLiteral("1"));
    if (p.unreadCommentCount())
        field("new", QString::number(p.unreadCommentCount()));
    // One nonzero number prints all four, as upvotes/downvotes/score/own vote, for example
    // "2/0/2/1".
    if (p.upvotes() || p.downvotes() || p.score() || p.myVote())
        field("votes", QStringLiteral("%1/%2/%3/%4").arg(p.upvotes()).arg(p.downvotes()).arg(p.score()).arg(p.myVote()));
    return out + describe(p.reactions());
}

inline QString describe(const ForumComment& c)
{
    // The content is printed even when empty, so a deleted comment without text reads "a2:
    // deleted".
    QString out = c.commentId() + u':' + c.content();
    if (c.isDeleted())
        out += QStringLiteral(" deleted");
    if (c.upvotes() || c.downvotes() || c.score() || c.myVote())
        out += QStringLiteral(" votes=%1/%2/%3/%4").arg(c.upvotes()).arg(c.downvotes()).arg(c.score()).arg(c.myVote());
    return out + describe(c.reactions());
}

template <class T>
QStringList describeAll(const QList<T>& items)
{
    QStringList out;
    for (const T& item : items)
        out.append(describe(item));
    return out;
}

// Takes a JSON array. Other text gives an empty list.
inline QList<MessageReaction> reactions(const QString& json)
{
    QList<MessageReaction> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        out.append(MessageReaction::fromJson(v.toObject()));
    return out;
}

} // namespace ch::test
