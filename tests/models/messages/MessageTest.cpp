/*
 * Checks how chat messages and the records inside them are read, written, compared, copied and
 * turned into text. Small cases change one key of a minimal message through testing::withKey,
 * where an empty value drops the key; the last slot reads a whole page from a fixture. Reactors
 * and emoji rolls are held by reference and compare by identity, so two reads of the same text can
 * give unequal messages. The helpers withoutPlain and readBoth work around this by comparing
 * values without those records, and the records themselves through the text form. Each slot builds
 * its own messages and depends on no other.
 */
#include "models/RecordTestSupport.h"

#include "models/Message.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Holds the four keys a message cannot be read without. The other fields take their defaults,
// which minimalMessage checks, so an optional key must not be added here.
constexpr const char* kMessage = R"({"message_id": "m1", "channel_id": "c1", "author_id": "u1", "created_at": "2024-05-01T12:30:00.000250Z"})";
// The emoji is the one required key of a reaction. It lies outside ASCII, so the reads also show
// that UTF-8 text arrives intact.
constexpr const char* kReaction = R"({"emoji": "👍"})";

using testing::keysOf;

// Reactors and emoji rolls are plain records, equal only to themselves: without them a message
// compares by value, and what they hold shows in the text form.
Message withoutPlain(const Message& m) {
    // Rebuilds the list, since messages and reactions are changed only by making copies.
    QList<MessageReaction> reactions;
    for (const MessageReaction& r : m.reactions())
        reactions.append(r.copyWith({.reactors = QList<ReactorRef>()}));
    // Clearing the rolls makes "no rolls" and "empty rolls" look alike. Callers that must tell
    // them apart also compare the texts, which show null and [].
    return m.copyWith({.reactions = reactions, .emojiRolls = std::nullopt});
}

// Both readers must give the same message: equal without its plain records, and the same text.
Message readBoth(const QByteArray& json) {
    // Takes the text of one JSON object. The result of parseRecord is returned after the
    // QJsonObject reader has confirmed it.
    const Message simd = parseRecord<Message>(json);
    const Message qt = Message::fromJson(QJsonDocument::fromJson(json).object());
    // Both checks are needed: the text shows rolls and reactors, which equality has to leave out,
    // and equality compares the remaining fields by value. A difference stops the run with qFatal,
    // because the QtTest macros cannot return from a function with a result.
    if (simd.toString() != qt.toString() || !(withoutPlain(simd) == withoutPlain(qt)))
        qFatal("the readers disagree:\n%s\n%s", qPrintable(simd.toString()), qPrintable(qt.toString()));
    return simd;
}
} // namespace

// Slots whose name ends in _data fill the table for the slot named before it, which then runs once
// per row.
class MessageTest : public QObject {
    Q_OBJECT
private slots:
    void minimalMessage();
    void lenientFields_data();
    void lenientFields();
    void failures_data();
    void failures();
    void oneBadMessageFailsThePage();
    void reactions_data();
    void reactions();
    void reactorsCompareByIdentity();
    void snapshots();
    void writesEveryKeyButNeverRolls();
    void roundTrip();
    void equalityAndHash();
    void copyWith();
    void textForms();
    void realPage();
};

void MessageTest::minimalMessage() {
    // With no rolls and no reactors, messages from separate reads can be equal, so this case does
    // not need readBoth.
    CH_READ_BOTH(Message, QByteArray(kMessage), m);
    QCOMPARE(m.content(), QString());
    QCOMPARE(m.isDeleted(), false);
    // The default type is the text "user", not an empty one.
    QCOMPARE(m.type(), QStringLiteral("user"));
    QVERIFY(m.attachments().isEmpty() && m.reactions().isEmpty() && m.mentions().isEmpty() && m.embeds().isEmpty());
    // Absent rolls have no value, while attachments, reactions, mentions and embeds become empty
    // lists. Later checks rely on this difference.
    QVERIFY(!m.updatedAt() && !m.deletedAt() && !m.replyToId() && !m.author() && !m.replyTo() && !m.forwardedFrom()
            && !m.forwardedSnapshot() && !m.emojiRolls() && !m.callMeta());
    // Microseconds survive, including the zeros on both sides of 25.
    QCOMPARE(m.createdAt().toIsoString(), QStringLiteral("2024-05-01T12:30:00.000250Z"));
    // The constructor gives the reader's defaults.
    QCOMPARE(Message(QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("u1"), m.createdAt()), m);
}

