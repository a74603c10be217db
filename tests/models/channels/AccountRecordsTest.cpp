/*
 * Checks two records tied to an account: ActiveSession, which is read from JSON, written and
 * printed, and Friendship, which is built in code and then compared, copied and written. The
 * session tests change keys of one minimal object or use the fixture active_session.json, while
 * the friendship tests get their records from constructors. A Friendship contains a whole User, so
 * its equality, hash, JSON and text all reach into that nested record. The tests share only
 * constants and can run in any order.
 */
#include "FixtureLists.h"

#include "models/AccountRecords.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Holds exactly the six required keys; sessionFailures_data removes each in turn. The two dates
// differ in precision, so the lost microsecond of last_used_at would be noticed.
constexpr const char* kSession = R"({"token_id": "t1", "device_name": "desk", "os": "Linux", "browser": "CorvidHall",
    "created_at": "2024-05-01T12:30:00Z", "last_used_at": "2024-05-02T08:00:00.000001Z"})";

// Everything except the friend and the status is fixed, so two results differ only in what the
// caller passed.
Friendship friendshipWith(const User& friendUser, FriendshipStatus status = FriendshipStatus::accepted) {
    return Friendship(QStringLiteral("u2"), QStringLiteral("u2"), status, QString(),
                      *DateTime::parseIso(std::string_view("2024-05-01T12:30:00Z")), friendUser);
}
} // namespace

class AccountRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void sessionMinimal();
    void sessionFailures_data();
    void sessionFailures();
    void sessionWritesIdUnderTokenId();
    void sessionListFixture();
    void friendshipEqualityHashAndCopy();
    void friendshipJsonAndText();
};

void AccountRecordsTest::sessionMinimal() {
    CH_READ_BOTH(ActiveSession, QByteArray(kSession), s);
    QCOMPARE(s.id(), QStringLiteral("t1"));
    QCOMPARE(s.isCurrent(), false);
    QVERIFY(!s.ipAddress() && !s.country() && !s.city());
    QCOMPARE(s.lastUsedAt().toIsoString(), QStringLiteral("2024-05-02T08:00:00.000001Z"));
    // An explicit null must give the same record as a missing key, so isCurrent falls back to
    // false.
    CH_READ_BOTH(ActiveSession, testing::withKey(kSession, "is_current", "null"), nullCurrent);
    QCOMPARE(nullCurrent, s);
}

void AccountRecordsTest::sessionFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    for (const char* key : {"token_id", "device_name", "os", "browser", "created_at", "last_used_at"})
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray();
    // The table part equals the "token_id missing" row. What sets it apart is its tag:
    // sessionFailures recognises it and adds the same id under "id", which must not be accepted as
    // a substitute.
    QTest::newRow("id under id is not read") << QByteArray("token_id") << QByteArray();
    QTest::newRow("os a number") << QByteArray("os") << QByteArray("11");
    QTest::newRow("last used not ISO") << QByteArray("last_used_at") << QByteArray(R"("2 hours ago")");
    QTest::newRow("is_current a text") << QByteArray("is_current") << QByteArray(R"("true")");
    QTest::newRow("ip an array") << QByteArray("ip_address") << QByteArray(R"(["1.2.3.4"])");
}

void AccountRecordsTest::sessionFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QByteArray json = testing::withKey(kSession, key, value);
    // Tied to the row by the start of its tag. Renaming the tag would skip this step and leave a
    // plain repeat of the missing-key row.
    if (QByteArray(QTest::currentDataTag()).startsWith("id under id"))
        json = testing::withKey(json, "id", R"("t1")");
    CH_FAILS_BOTH(ActiveSession, json, QString::fromLatin1(key));
}

// The id is called id in the class and in its text form but token_id in JSON. The keys come out in
// the record's own order, not the order in which they were merged into the input, and the unset
// country is written as null.
void AccountRecordsTest::sessionWritesIdUnderTokenId() {
    const ActiveSession s = parseRecord<ActiveSession>(
        testing::merged(kSession, R"({"ip_address": "203.0.113.9", "is_current": true, "city": "Leipzig"})"));
    const OrderedJson j = s.toJson();
    QCOMPARE(testing::keysOf(j), QStringList({"token_id", "device_name", "os", "browser", "ip_address", "created_at",
                                              "last_used_at", "is_current", "country", "city"}));
    QCOMPARE(QString::fromStdString(j["token_id"].get<std::string>()), QStringLiteral("t1"));
    QVERIFY(j["country"].is_null());
    QCOMPARE(parseRecord<ActiveSession>(testing::dump(j)), s);
    QCOMPARE(s.toString(),
             QStringLiteral("ActiveSession(id: t1, deviceName: desk, os: Linux, browser: CorvidHall, ipAddress: 203.0.113.9, "
                            "createdAt: 2024-05-01 12:30:00.000Z, lastUsedAt: 2024-05-02 08:00:00.000001Z, "
                            "isCurrent: true, country: null, city: Leipzig)"));
}

