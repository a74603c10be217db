/*
 * Checks how a User record is read from JSON, written back, compared, hashed, copied, printed and
 * seen from script. Many tests start from one of two inputs: a minimal object holding just the
 * required keys, or the fuller fixture user.json. The data-driven ones change a single key of the
 * minimal object and compare the result with baseline(), adjusted through copyWith, so equality
 * and copyWith carry much of the checking. No mutable state is shared: each test builds its own
 * records and can run alone. A reading error surfaces as ch::DataError, whose key names the place
 * that failed.
 */
#include "RecordTestSupport.h"

#include "models/User.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QTest>

using ch::DateTime;
using ch::User;
using ch::UserStatus;

// Lets User travel through Qt's meta-type system, which the "expected" column and QFETCH(User,
// expected) use to carry whole records from a data row to its test. The macro belongs at global
// scope, outside the namespace below.
Q_DECLARE_METATYPE(ch::User)

namespace {
// Holds the three required keys and nothing else, so every other field must come from its default.
// A key added here would weaken minimalObjectGetsEveryDefault.
constexpr const char* kMinimal = R"({"user_id": "u1", "global_handle": "alice", "display_name": "Alice"})";

// The record that kMinimal must read as. The three texts have to stay in step with that JSON,
// because the default checks compare the two as whole records.
User baseline() { return User(QStringLiteral("u1"), QStringLiteral("alice"), QStringLiteral("Alice")); }
} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared. A slot
// whose name ends in _data fills the table for the slot of the same name without the suffix, which
// then runs once per row; renaming one of a pair without the other breaks the link.
class UserTest : public QObject {
    Q_OBJECT
private slots:
    void minimalObjectGetsEveryDefault();
    void defaults_data();
    void defaults();
    void repeatedKeyLastCounts();
    void failures_data();
    void failures();
    void readsServiceFixture();
    void writesEveryKeyInOrder();
    void roundTrips_data();
    void roundTrips();
    void readsPageOfUsers();
    void equalityAndHashAreDeep();
    void copyWithKeepsSetsAndClears();
    void listViewsAreReadOnly();
    void voiceLimit_data();
    void voiceLimit();
    void textForm();
    void exposedToQmlAsValueType();
};

// Comparing with baseline() alone would not fix the default values, since both records take them
// from the same class. The field-by-field checks that follow pin the actual values, so a changed
// default fails here.
void UserTest::minimalObjectGetsEveryDefault() {
    CH_READ_BOTH(User, QByteArray(kMinimal), u);
    QCOMPARE(u, baseline());
    QCOMPARE(u.userId(), QStringLiteral("u1"));
    QCOMPARE(u.email(), QString());
    QCOMPARE(u.status(), UserStatus::offline);
    QVERIFY(!u.avatarUrl() && !u.avatarThumbUrl() && !u.avatarHash() && !u.statusMessage());
    QVERIFY(!u.createdAt() && !u.updatedAt());
    QCOMPARE(u.isAdmin(), false);
    QVERIFY(u.serverOrder().isEmpty() && u.serverLayout().isEmpty() && u.limits().isEmpty());
    QCOMPARE(u.dmPrivacy(), QStringLiteral("everyone"));
    QCOMPARE(u.groupAddPrivacy(), QStringLiteral("everyone"));
    QCOMPARE(u.emojiRarityOptOut(), false);
    // 25 * 1024 * 1024 = 26'214'400 bytes, the 25 MiB named in the null row of defaults_data.
    QCOMPARE(u.maxUploadBytes(), qint64(26'214'400));
    QCOMPARE(u.isBanned(), false);
}