void MessageTest::lenientFields_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text"); // text form of the field
    QTest::newRow("content null") << QByteArray("content") << QByteArray("null") << "";
    QTest::newRow("type null") << QByteArray("type") << QByteArray("null") << "user";
    QTest::newRow("call") << QByteArray("type") << QByteArray(R"("call")") << "call";
    // Anything but an array leaves the rolls without a value instead of failing, be it an object,
    // a text, false or null.
    QTest::newRow("rolls an object") << QByteArray("emoji_rolls") << QByteArray(R"({"name": "x"})") << "null";
    QTest::newRow("rolls a string") << QByteArray("emoji_rolls") << QByteArray(R"("x")") << "null";
    QTest::newRow("rolls false") << QByteArray("emoji_rolls") << QByteArray("false") << "null";
    QTest::newRow("rolls null") << QByteArray("emoji_rolls") << QByteArray("null") << "null";
    // An empty array is a value of its own and shows as [], not as null.
    QTest::newRow("rolls empty") << QByteArray("emoji_rolls") << QByteArray("[]") << "[]";
    // The number and the text are dropped. The object stays with an empty name and no grapheme,
    // since only rarity was given.
    QTest::newRow("rolls skip non-objects") << QByteArray("emoji_rolls") << QByteArray(R"([1, {"rarity": "blue"}, "x"])")
                                            << "[EmojiRoll(name: , rarity: blue, grapheme: null)]";
    // Rarity falls back to "standard" when it is null, as in the first roll, and when it is
    // missing, as in the second. The id is accepted but does not appear in the text form.
    QTest::newRow("roll defaults and id") << QByteArray("emoji_rolls")
                                          << QByteArray(R"([{"id": "r1", "name": "crow", "rarity": null, "grapheme": "🐦"}, {"id": null}])")
                                          << "[EmojiRoll(name: crow, rarity: standard, grapheme: 🐦), "
                                             "EmojiRoll(name: , rarity: standard, grapheme: null)]";
    // For mentions a wrong outer type gives an empty list, where the rolls above end up with no
    // value at all.
    QTest::newRow("mentions a string") << QByteArray("mentions") << QByteArray(R"("@u1")") << "[]";
    QTest::newRow("mentions an object") << QByteArray("mentions") << QByteArray(R"({"type": "user"})") << "[]";
    QTest::newRow("mentions skip non-objects") << QByteArray("mentions") << QByteArray(R"([1, {"type": "role"}])")
                                               << "[MentionEntity(type: MentionType.role, id: , name: , color: null)]";
    // The text lists duration_secs before kind although the input has them the other way round,
    // because QJsonObject keeps its keys sorted.
    QTest::newRow("call meta") << QByteArray("call_meta") << QByteArray(R"({"kind": "missed", "duration_secs": 0})")
                               << "{duration_secs: 0, kind: missed}";
}

void MessageTest::lenientFields() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    // Rows with rolls would never be equal between two reads, so readBoth is used here instead of
    // CH_READ_BOTH.
    const Message m = readBoth(testing::withKey(kMessage, key, value));
    QString got;
    // Each key has its own way to a text. A row for a key not listed here would end in the last
    // branch and be compared with the call meta.
    if (key == "content")
        got = m.content();
    else if (key == "type")
        got = m.type();
    else if (key == "emoji_rolls")
        got = m.emojiRolls().toString();
    else if (key == "mentions")
        detail::appendText(got, m.mentions());
    else
        detail::appendText(got, m.callMeta());
    QCOMPARE(got, text);
}

