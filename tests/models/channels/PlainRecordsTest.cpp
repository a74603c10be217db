/*
 * Exercises the JSON readers and writers of the emoji, whisper and mention permission records.
 * Small literals or fixture sections are turned into bytes, varied by one or more keys, and read
 * once through parseWith and once through QJsonDocument, so a difference between the two parsing
 * paths shows up. Successful reads are checked through getters or by writing the record back and
 * comparing the text; failing reads are checked by the key path carried in the error. The tests
 * share only the constant literals and helpers below, so they do not depend on each other's order.
 */
#include "FixtureLists.h"

#include "models/CustomEmoji.h"
#include "models/MentionPermission.h"
#include "models/Whisper.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Holds only the keys that CustomEmoji::fromJson requires. emojiDefaults relies on the other keys
// being absent, so adding one here would hide a default.
constexpr const char* kEmoji = R"({"emoji_id": "e1", "server_id": "s1", "name": "crow"})";
// The usable form needs server_name and url as well. It leaves out animated, which usableEmoji
// uses to check that the flag falls back to false.
constexpr const char* kUsable = R"({"emoji_id": "e1", "server_id": "s1", "name": "crow", "server_name": "Rookery", "url": "https://cdn/e1.png"})";
constexpr const char* kToken = R"({"staging_key": "k1", "upload_url": "https://up/k1"})";
constexpr const char* kFinalize = R"({"emoji_id": "e1", "status": "ready"})";
// Has no online_target_ids, so a plain read of this object also shows that the list may be absent.
constexpr const char* kWhisper = R"({"session_id": "w1", "room_name": "room", "token": "tok", "url": "wss://media"})";
// Unlike the literals above, this one fills the optional keys too. The failure tests can then
// spoil one key at a time while the rest stays readable, and the writer test gets an output with a
// role_id.
constexpr const char* kTarget = R"({"kind": "role", "role_id": "r1", "mode": "roles", "actor_role_ids": ["r2"]})";

// Reads <json> with both parsers through R::fromJson and checks that they agree on <same>.
template <class R, class Same>
R readBoth(const QByteArray& json, Same&& same) {
    // The generic lambda lets parseWith hand over its own object type, while the next line passes
    // a QJsonObject. Both calls go to R::fromJson by overload or template, so a record needs to
    // accept both kinds of object.
    const R simd = parseWith<R>(json, [](const auto& o) { return R::fromJson(o); });
    const R qt = R::fromJson(QJsonDocument::fromJson(json).object());
    // QVERIFY and QCOMPARE leave the function with a bare return, which does not compile in a
    // function returning R. qFatal ends the whole process instead, so a disagreement stops the
    // remaining tests too.
    if (!same(simd, qt))
        qFatal("the two readers disagree on %s", json.constData());
    // Either result would do at this point, but only as far as <same> compares them; a field that
    // <same> ignores may still differ.
    return simd;
}

// Compares what the records write, so two separately read objects can match without being the same
// object. Callers spell out both template arguments because a bare template name cannot be deduced
// as the Same parameter of readBoth.
bool sameJson(const auto& a, const auto& b) { return a.toJson() == b.toJson(); }

// Gives the compact text of a record, with no spaces after colons or commas. Comparing bytes makes
// key order part of the check, and a failing QCOMPARE can print both sides.
QByteArray written(const OrderedJson& j) { return testing::dump(j); }
} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data, which supplies its rows. Renaming one of a pair without the other would leave the
// QFETCH calls without data.
class PlainRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void emojiDefaults();
    void emojiFailures_data();
    void emojiFailures();
    void usableEmoji();
    void usableEmojiFailures_data();
    void usableEmojiFailures();
    void emojiWriter();
    void emojiFixtureAndIdentity();
    void emojiUploadAnswers();
    void whisperSession();
    void whisperGroupMembers();
    void mentionTargetLenientReading_data();
    void mentionTargetLenientReading();
    void mentionTargetFailuresAndWriter();
    void mentionMatrix();
    void mentionSelfAllowance();
};

