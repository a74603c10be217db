/*
 * Checks how forum posts, comments, tags and categories are read from JSON, written back,
 * compared, copied and turned into text. Most cases start from a small readable text, and
 * testing::withKey sets, replaces or drops one key in it, so a case differs from a good record in
 * a known place. The value given to withKey is raw JSON text, and an empty value drops the key.
 * CH_READ_BOTH declares the record it has read under its last argument, while CH_FAILS_BOTH takes
 * the path of the key that the failure must name. The slots share no state, so their order does
 * not matter.
 */
#include "models/RecordTestSupport.h"

#include "models/Forum.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Holds the six keys a post cannot be read without; postFailures drops each of them in turn. An
// optional key must not be added here, because minimalPost relies on the others being absent.
constexpr const char* kPost = R"({"post_id": "p1", "channel_id": "f1", "author_id": "u1", "title": "Crows at dawn",
    "last_activity_at": "2024-05-02T08:00:00Z", "created_at": "2024-05-01T12:30:00.000001Z"})";
// Names no optional key, so commentReadsAndFails can check the defaults of a comment on it.
constexpr const char* kComment = R"({"comment_id": "k1", "post_id": "p1", "channel_id": "f1", "author_id": "u2",
    "content": "Seen them too", "created_at": "2024-05-01T13:00:00Z"})";

using testing::keysOf;
} // namespace

// Qt Test runs a slot with a _data partner once per row of that partner's table. The column names
// and types set there must match the QFETCH lines of the slot.
class ForumTest : public QObject {
    Q_OBJECT
private slots:
    void minimalPost();
    void postNumbers();
    void postFailures_data();
    void postFailures();
    void commentReadsAndFails_data();
    void commentReadsAndFails();
    void tagAndCategoryKeyOrder();
    void roundTripAndText();
    void copyWith();
};

void ForumTest::minimalPost() {
    CH_READ_BOTH(ForumPost, QByteArray(kPost), p);
    QVERIFY(!p.pinned() && !p.locked() && !p.unread());
    // An absent counter reads as 0, not as a missing value, so plain sums work on a post that
    // names none of them.
    QCOMPARE(p.commentCount() + p.upvotes() + p.downvotes() + p.score() + p.myVote() + p.unreadCommentCount(), qint64(0));
    QVERIFY(p.tags().isEmpty() && p.attachments().isEmpty() && p.reactions().isEmpty() && p.mentions().isEmpty());
    // Optional fields stay without a value instead of turning into an empty text or 0. The manual
    // position belongs here and not with the counters: no position is different from position 0.
    QVERIFY(!p.body() && !p.bodyPreview() && !p.status() && !p.priority() && !p.assigneeId() && !p.assigneeRoleId()
            && !p.categoryId() && !p.manualPosition() && !p.editedAt() && !p.lastReadCommentId());
    // The last of the six fraction digits is set, so a reader that kept only milliseconds would
    // lose the 1 and fail here.
    QCOMPARE(p.createdAt().toIsoString(), QStringLiteral("2024-05-01T12:30:00.000001Z"));
}

void ForumTest::postNumbers() {
    // withKey calls nest because each one returns a new text with one key changed.
    CH_READ_BOTH(ForumPost, testing::withKey(testing::withKey(kPost, "score", "-3.5"), "manual_position", "2.0"), p);
    // A fraction is cut towards zero: -3.5 gives -3, where rounding down would give -4.
    QCOMPARE(p.score(), qint64(-3));
    QCOMPARE(p.manualPosition(), std::optional<qint64>(2));
    // A null counter reads like an absent one, so upvotes becomes 0, and a negative vote keeps its
    // sign.
    CH_READ_BOTH(ForumPost, testing::withKey(testing::withKey(kPost, "my_vote", "-1"), "upvotes", "null"), v);
    QCOMPARE(v.myVote(), qint64(-1));
    QCOMPARE(v.upvotes(), qint64(0));
}

