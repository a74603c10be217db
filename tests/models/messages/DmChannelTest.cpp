/*
 * Checks direct message channels, their members and the last message nested in them. Channels and
 * members are read from JSON in two ways that must agree, and an error inside a nested object has
 * to carry the whole path from the channel down to the bad key. A full group is written and read
 * back, copyWith is tried on the nested values, and a member is turned into a User. The small
 * constants are combined by putting one text into another as the value of a key.
 */
#include "models/RecordTestSupport.h"

#include "models/DmChannel.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// The id and the date are the two keys a channel can't be read without.
constexpr const char* kChannel = R"({"dm_channel_id": "d1", "created_at": "2024-05-01T12:30:00Z"})";
constexpr const char* kMember = R"({"user_id": "u1", "global_handle": "mara", "display_name": "Mara"})";
// Serves as the value of last_message. testing::withKey takes raw JSON as a value, so a whole
// object can be put in.
constexpr const char* kMessage = R"({"message_id": "m1", "channel_id": "d1", "author_id": "u1", "created_at": "2024-05-01T12:31:00Z"})";

using testing::keysOf;
} // namespace

class DmChannelTest : public QObject {
    Q_OBJECT
private slots:
    void minimalChannel();
    void failures_data();
    void failures();
    void memberReadsAndFails_data();
    void memberReadsAndFails();
    void lastMessageRollsStayLenient();
    void roundTripAndText();
    void copyWith();
    void toUser();
};

// A channel with just its required keys is no group, is managed by its owner and has no members.
void DmChannelTest::minimalChannel() {
    CH_READ_BOTH(DmChannel, QByteArray(kChannel), c);
    QCOMPARE(c.isGroup(), false);
    QCOMPARE(c.manageMode(), QStringLiteral("owner"));
    QVERIFY(c.members().isEmpty());
    QVERIFY(!c.name() && !c.ownerId() && !c.lastMessageAt() && !c.lastMessage());
    // The constructor must use the same defaults as the reader, or a channel built in code would
    // differ from the same one read from JSON.
    QCOMPARE(DmChannel(QStringLiteral("d1"), c.createdAt()), c);
}

void DmChannelTest::failures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey");
    QTest::newRow("id missing") << QByteArray("dm_channel_id") << QByteArray() << "dm_channel_id";
    QTest::newRow("id a number") << QByteArray("dm_channel_id") << QByteArray("1") << "dm_channel_id";
    QTest::newRow("created_at missing") << QByteArray("created_at") << QByteArray() << "created_at";
    QTest::newRow("bad last_message_at") << QByteArray("last_message_at") << QByteArray(R"("later")") << "last_message_at";
    // The text "no" is not taken for false; the flag has to be a real bool.
    QTest::newRow("is_group a text") << QByteArray("is_group") << QByteArray(R"("no")") << "is_group";
    QTest::newRow("name a number") << QByteArray("name") << QByteArray("1") << "name";
    QTest::newRow("manage_mode a bool") << QByteArray("manage_mode") << QByteArray("true") << "manage_mode";
    QTest::newRow("members an object") << QByteArray("members") << QByteArray("{}") << "members";
    // An entry of the wrong type is reported by its index, while members that are no list at all
    // fail under the plain key, as in the row above.
    QTest::newRow("member a text") << QByteArray("members") << QByteArray(R"(["u1"])") << "members[0]";
    // Index and key are joined, so the path leads to the field that is absent inside the first
    // member.
    QTest::newRow("member without display name") << QByteArray("members") << QByteArray(R"([{"user_id": "u1", "global_handle": "m"}])")
                                                 << "members[0].display_name";
    QTest::newRow("last message a text") << QByteArray("last_message") << QByteArray(R"("m1")") << "last_message";
    // A last message is optional, but one that is present must be complete. The channel fails with
    // it rather than dropping it.
    QTest::newRow("last message without date")
        << QByteArray("last_message") << QByteArray(R"({"message_id": "m1", "channel_id": "d1", "author_id": "u1"})")
        << "last_message.created_at";
}

void DmChannelTest::failures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    CH_FAILS_BOTH(DmChannel, testing::withKey(kChannel, key, value), failingKey);
}