void PlainRecordsTest::emojiDefaults() {
    // Only the three required keys are present, so the values checked below come from the reader's
    // defaults.
    const CustomEmoji e = readBoth<CustomEmoji>(kEmoji, sameJson<CustomEmoji, CustomEmoji>);
    QCOMPARE(e.animated(), false);
    QCOMPARE(e.createdBy(), QString());
    QCOMPARE(e.createdAt(), DateTime::utc(0));
    QCOMPARE(e.createdAt().toIsoString(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QCOMPARE(e.status(), QStringLiteral("ready"));
    QVERIFY(e.isReady());
    QVERIFY(!e.serverName() && !e.url());
    // An explicit null must count as an absent key for these four. Comparing the written text with
    // that of the minimal emoji covers them in one step.
    const CustomEmoji nulls = CustomEmoji::fromJson(QJsonDocument::fromJson(testing::merged(
        kEmoji, R"({"animated": null, "created_by": null, "created_at": null, "status": null})")).object());
    QCOMPARE(written(nulls.toJson()), written(e.toJson()));
    QVERIFY(!CustomEmoji::fromJson(QJsonDocument::fromJson(testing::withKey(kEmoji, "status", R"("processing")")).object())
                 .isReady());
}

// Each row replaces one key of the minimal emoji. A default-constructed value marks the rows named
// missing; the other rows give a value of the wrong type or form.
void PlainRecordsTest::emojiFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    for (const char* key : {"emoji_id", "server_id", "name"})
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray();
    QTest::newRow("name a number") << QByteArray("name") << QByteArray("1");
    QTest::newRow("animated a text") << QByteArray("animated") << QByteArray(R"("yes")");
    // The value has the right JSON type but is no timestamp. The parse failure must still be
    // reported under created_at, like a type mismatch.
    QTest::newRow("created_at not ISO") << QByteArray("created_at") << QByteArray(R"("June")");
    QTest::newRow("status a number") << QByteArray("status") << QByteArray("0");
    // url may be absent in this form, yet when it is present it must be text; being optional does
    // not make the reader lenient.
    QTest::newRow("url an object") << QByteArray("url") << QByteArray("{}");
}

void PlainRecordsTest::emojiFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    // The changed key is also the expected error key, because these keys sit at the top level and
    // their path has no prefix.
    CH_READER_FAILS_BOTH(CustomEmoji, fromJson, testing::withKey(kEmoji, key, value), QString::fromLatin1(key));
}

void PlainRecordsTest::usableEmoji() {
    // Creator, creation time and status of the entry are not read.
    const QByteArray json = testing::merged(
        kUsable, R"({"animated": true, "created_by": "u9", "created_at": "2024-05-01T00:00:00Z", "status": "processing"})");
    // readBoth is tied to fromJson, so the two readings through fromUsableJson are spelled out
    // here and compared by their written text.
    const CustomEmoji simd = parseWith<CustomEmoji>(json, [](const auto& o) { return CustomEmoji::fromUsableJson(o); });
    const CustomEmoji qt = CustomEmoji::fromUsableJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(written(simd.toJson()), written(qt.toJson()));
    QCOMPARE(simd.animated(), true);
    QCOMPARE(simd.createdBy(), QString());
    QCOMPARE(simd.createdAt(), DateTime::utc(0));
    // The input says "processing", yet the record reports "ready": a usable emoji takes the
    // default status instead of the given one. The same holds for the creator and the creation
    // time above.
    QCOMPARE(simd.status(), QStringLiteral("ready"));
    QCOMPARE(simd.serverName(), std::optional<QString>(QStringLiteral("Rookery")));
    QCOMPARE(simd.url(), std::optional<QString>(QStringLiteral("https://cdn/e1.png")));
    QCOMPARE(CustomEmoji::fromUsableJson(QJsonDocument::fromJson(kUsable).object()).animated(), false);
}

void PlainRecordsTest::usableEmojiFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // All five keys are required here and null is refused as well, in contrast to fromJson, where
    // server_name and url may be absent.
    for (const char* key : {"emoji_id", "server_id", "name", "server_name", "url"}) {
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray();
        QTest::addRow("%s null", key) << QByteArray(key) << QByteArray("null");
    }
    QTest::newRow("animated a number") << QByteArray("animated") << QByteArray("1");
}