// The null rows expect the unchanged baseline: for these optional keys an explicit null means the
// same as leaving the key out. The remaining rows give a real value and expect exactly one field
// to differ from the baseline.
void UserTest::defaults_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<User>("expected");
    const User b = baseline();
    QTest::newRow("email null is empty text") << QByteArray("email") << QByteArray("null") << b;
    QTest::newRow("status null is offline") << QByteArray("status") << QByteArray("null") << b;
    QTest::newRow("avatar_url null is no value") << QByteArray("avatar_url") << QByteArray("null") << b;
    QTest::newRow("created_at null is no value") << QByteArray("created_at") << QByteArray("null") << b;
    QTest::newRow("is_admin null is false") << QByteArray("is_admin") << QByteArray("null") << b;
    QTest::newRow("server_order null is empty") << QByteArray("server_order") << QByteArray("null") << b;
    QTest::newRow("limits null is empty") << QByteArray("limits") << QByteArray("null") << b;
    QTest::newRow("dm_privacy null is everyone") << QByteArray("dm_privacy") << QByteArray("null") << b;
    QTest::newRow("max_upload_bytes null is 25 MiB") << QByteArray("max_upload_bytes") << QByteArray("null") << b;
    // The fraction is cut, not rounded: 1048576.9 reads as 1048576, whereas rounding would give
    // 1048577.
    QTest::newRow("fraction truncated") << QByteArray("max_upload_bytes") << QByteArray("1048576.9")
                                        << b.copyWith({.maxUploadBytes = 1'048'576});
    QTest::newRow("status read") << QByteArray("status") << QByteArray(R"("idle")")
                                 << b.copyWith({.status = UserStatus::idle});
    // The offset is applied and the result kept as UTC: 14:30 at +02:00 is 12:30Z. The last
    // microsecond digit must survive the conversion.
    QTest::newRow("offset date is UTC") << QByteArray("created_at") << QByteArray(R"("2024-05-01T14:30:00.000001+02:00")")
                                        << b.copyWith({.createdAt = DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00.000001Z"))});
    // Without a zone the time is neither shifted nor taken for UTC. Equality counts the time
    // basis, so reading this as 12:30Z would fail the row.
    QTest::newRow("date without zone is local") << QByteArray("updated_at") << QByteArray(R"("2024-05-01T12:30:00")")
                                                << b.copyWith({.updatedAt = DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00"))});
}

// The value is pasted in as raw JSON, which is why text values in the table carry their own quotes
// while null and numbers do not.
void UserTest::defaults() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(User, expected);
    CH_READ_BOTH(User, testing::withKey(kMinimal, key, value), u);
    QCOMPARE(u, expected);
}

// Both repeated keys must end up with their last value. The first status, "away", is also one that
// failures_data lists as unreadable, so an earlier duplicate must not fail the record when a later
// valid one replaces it.
void UserTest::repeatedKeyLastCounts() {
    CH_READ_BOTH(User, QByteArray(R"({"user_id": "u1", "global_handle": "alice", "display_name": "A",
                                      "status": "away", "display_name": "Alice", "status": "online"})"), u);
    QCOMPARE(u, baseline().copyWith({.status = UserStatus::online}));
}

// Each row breaks one key of an otherwise readable object, so the error can only come from that
// key. The failing key may be given as a plain literal because Qt Test stores a const char* as a
// QString; the two QByteArray columns need their type spelled out to match.
void UserTest::failures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value"); // empty: the key is removed
    QTest::addColumn<QString>("failingKey");
    QTest::newRow("user_id missing") << QByteArray("user_id") << QByteArray() << "user_id";
    QTest::newRow("global_handle missing") << QByteArray("global_handle") << QByteArray() << "global_handle";
    // Null stands for the default on optional keys, but a required key has no default to fall back
    // on, so null is an error here.
    QTest::newRow("display_name null") << QByteArray("display_name") << QByteArray("null") << "display_name";
    // Values are not converted between JSON types: a number is not turned into text, 1 is not
    // taken for true, and a number in quotes is not a number.
    QTest::newRow("user_id a number") << QByteArray("user_id") << QByteArray("17") << "user_id";
    QTest::newRow("email a truth value") << QByteArray("email") << QByteArray("false") << "email";
    QTest::newRow("is_admin a number") << QByteArray("is_admin") << QByteArray("1") << "is_admin";
    QTest::newRow("max_upload_bytes a text") << QByteArray("max_upload_bytes") << QByteArray(R"("25MB")") << "max_upload_bytes";
    QTest::newRow("status unknown text") << QByteArray("status") << QByteArray(R"("away")") << "status";
    QTest::newRow("status wrong case") << QByteArray("status") << QByteArray(R"("Online")") << "status";
    QTest::newRow("status a number") << QByteArray("status") << QByteArray("3") << "status";
    QTest::newRow("created_at not ISO") << QByteArray("created_at") << QByteArray(R"("yesterday")") << "created_at";
    // The shape is valid ISO, but there is no month 13, so checking the pattern without checking
    // the ranges would let this through.
    QTest::newRow("updated_at impossible") << QByteArray("updated_at") << QByteArray(R"("2024-13-01T00:00:00Z")") << "updated_at";
    QTest::newRow("created_at a number") << QByteArray("created_at") << QByteArray("1714566600") << "created_at";
    // An error inside a list names the element, counted from zero: "a" is element 0 and the number
    // 2 is element 1, giving server_order[1]. When the value is not a list at all, as in the next
    // row, the key stands without an index.
    QTest::newRow("server_order element") << QByteArray("server_order") << QByteArray(R"(["a", 2])") << "server_order[1]";
    QTest::newRow("server_order not a list") << QByteArray("server_order") << QByteArray(R"("a")") << "server_order";
    QTest::newRow("server_layout an object") << QByteArray("server_layout") << QByteArray("{}") << "server_layout";
    QTest::newRow("limits a list") << QByteArray("limits") << QByteArray("[]") << "limits";
}

void UserTest::failures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    CH_FAILS_BOTH(User, testing::withKey(kMinimal, key, value), failingKey);
}