void DmChannelTest::memberReadsAndFails_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey"); // empty: reads
    // kMember has no role to begin with, so this row reads the constant as it is. The role then
    // falls back to member, as it does for null.
    QTest::newRow("role absent") << QByteArray("role") << QByteArray() << QString();
    QTest::newRow("role null") << QByteArray("role") << QByteArray("null") << QString();
    QTest::newRow("role a number") << QByteArray("role") << QByteArray("1") << "role";
    QTest::newRow("user_id missing") << QByteArray("user_id") << QByteArray() << "user_id";
    QTest::newRow("handle null") << QByteArray("global_handle") << QByteArray("null") << "global_handle";
    QTest::newRow("display name missing") << QByteArray("display_name") << QByteArray() << "display_name";
    QTest::newRow("avatar a number") << QByteArray("avatar_url") << QByteArray("1") << "avatar_url";
    QTest::newRow("hash an object") << QByteArray("avatar_hash") << QByteArray("{}") << "avatar_hash";
}

void DmChannelTest::memberReadsAndFails() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    const QByteArray json = testing::withKey(kMember, key, value);
    // An empty failingKey means the member must read. The checks after this branch expect the
    // default role and no avatar, so they fit the two role rows.
    if (!failingKey.isEmpty()) {
        CH_FAILS_BOTH(DmChannelMember, json, failingKey);
        return;
    }
    CH_READ_BOTH(DmChannelMember, json, m);
    QCOMPARE(m.role(), QStringLiteral("member"));
    QVERIFY(!m.avatarUrl() && !m.avatarThumbUrl() && !m.avatarHash());
}

void DmChannelTest::lastMessageRollsStayLenient() {
    // The value inside emoji_rolls has a type that can't be used. Unlike the wrong types in
    // failures_data, this must not fail the channel: the message is kept and simply has no rolls.
    const QByteArray message = testing::withKey(kMessage, "emoji_rolls", R"({"crow": "blue"})");
    CH_READ_BOTH(DmChannel, testing::withKey(kChannel, "last_message", message), c);
    // Has to come before the lines below, which dereference the optional. A failing QVERIFY leaves
    // the test here.
    QVERIFY(c.lastMessage());
    QVERIFY(!c.lastMessage()->emojiRolls());
    QCOMPARE(c.lastMessage()->messageId(), QStringLiteral("m1"));
}

void DmChannelTest::roundTripAndText() {
    // Covers both a member with a role and one without, a date with a single microsecond, and a
    // message with a mention.
    const QByteArray group = R"({"dm_channel_id": "d2", "is_group": true, "name": "Night shift", "owner_id": "u1",
        "manage_mode": "open", "created_at": "2024-05-01T12:30:00.000001Z", "last_message_at": "2024-05-01T12:31:00Z",
        "members": [{"user_id": "u1", "global_handle": "mara", "display_name": "Mara", "role": "owner"},
                    {"user_id": "u2", "global_handle": "oss", "display_name": "Ossian", "avatar_hash": "h2"}],
        "last_message": {"message_id": "m1", "channel_id": "d2", "author_id": "u2", "content": "hi",
                         "created_at": "2024-05-01T12:31:00Z", "mentions": [{"type": "user", "id": "u1", "name": "Mara"}]}})";
    CH_READ_BOTH(DmChannel, group, c);
    // The nested members and message have to come back equal as well, since the comparison takes
    // in the whole channel.
    QCOMPARE(parseRecord<DmChannel>(testing::dump(c.toJson())), c);
    QCOMPARE(qHash(parseRecord<DmChannel>(group)), qHash(c));
    QCOMPARE(keysOf(c.toJson()), QStringList({"dm_channel_id", "is_group", "name", "owner_id", "manage_mode", "created_at",
                                              "last_message_at", "members", "last_message"}));
    QVERIFY(c.toJson()["last_message"]["emoji_rolls"].is_null());
    // The second member was given no role, so the text shows the default, member.
    QCOMPARE(c.members()[1].toString(), QStringLiteral("DmChannelMember(userId: u2, globalHandle: oss, displayName: Ossian, "
                                                       "role: member, avatarUrl: null, avatarThumbUrl: null, avatarHash: h2)"));
    QVERIFY(c.toString().startsWith(QStringLiteral("DmChannel(dmChannelId: d2, isGroup: true, name: Night shift, ownerId: u1, "
                                                   "manageMode: open, createdAt: 2024-05-01 12:30:00.000001Z, ")));
    // The first closing bracket ends the last message and the second ends the channel, so the
    // message is the last part of the text.
    QVERIFY(c.toString().endsWith(QStringLiteral("type: user, callMeta: null))")));
    // The two channels differ in their members alone, so equality has to include the list.
    QVERIFY(c != parseRecord<DmChannel>(testing::withKey(group, "members", "[]")));
}