void PlainRecordsTest::usableEmojiFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    CH_READER_FAILS_BOTH(CustomEmoji, fromUsableJson, testing::withKey(kUsable, key, value), QString::fromLatin1(key));
}

void PlainRecordsTest::emojiWriter() {
    // The time is in microseconds since 1970: 1,714,566,600 seconds is 2024-05-01 12:30:00 UTC,
    // and the last digit adds one microsecond. It checks that no precision is lost on the way out.
    const CustomEmoji bare(QStringLiteral("e1"), QStringLiteral("s1"), QStringLiteral("crow"), false, QString(),
                           DateTime::utc(1'714'566'600'000'001), QStringLiteral("ready"), std::nullopt, std::nullopt);
    const OrderedJson j = bare.toJson();
    // Without a server name and url the writer leaves both keys out instead of writing null. The
    // order in this list matters, since it is the order of the written keys.
    QCOMPARE(testing::keysOf(j),
             QStringList({"emoji_id", "server_id", "name", "animated", "created_by", "created_at", "status"}));
    // A fraction finer than a millisecond is written with six digits, while the zero time in
    // emojiDefaults comes out with three, as ".000Z".
    QCOMPARE(QString::fromStdString(j["created_at"].get<std::string>()), QStringLiteral("2024-05-01T12:30:00.000001Z"));

    const CustomEmoji full = CustomEmoji::fromUsableJson(QJsonDocument::fromJson(kUsable).object());
    QCOMPARE(testing::keysOf(full.toJson()), QStringList({"emoji_id", "server_id", "name", "animated", "created_by",
                                                          "created_at", "status", "server_name", "url"}));
    // What the writer wrote reads back to the same record.
    for (const CustomEmoji* e : {&bare, &full}) {
        // The full emoji was read by fromUsableJson but is reread by fromJson, so the general
        // reader must also keep server_name and url. The comparison is on text because a reread
        // emoji is a different object.
        const QByteArray out = written(e->toJson());
        QCOMPARE(written(CustomEmoji::fromJson(QJsonDocument::fromJson(out).object()).toJson()), out);
    }
}

void PlainRecordsTest::emojiFixtureAndIdentity() {
    const QByteArray json = testing::fixture("custom_emoji.json");
    const QList<CustomEmojiRef> list = parseRecordList<CustomEmojiRef>(testing::valueAt(json, "server_emoji"));
    QCOMPARE(list.size(), 3);
    QVERIFY(list[0]->animated() && list[0]->isReady());
    QCOMPARE(list[0]->createdAt().toIsoString(), QStringLiteral("2026-06-03T17:22:10.448812Z"));
    QCOMPARE(list[1]->createdAt(), DateTime::utc(0));
    QCOMPARE(list[1]->status(), QStringLiteral("ready"));
    QVERIFY(!list[1]->url() && !list[1]->serverName());
    QCOMPARE(list[2]->status(), QStringLiteral("processing"));
    QVERIFY(!list[2]->isReady());

    // Equal only to itself: a second read of the same JSON is another emoji.
    const QList<CustomEmojiRef> again = parseRecordList<CustomEmojiRef>(testing::valueAt(json, "server_emoji"));
    // The list holds references, and these compare by the emoji they refer to, not by its content.
    // Code that looks for changes by comparing lists will therefore see a reread list as changed
    // even if its JSON is the same.
    QVERIFY(list[0] != again[0]);
    QVERIFY(list != again);
    // Copying the list keeps the same references, so the copy is equal and its entries hash alike,
    // as use in hashed containers requires.
    const QList<CustomEmojiRef> copy = list;
    QCOMPARE(copy, list);
    QCOMPARE(qHash(copy[0]), qHash(list[0]));

    QByteArray bad = testing::valueAt(json, "server_emoji");
    // The search text has no space after the colon because valueAt returns compact JSON. If the
    // fixture's emoji were renamed, nothing would be replaced, the list would be read and QFAIL
    // would report it.
    bad.replace(R"("name":"owl")", R"("name":null)");
    try {
        (void)parseRecordList<CustomEmojiRef>(bad);
        QFAIL("an emoji list with an unreadable emoji was read");
    } catch (const DataError& e) {
        // One unreadable emoji fails the whole list instead of being dropped. The path starts with
        // the zero-based index, so [2] is the third entry.
        QCOMPARE(e.key(), QStringLiteral("[2].name"));
    }

    // The entries are taken straight from the QJsonArray because the list reader used above goes
    // through fromJson, not fromUsableJson.
    const QJsonArray usable = QJsonDocument::fromJson(json).object().value(QLatin1String("usable_emoji")).toArray();
    const CustomEmoji parrot = CustomEmoji::fromUsableJson(usable[0].toObject());
    QCOMPARE(parrot.status(), QStringLiteral("ready"));
    QCOMPARE(parrot.createdBy(), QString());
    QCOMPARE(parrot.serverName(), std::optional<QString>(QStringLiteral("The Rookery")));
    QCOMPARE(CustomEmoji::fromUsableJson(usable[1].toObject()).animated(), false);
}

void PlainRecordsTest::emojiUploadAnswers() {
    const QByteArray json = testing::fixture("custom_emoji.json");
    const auto token = parseWith<EmojiUploadToken>(testing::valueAt(json, "upload"),
                                                   [](const auto& o) { return EmojiUploadToken::fromJson(o); });
    QCOMPARE(token.stagingKey(), QStringLiteral("staging/s-rookery/6f1e2c.png"));
    QCOMPARE(token.uploadUrl(), QStringLiteral("https://uploads.example.org/put/6f1e2c?sig=abc"));
    // Both texts are required: each key in turn is spoiled while the other stays valid, so the
    // reported key can only be the changed one.
    for (const char* key : {"staging_key", "upload_url"}) {
        CH_READER_FAILS_BOTH(EmojiUploadToken, fromJson, testing::withKey(kToken, key, ""), QString::fromLatin1(key));
        CH_READER_FAILS_BOTH(EmojiUploadToken, fromJson, testing::withKey(kToken, key, "3"), QString::fromLatin1(key));
    }

    const auto done = parseWith<EmojiFinalizeResult>(testing::valueAt(json, "finalize"),
                                                     [](const auto& o) { return EmojiFinalizeResult::fromJson(o); });
    QCOMPARE(done.emojiId(), QStringLiteral("e-kestrel"));
    QCOMPARE(EmojiFinalizeResult::fromJson(QJsonDocument::fromJson(kFinalize).object()).emojiId(), QStringLiteral("e1"));
    // The status is required although it is not kept.
    CH_READER_FAILS_BOTH(EmojiFinalizeResult, fromJson, testing::withKey(kFinalize, "status", ""), "status");
    // Null is no substitute for a required text, and the next check shows that a boolean is not
    // converted to one either.
    CH_READER_FAILS_BOTH(EmojiFinalizeResult, fromJson, testing::withKey(kFinalize, "status", "null"), "status");
    CH_READER_FAILS_BOTH(EmojiFinalizeResult, fromJson, testing::withKey(kFinalize, "status", "true"), "status");
    CH_READER_FAILS_BOTH(EmojiFinalizeResult, fromJson, testing::withKey(kFinalize, "emoji_id", ""), "emoji_id");
}

void PlainRecordsTest::whisperSession() {
    const auto s = parseWith<WhisperSessionState>(testing::valueAt(testing::fixture("whisper_session.json"), "start"),
                                                  [](const auto& o) { return WhisperSessionState::fromJson(o); });
    QCOMPARE(s.token(), QStringLiteral("eyJhbGciOiJIUzI1NiJ9.room"));
    QCOMPARE(s.url(), QStringLiteral("wss://media.example.org/rtc"));
    QCOMPARE(WhisperSessionState::fromJson(QJsonDocument::fromJson(kWhisper).object()).token(), QStringLiteral("tok"));
    // A null list is accepted like an absent one, and the rest of the session is still read; url
    // is checked as proof of that.
    QCOMPARE(WhisperSessionState::fromJson(QJsonDocument::fromJson(testing::withKey(kWhisper, "online_target_ids", "null"))
                                               .object())
                 .url(),
             QStringLiteral("wss://media"));
    for (const char* key : {"session_id", "room_name", "token", "url"}) {
        CH_READER_FAILS_BOTH(WhisperSessionState, fromJson, testing::withKey(kWhisper, key, ""), QString::fromLatin1(key));
        CH_READER_FAILS_BOTH(WhisperSessionState, fromJson, testing::withKey(kWhisper, key, "1"), QString::fromLatin1(key));
    }
    // This list is strict: the number at index 1 fails the whole session and the path names that
    // entry. The role id lists of the mention records drop such entries instead.
    CH_READER_FAILS_BOTH(WhisperSessionState, fromJson, testing::withKey(kWhisper, "online_target_ids", R"(["u1", 2])"),
                         "online_target_ids[1]");
    // A single text is not taken as a list of one. The error then names the key without an index.
    CH_READER_FAILS_BOTH(WhisperSessionState, fromJson, testing::withKey(kWhisper, "online_target_ids", R"("u1")"),
                         "online_target_ids");
}

void PlainRecordsTest::whisperGroupMembers() {
    const QByteArray group = testing::valueAt(testing::fixture("whisper_session.json"), "group");
    // valueAt returns bytes of its own, so it can be applied again to step one level deeper, here
    // from the group to its members.
    const QByteArray members = testing::valueAt(group, "members");
    const QList<WhisperGroupMemberRef> list = parseRecordList<WhisperGroupMemberRef>(members);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0]->targetUserId(), QStringLiteral("u-alice"));
    QCOMPARE(list[2]->targetUserId(), QStringLiteral("u-carol"));

    const QByteArray member = R"({"target_user_id": "u1", "position": 2})";
    QCOMPARE(WhisperGroupMember::fromJson(QJsonDocument::fromJson(member).object()).targetUserId(), QStringLiteral("u1"));
    // The position is checked for its type even though the tests read back only the user id. The
    // text "2" is not converted to a number.
    CH_READER_FAILS_BOTH(WhisperGroupMember, fromJson, testing::withKey(member, "position", R"("2")"), "position");
    CH_READER_FAILS_BOTH(WhisperGroupMember, fromJson, testing::withKey(member, "target_user_id", ""), "target_user_id");

    QByteArray bad = members;
    // The fixture stores this position as a floating point number and the dump keeps the ".0", so
    // the search text needs it too. Positions written as 1.0 and as 2 are both readable.
    bad.replace(R"("position":1.0)", R"("position":"first")");
    try {
        (void)parseRecordList<WhisperGroupMemberRef>(bad);
        QFAIL("a whisper group with an unreadable member was read");
    } catch (const DataError& e) {
        QCOMPARE(e.key(), QStringLiteral("[1].position"));
    }
}

