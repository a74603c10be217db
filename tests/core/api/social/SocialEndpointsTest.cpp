// The friend, report and whisper areas against the local service: what each operation sends,
// the answer rules that belong to the endpoints, and the service's own refusals.

#include "core/api/EndpointTestSupport.h"

#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Reply;

namespace {

// Gives the wire table that EndpointTest runs. The list is built on the first call and then lives
// for the rest of the program, so returning a reference is sound. A new operation gets its
// coverage by adding a row here.
const QList<WireCase>& wireCases()
{
    // Each row reads name, operation, method, backend, path, query, body. Paths and queries are
    // compared while still encoded: the & in "ada b&c" must arrive as %26, or it would start a
    // second parameter, and "../u1?x=1" must stay one path segment. Bodies are compared byte for
    // byte, so key order counts: detail is the fourth report field but is sent last. An empty
    // detail or an unset optional drops its key, while an empty channel list is still sent as [].
    // updateWhisperSettings takes the channel flag before the users flag, yet sends the users flag
    // first.
    static const QList<WireCase> cases{
        {"getFriends", OP(friends, getFriends()), "GET", "global", "/api/v1/friends", "", ""},
        {"getPendingRequests", OP(friends, getPendingRequests()), "GET", "global", "/api/v1/friends/requests", "", ""},
        {"lookupUserByHandle encodes the query", OP(friends, lookupUserByHandle(QStringLiteral("ada b&c"))), "GET",
         "global", "/api/v1/users/lookup", "handle=ada%20b%26c", ""},
        {"sendFriendRequest", OP(friends, sendFriendRequest(QStringLiteral("u1"))), "POST", "global",
         "/api/v1/friends/requests", "", "{\"user_id\":\"u1\"}"},
        {"acceptFriendRequest", OP(friends, acceptFriendRequest(QStringLiteral("u1"))), "POST", "global",
         "/api/v1/friends/requests/u1/accept", "", ""},
        {"rejectFriendRequest", OP(friends, rejectFriendRequest(QStringLiteral("u1"))), "POST", "global",
         "/api/v1/friends/requests/u1/reject", "", ""},
        {"removeFriend", OP(friends, removeFriend(QStringLiteral("u1"))), "DELETE", "global", "/api/v1/friends/u1",
         "", ""},
        {"blockUser", OP(friends, blockUser(QStringLiteral("u1"))), "POST", "global", "/api/v1/friends/u1/block", "",
         ""},
        {"removeFriend keeps an odd id in its segment", OP(friends, removeFriend(QStringLiteral("../u1?x=1"))),
         "DELETE", "global", "/api/v1/friends/..%2Fu1%3Fx%3D1", "", ""},

        {"submitReport with the required keys only",
         OP(reports, submitReport({QStringLiteral("cs_message"), QStringLiteral("m1"), QStringLiteral("spam"),
                                   QStringLiteral(""), std::nullopt, std::nullopt})),
         "POST", "global", "/api/v1/reports", "", "{\"entity_type\":\"cs_message\",\"entity_id\":\"m1\",\"category\":\"spam\"}"},
        {"submitReport with every key",
         OP(reports, submitReport({QStringLiteral("cs_message"), QStringLiteral("m1"), QStringLiteral("spam"),
                                   QStringLiteral("bad"), QStringLiteral("s1"), QStringLiteral("c1")})),
         "POST", "global", "/api/v1/reports", "",
         "{\"entity_type\":\"cs_message\",\"entity_id\":\"m1\",\"category\":\"spam\",\"entity_server_id\":\"s1\",\"entity_channel_id\":\"c1\",\"detail\":\"bad\"}"},

        {"getWhisperGroups", OP(whisper, getWhisperGroups(QStringLiteral("s1"))), "GET", "cs",
         "/api/v1/servers/s1/whisper-groups", "", ""},
        {"startWhisper", OP(whisper, startWhisper(QStringLiteral("s1"), QStringLiteral("g1"), true)), "POST", "cs",
         "/api/v1/servers/s1/voice/whisper/start", "", "{\"group_id\":\"g1\",\"warm\":true}"},
        {"createWhisperGroup",
         OP(whisper, createWhisperGroup(QStringLiteral("s1"), QStringLiteral("Raid"), QStringLiteral("channels"),
                                        {QStringLiteral("c1"), QStringLiteral("c2")})),
         "POST", "cs", "/api/v1/servers/s1/whisper-groups", "",
         "{\"name\":\"Raid\",\"target_type\":\"channels\",\"target_channel_ids\":[\"c1\",\"c2\"]}"},
        {"renameWhisperGroup", OP(whisper, renameWhisperGroup(QStringLiteral("s1"), QStringLiteral("g1"), QStringLiteral("B"))),
         "PATCH", "cs", "/api/v1/servers/s1/whisper-groups/g1", "", "{\"name\":\"B\"}"},
        {"deleteWhisperGroup", OP(whisper, deleteWhisperGroup(QStringLiteral("s1"), QStringLiteral("g1"))), "DELETE",
         "cs", "/api/v1/servers/s1/whisper-groups/g1", "", ""},
        {"replaceWhisperGroupMembers",
         OP(whisper, replaceWhisperGroupMembers(QStringLiteral("s1"), QStringLiteral("g1"), {QStringLiteral("u1")})),
         "PUT", "cs", "/api/v1/servers/s1/whisper-groups/g1/members", "", "{\"user_ids\":[\"u1\"]}"},
        {"replaceWhisperGroupChannels with none",
         OP(whisper, replaceWhisperGroupChannels(QStringLiteral("s1"), QStringLiteral("g1"), {})), "PUT", "cs",
         "/api/v1/servers/s1/whisper-groups/g1/channels", "", "{\"channel_ids\":[]}"},
        {"updateWhisperSettings with usersAllowed only",
         OP(whisper, updateWhisperSettings(QStringLiteral("s1"), std::nullopt, false)), "PATCH", "cs",
         "/api/v1/servers/s1/settings/whisper", "", "{\"whisper_users_allowed\":false}"},
        {"updateWhisperSettings with both",
         OP(whisper, updateWhisperSettings(QStringLiteral("s1"), true, false)), "PATCH", "cs",
         "/api/v1/servers/s1/settings/whisper", "", "{\"whisper_users_allowed\":false,\"whisper_channel_allowed\":true}"},
    };
    return cases;
}

// The community server served at the first community listener.
devservice::CommunityServer* firstServer(DevServiceFixture& service)
{
    // The loop variable is a reference, so the address returned is that of the element itself and
    // not of a loop copy. If no server has the first URL the result is null, which the caller has
    // to check before use.
    for (devservice::CommunityServer& s : service.world().servers())
        if (s.csUrl == service.csUrls().at(0))
            return &s;
    return nullptr;
}

} // namespace

