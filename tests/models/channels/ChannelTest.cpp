/*
 * Checks Channel, ChannelCategory and ChannelOverride: reading from JSON, defaults, errors,
 * writing, equality, hashing, copying and text form. Small constants hold the minimal JSON for
 * each record, and tests derive their inputs by changing or merging keys; channel.json supplies
 * full lists. A theme running through the tests is that unset differs from a given zero, false or
 * empty list, and that this must survive reading, copying and writing. Many value checks go
 * through toString(), so the text form is pinned separately in textForms. No state passes between
 * the tests.
 */
#include "FixtureLists.h"

#include "models/Channel.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Contains the six keys a channel cannot do without. The tests for defaults, equality and failures
// build on it, so an optional key added here would change what they prove.
constexpr const char* kChannel = R"({"channel_id": "c1", "server_id": "s1", "type": "text", "name": "general",
    "position": 2, "created_at": "2024-05-01T12:30:00Z"})";
constexpr const char* kCategory = R"({"category_id": "k1", "server_id": "s1", "name": "Text", "position": 1})";
// allow and deny hold different numbers so that mixing up the two fields cannot go unnoticed.
constexpr const char* kOverride = R"({"subject_type": "role", "subject_id": "r1", "allow": 1024, "deny": 2048})";
} // namespace

// Slots ending in _data supply the rows for the slot of the same name. The others run once with
// data of their own.
class ChannelTest : public QObject {
    Q_OBJECT
private slots:
    void minimalChannelDefaults();
    void channelReads_data();
    void channelReads();
    void channelFailures_data();
    void channelFailures();
    void categoriesOverrideTellsNullFromEmpty_data();
    void categoriesOverrideTellsNullFromEmpty();
    void channelWritesEveryKeyAndRoundTrips();
    void channelEqualityAndHash();
    void channelCopyWithForReordering();
    void categoryReadsFailsAndCopies();
    void overrideReadsWritesAndFails();
    void textForms();
    void fixtureLists();
    void oneUnknownTypeFailsTheChannelList();
};

// Fixes the value of each field that the minimal object leaves out. Three defaults are neither
// zero nor false and are easily lost: permissionsVersion is 1, voiceBitrateKbps is 48 and voiceDtx
// is true.
void ChannelTest::minimalChannelDefaults() {
    CH_READ_BOTH(Channel, QByteArray(kChannel), c);
    QCOMPARE(c.channelId(), QStringLiteral("c1"));
    QCOMPARE(c.type(), ChannelType::text);
    QCOMPARE(c.position(), qint64(2));
    QCOMPARE(c.createdAt().toIsoString(), QStringLiteral("2024-05-01T12:30:00.000Z"));
    QVERIFY(!c.categoryId() && !c.topic());
    QCOMPARE(c.topLevelPosition(), qint64(0));
    QCOMPARE(c.slowmodeSeconds(), qint64(0));
    QCOMPARE(c.nsfw(), false);
    QCOMPARE(c.userLimit(), qint64(0));
    QCOMPARE(c.passwordProtected(), false);
    // The three overrides start out unset, which is different from 0, an empty list or false;
    // those would be overrides that were actually given.
    QVERIFY(!c.maxUploadBytesOverride());
    QVERIFY(!c.allowedCategoriesOverride());
    QCOMPARE(c.permissionsVersion(), qint64(1));
    QCOMPARE(c.myPermissions(), qint64(0));
    QCOMPARE(c.unreadCount(), qint64(0));
    QCOMPARE(c.voiceBitrateKbps(), qint64(48));
    QCOMPARE(c.voiceStereo(), false);
    QCOMPARE(c.voiceDtx(), true);
    QCOMPARE(c.voiceRed(), false);
    QVERIFY(!c.allowVoiceMessagesOverride());
}

