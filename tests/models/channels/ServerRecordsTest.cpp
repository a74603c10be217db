/*
 * Reads server records from JSON and checks their values, failures, text form, equality and
 * hashes. The tests start from small constant texts or fixture files, change a key and read the
 * result once through parseRecord or parseWith and once through QJsonDocument, and both ways have
 * to agree. Input that can't be read has to end in a DataError whose key is the path to the
 * offending value. Bans and icon uploads are also written with toJson and read back. The tests
 * share nothing but the constants, so their order doesn't matter.
 */
#include "FixtureLists.h"

#include "models/ServerRecords.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// These texts hold just the keys their records can't do without, so a test can drop a key to see a
// failure or add an optional one.
constexpr const char* kBan = R"({"user_id": "u1", "banned_by": "u2", "banned_at": "2024-05-01T12:30:00Z"})";
constexpr const char* kInvite = R"({"server": {"id": "s1", "name": "Rookery"}, "member_count": 12})";
constexpr const char* kImport = R"({"server_id": "s9"})";
constexpr const char* kIcon = R"({"server_id": "s1", "icon_url": "https://cdn/i.png", "icon_thumb_url": "https://cdn/t.png", "icon_hash": "h1"})";
} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is not a
// test itself: it runs first and fills the rows for the slot with the same name.
class ServerRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void banReadsFailsAndRoundTrips();
    void banListFixture();
    void invitePreview_data();
    void invitePreview();
    void inviteFailures_data();
    void inviteFailures();
    void inviteFixtureEqualityAndText();
    void importResult();
    void iconUploadResult();
};

void ServerRecordsTest::banReadsFailsAndRoundTrips() {
    CH_READ_BOTH(Ban, QByteArray(kBan), b);
    QVERIFY(!b.reason());
    QCOMPARE(b.bannedAt().toIsoString(), QStringLiteral("2024-05-01T12:30:00.000Z"));
    // An empty value leaves the key out of the text, so this covers each required key being
    // absent. The error has to name that same key.
    for (const char* key : {"user_id", "banned_by", "banned_at"})
        CH_FAILS_BOTH(Ban, testing::withKey(kBan, key, ""), QString::fromLatin1(key));
    // The text has the shape of a date, but month 13 doesn't exist, so the date has to be checked
    // by range too.
    CH_FAILS_BOTH(Ban, testing::withKey(kBan, "banned_at", R"("2024-13-01T00:00:00Z")"), "banned_at");
    // An optional key may be absent, yet a value of the wrong type still fails. It must not be
    // read as no reason.
    CH_FAILS_BOTH(Ban, testing::withKey(kBan, "reason", "false"), "reason");
    CH_FAILS_BOTH(Ban, testing::withKey(kBan, "banned_by", "42"), "banned_by");

    const Ban withReason = parseRecord<Ban>(testing::withKey(kBan, "reason", R"("spam")"));
    // The order of the written keys is fixed by the record: reason stands before banned_at, the
    // same order as in toString.
    QCOMPARE(testing::keysOf(withReason.toJson()), QStringList({"user_id", "banned_by", "reason", "banned_at"}));
    QVERIFY(b.toJson()["reason"].is_null());
    QCOMPARE(parseRecord<Ban>(testing::dump(withReason.toJson())), withReason);
    // A ban without a reason has to survive the trip as well, so the null written for it must read
    // back as no value, not as a text.
    QCOMPARE(parseRecord<Ban>(testing::dump(b.toJson())), b);
    QVERIFY(withReason != b);
    QCOMPARE(withReason.toString(),
             QStringLiteral("Ban(userId: u1, bannedBy: u2, reason: spam, bannedAt: 2024-05-01 12:30:00.000Z)"));
}

void ServerRecordsTest::banListFixture() {
    const QByteArray json = testing::fixture("ban.json");
    const QList<Ban> bans = parseRecordList<Ban>(json);
    QCOMPARE(bans.size(), 3);
    QCOMPARE(bans[0].reason(), std::optional<QString>(QStringLiteral("Posting scam links in #general")));
    // All six digits of the fraction are kept here. Where the microseconds beyond the milliseconds
    // are zero, three digits are written, as in .500Z below.
    QCOMPARE(bans[0].bannedAt().toIsoString(), QStringLiteral("2026-11-02T21:14:07.731204Z"));
    QVERIFY(!bans[1].reason() && !bans[2].reason());
    QCOMPARE(bans[2].bannedAt().toIsoString(), QStringLiteral("2026-12-01T11:00:00.500Z"));
    const QJsonArray qt = QJsonDocument::fromJson(json).array();
    // Each entry is read again through Qt and compared by position. Equal bans must also hash
    // alike, or lookups in a QHash or QSet would miss them.
    for (qsizetype i = 0; i < bans.size(); ++i) {
        QCOMPARE(Ban::fromJson(qt[i].toObject()), bans[i]);
        QCOMPARE(qHash(Ban::fromJson(qt[i].toObject())), qHash(bans[i]));
    }

    QByteArray bad = json;
    // The replacement works on the raw bytes, so it depends on the fixture's exact spacing. If
    // nothing matched, the list would read without error and the test would end at QFAIL.
    bad.replace(R"("banned_by": "u-owner")", R"("banned_by": null)");
    try {
        (void)parseRecordList<Ban>(bad);
        QFAIL("a ban list with an unreadable ban was read");
    } catch (const DataError& e) {
        // The path counts from zero, so [1] is the second ban. One bad entry fails the whole list;
        // it is not skipped.
        QCOMPARE(e.key(), QStringLiteral("[1].banned_by"));
    }
}

