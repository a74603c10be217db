// The conversation endpoints of the REST client as they reach the wire: every operation of the
// message, direct-message, attachment, mention and avatar areas and the client's own call,
// translation, embed and diagnostics operations, read from the local service's request journal
// (method, raw path, query in order, body, backend). Answers are scripted where a particular
// shape is needed; the answer rules that belong to the endpoints follow.

#include "ConversationTestSupport.h"

#include "core/api/real/RealAttachmentApi.h"
#include "core/api/real/RealDmApi.h"
#include "core/diagnostics/StackTrace.h"

#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Reply;

namespace {

using Op = std::function<QCoro::Task<void>(RealApiClient&)>;

// The same four bytes appear percent-encoded in the expected paths of requestsOnTheWire_data, as
// %F0%9F%91%8D. Changing the emoji here means changing that text too, or both reaction rows fail.
const QString thumbsUp = QString::fromUtf8("\xF0\x9F\x91\x8D");

// Builds a message answer that the client accepts, used wherever a message has to come back. It
// deliberately carries no "mentions" key: editAnswerUnwrapsAndCopiesMentions depends on that to
// tell a message without its own mentions from one with an empty list.
QJsonObject messageJson(const QString& id = QStringLiteral("m1"))
{
    return QJsonObject{{"message_id", id}, {"channel_id", "c1"}, {"author_id", "u1"},
                       {"content", "hi"}, {"created_at", "2024-05-01T12:00:00Z"}};
}

// The channel answer for createDm, createGroup and patchGroup. It carries just an id and a
// creation time, so those rows also show that name, members and the like may be missing from an
// answer.
QJsonObject dmChannelJson()
{
    return QJsonObject{{"dm_channel_id", "d1"}, {"created_at", "2024-05-01T12:00:00Z"}};
}

// An upload slot whose expires_at is a readable date. The date matters: requiredAnswers shows that
// a slot with the expiry missing, or with the text "soon", is refused as a data error.
QJsonObject slotJson()
{
    return QJsonObject{{"attachment_id", "x1"}, {"upload_url", "https://storage.example/x1"},
                       {"expires_at", "2024-05-01T12:15:00Z"}};
}

struct Operation {
    const char* name;
    Op run;
};

// Every operation, by the name the table rows use.
const QHash<QString, Op>& operations()
{
    // The table is built once, by the lambda called on the spot, and later calls return the same
    // hash. The entries capture nothing; each coroutine works on the client reference it is given,
    // so the harness owning that client must outlive the run.
    static const QHash<QString, Op> ops = [] {
        // Assigning through operator[] means that a repeated name silently replaces the earlier
        // entry, so a new operation needs a name not used before. The names are plain strings
        // shared with the "op" column of several data tables, and renaming one here requires the
        // same change there.
        QHash<QString, Op> o;
        // Channel messages.
        o["getMessages"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.messages(); { auto task = a->getMessages("c1"); co_await std::move(task); } };
        // The limit of 20 is passed on purpose although the matching row expects limit=50 in the
        // query; the argument is there to show that it does not reach the wire.
        o["getMessages before"] = [](RealApiClient& c) -> QCoro::Task<void> {
            // The area object is a local of the coroutine, so it lives in the coroutine frame and
            // is still there while the request started from it is awaited. The other entries that
            // go through an area follow the same pattern.
            auto a = c.messages();
            { auto task = a->getMessages("c1", QString("m0"), 20); co_await std::move(task); }
        };
        // The id holds a slash and a question mark. Put into the URL as it stands, "a/b?c" would
        // add a path segment and start a query, so the row expects it as the single segment
        // a%2Fb%3Fc.
        o["getMessages odd id"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.messages(); { auto task = a->getMessages("a/b?c"); co_await std::move(task); } };
        o["sendMessage"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.messages(); { auto task = a->sendMessage("c1", "hi"); co_await std::move(task); } };
        // Fills in every optional argument the table knows for a channel message: attachment ids,
        // the gamble flag and the reply id. The argument order is not the wire order, where
        // reply_to_id comes before attachment_ids and gamble comes last.
        o["sendMessage all"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.messages();
            { auto task = a->sendMessage("c1", "hi", QStringList{"a1", "a2"}, true, QString("r1")); co_await std::move(task); }
        };
        // Passes the optional values explicitly but empty or false. The row expects the same body
        // as for the plain call, so an empty list and a false flag are left out of the JSON and
        // not sent as [] or false.
        o["sendMessage empty ids"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.messages();
            { auto task = a->sendMessage("c1", "hi", QStringList{}, false); co_await std::move(task); }
        };
        o["editMessage"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.messages(); { auto task = a->editMessage("m1", "x"); co_await std::move(task); } };
        o["editMessage remove"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.messages();
            { auto task = a->editMessage("m1", "x", QStringList{"a1"}); co_await std::move(task); }
        };
        o["deleteMessage"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.messages(); { auto task = a->deleteMessage("m1"); co_await std::move(task); } };
        o["toggleReaction"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.messages();
            { auto task = a->toggleReaction("c1", "m1", thumbsUp); co_await std::move(task); }
        };
        // The fourth argument is the id of a custom emoji. It travels in the query as emoji_id=e9,
        // while the name "party" takes the place of the emoji in the path.
        o["toggleReaction custom"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.messages();
            { auto task = a->toggleReaction("c1", "m1", "party", QString("e9")); co_await std::move(task); }
        };
        o["ackChannel"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.messages(); { auto task = a->ackChannel("c1", "m1"); co_await std::move(task); } };
        // Direct messages.
        o["getDms"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->getDms(); co_await std::move(task); } };
        o["createDm"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->createDm("u2"); co_await std::move(task); } };
        o["createGroup"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->createGroup({"u2", "u3"}, QString("Crew")); co_await std::move(task); }
        };
        o["createGroup unnamed"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->createGroup({"u2"}); co_await std::move(task); } };
        // The manage mode is given before the name. Both are strings, so swapping them would still
        // compile; the expected body, with "New" under name and "open" under manage_mode, is what
        // catches it.
        o["patchGroup"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->patchGroup("d1", QString("open"), QString("New")); co_await std::move(task); }
        };
        // With neither value given the request still goes out, with an empty object as its body.
        // An unchanged patch is therefore not skipped by the client.
        o["patchGroup nothing"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->patchGroup("d1"); co_await std::move(task); } };
        o["addGroupMember"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->addGroupMember("d1", "u2"); co_await std::move(task); } };
        o["removeGroupMember"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->removeGroupMember("d1", "u2"); co_await std::move(task); } };
        o["leaveGroup"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->leaveGroup("d1"); co_await std::move(task); } };
        // The flag asks for deletion and the last argument names the user who takes over. The
        // plain leaveGroup entry leaves both out and sends {}.
        o["leaveGroup delete transfer"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->leaveGroup("d1", true, QString("u2")); co_await std::move(task); }
        };
        o["getDmMessages"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->getDmMessages("d1"); co_await std::move(task); } };
        o["getDmMessages before"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->getDmMessages("d1", QString("m0")); co_await std::move(task); }
        };
        o["sendDmMessage"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->sendDmMessage("d1", "hi"); co_await std::move(task); } };
        // Direct messages take the reply id before the attachment list, the reverse of
        // sendMessage, where the list comes third and the reply id last. The empty list checks
        // that attachment_ids is dropped here as well.
        o["sendDmMessage reply"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->sendDmMessage("d1", "hi", QString("r1"), QStringList{}); co_await std::move(task); }
        };
        // The reply id is skipped with std::nullopt to reach the attachment list behind it. The
        // expected body then has no reply_to_id key, not one set to null.
        o["sendDmMessage attachments"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->sendDmMessage("d1", "hi", std::nullopt, QStringList{"a1"}); co_await std::move(task); }
        };
        o["editDmMessage"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->editDmMessage("d1", "m1", "x", QStringList{"a1"}); co_await std::move(task); }
        };
        o["deleteDmMessage"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->deleteDmMessage("d1", "m1"); co_await std::move(task); } };
        // Sends a Unicode emoji together with an emoji id, so one request checks both the encoded
        // path segment and the emoji_id query.
        o["toggleDmReaction"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->toggleDmReaction("d1", "m1", thumbsUp, QString("e9")); co_await std::move(task); }
        };
        o["ackDm"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.dms(); { auto task = a->ackDm("d1", "m1"); co_await std::move(task); } };
        o["forwardDmMessage"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->forwardDmMessage("d1", "m1", "d2"); co_await std::move(task); }
        };
        o["getDmUnreadCounts"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.dms();
            { auto task = a->getDmUnreadCounts({"d1", "d2"}); co_await std::move(task); }
        };
        // Attachments.
        o["initUpload"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.attachments();
            { auto task = a->initUpload("c1", "a.png", "image/png", 10); co_await std::move(task); }
        };
        // Adds the two values that a plain upload leaves out, a duration of 1200 and the kind
        // "voice". They appear on the wire as kind followed by client_duration_ms, the other way
        // round from the arguments.
        o["initUpload voice"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.attachments();
            { auto task = a->initUpload("c1", "v.ogg", "audio/ogg", 99, qint64(1200), "voice"); co_await std::move(task); }
        };
        o["initDmUpload"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.attachments();
            { auto task = a->initDmUpload("d1", "a.png", "image/png", 10); co_await std::move(task); }
        };
        o["confirmUpload"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.attachments(); { auto task = a->confirmUpload("x1"); co_await std::move(task); } };
        o["confirmDmUpload"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.attachments(); { auto task = a->confirmDmUpload("x1"); co_await std::move(task); } };
        o["downloadUrl"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.attachments(); { auto task = a->downloadUrl("x1"); co_await std::move(task); } };
        o["dmDownloadUrl"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.attachments(); { auto task = a->dmDownloadUrl("x1"); co_await std::move(task); } };
        // Mentions.
        o["getMentions"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.mentions(); { auto task = a->getMentions(30); co_await std::move(task); } };
        o["getMentions before"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.mentions();
            { auto task = a->getMentions(30, QString("n1")); co_await std::move(task); }
        };
        // The counterpart of getMentions for the global service. Path and query are the same for
        // both, so the backend column is the sole thing in the table that tells these two requests
        // apart.
        o["getQorMentions"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.mentions();
            { auto task = a->getQorMentions(30, QString("n1")); co_await std::move(task); }
        };
        o["markMentionsRead"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.mentions(); { auto task = a->markMentionsRead("n1"); co_await std::move(task); } };
        o["markQorMentionsRead"] = [](RealApiClient& c) -> QCoro::Task<void> {
            auto a = c.mentions();
            { auto task = a->markQorMentionsRead("n1"); co_await std::move(task); }
        };
        // The flag chooses the service: true goes to the global one, false to the community
        // server. The path is the same either way, which is why both values have an entry.
        o["deleteMention qor"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.mentions(); { auto task = a->deleteMention("n1", true); co_await std::move(task); } };
        o["deleteMention cs"] = [](RealApiClient& c) -> QCoro::Task<void> { auto a = c.mentions(); { auto task = a->deleteMention("n1", false); co_await std::move(task); } };
        // The client's own operations.
        o["startCall"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.startCall("d1"); co_await std::move(task); } };
        o["answerCall"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.answerCall("d1"); co_await std::move(task); } };
        o["declineCall"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.declineCall("d1"); co_await std::move(task); } };
        o["leaveCall"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.leaveCall("d1"); co_await std::move(task); } };
        // The direct-message flag comes first in translateMessage but last in embedImageUrl below.
        // For translation it decides both the backend and the path, /dm/messages/m1 against
        // /messages/m1.
        o["translate dm"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.translateMessage(true, "m1", "de"); co_await std::move(task); } };
        o["translate channel"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.translateMessage(false, "m1", "de"); co_await std::move(task); } };
        // True selects the global service and the /dm/embeds path; false selects the community
        // server and /embeds.
        o["embed dm"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.embedImageUrl("e1", true); co_await std::move(task); } };
        o["embed channel"] = [](RealApiClient& c) -> QCoro::Task<void> { { auto task = c.embedImageUrl("e1", false); co_await std::move(task); } };
        // Sets a time and a message and leaves the other fields of the report at their defaults.
        // The row checks the message text inside the events array and does not compare the whole
        // body.
        o["postClientErrors"] = [](RealApiClient& c) -> QCoro::Task<void> {
            ClientError error;
            error.ts = QStringLiteral("2024-05-01T12:00:00.000Z");
            error.message = QStringLiteral("boom");
            { auto task = c.postClientErrors({error}); co_await std::move(task); }
        };
        // The report is a JSON object made by the caller, and the row expects it on the wire as it
        // is, without a wrapper such as the events array of the error reports.
        o["postBatteryReport"] = [](RealApiClient& c) -> QCoro::Task<void> {
            { auto task = c.postBatteryReport(QJsonObject{{"level", 40}}); co_await std::move(task); }
        };
        return o;
    }();
    return ops;
}

}  // namespace