void MessageTest::failures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey");
    // Gives twelve rows, three for each of the four required keys: missing, null and a number all
    // fail and name the same key.
    for (const char* key : {"message_id", "channel_id", "author_id", "created_at"}) {
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray() << key;
        QTest::addRow("%s null", key) << QByteArray(key) << QByteArray("null") << key;
        QTest::addRow("%s a number", key) << QByteArray(key) << QByteArray("1") << key;
    }
    // Null content reads as an empty text, but a number is not turned into one.
    QTest::newRow("content a number") << QByteArray("content") << QByteArray("1") << "content";
    // Month 13 fits the layout of a date but does not exist, so it must fail.
    QTest::newRow("bad created_at") << QByteArray("created_at") << QByteArray(R"("2024-13-01T00:00:00Z")") << "created_at";
    QTest::newRow("bad updated_at") << QByteArray("updated_at") << QByteArray(R"("soon")") << "updated_at";
    QTest::newRow("deleted_at a number") << QByteArray("deleted_at") << QByteArray("5") << "deleted_at";
    QTest::newRow("is_deleted a text") << QByteArray("is_deleted") << QByteArray(R"("true")") << "is_deleted";
    QTest::newRow("reply_to_id a number") << QByteArray("reply_to_id") << QByteArray("7") << "reply_to_id";
    QTest::newRow("author a text") << QByteArray("author") << QByteArray(R"("u1")") << "author";
    // A failure inside a nested record carries the outer key in front, here author and then the
    // key in the user.
    QTest::newRow("author without handle") << QByteArray("author") << QByteArray(R"({"user_id": "u1", "display_name": "A"})")
                                           << "author.global_handle";
    // An unfamiliar user status makes the whole message fail, unlike an unfamiliar mention type,
    // which reads as unknown.
    QTest::newRow("author unknown status") << QByteArray("author")
                                           << QByteArray(R"({"user_id": "u1", "global_handle": "a", "display_name": "A", "status": "away"})")
                                           << "author.status";
    // Attachments must be a list. The same {} given as mentions or rolls would be accepted.
    QTest::newRow("attachments an object") << QByteArray("attachments") << QByteArray("{}") << "attachments";
    QTest::newRow("attachment a number") << QByteArray("attachments") << QByteArray("[1]") << "attachments[0]";
    // The other keys are present, so the failure can only come from the missing size.
    QTest::newRow("attachment without size")
        << QByteArray("attachments")
        << QByteArray(R"([{"attachment_id": "a", "filename": "f", "content_type": "t", "status": "s", "created_at": "2024-01-01T00:00:00Z"}])")
        << "attachments[0].size_bytes";
    QTest::newRow("reply_to a text") << QByteArray("reply_to") << QByteArray(R"("m0")") << "reply_to";
    // A reply snapshot needs both its id and its author; the id alone is not enough.
    QTest::newRow("reply_to without author") << QByteArray("reply_to") << QByteArray(R"({"message_id": "m0"})") << "reply_to.author_id";
    QTest::newRow("reactions a text") << QByteArray("reactions") << QByteArray(R"("👍")") << "reactions";
    QTest::newRow("reaction count a text") << QByteArray("reactions") << QByteArray(R"([{"emoji": "x", "count": "2"}])") << "reactions[0].count";
    QTest::newRow("reaction without emoji") << QByteArray("reactions") << QByteArray(R"([{"count": 2}])") << "reactions[0].emoji";
    // Reactors are strict about their elements: a text in the list fails, where rolls and mentions
    // would skip it. The path grows by one index for each level.
    QTest::newRow("reactor a text") << QByteArray("reactions") << QByteArray(R"([{"emoji": "x", "reactors": ["u1"]}])")
                                    << "reactions[0].reactors[0]";
    QTest::newRow("reactor name a number") << QByteArray("reactions") << QByteArray(R"([{"emoji": "x", "reactors": [{"name": 1}]}])")
                                           << "reactions[0].reactors[0].name";
    QTest::newRow("mention type a number") << QByteArray("mentions") << QByteArray(R"([{"type": 1}])") << "mentions[0].type";
    QTest::newRow("forwarded_from a bool") << QByteArray("forwarded_from") << QByteArray("true") << "forwarded_from";
    // The date is optional in the snapshot, but once it is given it has to parse.
    QTest::newRow("forwarded snapshot bad date")
        << QByteArray("forwarded_snapshot") << QByteArray(R"({"original_author_id": "u2", "original_created_at": "x"})")
        << "forwarded_snapshot.original_created_at";
    QTest::newRow("roll name a number") << QByteArray("emoji_rolls") << QByteArray(R"([{"name": 1}])") << "emoji_rolls[0].name";
    // The index is the position in the JSON array. The skipped number at 0 still counts, so the
    // bad roll is reported as [1].
    QTest::newRow("roll id a number") << QByteArray("emoji_rolls") << QByteArray(R"([1, {"id": 9}])") << "emoji_rolls[1].id";
    // Null would give "standard"; an array is a wrong type and fails.
    QTest::newRow("roll rarity an array") << QByteArray("emoji_rolls") << QByteArray(R"([{"rarity": []}])") << "emoji_rolls[0].rarity";
    QTest::newRow("embed without url") << QByteArray("embeds") << QByteArray(R"([{"embed_id": "e"}])") << "embeds[0].url";
    QTest::newRow("embeds a number") << QByteArray("embeds") << QByteArray("3") << "embeds";
    QTest::newRow("type a number") << QByteArray("type") << QByteArray("1") << "type";
    // An object is required here. Unlike with the rolls, a wrong outer type is not taken as no
    // value.
    QTest::newRow("call_meta an array") << QByteArray("call_meta") << QByteArray("[]") << "call_meta";
}

void MessageTest::failures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    CH_FAILS_BOTH(Message, testing::withKey(kMessage, key, value), failingKey);
}