void ForumTest::postFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey");
    // addRow builds the row name from a format, so one loop gives six rows such as "title
    // missing". The empty value drops the key, and the failure must name that same key.
    for (const char* key : {"post_id", "channel_id", "author_id", "title", "last_activity_at", "created_at"})
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray() << key;
    // Values are not converted between JSON types: a number is no text, a text is no bool and "3"
    // is no number.
    QTest::newRow("title a number") << QByteArray("title") << QByteArray("1") << "title";
    QTest::newRow("body a number") << QByteArray("body") << QByteArray("1") << "body";
    QTest::newRow("pinned a text") << QByteArray("pinned") << QByteArray(R"("yes")") << "pinned";
    QTest::newRow("score a text") << QByteArray("score") << QByteArray(R"("3")") << "score";
    QTest::newRow("bad edited_at") << QByteArray("edited_at") << QByteArray(R"("never")") << "edited_at";
    QTest::newRow("tags an object") << QByteArray("tags") << QByteArray("{}") << "tags";
    // The failing path puts the list index in brackets, and a field inside that element follows
    // after a dot, as in tags[0].name.
    QTest::newRow("tag a text") << QByteArray("tags") << QByteArray(R"(["bug"])") << "tags[0]";
    QTest::newRow("tag without name") << QByteArray("tags") << QByteArray(R"([{"tag_id": "t", "channel_id": "f1"}])") << "tags[0].name";
    QTest::newRow("manual_position a bool") << QByteArray("manual_position") << QByteArray("true") << "manual_position";
    QTest::newRow("attachment a number") << QByteArray("attachments") << QByteArray("[1]") << "attachments[0]";
    QTest::newRow("reaction count a text") << QByteArray("reactions") << QByteArray(R"([{"emoji": "x", "count": "1"}])")
                                           << "reactions[0].count";
    // Only the name of the mention has the wrong type here. A mentions value that is no list at
    // all is accepted, as the comment rows below show.
    QTest::newRow("mention name a number") << QByteArray("mentions") << QByteArray(R"([{"name": 1}])") << "mentions[0].name";
}

void ForumTest::postFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    CH_FAILS_BOTH(ForumPost, testing::withKey(kPost, key, value), failingKey);
}

void ForumTest::commentReadsAndFails_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey"); // empty: reads
    // A null edited_at counts as absent, so this row reads the same record as the bare text.
    QTest::newRow("minimal") << QByteArray("edited_at") << QByteArray("null") << QString();
    // Mentions are lenient: a text in place of the list gives no mentions. Reactions are strict,
    // and the same text there fails in the last row.
    QTest::newRow("mentions a text") << QByteArray("mentions") << QByteArray(R"("x")") << QString();
    QTest::newRow("content missing") << QByteArray("content") << QByteArray() << "content";
    // Content is required and null does not stand for an empty text, although an empty text itself
    // is accepted.
    QTest::newRow("content null") << QByteArray("content") << QByteArray("null") << "content";
    QTest::newRow("post_id missing") << QByteArray("post_id") << QByteArray() << "post_id";
    QTest::newRow("parent a number") << QByteArray("parent_comment_id") << QByteArray("1") << "parent_comment_id";
    QTest::newRow("is_deleted a number") << QByteArray("is_deleted") << QByteArray("1") << "is_deleted";
    // The form of the time is right but hour 25 does not exist, so the range is checked as well as
    // the layout.
    QTest::newRow("bad created_at") << QByteArray("created_at") << QByteArray(R"("2024-05-01T25:00:00Z")") << "created_at";
    QTest::newRow("reactions a text") << QByteArray("reactions") << QByteArray(R"("x")") << "reactions";
}