// Each row pairs an input with the complete expected target. Leniency covers absent and null keys,
// unknown mode texts and stray list entries; values of the wrong type for a key itself fail, as
// the next test shows.
void PlainRecordsTest::mentionTargetLenientReading_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("roleId"); // empty: none
    // The enum is carried as an int, so rows convert it when they are added and the test converts
    // the mode it read before comparing.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("actors");
    QTest::newRow("empty object") << QByteArray("{}") << "everyone" << "" << int(MentionMode::admins) << QStringList();
    QTest::newRow("nulls") << QByteArray(R"({"kind": null, "role_id": null, "mode": null, "actor_role_ids": null})")
                           << "everyone" << "" << int(MentionMode::admins) << QStringList();
    QTest::newRow("roles") << QByteArray(kTarget) << "role" << "r1" << int(MentionMode::roles) << QStringList({"r2"});
    QTest::newRow("everyone mode") << QByteArray(R"({"kind": "online", "mode": "everyone"})") << "online" << ""
                                   << int(MentionMode::everyone) << QStringList();
    // An unknown mode falls back to admins, the same result as no mode at all, and raises no
    // error. A new mode text therefore reads as admins until the reader knows it.
    QTest::newRow("unknown mode is admins") << QByteArray(R"({"mode": "moderators"})") << "everyone" << ""
                                            << int(MentionMode::admins) << QStringList();
    // Mode texts are matched with their case: "Roles" is not "roles" and so takes the same
    // fallback.
    QTest::newRow("mode in capitals is admins") << QByteArray(R"({"mode": "Roles"})") << "everyone" << ""
                                                << int(MentionMode::admins) << QStringList();
    // Of the five entries, 7, null and the object are skipped, and "r1" and "r3" keep their order.
    // The id inside the object is not picked up.
    QTest::newRow("non-text actors dropped") << QByteArray(R"({"actor_role_ids": ["r1", 7, null, {"id": "r2"}, "r3"]})")
                                             << "everyone" << "" << int(MentionMode::admins) << QStringList({"r1", "r3"});
}

