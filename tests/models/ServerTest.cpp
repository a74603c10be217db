/*
 * Checks how server, role, member and lookup records are read from JSON, compared, copied, written
 * back and shown as text. Most tests start from a small JSON constant, change a key with withKey
 * and pass the bytes to a macro that runs the simdjson and the QJsonObject reader and expects the
 * same record or the same failing key from both. Tests of copying and writing use one reader
 * through parseRecord. The tests share nothing but the constants, so they can run in any order.
 * The macros return from the slot on a failed check, so later checks in that slot are then
 * skipped.
 */
#include "RecordTestSupport.h"

#include "models/Server.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

Q_DECLARE_METATYPE(ch::Server)

namespace {
// Holds just three keys, so whatever else a test sees on the record is a default.
constexpr const char* kServer = R"({"server_id": "s1", "name": "Rookery", "cs_url": "https://cs.example.org"})";
constexpr const char* kRole = R"({"role_id": "r1", "server_id": "s1", "name": "Mods", "position": 3})";
constexpr const char* kMember = R"({"server_id": "s1", "user_id": "u1", "joined_at": "2024-05-01T12:30:00.250001Z"})";
constexpr const char* kLookup = R"({"id": "s1", "name": "Rookery", "handle": "rookery", "cs_url": "https://cs.example.org", "status": "active", "preview_grant": "g.abc"})";

using testing::keysOf;
} // namespace

class ServerTest : public QObject {
    Q_OBJECT
private slots:
    void serverDefaults();
    void serverUploadLimit_data();
    void serverUploadLimit();
    void serverFailures_data();
    void serverFailures();
    void serverWritesEveryKey();
    void serverCopyWith();
    void roleDefaultsAndFailures();
    void rolePermissionsKeepAll64Bits();
    void memberReadsAndFails_data();
    void memberReadsAndFails();
    void oneBadMemberFailsTheList();
    void memberEqualityAndCopy();
    void effectiveName_data();
    void effectiveName();
    void lookupNeedsAllSixKeys_data();
    void lookupNeedsAllSixKeys();
    void roundTripsAndTextForms();
};

// Reads an object with nothing optional in it and checks what the fields fall back to. A changed
// default in the model has to be changed here too.
void ServerTest::serverDefaults() {
    // The macro declares s in this scope and expands to two statements, so it can't stand as the
    // unbraced branch of an if.
    CH_READ_BOTH(Server, QByteArray(kServer), s);
    QCOMPARE(s.serverId(), QStringLiteral("s1"));
    QCOMPARE(s.csUrl(), QStringLiteral("https://cs.example.org"));
    QCOMPARE(s.isActive(), true);
    QCOMPARE(s.healthStatus(), QStringLiteral("unknown"));
    // QCOMPARE wants the same type on both sides, hence the cast of the literal.
    QCOMPARE(s.memberCount(), qint64(0));
    QCOMPARE(s.isOnline(), false);
    QVERIFY(!s.maxUploadBytes());
    QVERIFY(s.allowedMimeCategories().isEmpty());
    QCOMPARE(s.joinMode(), QStringLiteral("open"));
    QCOMPARE(s.nodeCount(), qint64(0));
    QVERIFY(s.whisperUsersAllowed() && s.whisperChannelAllowed() && s.allowVoiceMessages());
    QVERIFY(!s.iconUrl() && !s.description() && !s.ownerUserId() && !s.createdAt() && !s.handle() && !s.vanitySlug());
}

// Separates having no limit from a limit of 0. An empty value removes the key; null keeps it
// without a value. The fraction row expects truncation, 8388608.75 becoming 8388608.
void ServerTest::serverUploadLimit_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("hasLimit");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("absent") << QByteArray() << false << qint64(0);
    QTest::newRow("null is no limit, not 0") << QByteArray("null") << false << qint64(0);
    QTest::newRow("zero") << QByteArray("0") << true << qint64(0);
    QTest::newRow("fraction") << QByteArray("8388608.75") << true << qint64(8'388'608);
}