void ForumTest::commentReadsAndFails() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    const QByteArray json = testing::withKey(kComment, key, value);
    // Rows that must fail end here. The checks below need a record that was read, and they hold
    // for both reading rows, since a text as mentions also leaves that list empty.
    if (!failingKey.isEmpty()) {
        CH_FAILS_BOTH(ForumComment, json, failingKey);
        return;
    }
    CH_READ_BOTH(ForumComment, json, c);
    QVERIFY(!c.parentCommentId() && !c.editedAt() && !c.isDeleted());
    QCOMPARE(c.score(), qint64(0));
    QVERIFY(c.mentions().isEmpty() && c.attachments().isEmpty() && c.reactions().isEmpty());
    // A deleted comment with an empty text reads.
    CH_READ_BOTH(ForumComment, testing::withKey(testing::withKey(kComment, "content", R"("")"), "is_deleted", "true"), d);
    QVERIFY(d.isDeleted());
    // Qt compares a null QString and an empty one as equal, so this accepts either for the empty
    // text.
    QCOMPARE(d.content(), QString());
}

void ForumTest::tagAndCategoryKeyOrder() {
    // One text serves both types: each takes its own id key and ignores the other's. Position 2.9
    // is cut to 2, not rounded to 3.
    const QByteArray values = R"({"tag_id": "t1", "category_id": "c1", "channel_id": "f1", "name": "Bugs", "emoji": "🐛", "color": "#ff0000", "position": 2.9})";
    CH_READ_BOTH(ForumTag, values, tag);
    CH_READ_BOTH(ForumCategory, values, category);
    QCOMPARE(tag.position(), qint64(2));
    // Written order is fixed by the type and not by the input. A tag puts color before emoji, a
    // category emoji before color, although both were read from the same text.
    QCOMPARE(keysOf(tag.toJson()), QStringList({"tag_id", "channel_id", "name", "color", "emoji", "position"}));
    QCOMPARE(keysOf(category.toJson()), QStringList({"category_id", "channel_id", "name", "emoji", "color", "position"}));
    QCOMPARE(tag.toString(), QStringLiteral("ForumTag(tagId: t1, channelId: f1, name: Bugs, color: #ff0000, emoji: 🐛, position: 2)"));
    QCOMPARE(category.toString(), QStringLiteral("ForumCategory(categoryId: c1, channelId: f1, name: Bugs, emoji: 🐛, color: #ff0000, position: 2)"));
    QCOMPARE(parseRecord<ForumTag>(testing::dump(tag.toJson())), tag);
    QCOMPARE(parseRecord<ForumCategory>(testing::dump(category.toJson())), category);
    CH_FAILS_BOTH(ForumTag, testing::withKey(values, "emoji", "1"), "emoji");
    CH_FAILS_BOTH(ForumCategory, testing::withKey(values, "position", R"("2")"), "position");
    // The empty value drops category_id; the tag_id still in the text does not stand in for it.
    CH_FAILS_BOTH(ForumCategory, testing::withKey(values, "category_id", ""), "category_id");
}