void PlainRecordsTest::mentionTargetLenientReading() {
    QFETCH(QByteArray, json);
    QFETCH(QString, kind);
    QFETCH(QString, roleId);
    QFETCH(int, mode);
    QFETCH(QStringList, actors);
    const auto t = readBoth<MentionPermissionTarget>(json, sameJson<MentionPermissionTarget, MentionPermissionTarget>);
    QCOMPARE(t.kind(), kind);
    // An empty column means that the optional must hold no value, which is different from holding
    // an empty text.
    QCOMPARE(t.roleId(), roleId.isEmpty() ? std::optional<QString>() : std::optional<QString>(roleId));
    QCOMPARE(int(t.mode()), mode);
    QCOMPARE(t.actorRoleIds(), actors);
}

void PlainRecordsTest::mentionTargetFailuresAndWriter() {
    CH_READER_FAILS_BOTH(MentionPermissionTarget, fromJson, testing::withKey(kTarget, "kind", "1"), "kind");
    CH_READER_FAILS_BOTH(MentionPermissionTarget, fromJson, testing::withKey(kTarget, "role_id", "true"), "role_id");
    // Only an unknown text falls back to admins. A number is the wrong type and fails, so the
    // lenient rule does not extend to it.
    CH_READER_FAILS_BOTH(MentionPermissionTarget, fromJson, testing::withKey(kTarget, "mode", "2"), "mode");
    CH_READER_FAILS_BOTH(MentionPermissionTarget, fromJson, testing::withKey(kTarget, "actor_role_ids", R"("r2")"),
                         "actor_role_ids");

    const MentionPermissionTarget rule(QStringLiteral("everyone"), std::nullopt, MentionMode::roles,
                                       QStringList({"r-mods"}));
    // The absent role id is left out of the output, not written as null. The mode goes out as the
    // same lower-case text that the reader accepts.
    QCOMPARE(written(rule.toJson()), QByteArray(R"({"kind":"everyone","mode":"roles","actor_role_ids":["r-mods"]})"));
    const auto role = MentionPermissionTarget::fromJson(QJsonDocument::fromJson(kTarget).object());
    QCOMPARE(written(role.toJson()), QByteArray(R"({"kind":"role","role_id":"r1","mode":"roles","actor_role_ids":["r2"]})"));
    const MentionPermissionTarget admins(QStringLiteral("online"), std::nullopt, MentionMode::admins, {});
    // An empty actor list is still written as [], unlike the absent role id, so the key is present
    // in each of these outputs.
    QCOMPARE(written(admins.toJson()), QByteArray(R"({"kind":"online","mode":"admins","actor_role_ids":[]})"));
    // The update body the rule writer serves.
    QCOMPARE(written(MentionPermissionTarget::fromJson(QJsonDocument::fromJson(written(role.toJson())).object()).toJson()),
             written(role.toJson()));
    // enumText gives the name with its type in front, while the JSON holds only "everyone"; the
    // two texts are not interchangeable.
    QCOMPARE(enumText(MentionMode::everyone), QStringLiteral("MentionMode.everyone"));
}