void MessageTest::oneBadMessageFailsThePage() {
    // The first element is good and the second has an empty attachment object. The cast to
    // QByteArray is needed, as C++ cannot add two character pointers.
    const QByteArray page = "[" + QByteArray(kMessage) + "," + testing::withKey(kMessage, "attachments", "[{}]") + "]";
    try {
        (void)parseRecordList<Message>(page);
        QFAIL("a page with an unreadable attachment was read");
    } catch (const DataError& e) {
        // The whole page throws and no partial list comes back. The path runs from the page index
        // through the attachment to its missing id, so the message at fault can be found.
        QCOMPARE(e.key(), QStringLiteral("[1].attachments[0].attachment_id"));
    }
}

void MessageTest::reactions_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("me");
    // The key is not in the base text, so dropping it leaves the bare reaction and the row checks
    // the defaults.
    QTest::newRow("defaults") << QByteArray("count") << QByteArray() << qint64(0) << false;
    QTest::newRow("count null") << QByteArray("count") << QByteArray("null") << qint64(0) << false;
    // A fraction is cut and not rounded: 2.7 gives 2.
    QTest::newRow("count truncated") << QByteArray("count") << QByteArray("2.7") << qint64(2) << false;
    QTest::newRow("me null") << QByteArray("me") << QByteArray("null") << qint64(0) << false;
    QTest::newRow("me") << QByteArray("me") << QByteArray("true") << qint64(0) << true;
}

void MessageTest::reactions() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(qint64, count);
    QFETCH(bool, me);
    CH_READ_BOTH(MessageReaction, testing::withKey(kReaction, key, value), r);
    QCOMPARE(r.emoji(), QStringLiteral("👍"));
    QVERIFY(!r.emojiId());
    QCOMPARE(r.count(), count);
    QCOMPARE(r.me(), me);
    QVERIFY(r.reactors().isEmpty());
    // The reaction has no reactors, so reading the written form gives an equal one.
    QCOMPARE(parseRecord<MessageReaction>(testing::dump(r.toJson())), r);
    // These three do not depend on the row. They show that 1 is no bool, that an id must be text,
    // and that an object is no list of reactors.
    CH_FAILS_BOTH(MessageReaction, testing::withKey(kReaction, "me", "1"), "me");
    CH_FAILS_BOTH(MessageReaction, testing::withKey(kReaction, "emoji_id", "1"), "emoji_id");
    CH_FAILS_BOTH(MessageReaction, testing::withKey(kReaction, "reactors", "{}"), "reactors");
}

void MessageTest::reactorsCompareByIdentity() {
    // The first reactor has a null name and the second no user_id; both read as empty texts. The
    // second is later written with "user_id":"", so neither key is left out.
    const QByteArray json = R"({"emoji": "x", "count": 2, "reactors": [{"user_id": "u1", "name": null}, {"name": "Bo"}]})";
    const MessageReaction a = parseRecord<MessageReaction>(json);
    QCOMPARE(a.reactors().size(), 2);
    QCOMPARE(a.reactors()[0]->userId(), QStringLiteral("u1"));
    QCOMPARE(a.reactors()[0]->name(), QString());
    QCOMPARE(a.reactors()[1]->userId(), QString());
    QCOMPARE(testing::dump(a.reactors()[1]->toJson()), QByteArray(R"({"user_id":"","name":"Bo"})"));

    QVERIFY(a != parseRecord<MessageReaction>(json)); // a separate read holds other reactor objects
    // The text has no "me", so it was already false, and in effect only the count changes, from 2
    // to 1.
    const MessageReaction toggled = a.copyWith({.count = qint64(1), .me = false});
    QCOMPARE(toggled.reactors(), a.reactors()); // the same objects
    QCOMPARE(a.copyWith(), a);
    // The copy holds the same reactor objects, so it can be equal to a and must then have the same
    // hash.
    QCOMPARE(qHash(a.copyWith()), qHash(a));
    // Setting the count back to 2 restores equality, since the reactors were carried through both
    // copies untouched.
    QCOMPARE(toggled.copyWith({.count = qint64(2)}), a);
    QVERIFY(a != a.copyWith({.reactors = QList<ReactorRef>()}));
    // Setting an id and then clearing it with std::nullopt leads back to the start, as the
    // reaction was read without one.
    QCOMPARE(a.copyWith({.emojiId = QStringLiteral("e1")}).copyWith({.emojiId = std::nullopt}), a);
}