// Keys set to null read as their defaults, as if absent; numbers with a fraction are cut.
void ChannelTest::channelReads_data() {
    // Each row merges a small object into kChannel and names the field to look for in toString(),
    // so fields of different types can share one table.
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // text form of the field's value
    // Cutting 64.9 gives 64; rounding would give 65.
    QTest::newRow("bitrate fraction") << QByteArray(R"({"voice_bitrate_kbps": 64.9})") << "voiceBitrateKbps" << "64";
    QTest::newRow("bitrate null") << QByteArray(R"({"voice_bitrate_kbps": null})") << "voiceBitrateKbps" << "48";
    // The default of voice_dtx is true, so null must read as true while an explicit false in the
    // next row stays false. Treating null as false would mix up the two.
    QTest::newRow("dtx null") << QByteArray(R"({"voice_dtx": null})") << "voiceDtx" << "true";
    QTest::newRow("dtx false") << QByteArray(R"({"voice_dtx": false})") << "voiceDtx" << "false";
    QTest::newRow("permissions version null") << QByteArray(R"({"permissions_version": null})") << "permissionsVersion" << "1";
    // false and null must stay apart: false is an override that says no, null means there is no
    // override.
    QTest::newRow("voice messages false is a value") << QByteArray(R"({"allow_voice_messages_override": false})")
                                                     << "allowVoiceMessagesOverride" << "false";
    QTest::newRow("voice messages null") << QByteArray(R"({"allow_voice_messages_override": null})")
                                         << "allowVoiceMessagesOverride" << "null";
    QTest::newRow("category null is top level") << QByteArray(R"({"category_id": null})") << "categoryId" << "null";
    QTest::newRow("separator") << QByteArray(R"({"type": "separator"})") << "type" << "ChannelType.separator";
    QTest::newRow("board") << QByteArray(R"({"type": "board"})") << "type" << "ChannelType.board";
    // Zero is a real override and must not be taken for unset.
    QTest::newRow("upload override 0") << QByteArray(R"({"max_upload_bytes_override": 0})") << "maxUploadBytesOverride" << "0";
    // The number is 2^62 + 1. A double has 53 significant bits and would round it to
    // 4611686018427387904, so the row fails if the value passes through floating point.
    QTest::newRow("64-bit permissions") << QByteArray(R"({"my_permissions": 4611686018427387905})") << "myPermissions"
                                        << "4611686018427387905";
    // Without a zone the time stays local and prints without Z, with all six fraction digits.
    QTest::newRow("local creation time") << QByteArray(R"({"created_at": "2024-05-01T12:30:00.000007"})") << "createdAt"
                                         << "2024-05-01 12:30:00.000007";
}

void ChannelTest::channelReads() {
    QFETCH(QByteArray, extra);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    CH_READ_BOTH(Channel, testing::merged(kChannel, extra), c);
    const QString text = c.toString();
    // For the first row this gives "voiceBitrateKbps: 64".
    const QString needle = field + QLatin1String(": ") + expected;
    // The needle must be enclosed by separators, or "64" would also match in a text such as "64.9"
    // or "648". The second form covers the last field, which is followed by a closing bracket. The
    // first field follows an opening bracket instead of a comma, so channelId cannot be checked
    // this way.
    QVERIFY2(text.contains(QLatin1String(", ") + needle + QLatin1String(", ")) || text.endsWith(needle + QLatin1Char(')')),
             qPrintable(text));
}

void ChannelTest::channelFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // An empty value removes the key, so these rows show that each of the six keys is required.
    for (const char* key : {"channel_id", "server_id", "type", "name", "position", "created_at"})
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray();
    QTest::newRow("type null") << QByteArray("type") << QByteArray("null");
    // An unknown type is an error and does not fall back to a default, and the match is
    // case-sensitive, as the next row shows.
    QTest::newRow("type unknown") << QByteArray("type") << QByteArray(R"("stage")");
    QTest::newRow("type in capitals") << QByteArray("type") << QByteArray(R"("Text")");
    // The type has to be given by name. The numeric value of an enumerator is not accepted in its
    // place.
    QTest::newRow("type a number") << QByteArray("type") << QByteArray("0");
    QTest::newRow("position a text") << QByteArray("position") << QByteArray(R"("2")");
    QTest::newRow("created_at not ISO") << QByteArray("created_at") << QByteArray(R"("yesterday")");
    QTest::newRow("created_at a number") << QByteArray("created_at") << QByteArray("1714566600");
    QTest::newRow("nsfw a number") << QByteArray("nsfw") << QByteArray("1");
    QTest::newRow("topic a number") << QByteArray("topic") << QByteArray("5");
    QTest::newRow("categories override element") << QByteArray("allowed_categories_override") << QByteArray(R"(["images", 3])");
    QTest::newRow("categories override a text") << QByteArray("allowed_categories_override") << QByteArray(R"("images")");
    QTest::newRow("voice messages override a text") << QByteArray("allow_voice_messages_override") << QByteArray(R"("no")");
    QTest::newRow("user limit a bool") << QByteArray("user_limit") << QByteArray("true");
}