void ForumTest::roundTripAndText() {
    const QByteArray full = R"({"post_id": "p1", "channel_id": "f1", "author_id": "u1", "title": "Crows at dawn", "body": "Look <@u2>",
        "pinned": true, "comment_count": 4, "upvotes": 5, "downvotes": 1, "score": 4, "my_vote": 1,
        "tags": [{"tag_id": "t1", "channel_id": "f1", "name": "Birds", "color": "#00ff00"}],
        "status": "in_progress", "priority": "high", "category_id": "c1", "manual_position": 3,
        "last_activity_at": "2024-05-02T08:00:00Z", "created_at": "2024-05-01T12:30:00Z", "edited_at": "2024-05-01T12:40:00.5Z",
        "unread": true, "unread_comment_count": 2,
        "attachments": [{"attachment_id": "a1", "filename": "crow.jpg", "content_type": "image/jpeg", "size_bytes": 1000,
                         "status": "available", "created_at": "2024-05-01T12:30:00Z"}],
        "reactions": [{"emoji": "🐦", "count": 2, "me": true}],
        "mentions": [{"type": "user", "id": "u2", "name": "Ossian"}]})";
    // The reaction names no reactors, so posts from separate reads can be equal. Reactors compare
    // by identity and would break the round trip below.
    CH_READ_BOTH(ForumPost, full, p);
    QCOMPARE(parseRecord<ForumPost>(testing::dump(p.toJson())), p);
    QCOMPARE(qHash(parseRecord<ForumPost>(full)), qHash(p));
    const OrderedJson j = p.toJson();
    // The text above names 24 keys and 29 are written, so fields left out of the input still get a
    // key.
    QCOMPARE(j.size(), size_t(29));
    QCOMPARE(keysOf(j).first(), QStringLiteral("post_id"));
    QCOMPARE(keysOf(j).last(), QStringLiteral("mentions"));
    // The tag was read without emoji and position, and both are written out with their defaults,
    // null and 0.
    QCOMPARE(testing::dump(j["tags"]), QByteArray(R"([{"tag_id":"t1","channel_id":"f1","name":"Birds","color":"#00ff00","emoji":null,"position":0}])"));
    QCOMPARE(testing::dump(j["mentions"]), QByteArray(R"([{"type":"user","id":"u2","name":"Ossian"}])"));
    QVERIFY(p.toString().startsWith(QStringLiteral("ForumPost(postId: p1, channelId: f1, authorId: u1, title: Crows at dawn, ")));
    QVERIFY(p.toString().contains(QStringLiteral(", tags: [ForumTag(tagId: t1, ")));

    const ForumComment c = parseRecord<ForumComment>(testing::withKey(kComment, "reactions", R"([{"emoji": "x"}])"));
    QCOMPARE(parseRecord<ForumComment>(testing::dump(c.toJson())), c);
    // As with the post, the size is that of the full key set: the comment text names only seven
    // keys with reactions added.
    QCOMPARE(c.toJson().size(), size_t(16));
    QVERIFY(c.toString().startsWith(QStringLiteral("ForumComment(commentId: k1, postId: p1, ")));
}

void ForumTest::copyWith() {
    const ForumPost p = parseRecord<ForumPost>(testing::withKey(kPost, "status", R"("open")"));
    // Fields not named in the braces keep their old value. C++ wants the names in the order in
    // which the argument type declares them, so they cannot be shuffled freely.
    const ForumPost voted = p.copyWith({.upvotes = qint64(1), .score = qint64(1), .myVote = qint64(1)});
    QCOMPARE(voted.score(), qint64(1));
    QCOMPARE(voted.title(), p.title());
    QCOMPARE(voted.status(), p.status());
    // An explicit std::nullopt clears an optional field, which is not the same as leaving it out.
    QVERIFY(!p.copyWith({.status = std::nullopt}).status());
    // The three counters were absent in p and so read as 0. Setting them back to 0 gives a post
    // equal to p, which shows that the copy changed nothing else.
    QCOMPARE(voted.copyWith({.upvotes = qint64(0), .score = qint64(0), .myVote = qint64(0)}), p);

    const ForumComment c = parseRecord<ForumComment>(kComment);
    // A null QString passed as content is a given value and empties the text; it does not mean
    // "keep".
    const ForumComment gone = c.copyWith({.content = QString(), .isDeleted = true});
    QVERIFY(gone.isDeleted());
    QCOMPARE(gone.content(), QString());
    QCOMPARE(c.copyWith({.reactions = QList<MessageReaction>({parseRecord<MessageReaction>(R"({"emoji": "x", "count": 1, "me": true})")})})
                 .reactions()[0].me(), true);
    QCOMPARE(c.copyWith(), c);
}

// Runs the slots without a GUI application. The moc include must stay at the end, because the
// class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(ForumTest)
#include "ForumTest.moc"