void ServerTest::serverUploadLimit() {
    QFETCH(QByteArray, value);
    QFETCH(bool, hasLimit);
    QFETCH(qint64, limit);
    CH_READ_BOTH(Server, testing::withKey(kServer, "max_upload_bytes", value), s);
    QCOMPARE(s.maxUploadBytes().has_value(), hasLimit);
    // The optional may be dereferenced only when it holds a value, so rows without a limit skip
    // this check; their 0 is just a filler.
    if (hasLimit)
        QCOMPARE(*s.maxUploadBytes(), limit);
    // The written form has to keep the distinction as well: no limit goes out as null, a limit of
    // 0 as a number.
    QVERIFY(s.toJson()["max_upload_bytes"].is_null() == !hasLimit);
}

// Each row changes one key of kServer and names the key the error has to carry. The is_active and
// member_count rows show that a default doesn't hide a value of the wrong type, and that the text
// "12" isn't converted to a number.
void ServerTest::serverFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey");
    QTest::newRow("server_id missing") << QByteArray("server_id") << QByteArray() << "server_id";
    QTest::newRow("name missing") << QByteArray("name") << QByteArray() << "name";
    QTest::newRow("cs_url null") << QByteArray("cs_url") << QByteArray("null") << "cs_url";
    QTest::newRow("is_active a text") << QByteArray("is_active") << QByteArray(R"("yes")") << "is_active";
    QTest::newRow("member_count a text") << QByteArray("member_count") << QByteArray(R"("12")") << "member_count";
    // The index counts from zero, so the null after "images" is reported as element 1.
    QTest::newRow("bad mime element") << QByteArray("allowed_mime_categories") << QByteArray(R"(["images", null])")
                                      << "allowed_mime_categories[1]";
    // The text has the right shape but minute 61 doesn't exist, so the reader has to check ranges
    // and not just the pattern.
    QTest::newRow("bad ping date") << QByteArray("last_ping_at") << QByteArray(R"("2024-05-01T12:61:00Z")") << "last_ping_at";
}

void ServerTest::serverFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    CH_FAILS_BOTH(Server, testing::withKey(kServer, key, value), failingKey);
}

void ServerTest::serverWritesEveryKey() {
    const Server s = parseRecord<Server>(kServer);
    // The input sets three keys, yet 29 are expected: unset fields are written too, and in this
    // fixed order. A new field in the model needs its key added at the matching place.
    QCOMPARE(keysOf(s.toJson()),
             QStringList({"server_id", "name", "icon_url", "icon_thumb_url", "icon_hash", "description", "owner_user_id",
                          "cs_url", "created_at", "is_active", "last_ping_at", "health_status", "member_count",
                          "registered_at", "handle", "is_online", "server_status", "max_upload_bytes",
                          "allowed_mime_categories", "join_mode", "auto_role_id", "vanity_slug", "cluster_id",
                          "cluster_name", "host_name", "node_count", "whisper_users_allowed",
                          "whisper_channel_allowed", "allow_voice_messages"}));
}

void ServerTest::serverCopyWith() {
    // The description is set first so that clearing it in the copy below is a visible change.
    const Server s = parseRecord<Server>(testing::withKey(kServer, "description", R"("Birds")"));
    // A field left out of the braces keeps its old value, while an explicit nullopt clears it.
    // Designated initializers have to follow the order in which the fields are declared, so new
    // ones can't be added at just any place.
    const Server updated = s.copyWith({.name = QStringLiteral("Rookery 2"), .description = std::nullopt,
                                       .maxUploadBytes = qint64(1024), .joinMode = QStringLiteral("closed")});
    QCOMPARE(updated.name(), QStringLiteral("Rookery 2"));
    QVERIFY(!updated.description());
    QCOMPARE(updated.maxUploadBytes(), std::optional<qint64>(1024));
    QCOMPARE(updated.joinMode(), QStringLiteral("closed"));
    QCOMPARE(updated.csUrl(), s.csUrl());
    // Starts from the copy with a limit of 1024, which shows that a limit can be taken away again
    // and not just replaced.
    QCOMPARE(updated.copyWith({.maxUploadBytes = std::nullopt}).maxUploadBytes(), std::optional<qint64>());
    QCOMPARE(s.copyWith(), s);
}