void ChannelTest::channelFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    // A wrong element is reported with its index, a wrong value as a whole by its key alone. The
    // index is fixed at 1, so a further row with a list must also have its bad entry in second
    // place, as in ["images", 3].
    const QString failing = key == "allowed_categories_override" && value.startsWith('[')
                                ? QStringLiteral("allowed_categories_override[1]")
                                : QString::fromLatin1(key);
    CH_FAILS_BOTH(Channel, testing::withKey(kChannel, key, value), failing);
}

// The first two rows have no override and the third has one that is empty. The written column
// makes sure the difference reaches the JSON: null for the former, [] for the latter.
void ChannelTest::categoriesOverrideTellsNullFromEmpty_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("hasOverride");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("absent") << QByteArray() << false << QStringList() << QByteArray("null");
    QTest::newRow("null") << QByteArray("null") << false << QStringList() << QByteArray("null");
    QTest::newRow("empty: nothing allowed") << QByteArray("[]") << true << QStringList() << QByteArray("[]");
    QTest::newRow("two") << QByteArray(R"(["images","audio"])") << true << QStringList({"images", "audio"})
                         << QByteArray(R"(["images","audio"])");
}

void ChannelTest::categoriesOverrideTellsNullFromEmpty() {
    QFETCH(QByteArray, value);
    QFETCH(bool, hasOverride);
    QFETCH(QStringList, categories);
    QFETCH(QByteArray, written);
    CH_READ_BOTH(Channel, testing::withKey(kChannel, "allowed_categories_override", value), c);
    QCOMPARE(c.allowedCategoriesOverride().has_value(), hasOverride);
    // The optional may be dereferenced only when it holds a list; for the other rows there is
    // nothing to compare.
    if (hasOverride)
        QCOMPARE(*c.allowedCategoriesOverride(), categories);
    // Compares the exact bytes, so the expected texts are written without spaces.
    QCOMPARE(testing::dump(c.toJson()["allowed_categories_override"]), written);
    QCOMPARE(parseRecord<Channel>(testing::dump(c.toJson())), c);
}

// Compares the key order on a fixture channel, then checks on a minimal one that unset fields are
// written as null instead of being left out.
void ChannelTest::channelWritesEveryKeyAndRoundTrips() {
    const QList<Channel> channels = parseRecordList<Channel>(testing::valueAt(testing::fixture("channel.json"), "channels"));
    QCOMPARE(testing::keysOf(channels[0].toJson()),
             QStringList({"channel_id", "server_id", "category_id", "type", "name", "topic", "position",
                          "top_level_position", "slowmode_seconds", "nsfw", "created_at", "user_limit",
                          "password_protected", "max_upload_bytes_override", "allowed_categories_override",
                          "permissions_version", "my_permissions", "unread_count", "voice_bitrate_kbps",
                          "voice_stereo", "voice_dtx", "voice_red", "allow_voice_messages_override"}));
    const OrderedJson minimal = parseRecord<Channel>(kChannel).toJson();
    QCOMPARE(QString::fromStdString(minimal["type"].get<std::string>()), QStringLiteral("text"));
    QCOMPARE(QString::fromStdString(minimal["created_at"].get<std::string>()), QStringLiteral("2024-05-01T12:30:00.000Z"));
    QVERIFY(minimal["category_id"].is_null() && minimal["topic"].is_null() && minimal["max_upload_bytes_override"].is_null());
    QVERIFY(minimal["allow_voice_messages_override"].is_null());
    // Every fixture channel is written once, and that same text is read along both paths, through
    // parseRecord and through Channel::fromJson.
    for (const Channel& c : channels) {
        const QByteArray written = testing::dump(c.toJson());
        QCOMPARE(parseRecord<Channel>(written), c);
        QCOMPARE(Channel::fromJson(QJsonDocument::fromJson(written).object()), c);
    }
}