// One service runs for the whole class, while the harness with its client is rebuilt for every
// test row. A typical test scripts an answer, runs one client operation to its end with runToEnd,
// then checks the outcome, the service's journal or both. Tests must not rely on requests or
// cached URLs left by an earlier row, because init clears them.
class ConversationEndpointsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Declared after the service it is built on, so that it is destroyed first when the members
    // go, even if cleanup did not run.
    std::unique_ptr<ConversationHarness> harness;
    // The listener name of the first community server, known once init has built a harness. The
    // data functions run before init, so their rows hold the placeholder "cs" and the test bodies
    // replace it with this value.
    QString csListener;

    // Returns the single journal entry of a test. When there is not exactly one, the journal is
    // printed for diagnosis and the first entry comes back, or a default one for an empty journal,
    // since value(0) does not read out of range. The comparisons in the calling test then report
    // what differs instead of crashing.
    devservice::JournalEntry onlyEntry()
    {
        if (const auto only = onlyRequest(*service))
            return *only;
        qWarning().noquote() << "not one request in the journal:\n" + describeJournal(*service);
        return service->control().journal().value(0);
    }

    // Thin wrapper that supplies the service and puts the listener next to the path. The listener
    // matters because some paths, such as /api/v1/mentions, are used on both backends, so an
    // answer has to be tied to one of them.
    void script(const QByteArray& method, const QString& path, const QString& listener, Reply reply)
    {
        scriptAnswer(*service, method, path, std::move(reply), listener);
    }