// Each row gives keys to merge over kInvite and the full text expected afterwards. Comparing the
// whole text also catches a field that changed without being meant to.
void ServerRecordsTest::invitePreview_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("InvitePreview(serverId: s1, serverName: Rookery, ");
    QTest::newRow("minimal") << QByteArray("{}")
                             << head + "iconThumbUrl: null, memberCount: 12, onlineCount: null, valid: false, "
                                       "accepting: false, alreadyMember: false)";
    // Counts with a fraction are cut, not rounded: 12.7 gives 12 and 3.2 gives 3.
    QTest::newRow("member count fraction") << QByteArray(R"({"member_count": 12.7, "online_count": 3.2})")
                                           << head + "iconThumbUrl: null, memberCount: 12, onlineCount: 3, valid: false, "
                                                     "accepting: false, alreadyMember: false)";
    // A null flag reads as false, the same as an absent one, while a null online_count stays
    // without a value.
    QTest::newRow("flags null") << QByteArray(R"({"valid": null, "accepting": null, "already_member": null, "online_count": null})")
                                << head + "iconThumbUrl: null, memberCount: 12, onlineCount: null, valid: false, "
                                          "accepting: false, alreadyMember: false)";
    // An online count of 0 is a real value and must show as 0, not as null.
    QTest::newRow("all set")
        << QByteArray(R"({"server": {"id": "s1", "name": "Rookery", "icon_thumb_url": "https://cdn/t.png"},
                         "online_count": 0, "valid": true, "accepting": true, "already_member": true})")
        << head + "iconThumbUrl: https://cdn/t.png, memberCount: 12, onlineCount: 0, valid: true, "
                  "accepting: true, alreadyMember: true)";
    // Id, name and icon come from the nested server object. Keys of the same name at the top level
    // must not replace them, nor fill in a missing icon.
    QTest::newRow("top-level id and name are not the server's")
        << QByteArray(R"({"id": "other", "name": "Other", "icon_thumb_url": "x"})")
        << head + "iconThumbUrl: null, memberCount: 12, onlineCount: null, valid: false, "
                  "accepting: false, alreadyMember: false)";
}

void ServerRecordsTest::invitePreview() {
    QFETCH(QByteArray, extra);
    QFETCH(QString, text);
    const QByteArray json = testing::merged(kInvite, extra);
    // The lambda takes const auto& so that it needs no name for the parser's object type.
    const InvitePreview simd = parseWith<InvitePreview>(json, [](const auto& o) { return InvitePreview::fromJson(o); });
    QCOMPARE(InvitePreview::fromJson(QJsonDocument::fromJson(json).object()), simd);
    QCOMPARE(simd.toString(), text);
}

void ServerRecordsTest::inviteFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey");
    // An empty value means the key is left out. Trouble inside the server object is reported with
    // a dotted path such as server.id, trouble with the object itself as server.
    QTest::newRow("server missing") << QByteArray("server") << QByteArray() << "server";
    QTest::newRow("server null") << QByteArray("server") << QByteArray("null") << "server";
    QTest::newRow("server a text") << QByteArray("server") << QByteArray(R"("s1")") << "server";
    QTest::newRow("server without id") << QByteArray("server") << QByteArray(R"({"name": "Rookery"})") << "server.id";
    QTest::newRow("server name a number") << QByteArray("server") << QByteArray(R"({"id": "s1", "name": 5})") << "server.name";
    QTest::newRow("server icon a bool") << QByteArray("server")
                                        << QByteArray(R"({"id": "s1", "name": "R", "icon_thumb_url": true})")
                                        << "server.icon_thumb_url";
    QTest::newRow("member count missing") << QByteArray("member_count") << QByteArray() << "member_count";
    QTest::newRow("member count a text") << QByteArray("member_count") << QByteArray(R"("12")") << "member_count";
    QTest::newRow("online count a text") << QByteArray("online_count") << QByteArray(R"("3")") << "online_count";
    // The number 1 is not taken for true. Null is accepted for this flag, other types are not.
    QTest::newRow("valid a number") << QByteArray("valid") << QByteArray("1") << "valid";
}