void MessageTest::snapshots() {
    CH_READ_BOTH(MessageReplySnapshot, QByteArray(R"({"message_id": "m0", "author_id": "u2"})"), reply);
    QCOMPARE(reply.content(), QString());
    // The format falls back to "md" when it is absent, and the next read shows that null does the
    // same.
    QCOMPARE(reply.contentFormat(), QStringLiteral("md"));
    CH_READ_BOTH(MessageReplySnapshot, QByteArray(R"({"message_id": "m0", "author_id": "u2", "content": null, "content_format": null})"), nulls);
    QCOMPARE(nulls, reply);
    CH_FAILS_BOTH(MessageReplySnapshot, QByteArray(R"({"message_id": "m0", "author_id": "u2", "content_format": 1})"), "content_format");

    // The author is the only key this snapshot needs; the content becomes an empty text and the
    // date has no value.
    CH_READ_BOTH(MessageForwardedSnapshot, QByteArray(R"({"original_author_id": "u3"})"), fwd);
    QCOMPARE(fwd.originalContent(), QString());
    QVERIFY(!fwd.originalCreatedAt());
    CH_FAILS_BOTH(MessageForwardedSnapshot, QByteArray(R"({"original_content": "x"})"), "original_author_id");
    CH_FAILS_BOTH(MessageForwardedSnapshot, QByteArray(R"({"original_author_id": "u3", "original_content": 2})"), "original_content");

    // The time has no Z and only one fraction digit. Both matter below: .5 is written as .500, and
    // no Z is added.
    const MessageForwardedSnapshot dated = parseRecord<MessageForwardedSnapshot>(
        R"({"original_author_id": "u3", "original_created_at": "2024-05-01T10:00:00.5"})");
    QVERIFY(!dated.originalCreatedAt()->isUtc()); // without a zone the time is local
    // The date stays local on the way out. With a Z it would read back as UTC, which counts as a
    // different date.
    QCOMPARE(parseRecord<MessageForwardedSnapshot>(testing::dump(dated.toJson())), dated);
    QCOMPARE(testing::dump(dated.toJson()),
             QByteArray(R"({"original_author_id":"u3","original_content":"","original_created_at":"2024-05-01T10:00:00.500"})"));
    // Defaults are written out in full, so the result has all four keys although the input had
    // two.
    QCOMPARE(testing::dump(reply.toJson()), QByteArray(R"({"message_id":"m0","author_id":"u2","content":"","content_format":"md"})"));
}

void MessageTest::writesEveryKeyButNeverRolls() {
    // The message needs real rolls, or the null written for them below would prove nothing.
    const Message m = parseRecord<Message>(testing::withKey(kMessage, "emoji_rolls", R"([{"name": "crow", "rarity": "orange"}])"));
    QVERIFY(m.emojiRolls());
    QCOMPARE(m.emojiRolls()->size(), 1);
    QCOMPARE((*m.emojiRolls())[0]->rarity(), QStringLiteral("orange"));
    const OrderedJson j = m.toJson();
    // The order is part of the check. All twenty keys are there, those of fields without a value
    // too.
    QCOMPARE(keysOf(j), QStringList({"message_id", "channel_id", "author_id", "content", "created_at", "updated_at",
                                     "is_deleted", "deleted_at", "reply_to_id", "author", "attachments", "reply_to",
                                     "reactions", "mentions", "forwarded_from", "forwarded_snapshot", "emoji_rolls",
                                     "embeds", "type", "call_meta"}));
    // The key is written, but as null, although m holds one roll.
    QVERIFY(j["emoji_rolls"].is_null());
    QVERIFY(j["author"].is_null() && j["reply_to"].is_null() && j["call_meta"].is_null());
    // Empty lists are written as arrays; null is kept for single values that are not set.
    QVERIFY(j["attachments"].is_array() && j["mentions"].is_array());
    const Message back = parseRecord<Message>(testing::dump(j));
    QVERIFY(!back.emojiRolls());
    // The rolls are lost on the way, so the result equals the message with its rolls cleared and
    // not m itself.
    QCOMPARE(back, m.copyWith({.emojiRolls = std::nullopt}));
}

void MessageTest::roundTrip() {
    // The fixture is a JSON array of messages, so the round trip covers richer records than the
    // small texts here.
    const QByteArray page = testing::fixture("message_page.json");
    const QList<Message> messages = parseRecordList<Message>(page);
    for (const Message& m : messages) {
        // Rolls are never written and reactors are compared by identity: without them the
        // written message reads back equal.
        const Message plain = withoutPlain(m);
        QCOMPARE(parseRecord<Message>(testing::dump(plain.toJson())), plain);
        // What toJson writes must be readable by the QJsonObject reader as well, with an equal
        // result.
        QCOMPARE(Message::fromJson(QJsonDocument::fromJson(testing::dump(plain.toJson())).object()), plain);
    }
}