// The tests use two methods. Those that call scriptAnswer() replace one reply of the service to
// pin down how the client reads it, including malformed bodies. The others let the service answer
// by its own rules and check refusals and state across several calls. Qt Test pairs each slot with
// the slot of the same name plus _data and runs it once per row, so column names and types there
// must match the QFETCH lines.
class SocialEndpointsTest : public EndpointTest {
    Q_OBJECT

public:
    // Hands over the function and not its result, so the table is not built until the base calls
    // it.
    SocialEndpointsTest() : EndpointTest(wireCases) {}

private slots:
    // Covers how the status key of a friend entry maps to the status shown. Whatever is not one of
    // the three visible states must end as offline and must not fail the whole list.
    void friendStatus_data()
    {
        QTest::addColumn<QByteArray>("status");  // the JSON value, or "" for no key
        QTest::addColumn<QString>("shown");
        // The inner quotes belong to the value, because friendStatus() splices it into the JSON as
        // it stands. A plain literal in the second column is stored by Qt Test as a QString, which
        // is why the first column needs an explicit QByteArray.
        QTest::newRow("online") << QByteArray("\"online\"") << "online";
        QTest::newRow("idle") << QByteArray("\"idle\"") << "idle";
        QTest::newRow("dnd") << QByteArray("\"dnd\"") << "dnd";
        QTest::newRow("invisible shows offline") << QByteArray("\"invisible\"") << "offline";
        QTest::newRow("unknown shows offline") << QByteArray("\"away\"") << "offline";
        QTest::newRow("missing shows offline") << QByteArray() << "offline";
    }
    // Feeds a list of one friend through getFriends() and checks both the mapped status and the
    // values that are filled in for keys the entry lacks.
    void friendStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, shown);
        QByteArray entry = "{\"user_id\":\"f1\",\"global_handle\":\"fi\",\"display_name\":\"Fi\",\"avatar_hash\":\"h\"";
        // An empty status leaves the key out altogether, which is a different case from sending an
        // empty string. For the idle row the entry ends in "status":"idle"} and for the missing
        // row it ends right after avatar_hash.
        if (!status.isEmpty())
            entry += ",\"status\":" + status;
        entry += '}';
        // The scripted reply has to be in place before the call, since it is used up by the next
        // matching request.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/friends"), answerJson("{\"friends\":[" + entry + "]}"));
        // The area object is a temporary that lives until the end of this statement. That is long
        // enough, because runToEnd() has the outcome before the statement ends.
        const auto friends = runToEnd(client->api->friends()->getFriends());
        QVERIFY(friends.ok());
        // Must come before first(), which may not be called on an empty list.
        QCOMPARE(friends.value->size(), 1);
        const Friendship& f = friends.value->first();
        QCOMPARE(f.status(), FriendshipStatus::accepted);
        // The answer names only the friend, so both sides of the friendship carry the friend's id
        // and the requester stays empty. Code that wants the other person has to read
        // friendUser().
        QCOMPARE(f.userAId(), QStringLiteral("f1"));
        QCOMPARE(f.userBId(), QStringLiteral("f1"));
        QCOMPARE(f.requestedBy(), QString());
        QCOMPARE(enumNameString(f.friendUser().status()), shown);
        QCOMPARE(f.friendUser().avatarHash(), std::optional<QString>(QStringLiteral("h")));
        // The entry has no email and no admin key; they come out as an empty string and false
        // instead of making the entry unreadable.
        QCOMPARE(f.friendUser().email(), QString());
        QCOMPARE(f.friendUser().isAdmin(), false);
    }

    // Answers that arrive with status 200 but have the wrong shape. Each must fail as a data
    // error, so that a broken answer is not mistaken for an empty friend list.
    void friendListShapes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        // A null body is an error here, unlike for getWhisperGroups(), where whisperAnswers_data()
        // expects it to mean an empty list.
        QTest::newRow("friends: null body") << "/api/v1/friends" << QByteArray("null");
        QTest::newRow("friends: no list") << "/api/v1/friends" << QByteArray("{}");
        QTest::newRow("friends: element not an object") << "/api/v1/friends" << QByteArray("{\"friends\":[1]}");
        QTest::newRow("friends: no display name")
            << "/api/v1/friends" << QByteArray("{\"friends\":[{\"user_id\":\"a\",\"global_handle\":\"a\"}]}");
        // The list is present but under the key of the other endpoint, so the two readers must not
        // accept each other's answers.
        QTest::newRow("requests: no list") << "/api/v1/friends/requests" << QByteArray("{\"friends\":[]}");
        // The other keys are valid, which leaves the date as the only cause of the failure.
        QTest::newRow("requests: unreadable date")
            << "/api/v1/friends/requests"
            << QByteArray("{\"pending_requests\":[{\"user_id\":\"a\",\"direction\":\"incoming\",\"created_at\":\"yesterday\","
                          "\"global_handle\":\"a\",\"display_name\":\"A\"}]}");
        // A missing direction fails, whereas an unfamiliar one is accepted and read as not
        // incoming; see pendingDirection_data().
        QTest::newRow("requests: no direction")
            << "/api/v1/friends/requests"
            << QByteArray("{\"pending_requests\":[{\"user_id\":\"a\",\"created_at\":\"2026-01-02T03:04:05Z\","
                          "\"global_handle\":\"a\",\"display_name\":\"A\"}]}");
    }
    void friendListShapes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        scriptAnswer(*service, "GET", path, answerJson(answer));
        auto area = client->api->friends();
        // The path column also picks the operation: a path ending in "requests" runs
        // getPendingRequests(), and the other runs getFriends(). Both branches must give the same
        // outcome type for the conditional to compile.
        const auto outcome = path.endsWith(QLatin1String("requests")) ? runToEnd(area->getPendingRequests())
                                                                      : runToEnd(area->getFriends());
        QVERIFY(failedWithDataError(outcome));
    }

    // Pins down who counts as the requester of a pending entry. The answer gives only a direction,
    // so the sender is known by id just for incoming requests.
    void pendingDirection_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("requestedBy");
        QTest::newRow("incoming names the sender") << "incoming" << "p1";
        QTest::newRow("outgoing leaves it empty") << "outgoing" << "";
        // The comparison is case-sensitive, and a value that does not match is treated like
        // outgoing, not as an error.
        QTest::newRow("only exactly incoming counts") << "Incoming" << "";
    }
    void pendingDirection()
    {
        QFETCH(QString, direction);
        QFETCH(QString, requestedBy);
        // The direction goes into the JSON without escaping, so rows must keep to characters that
        // need none.
        const QByteArray answer = "{\"pending_requests\":[{\"user_id\":\"p1\",\"direction\":\"" + direction.toUtf8()
                                  + "\",\"created_at\":\"2026-01-02T03:04:05Z\",\"global_handle\":\"p\",\"display_name\":\"P\"}]}";
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/friends/requests"), answerJson(answer));
        const auto pending = runToEnd(client->api->friends()->getPendingRequests());
        QVERIFY(pending.ok());
        QCOMPARE(pending.value->size(), 1);
        const Friendship& f = pending.value->first();
        QCOMPARE(f.status(), FriendshipStatus::pending);
        QCOMPARE(f.requestedBy(), requestedBy);
        QCOMPARE(f.createdAt(), *DateTime::parseIso(QStringLiteral("2026-01-02T03:04:05Z")));
        // The entry has a single date, that of the request, and the user object inside the
        // friendship takes it over as its own creation date.
        QCOMPARE(f.friendUser().createdAt(), std::optional<DateTime>(f.createdAt()));
        // Pending entries carry no status key, so the user shows as offline.
        QCOMPARE(f.friendUser().status(), UserStatus::offline);
    }

    // A lookup has three kinds of result: no such user, a failure, or a user. The outcome column
    // encodes them in one string, which lookup() takes apart.
    void lookup_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");  // "none", "http:<status>", or the user's status
        // Not finding a handle is an ordinary result, so a 404 must give a successful empty value,
        // as an empty body does. Other HTTP errors, such as the 500 below, must still reach the
        // caller.
        QTest::newRow("404 gives none") << 404 << QByteArray("{\"detail\":\"no\"}") << "none";
        QTest::newRow("empty body gives none") << 200 << QByteArray() << "none";
        QTest::newRow("500 passes the error on") << 500 << QByteArray("{\"detail\":\"boom\"}") << "http:500";
        QTest::newRow("a status it carries is kept")
            << 200 << QByteArray("{\"user_id\":\"u\",\"global_handle\":\"u\",\"display_name\":\"U\",\"status\":\"online\"}") << "online";
        QTest::newRow("missing keys are filled in")
            << 200 << QByteArray("{\"user_id\":\"u\",\"global_handle\":\"u\",\"display_name\":\"U\"}") << "offline";
    }
    void lookup()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/users/lookup"), answerJson(answer, status));
        const auto user = runToEnd(client->api->friends()->lookupUserByHandle(QStringLiteral("u")));
        // The number starts after the five characters of "http:", so "http:500" gives 500. This
        // branch returns early because a failed outcome has no value to look at.
        if (outcome.startsWith(QLatin1String("http:"))) {
            const auto error = user.errorAs<ApiError>();
            QVERIFY(error && error->is<ApiHttpError>());
            QCOMPARE(error->as<ApiHttpError>()->statusCode, outcome.mid(5).toInt());
            return;
        }
        // Success is checked first for every remaining row: "none" means that the call succeeded
        // and returned an empty optional.
        QVERIFY(user.ok());
        if (outcome == QLatin1String("none")) {
            QVERIFY(!user.value->has_value());
            return;
        }
        // The first star reaches the result of the operation, which is an optional user, and the
        // second reaches the user inside it. The check below for an empty optional would come too
        // late, so "none" has to be handled above.
        const User& u = **user.value;
        QCOMPARE(enumNameString(u.status()), outcome);
        QCOMPARE(u.email(), QString());
        QCOMPARE(u.isAdmin(), false);
        // Neither user answer in the table has a creation date, yet one must be set. Only its
        // presence is checked, as the answer fixes no value.
        QVERIFY(u.createdAt().has_value());
    }

    // Runs the lookup against the service's real route. "DEMO" must find the signed-in user, so
    // handles match without regard to case, and an unknown handle must end as an empty result and
    // not as an error.
    void lookupOfTheServiceItself()
    {
        const auto found = runToEnd(client->api->friends()->lookupUserByHandle(QStringLiteral("DEMO")));
        QVERIFY(found.ok() && found.value->has_value());
        QCOMPARE((*found.value)->userId(), client->user->userId);
        const auto missing = runToEnd(client->api->friends()->lookupUserByHandle(QStringLiteral("nobody-here")));
        QVERIFY(missing.ok());
        QVERIFY(!missing.value->has_value());
    }

    // Two accounts go through a request, an acceptance, a removal and a block on the service.
    void friendshipRoundTrip()
    {
        // A fresh account has no earlier requests or friends, which lets the checks below count
        // exactly. The reference is used until the end of the test, also by the lambda that
        // filters the lists.
        devservice::User& other = service->world().addUser(QStringLiteral("rook@corvidhall.test"), QStringLiteral("pw-rook-1"),
                                                           QStringLiteral("rook"), QStringLiteral("Rook"));
        auto friends = client->api->friends();
        // This request stays pending until the other side accepts it; the refusals and both views
        // of the pending list below depend on that.
        QVERIFY(runToEnd(friends->sendFriendRequest(other.userId)).ok());
        // Sending twice is refused while the first is pending.
        const auto twice = runToEnd(friends->sendFriendRequest(other.userId));
        // The error pointer is tested before it is followed, and a null one fails the check. The
        // same pattern is used for the other refusals.
        QVERIFY(twice.errorAs<ApiError>() && twice.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 409);
        // The demo user cannot accept their own request.
        const auto selfAccept = runToEnd(friends->acceptFriendRequest(other.userId));
        // The id passed to an acceptance names the other party. Seen from the sender's side there
        // is no incoming request from that user, hence 404 and not 403.
        QVERIFY(selfAccept.errorAs<ApiError>() && selfAccept.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 404);
        // The demo world's own requests stand beside this one: look at the entries of `other`.
        const auto of = [&other](const QList<Friendship>& list) {
            QList<Friendship> out;
            for (const Friendship& f : list)
                if (f.friendUser().userId() == other.userId)
                    out.append(f);
            return out;
        };
        const auto pending = runToEnd(friends->getPendingRequests());
        QVERIFY(pending.ok());
        QCOMPARE(of(*pending.value).size(), 1);
        // The list tells the sender nothing about who asked: the value is empty although the demo
        // user did, the same rule as in pendingDirection().
        QCOMPARE(of(*pending.value).first().requestedBy(), QString());  // outgoing

        // A second signed-in client beside the first, so that both accounts can act in turn on the
        // same service.
        SignedInApi rook(*service);
        rook.signInAs(other.userId);
        auto theirs = rook.api->friends();
        const auto incoming = runToEnd(theirs->getPendingRequests());
        // No filter is needed here, since the new account can have only this one request.
        QVERIFY(incoming.ok() && incoming.value->size() == 1);
        QCOMPARE(incoming.value->first().requestedBy(), client->user->userId);
        QVERIFY(runToEnd(theirs->acceptFriendRequest(client->user->userId)).ok());
        // Read through the demo user's client, to show that an acceptance by one side makes the
        // friendship visible to the other.
        const auto list = runToEnd(friends->getFriends());
        QVERIFY(list.ok() && of(*list.value).size() == 1);
        QCOMPARE(of(*list.value).first().friendUser().globalHandle(), QStringLiteral("rook"));

        // Blocking also ends the friendship: the demo user's list no longer holds the other
        // account. A new request is then refused with 403, which differs from the 409 for a
        // duplicate.
        QVERIFY(runToEnd(theirs->blockUser(client->user->userId)).ok());
        QVERIFY(of(*runToEnd(friends->getFriends()).value).isEmpty());
        const auto blocked = runToEnd(friends->sendFriendRequest(other.userId));
        QVERIFY(blocked.errorAs<ApiError>() && blocked.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 403);
        // Only whoever blocked can lift the block.
        const auto lift = runToEnd(friends->removeFriend(other.userId));
        QVERIFY(lift.errorAs<ApiError>() && lift.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 404);
        // The same operation that removes a friend lifts a block when the blocker calls it. The
        // demo user's attempt above got 404 and must have left the block in place.
        QVERIFY(runToEnd(theirs->removeFriend(client->user->userId)).ok());
    }

    // The id in the answer is optional. A report accepted without one still counts as filed and
    // gives an empty id.
    void reportAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reportId");
        QTest::newRow("the answer's id") << QByteArray("{\"report_id\":\"r9\"}") << "r9";
        QTest::newRow("no id gives empty") << QByteArray("{}") << "";
        QTest::newRow("no body gives empty") << QByteArray() << "";
    }
    void reportAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, reportId);
        scriptAnswer(*service, "POST", QStringLiteral("/api/v1/reports"), answerJson(answer, 201));
        // The fields are entity type, entity id, category, detail, server id and channel id. The
        // last three are left empty here.
        const auto id = runToEnd(client->api->reports()->submitReport(
            {QStringLiteral("user"), QStringLiteral("u1"), QStringLiteral("spam"), {}, {}, {}}));
        QVERIFY(id.ok());
        QCOMPARE(*id.value, reportId);
    }

    // An unknown entity type must come back as a validation error, while a known one is filed and
    // gets an id. The second call shows that the refusal is due to the type and not to reporting
    // as such.
    void reportsTheServiceRefuses()
    {
        auto reports = client->api->reports();
        const auto unknownType = runToEnd(reports->submitReport(
            {QStringLiteral("planet"), QStringLiteral("p1"), QStringLiteral("spam"), {}, {}, {}}));
        QVERIFY(unknownType.errorAs<ApiError>() && unknownType.errorAs<ApiError>()->is<ApiValidationError>());
        const auto filed = runToEnd(reports->submitReport(
            {QStringLiteral("forum_post"), QStringLiteral("p1"), QStringLiteral("spam"), QStringLiteral("why"), {}, {}}));
        QVERIFY(filed.ok());
        QVERIFY(!filed.value->isEmpty());
    }

    // Takes one whisper group through its life on the service. The steps build on each other: the
    // group made early on is used by every later call, and the settings change must come after the
    // start that is meant to succeed.
    void whisperGroupsOnTheService()
    {
        devservice::CommunityServer* server = firstServer(*service);
        QVERIFY(server);
        auto whisper = client->api->whisper();
        // The list has to be empty at the start for the same check at the end to prove that the
        // deletion worked.
        const auto empty = runToEnd(whisper->getWhisperGroups(server->serverId));
        QVERIFY(empty.ok() && empty.value->isEmpty());

        const auto made = runToEnd(whisper->createWhisperGroup(server->serverId, QStringLiteral("Squad"),
                                                                QStringLiteral("users"), {}));
        QVERIFY(made.ok());
        QCOMPARE(made.value->name(), QStringLiteral("Squad"));
        // A second group of the same name: the raw client keeps the server's 422 and its words.
        const auto clash = runToEnd(whisper->createWhisperGroup(server->serverId, QStringLiteral("squad"),
                                                                 QStringLiteral("users"), {}));
        // createWhisperGroup() passes the transport failure on as it is, so callers must look for
        // that type and not for ApiError. The clash itself is between "Squad" and "squad", so
        // names are compared without regard to case.
        const auto failure = clash.errorAs<TransportFailure>();
        QVERIFY2(failure, "createWhisperGroup must fail with the transport failure itself");
        QCOMPARE(failure->status(), 422);
        QVERIFY(!clash.errorAs<ApiError>());

        const auto members = runToEnd(whisper->replaceWhisperGroupMembers(server->serverId, made.value->groupId(),
                                                                           {client->user->userId}));
        QVERIFY(members.ok());
        QCOMPARE(members.value->members().size(), 1);
        QCOMPARE(members.value->members().first()->targetUserId(), client->user->userId);
        // The same area, but a guarded operation: here the refusal arrives translated into an
        // ApiValidationError.
        const auto strangers = runToEnd(whisper->replaceWhisperGroupMembers(server->serverId, made.value->groupId(),
                                                                             {QStringLiteral("not-a-member")}));
        QVERIFY(strangers.errorAs<ApiError>() && strangers.errorAs<ApiError>()->is<ApiValidationError>());

        // Starting works while whispering to users is allowed. This makes the setting the cause of
        // the 403 that the same call gets further down.
        const auto session = runToEnd(whisper->startWhisper(server->serverId, made.value->groupId(), false));
        QVERIFY(session.ok());
        QVERIFY(!session.value->token().isEmpty());

        // Only the users flag is sent. The answer still reports both flags, and the channel flag
        // must remain true.
        const auto off = runToEnd(whisper->updateWhisperSettings(server->serverId, std::nullopt, false));
        QVERIFY(off.ok());
        QCOMPARE(off.value->value(QStringLiteral("whisper_users_allowed")), false);
        QCOMPARE(off.value->value(QStringLiteral("whisper_channel_allowed")), true);
        const auto refused = runToEnd(whisper->startWhisper(server->serverId, made.value->groupId(), false));
        QVERIFY(refused.errorAs<ApiError>() && refused.errorAs<ApiError>()->as<ApiHttpError>()->statusCode == 403);

        // Managing groups does not depend on the setting: the group can be deleted while
        // whispering to users is switched off.
        QVERIFY(runToEnd(whisper->deleteWhisperGroup(server->serverId, made.value->groupId())).ok());
        QVERIFY(runToEnd(whisper->getWhisperGroups(server->serverId)).value->isEmpty());
    }

    // One table serves four operations, and the expected text depends on which one runs. For
    // groups it is the count, followed by target type and position of the first group if there is
    // one; for settings it is the users flag, then the channel flag. "data" stands for a data
    // error.
    void whisperAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("groups: null body is empty") << "groups" << QByteArray("null") << "0";
        QTest::newRow("groups: defaults of a bare group")
            << "groups" << QByteArray("[{\"group_id\":\"g\",\"name\":\"G\"}]") << "1:users:0";
        QTest::newRow("groups: an element without a name fails") << "groups" << QByteArray("[{\"group_id\":\"g\"}]") << "data";
        QTest::newRow("settings: {} gives both true") << "settings" << QByteArray("{}") << "true,true";
        QTest::newRow("settings: no body gives both true") << "settings" << QByteArray() << "true,true";
        QTest::newRow("settings: the answer's flags")
            << "settings" << QByteArray("{\"whisper_users_allowed\":false,\"whisper_channel_allowed\":false}")
            << "false,false";
        // Start and rename have to return an object, so a null body cannot be replaced by a
        // default as it is for the group list.
        QTest::newRow("start: a null body fails") << "start" << QByteArray("null") << "data";
        QTest::newRow("rename: a null body fails") << "rename" << QByteArray("null") << "data";
    }
    void whisperAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        auto whisper = client->api->whisper();
        // Must equal the server id in the scripted paths below, or the replies would not meet
        // their requests. The server need not exist, because the scripted reply takes the place of
        // the route.
        const QString s = QStringLiteral("s1");
        if (operation == QLatin1String("groups")) {
            scriptAnswer(*service, "GET", QStringLiteral("/api/v1/servers/s1/whisper-groups"), answerJson(answer));
            const auto groups = runToEnd(whisper->getWhisperGroups(s));
            if (expected == QLatin1String("data")) {
                QVERIFY(failedWithDataError(groups));
                return;
            }
            QVERIFY(groups.ok());
            // An empty list gives "0". A group with only an id and a name gives "1", then ":users"
            // and ":0" from the defaults, together "1:users:0". The check for emptiness keeps
            // first() off an empty list.
            QString shape = QString::number(groups.value->size());
            if (!groups.value->isEmpty())
                shape += u':' + groups.value->first().targetType() + u':'
                         + QString::number(groups.value->first().position());
            QCOMPARE(shape, expected);
        } else if (operation == QLatin1String("settings")) {
            scriptAnswer(*service, "PATCH", QStringLiteral("/api/v1/servers/s1/settings/whisper"), answerJson(answer));
            // The request asks for true twice, so the row that expects "false,false" shows that
            // the result is taken from the answer and not from the arguments.
            const auto flags = runToEnd(whisper->updateWhisperSettings(s, true, true));
            QVERIFY(flags.ok());
            const auto text = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
            QCOMPARE(text(flags.value->value(QStringLiteral("whisper_users_allowed"))) + u','
                         + text(flags.value->value(QStringLiteral("whisper_channel_allowed"))),
                     expected);
        } else if (operation == QLatin1String("start")) {
            scriptAnswer(*service, "POST", QStringLiteral("/api/v1/servers/s1/voice/whisper/start"), answerJson(answer));
            QVERIFY(failedWithDataError(runToEnd(whisper->startWhisper(s, QStringLiteral("g"), true))));
        } else {
            // Reached by any operation name not handled above; in the table that is "rename". A
            // new operation needs its own branch before this one.
            scriptAnswer(*service, "PATCH", QStringLiteral("/api/v1/servers/s1/whisper-groups/g"), answerJson(answer));
            QVERIFY(failedWithDataError(runToEnd(whisper->renameWhisperGroup(s, QStringLiteral("g"), QStringLiteral("n")))));
        }
    }

    // With no community server selected nothing is sent: the guarded operations fail with the
    // network kind, the raw one with the client's own cancelled failure.
    void withoutSelectedServer()
    {
        // The selection must go before the operations run, because the client looks up the server
        // address through a callback. The journal is then cleared so that requests from the setup
        // cannot count against the final check.
        client->container->read(selectedCsUrlProvider.notifier()).clear();
        service->control().clearJournal();
        auto whisper = client->api->whisper();
        const auto raw = runToEnd(whisper->createWhisperGroup(QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("users"), {}));
        const auto failure = raw.errorAs<TransportFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind, FailureKind::Cancelled);
        // The same missing server, but this operation turns the failure into an ApiError of the
        // network kind, so callers treat it like a lost connection.
        const auto guarded = runToEnd(whisper->getWhisperGroups(QStringLiteral("s")));
        const auto error = guarded.errorAs<ApiError>();
        QVERIFY(error && error->is<ApiNetworkError>());
        // Covers both calls at once: neither may have reached a listener.
        QVERIFY(service->control().journal().isEmpty());
    }

    // Without a session the service's refusal must surface as its own ApiUnauthorized kind, which
    // callers can tell apart from a general HTTP error.
    void signedOutRequestsAreRefused()
    {
        client->signOut();
        const auto friends = runToEnd(client->api->friends()->getFriends());
        const auto error = friends.errorAs<ApiError>();
        QVERIFY(error && error->is<ApiUnauthorized>());
    }
};

// Runs the test with a core application only, so it needs no display but still has an event loop
// for the network calls. The moc include after it is required because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(SocialEndpointsTest)
#include "SocialEndpointsTest.moc"