void ServerRecordsTest::inviteFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    CH_READER_FAILS_BOTH(InvitePreview, fromJson, testing::withKey(kInvite, key, value), failingKey);
}

void ServerRecordsTest::inviteFixtureEqualityAndText() {
    const QByteArray json = testing::fixture("invite_preview.json");
    const InvitePreview p = parseWith<InvitePreview>(json, [](const auto& o) { return InvitePreview::fromJson(o); });
    QCOMPARE(p.serverId(), QStringLiteral("s-rookery"));
    QCOMPARE(p.serverName(), QStringLiteral("The Rookery"));
    QCOMPARE(p.iconThumbUrl(), std::optional<QString>(QStringLiteral("https://cdn.example.org/icons/s-rookery/thumb.webp?v=3")));
    QCOMPARE(p.memberCount(), qint64(1284));
    QCOMPARE(p.onlineCount(), std::optional<qint64>(97));
    QVERIFY(p.valid() && p.accepting() && !p.alreadyMember());

    const InvitePreview again = InvitePreview::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(again, p);
    QCOMPARE(qHash(again), qHash(p));
    QByteArray member = json;
    // This too depends on the fixture's spacing: without a match joined would equal p and the next
    // check would fail.
    member.replace(R"("already_member": false)", R"("already_member": true)");
    const InvitePreview joined = InvitePreview::fromJson(QJsonDocument::fromJson(member).object());
    QVERIFY(joined != p);
    // Unequal values may share a hash in general. For this pair they must not, so alreadyMember
    // has to go into qHash.
    QVERIFY(qHash(joined) != qHash(p));
    QVERIFY(p.toString().startsWith(QStringLiteral("InvitePreview(serverId: s-rookery, serverName: The Rookery, ")));
}

void ServerRecordsTest::importResult() {
    // Reads one text both ways and returns the result. A failing QCOMPARE leaves its function with
    // a bare return, which a lambda returning an ImportResult can't do, so a mismatch goes to
    // qFatal and ends the whole program.
    const auto read = [](const QByteArray& json) {
        const ImportResult simd = parseWith<ImportResult>(json, [](const auto& o) { return ImportResult::fromJson(o); });
        if (ImportResult::fromJson(QJsonDocument::fromJson(json).object()) != simd)
            qFatal("the two readers disagree");
        return simd;
    };
    QVERIFY(read(kImport).skipped().isEmpty());
    QVERIFY(read(testing::withKey(kImport, "skipped", "null")).skipped().isEmpty());
    const ImportResult r = read(testing::withKey(kImport, "skipped", R"(["#voice-lab", "Emoji: partyparrot"])"));
    QCOMPARE(r.skipped(), QStringList({"#voice-lab", "Emoji: partyparrot"}));
    QCOMPARE(r.toString(), QStringLiteral("ImportResult(serverId: s9, skipped: [#voice-lab, Emoji: partyparrot])"));
    QVERIFY(r != read(kImport));
    // Absent, null and [] all give the same empty list, so the three results compare equal.
    QCOMPARE(read(kImport), read(testing::withKey(kImport, "skipped", "[]")));
    CH_READER_FAILS_BOTH(ImportResult, fromJson, testing::withKey(kImport, "server_id", ""), "server_id");
    // The first entry is fine and the second is an object, so the path names index 1. A value that
    // is no list at all is reported as skipped, without an index.
    CH_READER_FAILS_BOTH(ImportResult, fromJson, testing::withKey(kImport, "skipped", R"(["a", {}])"), "skipped[1]");
    CH_READER_FAILS_BOTH(ImportResult, fromJson, testing::withKey(kImport, "skipped", R"("a")"), "skipped");
}

void ServerRecordsTest::iconUploadResult() {
    CH_READ_BOTH(ServerIconUploadResult, QByteArray(kIcon), r);
    QCOMPARE(r.iconHash(), QStringLiteral("h1"));
    for (const char* key : {"server_id", "icon_url", "icon_thumb_url", "icon_hash"}) {
        CH_FAILS_BOTH(ServerIconUploadResult, testing::withKey(kIcon, key, ""), QString::fromLatin1(key));
        // No field of this record is optional, so null fails just as an absent key does.
        CH_FAILS_BOTH(ServerIconUploadResult, testing::withKey(kIcon, key, "null"), QString::fromLatin1(key));
    }
    QCOMPARE(testing::keysOf(r.toJson()), QStringList({"server_id", "icon_url", "icon_thumb_url", "icon_hash"}));
    QCOMPARE(parseRecord<ServerIconUploadResult>(testing::dump(r.toJson())), r);
    QCOMPARE(r.toString(), QStringLiteral("ServerIconUploadResult(serverId: s1, iconUrl: https://cdn/i.png, "
                                          "iconThumbUrl: https://cdn/t.png, iconHash: h1)"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(ServerRecordsTest)
#include "ServerRecordsTest.moc"