void MessageTest::equalityAndHash() {
    // The reaction has no reactors on purpose. With one, a and b would hold different reactor
    // objects and could not be equal.
    const QByteArray rich = testing::withKey(
        testing::withKey(testing::withKey(kMessage, "author", R"({"user_id": "u1", "global_handle": "a", "display_name": "A"})"),
                         "reactions", R"([{"emoji": "x", "count": 1}])"),
        "mentions", R"([{"type": "user", "id": "u2", "name": "B"}])");
    const Message a = parseRecord<Message>(rich);
    const Message b = parseRecord<Message>(rich);
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    // Changes inside nested records reach the comparison: first the name of a mention, then the
    // display name of the author.
    QVERIFY(a != parseRecord<Message>(testing::withKey(rich, "mentions", R"([{"type": "user", "id": "u2", "name": "C"}])")));
    QVERIFY(a != parseRecord<Message>(testing::withKey(rich, "author", R"({"user_id": "u1", "global_handle": "a", "display_name": "B"})")));
    // One microsecond more, .000251 instead of .000250, makes another message.
    QVERIFY(a != parseRecord<Message>(testing::withKey(rich, "created_at", R"("2024-05-01T12:30:00.000251Z")")));
    // The same instant on another basis is another date.
    QVERIFY(parseRecord<Message>(testing::withKey(kMessage, "created_at", R"("2024-05-01T12:30:00Z")"))
            != parseRecord<Message>(testing::withKey(kMessage, "created_at", R"("2024-05-01T12:30:00")")));

    const QByteArray withRolls = testing::withKey(kMessage, "emoji_rolls", R"([{"name": "crow"}])");
    // Even the same text read twice gives unequal messages, because each read makes its own roll
    // objects. The next pair shows this for reactors.
    QVERIFY(parseRecord<Message>(withRolls) != parseRecord<Message>(withRolls));
    const QByteArray withReactors = testing::withKey(kMessage, "reactions", R"([{"emoji": "x", "reactors": [{"user_id": "u1"}]}])");
    QVERIFY(parseRecord<Message>(withReactors) != parseRecord<Message>(withReactors));
    const Message held = parseRecord<Message>(withRolls);
    // Copies share the roll objects, so switching a field and back gives a message equal to the
    // one held.
    QCOMPARE(held.copyWith({.isDeleted = true}).copyWith({.isDeleted = false}), held);
    QCOMPARE(qHash(held.copyWith()), qHash(held));
    // Empty rolls are not no rolls.
    QVERIFY(parseRecord<Message>(testing::withKey(kMessage, "emoji_rolls", "[]")) != parseRecord<Message>(kMessage));
    // The number in [7] is skipped, which leaves an empty list. Two empty lists have no objects to
    // tell them apart, so they are equal across reads.
    QCOMPARE(parseRecord<Message>(testing::withKey(kMessage, "emoji_rolls", "[]")),
             parseRecord<Message>(testing::withKey(kMessage, "emoji_rolls", "[7]")));
}

void MessageTest::copyWith() {
    const Message m = parseRecord<Message>(testing::withKey(
        testing::withKey(kMessage, "author", R"({"user_id": "u1", "global_handle": "a", "display_name": "A"})"),
        "reply_to", R"({"message_id": "m0", "author_id": "u2"})"));
    // parseIso gives an optional. The text is a fixed good date, so it is read out without a
    // check.
    const DateTime when = *DateTime::parseIso(QStringLiteral("2024-05-01T13:00:00Z"));

    const Message deleted = m.copyWith({.isDeleted = true, .deletedAt = when});
    QVERIFY(deleted.isDeleted());
    QCOMPARE(deleted.deletedAt(), std::optional<DateTime>(when));
    // Fields that are not named are carried over, nested records included.
    QCOMPARE(deleted.author(), m.author());
    QCOMPARE(deleted.replyTo(), m.replyTo());

    // std::nullopt clears the author and nothing else. Empty braces, used further down, mean "not
    // given" and keep the old value.
    const Message noAuthor = m.copyWith({.author = std::nullopt});
    QVERIFY(!noAuthor.author());
    QVERIFY(noAuthor.replyTo());
    QCOMPARE(m.copyWith({.content = {}, .author = {}}), m); // not given keeps
    const Message otherAuthor = m.copyWith({.author = User(QStringLiteral("u9"), QStringLiteral("z"), QStringLiteral("Z"))});
    QCOMPARE(otherAuthor.author()->userId(), QStringLiteral("u9"));
    // copyWith leaves its source as it was, so m still has its first author.
    QCOMPARE(m.author()->userId(), QStringLiteral("u1"));

    const MessageAttachment att = parseRecord<MessageAttachment>(
        R"({"attachment_id": "a", "filename": "f", "content_type": "t", "size_bytes": 1, "status": "scanning", "created_at": "2024-01-01T00:00:00Z"})");
    // Lists are replaced as a whole. To change one attachment, a copy of it is made and a new list
    // passed in, as the next line does for the status.
    const Message withFile = m.copyWith({.attachments = QList<MessageAttachment>({att})});
    const Message scanned = withFile.copyWith({.attachments = QList<MessageAttachment>({att.copyWith({.status = QStringLiteral("available")})})});
    QCOMPARE(scanned.attachments()[0].status(), QStringLiteral("available"));
    // The earlier message still shows "scanning", so the two copies do not share a changed
    // attachment.
    QCOMPARE(withFile.attachments()[0].status(), QStringLiteral("scanning"));
    QVERIFY(scanned != withFile);

    // An empty list is a given value: the rolls are then set and empty. Only std::nullopt takes
    // them away, and a copy that names another field keeps them.
    const Message rolled = m.copyWith({.emojiRolls = QList<EmojiRollRef>()});
    QVERIFY(rolled.emojiRolls() && rolled.emojiRolls()->isEmpty());
    QVERIFY(!rolled.copyWith({.emojiRolls = std::nullopt}).emojiRolls());
    QVERIFY(rolled.copyWith({.type = QStringLiteral("call")}).emojiRolls());
    // Sets and clears the call meta. The result equals m, since m was read without one.
    QCOMPARE(m.copyWith({.callMeta = QJsonObject{{"kind", "missed"}}}).copyWith({.callMeta = std::nullopt}), m);
}