void ChannelTest::channelEqualityAndHash() {
    const Channel a = parseRecord<Channel>(kChannel);
    // An unknown key is ignored, and giving a default explicitly is the same as leaving it out, so
    // b must equal a in value and hash.
    const Channel b = parseRecord<Channel>(testing::merged(kChannel, R"({"ignored_key": 1, "voice_dtx": true})"));
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QCOMPARE(qHash(a, 7), qHash(b, 7));

    // Each entry moves one field by the smallest step that still has to count: an empty list
    // against no list, an empty category id against none, one microsecond, or a time without its
    // Z.
    const QList<QByteArray> changes = {
        R"({"allowed_categories_override": []})",          R"({"allowed_categories_override": ["images"]})",
        R"({"allow_voice_messages_override": true})",      R"({"created_at": "2024-05-01T12:30:00"})",
        R"({"created_at": "2024-05-01T12:30:00.000001Z"})", R"({"type": "voice"})",
        R"({"category_id": ""})",                          R"({"my_permissions": 1})",
    };
    for (const QByteArray& change : changes) {
        const Channel other = parseRecord<Channel>(testing::merged(kChannel, change));
        // The change is printed on failure, since the line number alone would not tell which entry
        // of the loop was at fault.
        QVERIFY2(other != a, change.constData());
        QVERIFY2(qHash(other) != qHash(a), change.constData());
    }
    // The same instant written with an offset is the same UTC time.
    QCOMPARE(parseRecord<Channel>(testing::merged(kChannel, R"({"created_at": "2024-05-01T14:30:00+02:00"})")), a);
}

void ChannelTest::channelCopyWithForReordering() {
    const Channel c = parseRecord<Channel>(
        testing::merged(kChannel, R"({"category_id": "k1", "topic": "hi", "allowed_categories_override": ["images"]})"));
    // Moves the channel out of its category in one step: the category is cleared while both
    // positions are set. The position of 0 must be stored as a value and not be mistaken for "not
    // given".
    const Channel moved = c.copyWith({.categoryId = std::nullopt, .position = qint64(0), .topLevelPosition = qint64(5)});
    QVERIFY(!moved.categoryId());
    QCOMPARE(moved.position(), qint64(0));
    QCOMPARE(moved.topLevelPosition(), qint64(5));
    QCOMPARE(moved.topic(), c.topic());
    QCOMPARE(moved.allowedCategoriesOverride(), c.allowedCategoriesOverride());
    // Undoing the three changes must restore the original, which shows that the move altered
    // nothing else.
    QCOMPARE(moved.copyWith({.categoryId = QStringLiteral("k1"), .position = qint64(2), .topLevelPosition = qint64(0)}), c);

    // Not given keeps; null clears; for a field that always has a value, null keeps.
    QCOMPARE(c.copyWith(), c);
    QCOMPARE(c.copyWith({.name = std::nullopt}).name(), QStringLiteral("general"));
    // std::nullopt removes the override, while the empty list in the next check sets one without
    // entries. Both pass through copyWith and must not be merged into one case.
    QVERIFY(!c.copyWith({.allowedCategoriesOverride = std::nullopt}).allowedCategoriesOverride());
    QCOMPARE(c.copyWith({.allowedCategoriesOverride = QStringList()}).allowedCategoriesOverride(),
             std::optional<QStringList>(QStringList()));
    // false counts as a given value here, so it must be stored and not treated as unset.
    QCOMPARE(c.copyWith({.allowVoiceMessagesOverride = false}).allowVoiceMessagesOverride(), std::optional<bool>(false));
}

void ChannelTest::categoryReadsFailsAndCopies() {
    CH_READ_BOTH(ChannelCategory, QByteArray(kCategory), k);
    QCOMPARE(k.position(), qint64(1));
    QVERIFY(!k.parentCategoryId());
    // Removes each required key in turn, as the empty value makes withKey drop it.
    for (const char* key : {"category_id", "server_id", "name", "position"})
        CH_FAILS_BOTH(ChannelCategory, testing::withKey(kCategory, key, ""), QString::fromLatin1(key));
    CH_FAILS_BOTH(ChannelCategory, testing::withKey(kCategory, "position", R"("1")"), "position");
    CH_FAILS_BOTH(ChannelCategory, testing::withKey(kCategory, "name", "null"), "name");
    // parent_category_id may be absent or null, but when a value is given it must be text, so the
    // number 7 fails.
    CH_FAILS_BOTH(ChannelCategory, testing::withKey(kCategory, "parent_category_id", "7"), "parent_category_id");

    const ChannelCategory nested = parseRecord<ChannelCategory>(testing::withKey(kCategory, "parent_category_id", R"("k0")"));
    QCOMPARE(nested.parentCategoryId(), std::optional<QString>(QStringLiteral("k0")));
    QCOMPARE(parseRecord<ChannelCategory>(testing::dump(nested.toJson())), nested);
    QCOMPARE(testing::keysOf(nested.toJson()),
             QStringList({"category_id", "server_id", "name", "position", "parent_category_id"}));
    QVERIFY(k.toJson()["parent_category_id"].is_null());

    const ChannelCategory renamed = nested.copyWith({.name = QStringLiteral("Chat")});
    QCOMPARE(renamed.name(), QStringLiteral("Chat"));
    QCOMPARE(renamed.copyWith({.name = QStringLiteral("Text")}), nested);
    // A new name must change both equality and hash, while the check before it shows that renaming
    // back restores the record.
    QVERIFY(renamed != nested && qHash(renamed) != qHash(nested));
    QCOMPARE(nested.copyWith({.position = qint64(4)}).parentCategoryId(), nested.parentCategoryId());
    QVERIFY(!nested.copyWith({.parentCategoryId = std::nullopt}).parentCategoryId());
}