void ServerTest::roleDefaultsAndFailures() {
    CH_READ_BOTH(Role, QByteArray(kRole), r);
    QCOMPARE(r.color(), qint64(0));
    QCOMPARE(r.permissions(), qint64(0));
    QCOMPARE(r.position(), qint64(3));
    QCOMPARE(r.mentionable(), false);
    QCOMPARE(r.isBase(), false);
    // An empty value removes the key, so this checks a role without a position; the next check
    // gives it as text, which isn't converted either.
    CH_FAILS_BOTH(Role, testing::withKey(kRole, "position", ""), "position");
    CH_FAILS_BOTH(Role, testing::withKey(kRole, "position", R"("3")"), "position");
    CH_FAILS_BOTH(Role, testing::withKey(kRole, "role_id", ""), "role_id");
    // A boolean doesn't pass as a number, and the default of 0 doesn't step in for it.
    CH_FAILS_BOTH(Role, testing::withKey(kRole, "color", "true"), "color");
}

void ServerTest::rolePermissionsKeepAll64Bits() {
    // A double would lose the low bit of a set that uses the high ones.
    const qint64 bits = (qint64(1) << 62) | (qint64(1) << 40) | 1;
    // At 2^62 neighbouring doubles lie 1024 apart, so going through one would drop the final 1.
    // Both readers have to take the number as an integer.
    CH_READ_BOTH(Role, testing::withKey(kRole, "permissions", QByteArray::number(bits)), r);
    QCOMPARE(r.permissions(), bits);
    // Writes the role and reads it again, so the writer is held to the same precision as the
    // readers.
    QCOMPARE(parseRecord<Role>(testing::dump(r.toJson())).permissions(), bits);
}

// The reading rows share one set of expected values, so a new one has to give an offline member
// without roles and with the joined_at of kMember. Anything else needs a test of its own.
void ServerTest::memberReadsAndFails_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey"); // empty: reads
    QTest::newRow("minimal") << QByteArray("role_ids") << QByteArray("null") << QString();
    QTest::newRow("status null is offline") << QByteArray("status") << QByteArray("null") << QString();
    // Null falls back to offline, but an unknown word is an error and doesn't fall back.
    QTest::newRow("status unknown") << QByteArray("status") << QByteArray(R"("streaming")") << "status";
    QTest::newRow("joined_at missing") << QByteArray("joined_at") << QByteArray() << "joined_at";
    QTest::newRow("joined_at not ISO") << QByteArray("joined_at") << QByteArray(R"("01/05/2024")") << "joined_at";
    QTest::newRow("user_id missing") << QByteArray("user_id") << QByteArray() << "user_id";
    QTest::newRow("role id not a text") << QByteArray("role_ids") << QByteArray(R"(["r1", 7])") << "role_ids[1]";
}

void ServerTest::memberReadsAndFails() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    const QByteArray json = testing::withKey(kMember, key, value);
    // Failing rows leave here, because the read below would throw on them.
    if (!failingKey.isEmpty()) {
        CH_FAILS_BOTH(Member, json, failingKey);
        return;
    }
    CH_READ_BOTH(Member, json, m);
    // The first row has no status key and the second a null one; both have to end up offline. In
    // the same way role_ids is null in one row and absent in the other, and the list is empty in
    // both.
    QCOMPARE(m.status(), UserStatus::offline);
    QVERIFY(m.roleIds().isEmpty());
    QCOMPARE(m.joinedAt().toIsoString(), QStringLiteral("2024-05-01T12:30:00.250001Z"));
    QCOMPARE(m.emojiRarityOptOut(), false);
}