void MessageTest::textForms() {
    const Message m = parseRecord<Message>(testing::withKey(kMessage, "call_meta", R"({"kind": "started"})"));
    // The whole text is fixed here, including the order of the fields. The date has a space where
    // toIsoString has a T, an empty content leaves nothing after its colon, and unset values show
    // as null.
    QCOMPARE(m.toString(),
             QStringLiteral("Message(messageId: m1, channelId: c1, authorId: u1, content: , createdAt: 2024-05-01 12:30:00.000250Z, "
                            "updatedAt: null, isDeleted: false, deletedAt: null, replyToId: null, author: null, attachments: [], "
                            "replyTo: null, reactions: [], mentions: [], forwardedFrom: null, forwardedSnapshot: null, "
                            "emojiRolls: null, embeds: [], type: user, callMeta: {kind: started})"));
    const MessageReplySnapshot reply = parseRecord<MessageReplySnapshot>(R"({"message_id": "m0", "author_id": "u2", "content": "hi"})");
    QCOMPARE(reply.toString(), QStringLiteral("MessageReplySnapshot(messageId: m0, authorId: u2, content: hi, contentFormat: md)"));
    const MessageForwardedSnapshot fwd = parseRecord<MessageForwardedSnapshot>(R"({"original_author_id": "u3"})");
    QCOMPARE(fwd.toString(), QStringLiteral("MessageForwardedSnapshot(originalAuthorId: u3, originalContent: , originalCreatedAt: null)"));
    const MessageReaction r = parseRecord<MessageReaction>(R"({"emoji": "x", "count": 2, "me": true, "reactors": [{"user_id": "u1", "name": "A"}]})");
    QCOMPARE(r.toString(), QStringLiteral("MessageReaction(emoji: x, emojiId: null, count: 2, me: true, "
                                          "reactors: [ReactorInfo(userId: u1, name: A)])"));
    // Uses the reply and the reaction from above, so the next checks can look for their text forms
    // inside that of the message.
    const Message nested = m.copyWith({.replyTo = reply, .reactions = QList<MessageReaction>({r})});
    QVERIFY(nested.toString().contains(QStringLiteral(", replyTo: MessageReplySnapshot(messageId: m0, ")));
    QVERIFY(nested.toString().contains(QStringLiteral(", reactions: [MessageReaction(emoji: x, ")));
}