void DmChannelTest::copyWith() {
    const DmChannel c = parseRecord<DmChannel>(testing::withKey(testing::withKey(kChannel, "last_message", kMessage),
                                                               "last_message_at", R"("2024-05-01T12:31:00Z")"));
    // Calling with no argument and with empty braces both mean that nothing is given, so the copy
    // equals the original.
    QCOMPARE(c.copyWith(), c);
    QCOMPARE(c.copyWith({}), c);
    // The message and its date are cleared separately. Removing the message keeps last_message_at,
    // and the line after next clears the date by itself.
    const DmChannel cleared = c.copyWith({.lastMessage = std::nullopt});
    QVERIFY(!cleared.lastMessage());
    QCOMPARE(cleared.lastMessageAt(), c.lastMessageAt());
    QVERIFY(!c.copyWith({.lastMessageAt = std::nullopt}).lastMessageAt());

    // An updated channel arrives without its last message: the known one is put back.
    const DmChannel updated = parseRecord<DmChannel>(kChannel);
    const DmChannel kept = updated.copyWith({.lastMessage = *c.lastMessage()});
    QCOMPARE(kept.lastMessage(), c.lastMessage());
    // Changing a copy of the message must not reach the channel it came from: c still has the
    // empty content it was read with, as checked below.
    const Message newer = c.lastMessage()->copyWith({.content = QStringLiteral("new")});
    QCOMPARE(c.copyWith({.lastMessage = newer}).lastMessage()->content(), QStringLiteral("new"));
    QCOMPARE(c.lastMessage()->content(), QString());

    const DmChannelMember joined = parseRecord<DmChannelMember>(kMember);
    const DmChannel grown = c.copyWith({.members = QList<DmChannelMember>({joined})});
    QCOMPARE(grown.members().size(), 1);
    QCOMPARE(grown.lastMessage(), c.lastMessage());
    // An empty list is a value, not an omission. It takes the new member out again and leads back
    // to c.
    QCOMPARE(grown.copyWith({.members = QList<DmChannelMember>()}), c);
}

void DmChannelTest::toUser() {
    const DmChannelMember owner = parseRecord<DmChannelMember>(
        testing::withKey(testing::withKey(kMember, "role", R"("owner")"), "avatar_thumb_url", R"("https://cdn/t.webp")"));
    // Id, handle, name and thumbnail are carried over. The two other avatar fields stay empty, as
    // a thumbnail alone doesn't fill them.
    const User u = owner.toUser();
    QCOMPARE(u.userId(), QStringLiteral("u1"));
    QCOMPARE(u.globalHandle(), QStringLiteral("mara"));
    QCOMPARE(u.displayName(), QStringLiteral("Mara"));
    QCOMPARE(u.avatarThumbUrl(), std::optional<QString>(QStringLiteral("https://cdn/t.webp")));
    QVERIFY(!u.avatarUrl() && !u.avatarHash());
    QCOMPARE(u.status(), UserStatus::offline);
    QCOMPARE(u.email(), QString());
    // The user equals one built without any role, so having been the channel's owner leaves no
    // trace in it. Status and email keep the defaults checked above.
    QCOMPARE(u, User(QStringLiteral("u1"), QStringLiteral("mara"), QStringLiteral("Mara"))
                    .copyWith({.avatarThumbUrl = QStringLiteral("https://cdn/t.webp")}));
}

QTEST_GUILESS_MAIN(DmChannelTest)
#include "DmChannelTest.moc"