// A list is read whole or not at all: one bad member raises the error for the entire list instead
// of being dropped.
void ServerTest::oneBadMemberFailsTheList() {
    const QByteArray good = R"([{"server_id": "s1", "user_id": "u1", "joined_at": "2024-05-01T12:30:00Z", "status": "online"},
                              {"server_id": "s1", "user_id": "u2", "joined_at": "2024-05-01T12:30:00Z"}])";
    const QList<Member> members = parseRecordList<Member>(good);
    QCOMPARE(members.size(), 2);
    QCOMPARE(members[0].status(), UserStatus::online);

    QByteArray bad = good;
    // The replaced text has to match the literal above to the space. Otherwise bad stays readable
    // and the test ends at QFAIL.
    bad.replace(R"("status": "online")", R"("status": "away")");
    try {
        (void)parseRecordList<Member>(bad);
        QFAIL("a list with an unreadable member was read");
    } catch (const DataError& e) {
        // The key starts with the position in the list, since the outermost value is an array and
        // has no key name of its own.
        QCOMPARE(e.key(), QStringLiteral("[0].status"));
    }
}

// The order of the role ids counts: the same two ids the other way round make a different member.
// Equality and hash are checked together because equal members need equal hashes to work as keys
// of a hash container.
void ServerTest::memberEqualityAndCopy() {
    const Member a = parseRecord<Member>(testing::withKey(kMember, "role_ids", R"(["r1", "r2"])"));
    const Member b = parseRecord<Member>(testing::withKey(kMember, "role_ids", R"(["r2", "r1"])"));
    QVERIFY(a != b);
    QCOMPARE(a, parseRecord<Member>(testing::withKey(kMember, "role_ids", R"(["r1", "r2"])")));
    QCOMPARE(b, a.copyWith({.roleIds = QStringList({"r2", "r1"})}));
    QCOMPARE(qHash(b), qHash(a.copyWith({.roleIds = QStringList({"r2", "r1"})})));

    const Member named = a.copyWith({.displayName = QStringLiteral("Alice"), .serverDisplayName = QStringLiteral("Al")});
    QCOMPARE(named.effectiveName(), QStringLiteral("Al"));
    // Clearing the server name uncovers the display name beneath it, so the name is worked out
    // from the fields of the copy.
    QCOMPARE(named.copyWith({.serverDisplayName = std::nullopt}).effectiveName(), QStringLiteral("Alice"));
}

// Gives the order of fallbacks: server display name, display name, global handle, then a text made
// from the user id. Being present decides, not being non-empty, so an empty server name still
// hides "Alice". The last form takes at most six characters of the id: "0123456789" gives "User
// 012345", while "abc" stays whole.
void ServerTest::effectiveName_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("name");
    QTest::newRow("server name first") << QByteArray(R"({"server_display_name": "Al", "display_name": "Alice", "global_handle": "alice"})") << "Al";
    QTest::newRow("empty server name wins") << QByteArray(R"({"server_display_name": "", "display_name": "Alice"})") << "";
    QTest::newRow("display name") << QByteArray(R"({"display_name": "Alice", "global_handle": "alice"})") << "Alice";
    QTest::newRow("handle") << QByteArray(R"({"global_handle": "alice"})") << "alice";
    QTest::newRow("ten-character id") << QByteArray(R"({"user_id": "0123456789"})") << "User 012345";
    QTest::newRow("three-character id") << QByteArray(R"({"user_id": "abc"})") << "User abc";
}

void ServerTest::effectiveName() {
    QFETCH(QByteArray, extra);
    QFETCH(QString, name);
    auto j = OrderedJson::parse(kMember);
    // Merges several keys at once, which withKey can't do. Keys already in kMember, such as
    // user_id in the last two rows, are overwritten and the others added.
    j.update(OrderedJson::parse(extra.toStdString()));
    const Member m = parseRecord<Member>(testing::dump(j));
    QCOMPARE(m.effectiveName(), name);
}