void PlainRecordsTest::mentionMatrix() {
    const QByteArray json = testing::fixture("mention_permission.json");
    const auto m = parseWith<MentionPermissionMatrix>(testing::valueAt(json, "matrix"),
                                                      [](const auto& o) { return MentionPermissionMatrix::fromJson(o); });
    QCOMPARE(m.targets().size(), 4);
    QCOMPARE(m.targets()[0]->mode(), MentionMode::roles);
    QCOMPARE(m.targets()[0]->actorRoleIds(), QStringList({"r-mods", "r-admins"}));
    QCOMPARE(m.targets()[1]->kind(), QStringLiteral("online"));
    QCOMPARE(m.targets()[1]->mode(), MentionMode::everyone);
    QCOMPARE(m.targets()[2]->roleId(), std::optional<QString>(QStringLiteral("r-artists")));
    QCOMPARE(m.targets()[3]->mode(), MentionMode::admins);
    QCOMPARE(m.targets()[3]->actorRoleIds(), QStringList({"r-mods"}));

    // Reads through both parsers but compares only the number of targets, so it catches an entry
    // dropped by just one of them. The entries' content is checked on the returned matrix.
    const auto read = [](const QByteArray& j) {
        const auto simd = parseWith<MentionPermissionMatrix>(j, [](const auto& o) { return MentionPermissionMatrix::fromJson(o); });
        const auto qt = MentionPermissionMatrix::fromJson(QJsonDocument::fromJson(j).object());
        if (simd.targets().size() != qt.targets().size())
            qFatal("the two readers disagree on %s", j.constData());
        return simd;
    };
    QCOMPARE(read("{}").targets().size(), 0);
    QCOMPARE(read(R"({"targets": null})").targets().size(), 0);
    // The text, the number and the null are dropped because they are not objects, which leaves one
    // of four entries. An object among them is read as a full target.
    const auto one = read(R"({"targets": ["everyone", {"kind": "online", "mode": "roles"}, 3, null]})");
    QCOMPARE(one.targets().size(), 1);
    QCOMPARE(one.targets()[0]->kind(), QStringLiteral("online"));
    CH_READER_FAILS_BOTH(MentionPermissionMatrix, fromJson, QByteArray(R"({"targets": {"kind": "online"}})"), "targets");
    CH_READER_FAILS_BOTH(MentionPermissionMatrix, fromJson, QByteArray(R"({"targets": "none"})"), "targets");
    // The 1 is dropped, but the object after it is still reported as index 1. Paths count
    // positions in the incoming array, not among the targets kept, so they can be matched to the
    // source JSON.
    CH_READER_FAILS_BOTH(MentionPermissionMatrix, fromJson, QByteArray(R"({"targets": [1, {"kind": 5}]})"), "targets[1].kind");
}