// Each session is checked along two paths: against the one built from Qt's own JSON objects, and
// against itself after being written and read again.
void AccountRecordsTest::sessionListFixture() {
    const QByteArray json = testing::fixture("active_session.json");
    const QList<ActiveSession> sessions = parseRecordList<ActiveSession>(testing::valueAt(json, "sessions"));
    QCOMPARE(sessions.size(), 3);
    QVERIFY(sessions[0].isCurrent() && !sessions[1].isCurrent() && !sessions[2].isCurrent());
    QCOMPARE(sessions[0].city(), std::optional<QString>(QStringLiteral("Leipzig")));
    QVERIFY(!sessions[1].ipAddress() && !sessions[1].country());
    QCOMPARE(sessions[2].createdAt().toIsoString(), QStringLiteral("2026-12-20T09:00:00.000Z"));
    const QJsonArray qt = QJsonDocument::fromJson(json).object().value(QLatin1String("sessions")).toArray();
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        QCOMPARE(ActiveSession::fromJson(qt[i].toObject()), sessions[i]);
        QCOMPARE(parseRecord<ActiveSession>(testing::dump(sessions[i].toJson())), sessions[i]);
    }
    QVERIFY(sessions[0] != sessions[1]);
}

void AccountRecordsTest::friendshipEqualityHashAndCopy() {
    const User alice(QStringLiteral("u2"), QStringLiteral("alice"), QStringLiteral("Alice"));
    const Friendship a = friendshipWith(alice);
    // This friend is a separate User with the same contents, so the comparison must go by value
    // and not by identity.
    QCOMPARE(a, friendshipWith(User(QStringLiteral("u2"), QStringLiteral("alice"), QStringLiteral("Alice"))));
    QCOMPARE(qHash(a), qHash(friendshipWith(alice)));
    QVERIFY(a != friendshipWith(alice, FriendshipStatus::pending));
    // A change deep in the friend makes the friendship differ.
    const User renamed = alice.copyWith({.displayName = QStringLiteral("Alice B.")});
    QVERIFY(a != friendshipWith(renamed));
    QVERIFY(qHash(a) != qHash(friendshipWith(renamed)));

    // Replaces the nested friend as a whole while status and date stay. The result must equal a
    // friendship built directly with the renamed user.
    const Friendship updated = a.copyWith({.friendUser = renamed});
    QCOMPARE(updated.friendUser().displayName(), QStringLiteral("Alice B."));
    QCOMPARE(updated.status(), a.status());
    QCOMPARE(updated.createdAt(), a.createdAt());
    QCOMPARE(updated, friendshipWith(renamed));
    QCOMPARE(a.copyWith(), a);
    QCOMPARE(a.copyWith({.status = FriendshipStatus::blocked}).status(), FriendshipStatus::blocked);
    QCOMPARE(a.copyWith({.requestedBy = std::nullopt}).requestedBy(), QString());
}

// In JSON the nested user sits under "friend", a reserved word in C++, while the class and the
// text form say friendUser.
void AccountRecordsTest::friendshipJsonAndText() {
    const Friendship f(QStringLiteral("u1"), QStringLiteral("u2"), FriendshipStatus::pending, QStringLiteral("u2"),
                       *DateTime::parseIso(std::string_view("2024-05-01T12:30:00.000250Z")),
                       User(QStringLiteral("u2"), QStringLiteral("alice"), QStringLiteral("Alice")));
    const OrderedJson j = f.toJson();
    QCOMPARE(testing::keysOf(j), QStringList({"user_a_id", "user_b_id", "status", "requested_by", "created_at", "friend"}));
    QCOMPARE(QString::fromStdString(j["status"].get<std::string>()), QStringLiteral("pending"));
    QCOMPARE(QString::fromStdString(j["created_at"].get<std::string>()), QStringLiteral("2024-05-01T12:30:00.000250Z"));
    QVERIFY(j["friend"].is_object());
    // The nested object must be a complete user, readable on its own and equal to the friend it
    // was written from.
    QCOMPARE(parseRecord<User>(testing::dump(j["friend"])), f.friendUser());
    // Compares just the beginning, up to the friend's first fields, so a change to later User
    // fields does not affect this test.
    QVERIFY(f.toString().startsWith(QStringLiteral("Friendship(userAId: u1, userBId: u2, status: FriendshipStatus.pending, "
                                                   "requestedBy: u2, createdAt: 2024-05-01 12:30:00.000250Z, "
                                                   "friendUser: User(userId: u2, globalHandle: alice, ")));
    QCOMPARE(enumText(FriendshipStatus::blocked), QStringLiteral("FriendshipStatus.blocked"));
}

QTEST_GUILESS_MAIN(AccountRecordsTest)
#include "AccountRecordsTest.moc"