void ServerTest::lookupNeedsAllSixKeys_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // Each key gets two rows, one without it and one with a number in place of its text, which
    // makes 12. A key added to kLookup belongs in this list too.
    for (const char* key : {"id", "name", "handle", "cs_url", "status", "preview_grant"}) {
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray();
        QTest::addRow("%s a number", key) << QByteArray(key) << QByteArray("1");
    }
}

void ServerTest::lookupNeedsAllSixKeys() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    // The unchanged object has to read first, so that the failure below can come only from the
    // changed key.
    CH_READ_BOTH(ServerLookupResult, QByteArray(kLookup), ok);
    QCOMPARE(ok.previewGrant(), QStringLiteral("g.abc"));
    CH_FAILS_BOTH(ServerLookupResult, testing::withKey(kLookup, key, value), QString::fromLatin1(key));
}

// Writes records to JSON, reads them again and expects an equal record, then pins down the text
// forms. Those texts show up in failure messages, where QCOMPARE prints records through toString.
void ServerTest::roundTripsAndTextForms() {
    // Sets optional fields to values other than their defaults, because a field the writer dropped
    // would otherwise come back as its default and go unnoticed.
    const QByteArray fullServer = R"({"server_id": "s1", "name": "Rookery", "cs_url": "https://cs.example.org",
        "icon_url": "https://cdn/i.png", "created_at": "2024-01-02T03:04:05.000006Z", "is_active": false,
        "member_count": 12, "max_upload_bytes": 1048576, "allowed_mime_categories": ["images", "audio"],
        "join_mode": "invite_only", "node_count": 3, "allow_voice_messages": false})";
    const Server s = parseRecord<Server>(fullServer);
    QCOMPARE(parseRecord<Server>(testing::dump(s.toJson())), s);
    QVERIFY(s.toString().startsWith(QStringLiteral("Server(serverId: s1, name: Rookery, iconUrl: https://cdn/i.png, ")));
    // The text form puts a space between date and time where JSON has a T, and keeps the leading
    // zeros of the microseconds.
    QVERIFY(s.toString().contains(QStringLiteral(", createdAt: 2024-01-02 03:04:05.000006Z, isActive: false, ")));
    QVERIFY(s.toString().contains(QStringLiteral(", allowedMimeCategories: [images, audio], joinMode: invite_only, ")));

    const Role r = parseRecord<Role>(kRole);
    QCOMPARE(parseRecord<Role>(testing::dump(r.toJson())), r);
    QCOMPARE(r.toString(), QStringLiteral("Role(roleId: r1, serverId: s1, name: Mods, color: 0, position: 3, "
                                          "permissions: 0, mentionable: false, isBase: false)"));

    const Member m = parseRecord<Member>(testing::withKey(kMember, "status", R"("idle")"));
    QCOMPARE(parseRecord<Member>(testing::dump(m.toJson())), m);
    QVERIFY(m.toString().startsWith(QStringLiteral("Member(serverId: s1, userId: u1, globalHandle: null, ")));
    // The text form prefixes the status with its type, whereas the JSON checked below carries the
    // bare word idle.
    QVERIFY(m.toString().endsWith(QStringLiteral("joinedAt: 2024-05-01 12:30:00.250001Z, roleIds: [], "
                                                 "status: UserStatus.idle, emojiRarityOptOut: false)")));
    QCOMPARE(QString::fromStdString(m.toJson()["status"].get<std::string>()), QStringLiteral("idle"));

    const ServerLookupResult l = parseRecord<ServerLookupResult>(kLookup);
    QCOMPARE(parseRecord<ServerLookupResult>(testing::dump(l.toJson())), l);
    QCOMPARE(l.toString(), QStringLiteral("ServerLookupResult(id: s1, name: Rookery, handle: rookery, "
                                          "csUrl: https://cs.example.org, status: active, previewGrant: g.abc)"));
    QCOMPARE(keysOf(l.toJson()), QStringList({"id", "name", "handle", "cs_url", "status", "preview_grant"}));
}

QTEST_GUILESS_MAIN(ServerTest)
#include "ServerTest.moc"