private slots:
    // Runs once before the first test. If the demo user is missing the check fails here, and Qt
    // Test then skips the test functions instead of letting each one fail for the same reason.
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        QVERIFY(service->demoUser());
    }

    // Runs before every data row, not just before every function. The journal is cleared last, so
    // whatever building the harness may have sent does not count; tests that expect an empty
    // journal or a single entry rely on this order.
    void init()
    {
        harness = std::make_unique<ConversationHarness>(*service);
        csListener = harness->serverId(0);
        // The URL cache is cleared through a static call, so a new harness alone would not reset
        // it. Several rows use the attachment id x1, and a URL kept from an earlier row could
        // answer downloadUrl without a request.
        RealAttachmentApi::clearUrlCache();
        service->control().clearFaults();
        service->control().clearJournal();
    }

    // Runs after each row, also after a failed one. Dropping the harness here means that the
    // assignment in init never has two alive at once: it would otherwise build the new one before
    // destroying the old.
    void cleanup()
    {
        harness.reset();
    }

    // One row for each operation variant, in the order of the operations table. The row name is
    // for the reader; the first column is the key into that table. The backend is written as a
    // placeholder, because the community server's listener name is not available when the rows are
    // built.
    void requestsOnTheWire_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("backend");  // "global" or "cs"
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");     // raw, as it reached the service
        QTest::addColumn<QString>("query");    // raw, in order
        QTest::addColumn<QString>("body");     // compact JSON in wire order; "" for no body
        QTest::addColumn<QString>("answer");   // scripted JSON answer; "" for 204

        // These answers go into a text column, so the JSON objects are turned into compact text
        // once and shared by the rows. They are answers alone and have no bearing on the byte
        // comparison of the request body.
        const QString msg = QString::fromUtf8(QJsonDocument(messageJson()).toJson(QJsonDocument::Compact));
        const QString dm = QString::fromUtf8(QJsonDocument(dmChannelJson()).toJson(QJsonDocument::Compact));
        const QString slot = QString::fromUtf8(QJsonDocument(slotJson()).toJson(QJsonDocument::Compact));
        const QString reaction = "/reactions/%F0%9F%91%8D";

        // No limit is given by the caller here, and the query still carries limit=50.
        QTest::newRow("getMessages") << "getMessages" << "cs" << QByteArray("GET") << "/api/v1/channels/c1/messages"
                                     << "limit=50" << "" << jsonText("{'messages':[]}");
        // The operation asks for 20 and the wire must still say 50, followed by the cursor. The
        // order counts, since the query is compared as raw text: "before=m0&limit=50" would fail.
        QTest::newRow("getMessages asks 50 whatever the limit")
            << "getMessages before" << "cs" << QByteArray("GET") << "/api/v1/channels/c1/messages" << "limit=50&before=m0"
            << "" << jsonText("{'messages':[]}");
        QTest::newRow("odd id stays one segment") << "getMessages odd id" << "cs" << QByteArray("GET")
                                                  << "/api/v1/channels/a%2Fb%3Fc/messages" << "limit=50" << ""
                                                  << jsonText("{'messages':[]}");
        QTest::newRow("sendMessage") << "sendMessage" << "cs" << QByteArray("POST") << "/api/v1/channels/c1/messages"
                                     << "" << jsonText("{'content':'hi'}") << msg;
        QTest::newRow("sendMessage with everything")
            << "sendMessage all" << "cs" << QByteArray("POST") << "/api/v1/channels/c1/messages" << ""
            << jsonText("{'content':'hi','reply_to_id':'r1','attachment_ids':['a1','a2'],'gamble':true}") << msg;
        // The expected body is the same as in the plain sendMessage row: neither
        // "attachment_ids":[] nor "gamble":false may appear.
        QTest::newRow("sendMessage empty list, gamble off")
            << "sendMessage empty ids" << "cs" << QByteArray("POST") << "/api/v1/channels/c1/messages" << ""
            << jsonText("{'content':'hi'}") << msg;
        QTest::newRow("editMessage") << "editMessage" << "cs" << QByteArray("PATCH") << "/api/v1/messages/m1" << ""
                                     << jsonText("{'content':'x'}") << msg;
        QTest::newRow("editMessage removing") << "editMessage remove" << "cs" << QByteArray("PATCH") << "/api/v1/messages/m1"
                                              << "" << jsonText("{'content':'x','remove_attachment_ids':['a1']}") << msg;
        // Two empty texts with different meanings: the first says that the request has no body,
        // the second that the service answers 204.
        QTest::newRow("deleteMessage") << "deleteMessage" << "cs" << QByteArray("DELETE") << "/api/v1/messages/m1" << ""
                                       << "" << "";
        // The plus binds tighter than the stream operator, so the path and the encoded emoji are
        // joined before the value enters the row. The request is a PUT without a body; the emoji
        // is carried by the path alone.
        QTest::newRow("toggleReaction encodes the emoji")
            << "toggleReaction" << "cs" << QByteArray("PUT") << "/api/v1/channels/c1/messages/m1" + reaction << "" << ""
            << "";
        QTest::newRow("toggleReaction custom emoji") << "toggleReaction custom" << "cs" << QByteArray("PUT")
                                                     << "/api/v1/channels/c1/messages/m1/reactions/party" << "emoji_id=e9"
                                                     << "" << "";
        QTest::newRow("ackChannel") << "ackChannel" << "cs" << QByteArray("POST") << "/api/v1/channels/c1/ack" << ""
                                    << jsonText("{'message_id':'m1'}") << "";

        // From here on the direct-message operations go to the global service, while the channel
        // operations above go to the community server.
        QTest::newRow("getDms") << "getDms" << "global" << QByteArray("GET") << "/api/v1/dms" << "" << ""
                                << jsonText("{'dm_channels':[]}");
        QTest::newRow("createDm") << "createDm" << "global" << QByteArray("POST") << "/api/v1/dms" << ""
                                  << jsonText("{'members':['u2']}") << dm;
        QTest::newRow("createGroup") << "createGroup" << "global" << QByteArray("POST") << "/api/v1/dms" << ""
                                     << jsonText("{'members':['u2','u3'],'name':'Crew'}") << dm;
        QTest::newRow("createGroup without name") << "createGroup unnamed" << "global" << QByteArray("POST") << "/api/v1/dms"
                                                  << "" << jsonText("{'members':['u2']}") << dm;
        // The name comes before manage_mode. A QJsonObject would write its keys alphabetically and
        // put manage_mode first, so a request body built from one would fail this row; the same
        // holds for transfer_to before delete in the leaveGroup row.
        QTest::newRow("patchGroup") << "patchGroup" << "global" << QByteArray("PATCH") << "/api/v1/dms/d1" << ""
                                    << jsonText("{'name':'New','manage_mode':'open'}") << dm;
        // The body is the literal {} and not empty. In this table an empty text would mean that no
        // body was sent, which is a different request.
        QTest::newRow("patchGroup nothing given") << "patchGroup nothing" << "global" << QByteArray("PATCH") << "/api/v1/dms/d1"
                                                  << "" << "{}" << dm;
        QTest::newRow("addGroupMember") << "addGroupMember" << "global" << QByteArray("POST") << "/api/v1/dms/d1/members"
                                        << "" << jsonText("{'user_id':'u2'}") << "";
        QTest::newRow("removeGroupMember") << "removeGroupMember" << "global" << QByteArray("DELETE")
                                           << "/api/v1/dms/d1/members/u2" << "" << "" << "";
        // A DELETE that carries a body. Both leaveGroup variants send JSON, unlike
        // removeGroupMember above, which sends none, and the leaving user is addressed as "me"
        // instead of by an id.
        QTest::newRow("leaveGroup sends {}") << "leaveGroup" << "global" << QByteArray("DELETE") << "/api/v1/dms/d1/members/me"
                                             << "" << "{}" << "";
        QTest::newRow("leaveGroup delete and transfer")
            << "leaveGroup delete transfer" << "global" << QByteArray("DELETE") << "/api/v1/dms/d1/members/me" << ""
            << jsonText("{'transfer_to':'u2','delete':true}") << "";
        // The answer {} is enough for a page of direct messages, as dmPageAnswers confirms. The
        // limit is 50 here as well.
        QTest::newRow("getDmMessages") << "getDmMessages" << "global" << QByteArray("GET") << "/api/v1/dms/d1/messages"
                                       << "limit=50" << "" << "{}";
        QTest::newRow("getDmMessages before") << "getDmMessages before" << "global" << QByteArray("GET")
                                              << "/api/v1/dms/d1/messages" << "limit=50&before=m0" << "" << "{}";
        QTest::newRow("sendDmMessage") << "sendDmMessage" << "global" << QByteArray("POST") << "/api/v1/dms/d1/messages" << ""
                                       << jsonText("{'content':'hi'}") << msg;
        QTest::newRow("sendDmMessage empty list") << "sendDmMessage reply" << "global" << QByteArray("POST")
                                                  << "/api/v1/dms/d1/messages" << "" << jsonText("{'content':'hi','reply_to_id':'r1'}")
                                                  << msg;
        QTest::newRow("sendDmMessage attachments") << "sendDmMessage attachments" << "global" << QByteArray("POST")
                                                   << "/api/v1/dms/d1/messages" << ""
                                                   << jsonText("{'content':'hi','attachment_ids':['a1']}") << msg;
        QTest::newRow("editDmMessage") << "editDmMessage" << "global" << QByteArray("PATCH") << "/api/v1/dms/d1/messages/m1"
                                       << "" << jsonText("{'content':'x','remove_attachment_ids':['a1']}") << msg;
        QTest::newRow("deleteDmMessage") << "deleteDmMessage" << "global" << QByteArray("DELETE")
                                         << "/api/v1/dms/d1/messages/m1" << "" << "" << "";
        // Encoded emoji in the path and custom id in the query at the same time; having the id
        // does not replace the path segment.
        QTest::newRow("toggleDmReaction") << "toggleDmReaction" << "global" << QByteArray("PUT")
                                          << "/api/v1/dms/d1/messages/m1" + reaction << "emoji_id=e9" << "" << "";
        QTest::newRow("ackDm") << "ackDm" << "global" << QByteArray("POST") << "/api/v1/dms/d1/ack" << ""
                               << jsonText("{'message_id':'m1'}") << "";
        QTest::newRow("forwardDmMessage") << "forwardDmMessage" << "global" << QByteArray("POST")
                                          << "/api/v1/dms/d1/messages/m1/forward" << "" << jsonText("{'target_channel_id':'d2'}")
                                          << msg;
        // A read operation sent as a POST, with the channel ids in the body in the order the
        // caller gave them.
        QTest::newRow("getDmUnreadCounts") << "getDmUnreadCounts" << "global" << QByteArray("POST")
                                           << "/api/v1/dms/unread-counts" << "" << jsonText("{'channel_ids':['d1','d2']}")
                                           << jsonText("{'unread_counts':{}}");

        // The size is written as a JSON number, and neither kind nor client_duration_ms is sent
        // for an ordinary file.
        QTest::newRow("initUpload") << "initUpload" << "cs" << QByteArray("POST") << "/api/v1/channels/c1/attachments/init"
                                    << "" << jsonText("{'filename':'a.png','content_type':'image/png','size_bytes':10}") << slot;
        QTest::newRow("initUpload voice")
            << "initUpload voice" << "cs" << QByteArray("POST") << "/api/v1/channels/c1/attachments/init" << ""
            << jsonText("{'filename':'v.ogg','content_type':'audio/ogg','size_bytes':99,'kind':'voice','client_duration_ms':1200}")
            << slot;
        QTest::newRow("initDmUpload") << "initDmUpload" << "global" << QByteArray("POST") << "/api/v1/dms/d1/attachments/init"
                                      << "" << jsonText("{'filename':'a.png','content_type':'image/png','size_bytes':10}") << slot;
        // Confirmation is a POST with no body at all. The channel and direct-message variants
        // share the path, so sending one to the wrong backend would show up in the listener
        // comparison alone.
        QTest::newRow("confirmUpload") << "confirmUpload" << "cs" << QByteArray("POST") << "/api/v1/attachments/x1/confirm"
                                       << "" << "" << jsonText("{'status':'ready'}");
        QTest::newRow("confirmDmUpload") << "confirmDmUpload" << "global" << QByteArray("POST")
                                         << "/api/v1/attachments/x1/confirm" << "" << "" << jsonText("{'status':'ready'}");
        QTest::newRow("downloadUrl") << "downloadUrl" << "cs" << QByteArray("GET") << "/api/v1/attachments/x1/download" << ""
                                     << "" << jsonText("{'url':'https://storage.example/x1'}");
        QTest::newRow("dmDownloadUrl") << "dmDownloadUrl" << "global" << QByteArray("GET") << "/api/v1/attachments/x1/download"
                                       << "" << "" << jsonText("{'url':'https://storage.example/x1'}");

        // Mentions honour the limit they are given, 30 here, unlike the message pages with their
        // fixed 50.
        QTest::newRow("getMentions") << "getMentions" << "cs" << QByteArray("GET") << "/api/v1/mentions" << "limit=30" << ""
                                     << "{}";
        // The cursor precedes the limit, the opposite of the message pages, which send
        // limit=50&before=m0.
        QTest::newRow("getMentions before, then limit") << "getMentions before" << "cs" << QByteArray("GET")
                                                        << "/api/v1/mentions" << "before=n1&limit=30" << "" << "{}";
        QTest::newRow("getQorMentions") << "getQorMentions" << "global" << QByteArray("GET") << "/api/v1/mentions"
                                        << "before=n1&limit=30" << "" << "{}";
        QTest::newRow("markMentionsRead") << "markMentionsRead" << "cs" << QByteArray("POST") << "/api/v1/mentions/read" << ""
                                          << jsonText("{'last_read_mention_id':'n1'}") << "";
        QTest::newRow("markQorMentionsRead") << "markQorMentionsRead" << "global" << QByteArray("POST")
                                             << "/api/v1/mentions/read" << "" << jsonText("{'last_read_mention_id':'n1'}") << "";
        QTest::newRow("deleteMention on the global service") << "deleteMention qor" << "global" << QByteArray("DELETE")
                                                             << "/api/v1/mentions/n1" << "" << "" << "";
        QTest::newRow("deleteMention on the community server") << "deleteMention cs" << "cs" << QByteArray("DELETE")
                                                               << "/api/v1/mentions/n1" << "" << "" << "";

        QTest::newRow("startCall") << "startCall" << "global" << QByteArray("POST") << "/api/v1/dms/d1/call" << "" << ""
                                   << jsonText("{'room':'r','url':'wss://m','token':'t'}");
        // An empty object is an acceptable answer to answerCall; answerAndTranslationDefaults
        // shows that a missing body is accepted too.
        QTest::newRow("answerCall") << "answerCall" << "global" << QByteArray("POST") << "/api/v1/dms/d1/call/answer" << ""
                                    << "" << "{}";
        QTest::newRow("declineCall") << "declineCall" << "global" << QByteArray("POST") << "/api/v1/dms/d1/call/decline" << ""
                                     << "" << "";
        QTest::newRow("leaveCall") << "leaveCall" << "global" << QByteArray("POST") << "/api/v1/dms/d1/call/leave" << ""
                                   << "" << "";
        // The target language goes out under the key "to". The answer {} does not fail, as the
        // missing texts are replaced by defaults.
        QTest::newRow("translate a direct message") << "translate dm" << "global" << QByteArray("POST")
                                                    << "/api/v1/dm/messages/m1/translate" << "" << jsonText("{'to':'de'}") << "{}";
        QTest::newRow("translate a channel message") << "translate channel" << "cs" << QByteArray("POST")
                                                     << "/api/v1/messages/m1/translate" << "" << jsonText("{'to':'de'}") << "{}";
        QTest::newRow("embed image of a direct message") << "embed dm" << "global" << QByteArray("GET")
                                                         << "/api/v1/dm/embeds/e1/image" << "" << "" << "{}";
        QTest::newRow("embed image of a channel message") << "embed channel" << "cs" << QByteArray("GET")
                                                          << "/api/v1/embeds/e1/image" << "" << "" << "{}";
        // The word "events" is a marker and not JSON. It makes the test body parse the request and
        // look inside it, where the other rows compare bytes.
        QTest::newRow("postClientErrors") << "postClientErrors" << "global" << QByteArray("POST")
                                          << "/api/v1/diagnostics/client-errors" << "" << "events" << "";
        QTest::newRow("postBatteryReport") << "postBatteryReport" << "global" << QByteArray("POST")
                                           << "/api/v1/diagnostics/battery" << "" << jsonText("{'level':40}") << "";
    }

    // Runs one row: scripts the answer, performs the operation and compares the journal entry with
    // the row. The answer must suit the operation, because the outcome has to succeed before the
    // request is looked at.
    void requestsOnTheWire()
    {
        QFETCH(QString, op);
        QFETCH(QString, backend);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        QFETCH(QString, answer);

        const QString listener = backend == QLatin1String("global") ? QStringLiteral("global") : csListener;
        // An empty answer column becomes a reply without a body, any other text is sent as JSON.
        // The answer is tied to the row's method, path and listener.
        script(method, path, listener,
               answer.isEmpty() ? Reply::empty() : Reply::bytes(answer.toUtf8(), "application/json"));
        // Checked before the call because value() returns an empty std::function for an unknown
        // name, and calling that throws std::bad_function_call. A mistyped name in a row is
        // reported by name instead.
        QVERIFY2(operations().contains(op), qPrintable(op));
        // The function copied out of the table and the task it returns are temporaries of this
        // expression, so they last until runToEnd has returned and the outcome is stored.
        const auto outcome = runToEnd(operations().value(op)(*harness->api));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));

        const devservice::JournalEntry entry = onlyEntry();
        // The listener is compared first, since many rows differ from another row in the backend
        // only.
        QCOMPARE(entry.listener, listener);
        QCOMPARE(entry.method, method);
        QCOMPARE(entry.path, path);
        QCOMPARE(entry.query, query);
        // Holds for every row, so each operation in the table has to send the bearer credentials,
        // the diagnostics calls included.
        QVERIFY(entry.bearer);
        if (body == QLatin1String("events")) {
            // The reports go in their own key order, one object per report.
            const QJsonArray events = parsedBody(entry.body).toObject().value("events").toArray();
            QCOMPARE(events.size(), 1);
            QCOMPARE(events[0].toObject().value("message").toString(), QStringLiteral("boom"));
        } else if (body.isEmpty()) {
            // Compared with an empty array so that a stray {} or null sent in place of no body is
            // noticed.
            QCOMPARE(entry.body, QByteArray());
        } else {
            // Byte for byte: the services read some keys in the order written.
            QCOMPARE(entry.body, body.toUtf8());
            // Tested as a prefix, so a parameter after the type, such as a charset, does not fail
            // the row.
            QVERIFY(entry.header("Content-Type").startsWith("application/json"));
        }
    }

    // Checks the upload as one multipart request and, through the callback, its progress. The part
    // is always announced as avatar.jpg of type image/jpeg here, though the bytes begin like
    // another format: the client labels the data without looking at it or converting it.
    void avatarUploadIsMultipartJpeg()
    {
        script("POST", "/api/v1/me/avatar", "global",
               Reply::json(QJsonObject{{"avatar_url", "/a"}, {"avatar_thumb_url", "/t"}, {"avatar_hash", "h1"}}));
        // The callback appends to this list by reference, so the list has to outlive the upload;
        // runToEnd finishes before the function reads it.
        QList<QPair<qint64, qint64>> progress;
        auto avatar = harness->api->avatar();
        // The length is given by hand and must match the literal: one byte for \x89 and 21
        // characters after it make 22. A larger number would read past the literal, a smaller one
        // would cut the data.
        const QByteArray image = QByteArray("\x89PNG-but-labelled-jpeg", 22);
        const auto outcome = runToEnd(avatar->uploadAvatar(image, [&](qint64 sent, qint64 total) { progress.append({sent, total}); }));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->avatarHash(), QStringLiteral("h1"));

        const devservice::JournalEntry entry = onlyEntry();
        QCOMPARE(entry.listener, QStringLiteral("global"));
        // The boundary is chosen per request, so just the start of the header is fixed, and the
        // parts are looked for inside the body instead of comparing it whole.
        QVERIFY(entry.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(entry.body.contains("Content-Disposition: form-data; name=\"file\"; filename=\"avatar.jpg\""));
        QVERIFY(entry.body.contains("Content-Type: image/jpeg"));
        QVERIFY(entry.body.contains(image));  // sent unchanged
        // At least one report must have arrived before last() is called, which is not allowed on
        // an empty list. The final report has to show everything sent, with both numbers equal.
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().first, progress.last().second);
    }

    void avatarAnswerNeedsAllThreeTexts()
    {
        // The answer holds both URLs and leaves out avatar_hash, the one text the previous test
        // has in addition. That gap alone turns the successful upload into a DataError.
        script("POST", "/api/v1/me/avatar", "global", Reply::json(QJsonObject{{"avatar_url", "/a"}, {"avatar_thumb_url", "/t"}}));
        auto avatar = harness->api->avatar();
        const auto outcome = runToEnd(avatar->uploadAvatar("x"));
        QVERIFY(outcome.errorAs<DataError>());
    }

    // --- answer rules of the endpoints ---------------------------------------------------------

    void channelPageAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");  // "" for no body
        QTest::addColumn<int>("count");
        // For a channel page no body, a null list and a missing key all mean an empty page. The
        // direct-message page is stricter: dmPageAnswers expects a missing body to fail.
        QTest::newRow("no body") << QByteArray() << 0;
        QTest::newRow("messages null") << jsonBytes("{'messages':null}") << 0;
        QTest::newRow("no messages key") << QByteArray("{}") << 0;
        QTest::newRow("two messages")
            << QJsonDocument(QJsonObject{{"messages", QJsonArray{messageJson("m1"), messageJson("m2")}}}).toJson() << 2;
    }

    // Only the number of messages is compared, as this test is about which answer shapes count as
    // a page. An empty array in the row stands for status 200 without a body, which is not the
    // same answer as {}.
    void channelPageAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        script("GET", "/api/v1/channels/c1/messages", csListener,
               answer.isEmpty() ? Reply::empty(200) : Reply::bytes(answer, "application/json"));
        auto messages = harness->api->messages();
        const auto outcome = runToEnd(messages->getMessages("c1"));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->size(), count);
    }

    void editAnswerUnwrapsAndCopiesMentions_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("mentions");
        const QJsonArray mention{QJsonObject{{"type", "user"}, {"id", "u2"}, {"name", "Bo"}}};
        // Gives the inner message a mentions key with an empty list. It is the presence of the
        // key, not its length, that the next rows tell apart.
        QJsonObject withOwn = messageJson();
        withOwn.insert("mentions", QJsonArray{});
        // The message has no mentions of its own, so the one beside it is copied in and the count
        // is 1.
        QTest::newRow("wrapped, mentions beside it") << QJsonObject{{"message", messageJson()}, {"mentions", mention}} << 1;
        // The inner message has an empty list, so the outer mention is ignored and the count stays
        // 0. Copying whenever the inner list is empty would give 1 and fail here.
        QTest::newRow("wrapped, own mentions win") << QJsonObject{{"message", withOwn}, {"mentions", mention}} << 0;
        QTest::newRow("the message itself") << messageJson() << 0;
        // A complete message that also has a "message" key set to null. Null must be treated like
        // a missing wrapper, so the outer object is read as the message.
        QJsonObject nullWrapped = messageJson();
        nullWrapped.insert("message", QJsonValue::Null);
        QTest::newRow("message null: the answer itself") << nullWrapped << 0;
    }

    // The id is checked together with the count, which proves that the right level of the answer
    // was read in each case.
    void editAnswerUnwrapsAndCopiesMentions()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, mentions);
        script("PATCH", "/api/v1/messages/m1", csListener, Reply::json(answer));
        auto messages = harness->api->messages();
        const auto outcome = runToEnd(messages->editMessage("m1", "x"));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->messageId(), QStringLiteral("m1"));
        QCOMPARE(outcome.value->mentions().size(), mentions);
    }

    // Null under "message" falls back to the answer itself, but a text does not: it is a data
    // error and not another reason to read the outer object.
    void editAnswerWithAMessageOfTheWrongTypeFails()
    {
        script("PATCH", "/api/v1/messages/m1", csListener, Reply::json(QJsonObject{{"message", "text"}}));
        auto messages = harness->api->messages();
        QVERIFY(runToEnd(messages->editMessage("m1", "x")).errorAs<DataError>());
    }

    // The wrapped form that editMessage accepts is refused here. Read directly, the answer has
    // none of the message fields at its top level, so the result is a DataError.
    void dmEditAnswerIsNotUnwrapped()
    {
        script("PATCH", "/api/v1/dms/d1/messages/m1", "global", Reply::json(QJsonObject{{"message", messageJson()}}));
        auto dms = harness->api->dms();
        QVERIFY(runToEnd(dms->editDmMessage("d1", "m1", "x")).errorAs<DataError>());
    }

    void dmPageAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("partnerLastRead");  // "-" for none
        QTest::addColumn<bool>("hasReadAt");
        // Differs from the channel page, where the same answer is an empty page.
        QTest::newRow("no body fails") << QByteArray() << false << "-" << false;
        QTest::newRow("empty object") << QByteArray("{}") << true << "-" << false;
        QTest::newRow("read marker") << jsonBytes("{'partner_last_read_message_id':'m9','partner_read_at':'2024-05-01T12:00:00Z'}")
                                     << true << "m9" << true;
        // An unreadable time is dropped and the page still succeeds, with no read time. The next
        // row shows the limit of that leniency: a marker id that is a number fails the whole page.
        QTest::newRow("read time that is no date") << jsonBytes("{'partner_read_at':'yesterday'}") << true << "-" << false;
        QTest::newRow("read marker of the wrong type") << jsonBytes("{'partner_last_read_message_id':5}") << false << "-"
                                                       << false;
    }

    // The text "-" stands for an absent marker, because a table column cannot hold an optional as
    // simply; value_or maps the result to the same text.
    void dmPageAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        QFETCH(QString, partnerLastRead);
        QFETCH(bool, hasReadAt);
        script("GET", "/api/v1/dms/d1/messages", "global",
               answer.isEmpty() ? Reply::empty(200) : Reply::bytes(answer, "application/json"));
        auto dms = harness->api->dms();
        const auto outcome = runToEnd(dms->getDmMessages("d1"));
        QCOMPARE(outcome.ok(), ok);
        // Rows that must fail end here, before the value is used, since a failed outcome has no
        // page to read.
        if (!ok) {
            QVERIFY(!outcome.errorAs<ApiError>());  // a data error, not an ApiError kind
            return;
        }
        QCOMPARE(outcome.value->partnerLastReadMessageId.value_or("-"), partnerLastRead);
        QCOMPARE(outcome.value->partnerReadAt.has_value(), hasReadAt);
    }

    void unreadCounts_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // "id=count,…" sorted; "fail" for a data error
        QTest::addColumn<int>("requests");
        // An empty id list is answered by the client itself: the call succeeds with an empty
        // result and the journal stays empty.
        QTest::newRow("no ids: no request") << QStringList{} << QByteArray() << "" << 0;
        // An entry without unread_count is kept and counts as 0, so the key "a" must appear in the
        // result. Without the map, in the two rows after this, there is no key at all.
        QTest::newRow("empty entry counts 0") << QStringList{"a"} << jsonBytes("{'unread_counts':{'a':{}}}") << "a=0" << 1;
        QTest::newRow("no map") << QStringList{"a"} << QByteArray("{}") << "" << 1;
        QTest::newRow("null map") << QStringList{"a"} << jsonBytes("{'unread_counts':null}") << "" << 1;
        // Counts are cut and not rounded: 3.9 becomes 3. A channel with 0 unread stays in the
        // result, which gives "a=3,b=0".
        QTest::newRow("fractions dropped, zero kept")
            << QStringList{"a", "b"}
            << jsonBytes("{'unread_counts':{'a':{'unread_count':3.9,'first_unread_message_id':'m1'},'b':{'unread_count':0}}}")
            << "a=3,b=0" << 1;
        // A bare number in place of the entry object fails the whole call instead of being read as
        // the count.
        QTest::newRow("entry that is no object") << QStringList{"a"} << jsonBytes("{'unread_counts':{'a':2}}") << "fail" << 1;
        QTest::newRow("first unread of the wrong type")
            << QStringList{"a"} << jsonBytes("{'unread_counts':{'a':{'first_unread_message_id':7}}}") << "fail" << 1;
        QTest::newRow("no body") << QStringList{"a"} << QByteArray() << "fail" << 1;
    }

    // Compares the number of requests before the outcome, so the row without ids also proves that
    // nothing was sent. The answer is scripted for that row too, but is never asked for.
    void unreadCounts()
    {
        QFETCH(QStringList, ids);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        script("POST", "/api/v1/dms/unread-counts", "global",
               answer.isEmpty() ? Reply::empty(200) : Reply::bytes(answer, "application/json"));
        auto dms = harness->api->dms();
        const auto outcome = runToEnd(dms->getDmUnreadCounts(ids));
        QCOMPARE(int(service->control().journal().size()), requests);
        if (expected == QLatin1String("fail")) {
            QVERIFY(!outcome.ok() && !outcome.errorAs<ApiError>());
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        // The result is turned into "id=count" texts and sorted, so the comparison does not depend
        // on the iteration order of the container.
        QStringList got;
        for (auto it = outcome.value->constBegin(); it != outcome.value->constEnd(); ++it)
            got << it.key() + "=" + QString::number(it->unreadCount);
        got.sort();
        QCOMPARE(got.join(','), expected);
    }

    // Answers with a success status that lack something the operation needs. They run by name
    // through the same operations table as the wire test, so the path here has to match what the
    // operation requests.
    void requiredAnswers_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QByteArray>("answer");
        // The list of channels is required: {} fails here, while the same answer is an empty page
        // for getMessages and getDmMessages.
        QTest::newRow("getDms without list") << "getDms" << QByteArray("GET") << "/api/v1/dms" << "global" << QByteArray("{}");
        QTest::newRow("createDm without body") << "createDm" << QByteArray("POST") << "/api/v1/dms" << "global" << QByteArray();
        QTest::newRow("sendDmMessage without body") << "sendDmMessage" << QByteArray("POST") << "/api/v1/dms/d1/messages"
                                                    << "global" << QByteArray();
        QTest::newRow("sendMessage without body") << "sendMessage" << QByteArray("POST") << "/api/v1/channels/c1/messages"
                                                  << "cs" << QByteArray();
        QTest::newRow("forward without message id") << "forwardDmMessage" << QByteArray("POST")
                                                    << "/api/v1/dms/d1/messages/m1/forward" << "global"
                                                    << jsonBytes("{'content':'x'}");
        QTest::newRow("slot with a bad expiry") << "initUpload" << QByteArray("POST") << "/api/v1/channels/c1/attachments/init"
                                                << "cs"
                                                << jsonBytes("{'attachment_id':'x','upload_url':'https://s/x','expires_at':'soon'}");
        // A missing expiry is as fatal as an unreadable one. Compare partner_read_at on the
        // message page, where a bad date is merely dropped.
        QTest::newRow("slot without expiry") << "initDmUpload" << QByteArray("POST") << "/api/v1/dms/d1/attachments/init"
                                             << "global" << jsonBytes("{'attachment_id':'x','upload_url':'https://s/x'}");
        QTest::newRow("confirmation without status") << "confirmUpload" << QByteArray("POST")
                                                     << "/api/v1/attachments/x1/confirm" << "cs" << QByteArray("{}");
        // A null URL counts as no URL, so the download fails instead of yielding an empty address.
        QTest::newRow("download without url") << "downloadUrl" << QByteArray("GET") << "/api/v1/attachments/x1/download"
                                              << "cs" << jsonBytes("{'url':null}");
        // Leaving the provider out is fine, as answerAndTranslationDefaults shows, but a number in
        // its place fails the translation.
        QTest::newRow("translation with a provider that is no text")
            << "translate dm" << QByteArray("POST") << "/api/v1/dm/messages/m1/translate" << "global"
            << jsonBytes("{'translated':'Hallo','provider':3}");
        QTest::newRow("mention page that is a list") << "getMentions" << QByteArray("GET") << "/api/v1/mentions" << "cs"
                                                     << QByteArray("[]");
        QTest::newRow("mention item of the wrong type")
            << "getMentions" << QByteArray("GET") << "/api/v1/mentions" << "cs"
            << jsonBytes("{'mentions':[{'mention_id':'n1','is_read':'no'}]}");
    }

    // Each row must fail in the same way, whichever area the operation belongs to. The two type
    // checks keep a wrongly scripted path or a refused request from passing as a data error.
    void requiredAnswers()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, backend);
        QFETCH(QByteArray, answer);
        script(method, path, backend == QLatin1String("cs") ? csListener : QStringLiteral("global"),
               answer.isEmpty() ? Reply::empty(200) : Reply::bytes(answer, "application/json"));
        const auto outcome = runToEnd(operations().value(op)(*harness->api));
        QVERIFY(!outcome.ok());
        // A data error: neither an ApiError kind nor a transport failure.
        QVERIFY(!outcome.errorAs<ApiError>());
        QVERIFY(!outcome.errorAs<TransportFailure>());
    }

    void callStart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // "busy", "room|url|token", or "error <status>"
        // The body says that the call is not busy and even offers a room, yet the status 409
        // decides.
        QTest::newRow("409 is busy whatever the body says") << 409 << jsonBytes("{'busy':false,'room':'r','token':'t'}") << "busy";
        // With status 200 the busy flag decides instead, and it wins over a room in the same
        // answer.
        QTest::newRow("200 busy") << 200 << jsonBytes("{'busy':true,'room':'r'}") << "busy";
        QTest::newRow("200 credentials") << 200 << jsonBytes("{'room':'r','url':'wss://m','token':'t'}") << "r|wss://m|t";
        // "||" is the joined form of three empty texts. A 200 without a body is a started call
        // with empty credentials, not a failure, and nulls in the next row are read the same way.
        QTest::newRow("200 without body") << 200 << QByteArray() << "||";
        QTest::newRow("200 with nulls") << 200 << jsonBytes("{'room':null,'busy':false}") << "||";
        // Success means exactly 200 here: 201 is reported as an HTTP error although it belongs to
        // the 2xx range.
        QTest::newRow("201 fails") << 201 << QByteArray("{}") << "error 201";
        QTest::newRow("500 fails") << 500 << QByteArray("{}") << "error 500";
    }

    // The kind of expectation is read from the text itself: a prefix "error", the word "busy", or
    // credentials joined by bars. The answer is sent with the row's status even when it is empty.
    void callStart()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        script("POST", "/api/v1/dms/d1/call", "global", Reply::bytes(answer, "application/json", status));
        const auto outcome = runToEnd(harness->api->startCall("d1"));
        if (expected.startsWith("error")) {
            const auto error = outcome.errorAs<ApiError>();
            // The pointer is tested first, so a different kind of failure ends in a failed check
            // and not in a null dereference. The status is then rebuilt as text, for example
            // "error 201", to match the column.
            QVERIFY(error && error->is<ApiHttpError>());
            QCOMPARE(QStringLiteral("error ") + QString::number(error->as<ApiHttpError>()->statusCode), expected);
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        if (expected == QLatin1String("busy")) {
            QCOMPARE(*outcome.value, CallStartResult::busyResult());
            return;
        }
        // A result that is not busy is expected to hold credentials, which is why they are
        // dereferenced right after this check.
        QVERIFY(!outcome.value->busy);
        const CallCredentials& c = *outcome.value->credentials;
        QCOMPARE(c.room + "|" + c.url + "|" + c.token, expected);
    }

    // Three operations in one test, each with its own scripted answer, since their paths differ.
    // Missing values become defaults: empty credentials for a call, and for a translation an empty
    // text with "und" as the second value.
    void answerAndTranslationDefaults()
    {
        script("POST", "/api/v1/dms/d1/call/answer", "global", Reply::empty(200));
        const auto answered = runToEnd(harness->api->answerCall("d1"));
        QVERIFY(answered.ok());
        QCOMPARE(*answered.value, CallCredentials{});

        script("POST", "/api/v1/messages/m1/translate", csListener, Reply::json(QJsonObject{{"translated", "Hallo"}}));
        const auto translated = runToEnd(harness->api->translateMessage(false, "m1", "de"));
        QVERIFY(translated.ok());
        QCOMPARE(*translated.value, (TranslationResult{"Hallo", "und"}));

        script("POST", "/api/v1/dm/messages/m1/translate", "global", Reply::empty(200));
        const auto empty = runToEnd(harness->api->translateMessage(true, "m1", "de"));
        QVERIFY(empty.ok());
        QCOMPARE(*empty.value, (TranslationResult{"", "und"}));
    }

    void mentionCursor_data()
    {
        QTest::addColumn<bool>("global");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("answerCursor");  // "" for none
        QTest::addColumn<QString>("expected");      // "-" for null
        // A page of 30 at a limit of 30 is full, and the ids run from n0 to n29, so the cursor is
        // n29. The "zz" in the answer has to be ignored on the global service.
        QTest::newRow("global full page: last id") << true << 30 << "zz" << "n29";
        // 29 items are fewer than the limit of 30, so there is no further page and the cursor is
        // null, again despite the "zz".
        QTest::newRow("global short page: null") << true << 29 << "zz" << "-";
        QTest::newRow("global empty page: null") << true << 0 << "zz" << "-";
        // The community server's own cursor is taken over even for a short page. In the row after
        // it a full page without a cursor gives null, so the last id is not used as a substitute
        // there.
        QTest::newRow("server: the answer's cursor") << false << 29 << "zz" << "zz";
        QTest::newRow("server full page without cursor: null") << false << 30 << "" << "-";
    }

    void mentionCursor()
    {
        QFETCH(bool, global);
        QFETCH(int, items);
        QFETCH(QString, answerCursor);
        QFETCH(QString, expected);
        // The items are numbered from 0, which is what makes n29 the last id of a full page. They
        // carry no kind, so the check at the end of the test sees what the client fills in.
        QJsonArray mentions;
        for (int i = 0; i < items; ++i)
            mentions.append(QJsonObject{{"mention_id", QStringLiteral("n%1").arg(i)}, {"created_at", "2024-05-01T12:00:00Z"}});
        // The unread total is fixed at 4 and unrelated to the number of items, so it must come
        // from the answer and not from counting the page.
        QJsonObject answer{{"mentions", mentions}, {"total_unread", 4}};
        if (!answerCursor.isEmpty())
            answer.insert("next_cursor", answerCursor);
        script("GET", "/api/v1/mentions", global ? QStringLiteral("global") : csListener, Reply::json(answer));
        auto api = harness->api->mentions();
        // The limit of 30 is the number the rows are built around; changing it here would shift
        // the border between a full and a short page.
        const auto outcome = runToEnd(global ? api->getQorMentions(30) : api->getMentions(30));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->mentions.size(), items);
        QCOMPARE(outcome.value->nextCursor.value_or("-"), expected);
        QCOMPARE(outcome.value->totalUnread, 4);
        // The first item exists only on a page that is not empty. Without a kind in the answer, a
        // mention from the global service is taken as dm, one from the community server as
        // unknown.
        if (items > 0)
            QCOMPARE(outcome.value->mentions[0].kind, global ? MentionSourceKind::dm : MentionSourceKind::unknown);
    }

    // Missing body, missing cursor and missing total all have harmless defaults here, whereas
    // requiredAnswers shows that a list in place of the page object fails.
    void mentionPageWithoutBodyIsEmpty()
    {
        script("GET", "/api/v1/mentions", "global", Reply::empty(200));
        auto api = harness->api->mentions();
        const auto outcome = runToEnd(api->getQorMentions(30));
        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->mentions.isEmpty());
        QVERIFY(!outcome.value->nextCursor);
        QCOMPARE(outcome.value->totalUnread, 0);
    }

    void acceptedCounts_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("expected");
        // A 204 means that nothing was accepted, so the result is 0 and not the number of reports
        // sent.
        QTest::newRow("reports 204") << "errors" << 204 << QByteArray() << 0;
        QTest::newRow("reports accepted") << "errors" << 200 << jsonBytes("{'accepted':3}") << 3;
        QTest::newRow("reports accepted with a fraction") << "errors" << 200 << jsonBytes("{'accepted':1.9}") << 1;
        // When a 200 does not name a count, the number sent stands in for it. The test sends two
        // error reports, hence 2; for the single battery report the same rule gives 1.
        QTest::newRow("reports without count: the number sent") << "errors" << 200 << QByteArray("{}") << 2;
        QTest::newRow("battery 204") << "battery" << 204 << QByteArray() << 0;
        // An explicit 0 is kept. Treating 0 like a missing count would give 1 here.
        QTest::newRow("battery accepted") << "battery" << 200 << jsonBytes("{'accepted':0}") << 0;
        QTest::newRow("battery without count") << "battery" << 200 << QByteArray("{}") << 1;
        QTest::newRow("battery without body") << "battery" << 200 << QByteArray() << 1;
    }

    // Covers both diagnostics calls with one body. The conditional evaluates a single branch, so
    // one request goes out per row, either two copies of the report or one battery object.
    void acceptedCounts()
    {
        QFETCH(QString, op);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, expected);
        const bool errors = op == QLatin1String("errors");
        script("POST", errors ? "/api/v1/diagnostics/client-errors" : "/api/v1/diagnostics/battery", "global",
               answer.isEmpty() ? Reply::empty(status) : Reply::bytes(answer, "application/json", status));
        ClientError report;
        report.message = QStringLiteral("x");
        const auto outcome = runToEnd(errors ? harness->api->postClientErrors({report, report})
                                             : harness->api->postBatteryReport(QJsonObject{{"level", 1}}));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(*outcome.value, expected);
    }

    // The client returns 0 for an empty list without contacting the service. No answer is
    // scripted, because none should be needed.
    void noReportsSendNothing()
    {
        const auto outcome = runToEnd(harness->api->postClientErrors({}));
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, 0);
        QVERIFY(service->control().journal().isEmpty());
    }

    // The guarded column says how the failure appears to the caller: true for an ApiError of the
    // network kind, false for the bare TransportFailure of the attachment area.
    void communityRequestsWithoutServerFailBeforeTheWire_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("guarded");
        QTest::newRow("message area") << "getMessages" << true;
        QTest::newRow("mention area") << "getMentions" << true;
        QTest::newRow("translation") << "translate channel" << true;
        QTest::newRow("attachment area: raw failure") << "initUpload" << false;
        QTest::newRow("attachment download: raw failure") << "downloadUrl" << false;
    }

    // The operations are those that go to the community server, run with no server selected.
    // Whatever form the error takes, the journal must stay empty, so the failure arises in the
    // client before a request is sent.
    void communityRequestsWithoutServerFailBeforeTheWire()
    {
        QFETCH(QString, op);
        QFETCH(bool, guarded);
        // Has to come before the operation runs, as init builds the harness anew for the row.
        harness->selectNone();
        const auto outcome = runToEnd(operations().value(op)(*harness->api));
        QVERIFY(!outcome.ok());
        if (guarded) {
            const auto error = outcome.errorAs<ApiError>();
            QVERIFY(error && error->is<ApiNetworkError>());
        } else {
            const auto failure = outcome.errorAs<TransportFailure>();
            QVERIFY(failure);
            // For the attachment area the missing server shows up as a cancelled transport, not as
            // an HTTP status.
            QCOMPARE(failure->kind, FailureKind::Cancelled);
        }
        QVERIFY(service->control().journal().isEmpty());
    }

    // Even when the service does answer, here with 413, the attachment area passes the failure on
    // as a TransportFailure with its status and does not turn it into an ApiError. Callers that
    // handle ApiError alone would miss it.
    void attachmentFailuresStayTransportFailures()
    {
        script("POST", "/api/v1/dms/d1/attachments/init", "global", Reply::error(413, "File too large", "file_too_large"));
        auto attachments = harness->api->attachments();
        const auto outcome = runToEnd(attachments->initDmUpload("d1", "big.bin", "application/octet-stream", 1));
        const auto failure = outcome.errorAs<TransportFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), 413);
        QVERIFY(!outcome.errorAs<ApiError>());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in a
// source file, so its generated meta-object code has to be included after it, as the last line
// does.
QTEST_GUILESS_MAIN(ConversationEndpointsTest)
#include "ConversationEndpointsTest.moc"