void ChannelTest::overrideReadsWritesAndFails() {
    CH_READ_BOTH(ChannelOverride, QByteArray(kOverride), o);
    QCOMPARE(o, ChannelOverride(QStringLiteral("role"), QStringLiteral("r1"), 1024, 2048));
    QCOMPARE(qHash(o), qHash(ChannelOverride(QStringLiteral("role"), QStringLiteral("r1"), 1024, 2048)));
    // The same two numbers swapped must make a different override, so the comparison cannot treat
    // them as an unordered pair.
    QVERIFY(o != ChannelOverride(QStringLiteral("role"), QStringLiteral("r1"), 2048, 1024));

    // The 1 is widened to 64 bits before the shift, because shifting a 32-bit int by 62 places is
    // undefined. Bit 62 is the highest that keeps a qint64 positive, and it must be written as an
    // integer and read back unchanged.
    const OrderedJson j = ChannelOverride(QStringLiteral("role"), QStringLiteral("r9"), qint64(1) << 62, 3).toJson();
    QCOMPARE(testing::keysOf(j), QStringList({"subject_type", "subject_id", "allow", "deny"}));
    QVERIFY(j["allow"].is_number_integer() && j["deny"].is_number_integer());
    QCOMPARE(j["allow"].get<std::int64_t>(), std::int64_t(1) << 62);
    QCOMPARE(parseRecord<ChannelOverride>(testing::dump(j)).allow(), qint64(1) << 62);

    for (const char* key : {"subject_type", "subject_id", "allow", "deny"})
        CH_FAILS_BOTH(ChannelOverride, testing::withKey(kOverride, key, ""), QString::fromLatin1(key));
    CH_FAILS_BOTH(ChannelOverride, testing::withKey(kOverride, "allow", R"("1024")"), "allow");
    // Neither number has a default, so null is an error here, unlike for the optional numbers of a
    // channel.
    CH_FAILS_BOTH(ChannelOverride, testing::withKey(kOverride, "deny", "null"), "deny");
    CH_FAILS_BOTH(ChannelOverride, testing::withKey(kOverride, "deny", "false"), "deny");
    // Subjects other than roles are read as they come.
    QCOMPARE(parseRecord<ChannelOverride>(testing::withKey(kOverride, "subject_type", R"("member")")).subjectType(),
             QStringLiteral("member"));
}

// Pins the complete text, including field names and order. channelReads searches in this format,
// so a change of separators or names has to be made in both places.
void ChannelTest::textForms() {
    const Channel c = parseRecord<Channel>(
        testing::merged(kChannel, R"({"category_id": "k1", "allowed_categories_override": ["images", "audio"],
                                      "created_at": "2024-05-01T12:30:00.250001Z", "allow_voice_messages_override": true})"));
    QCOMPARE(c.toString(),
             QStringLiteral("Channel(channelId: c1, serverId: s1, categoryId: k1, type: ChannelType.text, name: general, "
                            "topic: null, position: 2, topLevelPosition: 0, slowmodeSeconds: 0, nsfw: false, "
                            "createdAt: 2024-05-01 12:30:00.250001Z, userLimit: 0, passwordProtected: false, "
                            "maxUploadBytesOverride: null, allowedCategoriesOverride: [images, audio], "
                            "permissionsVersion: 1, myPermissions: 0, unreadCount: 0, voiceBitrateKbps: 48, "
                            "voiceStereo: false, voiceDtx: true, voiceRed: false, allowVoiceMessagesOverride: true)"));
    QCOMPARE(parseRecord<ChannelCategory>(kCategory).toString(),
             QStringLiteral("ChannelCategory(categoryId: k1, serverId: s1, name: Text, position: 1, parentCategoryId: null)"));
    QCOMPARE(parseRecord<ChannelOverride>(kOverride).toString(),
             QStringLiteral("ChannelOverride(subjectType: role, subjectId: r1, allow: 1024, deny: 2048)"));
    QCOMPARE(enumText(ChannelType::announcement), QStringLiteral("ChannelType.announcement"));
    // Pins the number behind the enumerator, so a change to the enum that shifts separator is
    // noticed.
    QCOMPARE(int(ChannelType::separator), 5);
}