void PlainRecordsTest::mentionSelfAllowance() {
    const auto self = parseWith<MentionSelfAllowance>(testing::valueAt(testing::fixture("mention_permission.json"), "self"),
                                                      [](const auto& o) { return MentionSelfAllowance::fromJson(o); });
    QCOMPARE(self.mentionableRoleIds(), QStringList({"r-artists", "r-helpers"}));
    const auto read = [](const QByteArray& j) {
        const auto simd = parseWith<MentionSelfAllowance>(j, [](const auto& o) { return MentionSelfAllowance::fromJson(o); });
        // Only the role ids are compared between the two readings, since they are what this helper
        // returns.
        if (MentionSelfAllowance::fromJson(QJsonDocument::fromJson(j).object()).mentionableRoleIds() != simd.mentionableRoleIds())
            qFatal("the two readers disagree on %s", j.constData());
        return simd.mentionableRoleIds();
    };
    QCOMPARE(read("{}"), QStringList());
    QCOMPARE(read(R"({"can_everyone": null, "can_online": null, "mentionable_role_ids": null})"), QStringList());
    // The number and the boolean are dropped and the two texts keep their order, the same rule as
    // for actor_role_ids.
    QCOMPARE(read(R"({"mentionable_role_ids": ["r1", 2, false, "r3"]})"), QStringList({"r1", "r3"}));
    // The flags may be absent or null, but any other value must be a real boolean: neither "yes"
    // nor 1 is converted.
    CH_READER_FAILS_BOTH(MentionSelfAllowance, fromJson, QByteArray(R"({"can_everyone": "yes"})"), "can_everyone");
    CH_READER_FAILS_BOTH(MentionSelfAllowance, fromJson, QByteArray(R"({"can_online": 1})"), "can_online");
    CH_READER_FAILS_BOTH(MentionSelfAllowance, fromJson, QByteArray(R"({"mentionable_role_ids": "r1"})"), "mentionable_role_ids");
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and its generated code needs to see
// that definition.
QTEST_GUILESS_MAIN(PlainRecordsTest)
#include "PlainRecordsTest.moc"