void MessageTest::realPage() {
    const QByteArray page = testing::fixture("message_page.json");
    const QList<Message> messages = parseRecordList<Message>(page);
    // Comes before the fixed indexes 0 to 4 are used further down; if the size is wrong, QCOMPARE
    // leaves the slot here.
    QCOMPARE(messages.size(), 5);
    // The QJsonObject reader reads the same page to the same messages (the plain records, equal
    // only to themselves, compared through the texts).
    const QJsonArray viaQt = QJsonDocument::fromJson(page).array();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Message qt = Message::fromJson(viaQt[i].toObject());
        QCOMPARE(qt.toString(), messages[i].toString());
        // The texts have already covered the rolls and reactors, which must be taken out here
        // because each reader made its own objects.
        QCOMPARE(withoutPlain(qt), withoutPlain(messages[i]));
    }

    const Message& first = messages[0];
    QCOMPARE(first.author()->displayName(), QStringLiteral("Mara Quill"));
    QCOMPARE(first.author()->status(), UserStatus::online);
    QCOMPARE(first.createdAt().toIsoString(), QStringLiteral("2026-12-21T08:15:02.123456Z"));
    // Whole milliseconds are written with three fraction digits, while the created time above
    // keeps six for its microseconds.
    QCOMPARE(first.updatedAt()->toIsoString(), QStringLiteral("2026-12-21T08:16:40.500Z"));
    QCOMPARE(first.attachments().size(), 2);
    const MessageAttachment& voice = first.attachments()[1];
    QCOMPARE(voice.kind(), QStringLiteral("voice"));
    QCOMPARE(voice.sizeBytes(), qint64(48213));
    QCOMPARE(voice.durationMs(), std::optional<qint64>(15940));
    QCOMPARE(voice.waveformPeaks()->size(), 9);
    QCOMPARE(first.attachments()[0].thumbnailKey(), std::optional<QString>(QStringLiteral("thumbs/01J0ATT0000000000000000001.webp")));
    QCOMPARE(first.reactions().size(), 2);
    QCOMPARE(first.reactions()[0].count(), qint64(3));
    QVERIFY(first.reactions()[0].me());
    QCOMPARE(first.reactions()[0].reactors().size(), 2);
    // A reactor without a usable name has an empty text, so a caller can read name() without
    // checking for a value.
    QCOMPARE(first.reactions()[0].reactors()[1]->name(), QString());
    QCOMPARE(first.reactions()[1].emojiId(), std::optional<QString>(QStringLiteral("01J0EMJ0000000000000000001")));
    QCOMPARE(first.mentions().size(), 3); // the stray text is skipped
    // Color texts from the page go through the same conversion as in the mention tests: without an
    // alpha part the result is opaque, with FF in front.
    QCOMPARE(first.mentions()[1].parsedColor(), std::optional<quint32>(0xFF3498DB));
    QCOMPARE(first.mentions()[2].type(), MentionType::unknown);
    QCOMPARE(first.emojiRolls()->size(), 2);
    QCOMPARE((*first.emojiRolls())[0]->rarity(), QStringLiteral("purple"));
    // "standard" is also what a missing or null rarity reads as.
    QCOMPARE((*first.emojiRolls())[1]->rarity(), QStringLiteral("standard"));
    QCOMPARE((*first.emojiRolls())[1]->grapheme(), std::optional<QString>(QStringLiteral("👍")));

    const Message& reply = messages[1];
    // The second message answers the first. Its reply id and the author in its snapshot are
    // compared with that message instead of with fixed texts.
    QCOMPARE(reply.replyToId(), std::optional<QString>(first.messageId()));
    QCOMPARE(reply.replyTo()->authorId(), first.authorId());
    QCOMPARE(reply.replyTo()->contentFormat(), QStringLiteral("md"));
    QVERIFY(reply.reactions().isEmpty() && reply.mentions().isEmpty());
    QCOMPARE(reply.embeds().size(), 2);
    QCOMPARE(reply.embeds()[0].status(), QStringLiteral("available"));
    QCOMPARE(reply.embeds()[1].status(), QStringLiteral("pending"));
    QVERIFY(!reply.embeds()[1].title());
    // The rolls of this message are set but empty, while the forwarded message below has none at
    // all. Both states have to survive the read.
    QVERIFY(reply.emojiRolls() && reply.emojiRolls()->isEmpty());

    const Message& forwarded = messages[2];
    QCOMPARE(forwarded.forwardedFrom(), std::optional<QString>(QStringLiteral("01J0MSG00000000000000000ZZ")));
    QCOMPARE(forwarded.forwardedSnapshot()->originalContent(), QStringLiteral("Meeting moved to 10:00"));
    // The snapshot keeps the time of the forwarded message, apart from the created time of the
    // message that carries it.
    QCOMPARE(forwarded.forwardedSnapshot()->originalCreatedAt()->toIsoString(), QStringLiteral("2026-12-20T17:59:59.999Z"));
    QVERIFY(forwarded.mentions().isEmpty());
    QVERIFY(!forwarded.emojiRolls());

    const Message& call = messages[3];
    QCOMPARE(call.type(), QStringLiteral("call"));
    QCOMPARE(call.content(), QString());
    // toInt gives 0 when the key is absent or not a number, so 754 shows that the value was really
    // read.
    QCOMPARE(call.callMeta()->value(QLatin1String("duration_secs")).toInt(), 754);

    const Message& deleted = messages[4];
    QVERIFY(deleted.isDeleted());
    // A time on a full second still gets three fraction digits, .000.
    QCOMPARE(deleted.deletedAt()->toIsoString(), QStringLiteral("2026-12-21T07:32:00.000Z"));
    QCOMPARE(deleted.type(), QStringLiteral("user"));
}

// Starts the slots without a GUI application. The moc include after it belongs at the end, since
// the class with Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(MessageTest)
#include "MessageTest.moc"