// The six channels cover the six types listed below, and their order matters because the later
// checks address channels by index.
void ChannelTest::fixtureLists() {
    const QByteArray json = testing::fixture("channel.json");
    const QList<Channel> channels = parseRecordList<Channel>(testing::valueAt(json, "channels"));
    QCOMPARE(channels.size(), 6);
    QList<ChannelType> types;
    for (const Channel& c : channels)
        types << c.type();
    QCOMPARE(types, QList<ChannelType>({ChannelType::text, ChannelType::announcement, ChannelType::voice,
                                        ChannelType::forum, ChannelType::board, ChannelType::separator}));
    QCOMPARE(channels[0].unreadCount(), qint64(12));
    // 1099511627775 is 2^40 - 1 and does not fit in 32 bits.
    QCOMPARE(channels[0].myPermissions(), qint64(1099511627775));
    // The remainder after whole seconds is the fraction, here .104233, so the microseconds must
    // survive reading.
    QCOMPARE(channels[0].createdAt().microseconds() % 1'000'000, qint64(104'233));
    QCOMPARE(channels[1].allowVoiceMessagesOverride(), std::optional<bool>(false));
    // This channel has an override with no entries, which must not be read as no override.
    QCOMPARE(channels[1].allowedCategoriesOverride(), std::optional<QStringList>(QStringList()));
    QCOMPARE(channels[2].userLimit(), qint64(8));
    QVERIFY(channels[2].passwordProtected() && channels[2].voiceStereo() && !channels[2].voiceDtx() && channels[2].voiceRed());
    QCOMPARE(channels[3].createdAt().toIsoString(), QStringLiteral("2024-04-11T16:00:00.000Z"));
    QCOMPARE(channels[3].maxUploadBytesOverride(), std::optional<qint64>(52'428'800));
    QVERIFY(!channels[3].categoryId() && !channels[4].categoryId());
    QCOMPARE(channels[4].topLevelPosition(), qint64(3));

    const QList<ChannelCategory> categories = parseRecordList<ChannelCategory>(testing::valueAt(json, "categories"));
    QCOMPARE(categories.size(), 2);
    QCOMPARE(categories[1].parentCategoryId(), std::optional<QString>(QStringLiteral("k-text")));

    const QList<ChannelOverride> overrides = parseRecordList<ChannelOverride>(testing::valueAt(json, "overrides"));
    QCOMPARE(overrides.size(), 3);
    // Again 2^62 + 1, this time inside a list: a value that loses its last digit in floating
    // point.
    QCOMPARE(overrides[1].allow(), qint64(4611686018427387905));
    QCOMPARE(overrides[2].subjectType(), QStringLiteral("member"));

    // The Qt reader agrees on the whole page.
    const QJsonArray qtChannels = QJsonDocument::fromJson(json).object().value(QLatin1String("channels")).toArray();
    for (qsizetype i = 0; i < channels.size(); ++i)
        QCOMPARE(Channel::fromJson(qtChannels[i].toObject()), channels[i]);
}

// A single unreadable channel fails the whole list; it is neither skipped nor replaced by a
// default type.
void ChannelTest::oneUnknownTypeFailsTheChannelList() {
    QByteArray list = testing::valueAt(testing::fixture("channel.json"), "channels");
    // The pattern has no space after the colon and must match the bytes returned by valueAt. If it
    // finds nothing, the list stays readable and the QFAIL below reports it.
    list.replace(R"("type":"board")", R"("type":"stage")");
    try {
        (void)parseRecordList<Channel>(list);
        QFAIL("a channel list with an unknown channel type was read");
    } catch (const DataError& e) {
        // The board is the fifth channel in the fixture, hence index 4. Reordering the fixture
        // changes this key.
        QCOMPARE(e.key(), QStringLiteral("[4].type"));
        // The reason must quote the unknown value, so that the message says what was received and
        // not just where.
        QVERIFY(e.reason().contains(QLatin1String("stage")));
    }
}

// Supplies main() without a GUI. The moc output is included last because it needs the full class
// definition above it.
QTEST_GUILESS_MAIN(ChannelTest)
#include "ChannelTest.moc"