// Most values here differ from the defaults, so a key that was silently skipped would show up as a
// default value instead of passing unnoticed.
void UserTest::readsServiceFixture() {
    const QByteArray json = testing::fixture("user.json");
    CH_READ_BOTH(User, json, u);
    QCOMPARE(u.displayName(), QStringLiteral("Mara Quill"));
    QCOMPARE(u.status(), UserStatus::dnd);
    QCOMPARE(u.statusMessage(), std::optional(QStringLiteral("Heads down until Friday ✍️")));
    // createdAt() is an optional and is dereferenced directly, so the fixture has to keep both
    // dates set.
    QCOMPARE(u.createdAt()->toIsoString(), QStringLiteral("2023-03-14T09:26:53.589793Z"));
    // The fraction is written with three digits when it is a whole number of milliseconds, and
    // with six when it is not, as in the line above.
    QCOMPARE(u.updatedAt()->toIsoString(), QStringLiteral("2026-12-20T18:04:11.250Z"));
    QCOMPARE(u.serverOrder(), QStringList({"srv_alpha", "srv_bravo", "srv_charlie"}));
    QCOMPARE(u.serverLayout().size(), 2);
    QCOMPARE(u.serverLayout()[0].toObject().value("children").toArray().size(), 2);
    // This value lies inside the limits object, and without it maxVoiceMs() would give 60'000, as
    // voiceLimit_data shows.
    QCOMPARE(u.maxVoiceMs(), qint64(120'000));
    QCOMPARE(u.maxUploadBytes(), qint64(104'857'600));
    QCOMPARE(u.emojiRarityOptOut(), true);
}

// OrderedJson keeps keys in the order they were inserted, so the list checks the writer's order as
// well as its completeness. The key check has to come first: the lookups after it use operator[]
// on a const object, which requires the key to exist, and a failing QCOMPARE leaves the test
// before they are reached.
void UserTest::writesEveryKeyInOrder() {
    const User u = ch::parseRecord<User>(testing::fixture("user.json"));
    const ch::OrderedJson j = u.toJson();
    QStringList keys;
    for (const auto& item : j.items())
        keys << QString::fromStdString(item.key());
    QCOMPARE(keys, QStringList({"user_id", "global_handle", "email", "avatar_url", "avatar_thumb_url", "avatar_hash",
                                "display_name", "status", "status_message", "created_at", "updated_at", "is_admin",
                                "server_order", "server_layout", "dm_privacy", "group_add_privacy",
                                "emoji_rarity_opt_out", "limits", "max_upload_bytes", "is_banned"}));
    QCOMPARE(QString::fromStdString(j["status"].get<std::string>()), QStringLiteral("dnd"));
    QCOMPARE(QString::fromStdString(j["created_at"].get<std::string>()), QStringLiteral("2023-03-14T09:26:53.589793Z"));
    // The size must be a JSON integer, neither text nor floating point, so that it reads back
    // exactly.
    QVERIFY(j["max_upload_bytes"].is_number_integer());
    QVERIFY(j["server_layout"].is_array() && j["limits"].is_object());

    const ch::OrderedJson minimal = baseline().toJson();
    QCOMPARE(minimal.size(), size_t(20)); // keys without a value are written as null, never left out
    QVERIFY(minimal["avatar_url"].is_null() && minimal["created_at"].is_null());
}

// The third row covers a time without a zone. If the writer added a Z, the value read back would
// be UTC and no longer equal to the original.
void UserTest::roundTrips_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("minimal") << QByteArray(kMinimal);
    QTest::newRow("service fixture") << testing::fixture("user.json");
    QTest::newRow("local date") << testing::withKey(kMinimal, "created_at", R"("2001-02-03T04:05:06.7")");
}

// Reads, writes and reads again. Equality between the two records shows that nothing was lost on
// the way, including the difference between an unset field and an empty one, as unset fields are
// written as null.
void UserTest::roundTrips() {
    QFETCH(QByteArray, json);
    const User u = ch::parseRecord<User>(json);
    const QByteArray written = testing::dump(u.toJson());
    CH_READ_BOTH(User, written, back);
    QCOMPARE(back, u);
    QCOMPARE(qHash(back), qHash(u));
}

void UserTest::readsPageOfUsers() {
    // Many distinct short texts through the readers' text cache: every user keeps its own.
    ch::OrderedJson page = ch::OrderedJson::array();
    // The ids and names are unique, while the other values repeat on different cycles, so new and
    // already seen texts are mixed. User 4321, for example, gets handle h53 (4321 % 97), a voice
    // limit of 1 (4321 % 3) and server s2 (4321 % 7). Every third user has a limit of 0, which
    // must be kept and not replaced by the default.
    for (int i = 0; i < 5000; ++i)
        page.push_back({{"user_id", "u" + std::to_string(i)}, {"global_handle", "h" + std::to_string(i % 97)},
                        {"display_name", "Nämé " + std::to_string(i)}, {"limits", {{"max_voice_ms", i % 3}}},
                        {"server_order", {"s" + std::to_string(i % 7)}}});
    const QList<User> users = ch::parseRecordList<User>(testing::dump(page));
    QCOMPARE(users.size(), 5000);
    for (int i = 0; i < users.size(); ++i) {
        const User& u = users[i];
        QCOMPARE(u.userId(), QStringLiteral("u%1").arg(i));
        QCOMPARE(u.globalHandle(), QStringLiteral("h%1").arg(i % 97));
        QCOMPARE(u.displayName(), QStringLiteral("Nämé %1").arg(i));
        QCOMPARE(u.maxVoiceMs(), qint64(i % 3));
        QCOMPARE(u.serverOrder(), QStringList(QStringLiteral("s%1").arg(i % 7)));
    }

    // One bad element fails the whole list, naming it.
    page[4321]["status"] = "away";
    // QFAIL is reached only if the call returns normally. Another exception type is not caught
    // here and fails the test too.
    try {
        (void)ch::parseRecordList<User>(testing::dump(page));
        QFAIL("a page with an unreadable user was read");
    } catch (const ch::DataError& e) {
        // The key starts with the zero-based position in the list and continues with the key
        // inside the element. The record name is that of the element type, not of the list.
        QCOMPARE(e.key(), QStringLiteral("[4321].status"));
        QCOMPARE(e.record(), QStringLiteral("User"));
    }
}

// The two records come from separate parses, so equality has to compare contents. Equal records
// must also hash alike under any seed, which the second hash check samples with seed 7.
void UserTest::equalityAndHashAreDeep() {
    const QByteArray json = testing::fixture("user.json");
    const User a = ch::parseRecord<User>(json);
    const User b = ch::parseRecord<User>(json);
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QCOMPARE(qHash(a, 7), qHash(b, 7));

    // One server id deep inside a folder's children.
    QByteArray changed = json;
    // This replaces raw bytes, so it depends on the exact spacing in the fixture. The check after
    // it makes sure the text was found; otherwise c would equal a and the later failure would be
    // misleading.
    changed.replace(R"("children": ["srv_alpha", "srv_bravo"])", R"("children": ["srv_alpha", "srv_delta"])");
    QVERIFY(changed != json);
    const User c = ch::parseRecord<User>(changed);
    QVERIFY(a != c);
    // A hash may in principle collide for unequal records. The check relies on these two fixed
    // inputs giving different values, which fails if the hash skips the nested children.
    QVERIFY(qHash(a) != qHash(c));

    // Order of a list matters; a microsecond matters; the time basis matters.
    QVERIFY(a != a.copyWith({.serverOrder = QStringList({"srv_bravo", "srv_alpha", "srv_charlie"})}));
    // Adds a single microsecond, so comparing dates at millisecond precision would not be enough.
    QVERIFY(a != a.copyWith({.createdAt = DateTime::utc(a.createdAt()->microseconds() + 1)}));
    // Same count of microseconds, but marked as local instead of UTC. The two must differ although
    // their numbers are equal.
    QVERIFY(a != a.copyWith({.createdAt = DateTime::local(a.createdAt()->microseconds())}));
}

// A field in copyWith has three states: not named keeps the old value, std::nullopt clears it, and
// a value replaces it.
void UserTest::copyWithKeepsSetsAndClears() {
    const User u = ch::parseRecord<User>(testing::fixture("user.json"));
    QCOMPARE(u.copyWith(), u);

    const User cleared = u.copyWith({.avatarUrl = std::nullopt});
    QVERIFY(!cleared.avatarUrl());
    QCOMPARE(cleared.avatarThumbUrl(), u.avatarThumbUrl()); // not named: kept
    // Putting the old address back must give the original again, which proves that clearing
    // touched no other field.
    QCOMPARE(cleared.copyWith({.avatarUrl = u.avatarUrl()}), u);

    // A field that always has a value keeps it when given null.
    const User kept = u.copyWith({.displayName = std::nullopt});
    QCOMPARE(kept.displayName(), u.displayName());
    QCOMPARE(kept, u);

    // Designated initializers must appear in the order the fields are declared, so a field added
    // to this list has to go in its declared place or the code does not compile.
    const User renamed = u.copyWith({.globalHandle = QStringLiteral("mq"), .avatarHash = QStringLiteral("beef"),
                                     .displayName = QStringLiteral("M. Q."), .dmPrivacy = QStringLiteral("mutual")});
    QCOMPARE(renamed.globalHandle(), QStringLiteral("mq"));
    QCOMPARE(renamed.displayName(), QStringLiteral("M. Q."));
    QCOMPARE(renamed.avatarHash(), std::optional(QStringLiteral("beef")));
    QCOMPARE(renamed.dmPrivacy(), QStringLiteral("mutual"));
    QCOMPARE(renamed.userId(), u.userId());
    QCOMPARE(renamed.serverLayout(), u.serverLayout());
    QCOMPARE(u.displayName(), QStringLiteral("Mara Quill")); // the original is untouched
}

void UserTest::listViewsAreReadOnly() {
    // The static_asserts are checked by the compiler, so returning a list by value or as a mutable
    // reference breaks the build and not just the test run.
    const User u = ch::parseRecord<User>(testing::fixture("user.json"));
    // The accessors hand out const views: changing the stored list does not compile.
    static_assert(std::is_same_v<decltype(u.serverOrder()), const QStringList&>);
    static_assert(std::is_same_v<decltype(u.serverLayout()), const QJsonArray&>);
    static_assert(std::is_same_v<decltype(u.limits()), const QJsonObject&>);
    // A copy taken from the view is the caller's own and leaves the record unchanged.
    QStringList mine = u.serverOrder();
    // QStringList shares its data until it is changed, so this append first gives mine its own
    // storage and leaves the record's list at three entries.
    mine.append(QStringLiteral("srv_x"));
    QCOMPARE(u.serverOrder().size(), 3);
}

// Three different gaps must lead to the same 60'000 ms: no limits object, an object without the
// key, and the key set to null. A fraction is cut, so 30000.9 gives 30000.
void UserTest::voiceLimit_data() {
    QTest::addColumn<QByteArray>("limits"); // empty: no "limits" key
    QTest::addColumn<qint64>("ms");
    QTest::newRow("no limits") << QByteArray() << qint64(60'000);
    QTest::newRow("key absent") << QByteArray(R"({"max_servers": 5})") << qint64(60'000);
    QTest::newRow("key null") << QByteArray(R"({"max_voice_ms": null})") << qint64(60'000);
    QTest::newRow("given") << QByteArray(R"({"max_voice_ms": 30000})") << qint64(30'000);
    QTest::newRow("fraction truncated") << QByteArray(R"({"max_voice_ms": 30000.9})") << qint64(30'000);
}

void UserTest::voiceLimit() {
    QFETCH(QByteArray, limits);
    QFETCH(qint64, ms);
    CH_READ_BOTH(User, testing::withKey(kMinimal, "limits", limits), u);
    QCOMPARE(u.maxVoiceMs(), ms);
}

void UserTest::textForm() {
    // Shows how absent values print: empty text leaves nothing after the colon, as for email,
    // while an unset optional prints null. Empty lists print as [] and an empty object as {}.
    QCOMPARE(baseline().toString(),
             QStringLiteral("User(userId: u1, globalHandle: alice, email: , avatarUrl: null, avatarThumbUrl: null, "
                            "avatarHash: null, displayName: Alice, status: UserStatus.offline, statusMessage: null, "
                            "createdAt: null, updatedAt: null, isAdmin: false, serverOrder: [], serverLayout: [], "
                            "dmPrivacy: everyone, groupAddPrivacy: everyone, emojiRarityOptOut: false, limits: {}, "
                            "maxUploadBytes: 26214400, isBanned: false)"));
    // One date has a zone and six fraction digits, the other neither. The first must print with Z
    // and all six digits, the second without Z and with .000 added. The folder prints children
    // before type, although the input has them the other way round, because QJsonObject keeps its
    // keys sorted.
    const User u = ch::parseRecord<User>(R"({"user_id": "u2", "global_handle": "bo", "display_name": "Bo",
        "status": "online", "created_at": "2024-05-01T12:30:00.123456Z", "updated_at": "2024-05-01T12:30:00",
        "server_order": ["a", "b"], "server_layout": [{"type": "folder", "children": ["a"]}],
        "limits": {"max_voice_ms": 1000}, "is_admin": true})");
    const QString text = u.toString();
    QVERIFY2(text.contains(QStringLiteral(", status: UserStatus.online, ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("createdAt: 2024-05-01 12:30:00.123456Z, updatedAt: 2024-05-01 12:30:00.000, "
                                          "isAdmin: true, serverOrder: [a, b], serverLayout: [{children: [a], type: folder}]")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("limits: {max_voice_ms: 1000}")), qPrintable(text));
}

// Copies the record into a script engine and reads it through property names, as QML bindings
// would. Script sees the status as the bare word dnd, not in the UserStatus.dnd style of
// toString().
void UserTest::exposedToQmlAsValueType() {
    QJSEngine engine;
    const User u = ch::parseRecord<User>(testing::fixture("user.json"));
    engine.globalObject().setProperty(QStringLiteral("user"), engine.toScriptValue(u));
    QCOMPARE(engine.evaluate(QStringLiteral("user.displayName")).toString(), QStringLiteral("Mara Quill"));
    QCOMPARE(engine.evaluate(QStringLiteral("user.status")).toString(), QStringLiteral("dnd"));
    QCOMPARE(engine.evaluate(QStringLiteral("user.serverOrder.length")).toInt(), 3);
    QCOMPARE(engine.evaluate(QStringLiteral("user.maxVoiceMs")).toInt(), 120'000);
    // The list is a read-only view: changing it from script leaves the user as it was.
    engine.evaluate(QStringLiteral("try { user.serverOrder.push('srv_x') } catch (e) {}"));
    QCOMPARE(engine.evaluate(QStringLiteral("user.serverOrder.length")).toInt(), 3);
    const User bare = baseline();
    engine.globalObject().setProperty(QStringLiteral("bare"), engine.toScriptValue(bare));
    // Either null or undefined is accepted for an unset optional, so scripts should not rely on
    // telling the two apart.
    QVERIFY(engine.evaluate(QStringLiteral("bare.avatarUrl === null || bare.avatarUrl === undefined")).toBool());
    QCOMPARE(engine.evaluate(QStringLiteral("bare.email")).toString(), QString());
}

// Generates main() with a QCoreApplication and no GUI. Because the class with Q_OBJECT is defined
// in a .cpp, its moc output has to be included here, after the class definition.
QTEST_GUILESS_MAIN(UserTest)
#include "UserTest.moc"
