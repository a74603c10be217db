// The conversation endpoints end to end against the local service: what the client sends is
// what the service keeps and answers, its refusals arrive as the right failures, the attachment
// upload runs its three steps, the download-address cache saves requests, and calls, mentions
// and direct messages behave as two people using them would see.

#include "ConversationTestSupport.h"

#include "core/api/real/RealAttachmentApi.h"
#include "core/diagnostics/StackTrace.h"
#include "core/state/Clock.h"
#include "devservice/world/MessageData.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebSocket>
#include <QTcpSocket>
#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

namespace {

// Runs the expression once and fails the test with its error when it failed.
#define CH_OK(expr)                                                                                   \
    do {                                                                                              \
        const auto& chOutcome = (expr);                                                               \
        QVERIFY2(chOutcome.ok(), qPrintable(describeException(chOutcome.error).text()));              \
    } while (false)

// Turns the failure of a call into one number that a table row can hold. A null pointer, meaning
// the call succeeded, gives 0; so does an error that matches none of the types below.
int httpStatusOf(const std::exception_ptr& error)
{
    if (!error)
        return 0;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        // An ApiError wraps one of several kinds. The general one brings its status along, while
        // validation and sign-in failures have types of their own and are mapped here to 422 and
        // 401.
        if (e.is<ApiHttpError>())
            return e.as<ApiHttpError>()->statusCode;
        if (e.is<ApiValidationError>())
            return 422;
        if (e.is<ApiUnauthorized>())
            return 401;
    } catch (const TransportFailure& f) {
        return f.status();
    } catch (...) {
    }
    return 0;
}

// Answers every request with the given status and an empty body, and counts them.
class StatusServer : public QTcpServer {
public:
    // No port is given to listen(), so the system picks a free one and url() has to read it back
    // from serverPort().
    explicit StatusServer(int status) : status_(status)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // TCP may deliver a request in several pieces, so the bytes are gathered and the
                // checks below run again on each arrival until head and body are complete.
                received_ += socket->readAll();
                if (!received_.contains("\r\n\r\n"))
                    return;
                const qsizetype headEnd = received_.indexOf("\r\n\r\n") + 4;
                // The search runs on a lower-case copy because header names may come in any case.
                // Lower-casing keeps the length, so the position found also fits the original
                // bytes.
                const qsizetype lengthAt = received_.toLower().indexOf("content-length: ");
                // The 16 is the length of "content-length: ". With the header "Content-Length: 3"
                // at position 40, its line ends at 57, and 57 - 40 - 16 leaves one character, the
                // "3". Without the header the body counts as empty.
                const qsizetype length =
                    lengthAt < 0 ? 0 : received_.mid(lengthAt + 16, received_.indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong();
                // Answering before the whole body has arrived would close the socket while the
                // client is still sending, and it could then report a broken connection in place
                // of the status under test.
                if (received_.size() - headEnd < length)
                    return;
                ++requests;
                // The answer declares an empty body and the end of the connection, so the client
                // need not wait for more. disconnectFromHost() closes only after the pending bytes
                // are written.
                socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/upload?sig=abc").arg(serverPort()); }
    int requests = 0;

private:
    int status_;
    // One buffer for the whole server, not one per socket: each test row makes its own server and
    // expects a single upload on it.
    QByteArray received_;
};

// A bare gateway connection: identifies with a token and collects the events it gets.
struct GatewayListener {
    QWebSocket socket;
    QList<QJsonObject> frames;

    GatewayListener()
    {
        // The service runs on this machine, so a proxy configured for the application must not
        // come between.
        socket.setProxy(QNetworkProxy::NoProxy);
        // The lambda holds this, so a listener has to stay where it was built. Having the socket
        // as context ends the connection together with it.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& frame) { frames.append(QJsonDocument::fromJson(frame.toUtf8()).object()); });
    }
    bool open(const QString& baseUrl, const QString& token)
    {
        // The spy has to exist before open(), or the signal could pass unseen. The order after
        // that is fixed: connect, identify with the token, then wait for READY, so that callers
        // send their commands on an accepted session.
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(DevServiceFixture::gatewayUrl(baseUrl));
        if (!connected.wait(10000))
            return false;
        command("IDENTIFY", QJsonObject{{"token", token}});
        return waitFor("READY").has_value();
    }
    void command(const QString& op, const QJsonObject& data)
    {
        // Commands carry their name under "op" and their data under "d"; the events read back in
        // waitFor() are named under "t" instead.
        const QJsonObject frame{{"op", op}, {"d", data}};
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    // The data of the first event of that name (waiting up to 5 s for it).
    std::optional<QJsonObject> waitFor(const QString& name)
    {
        // The search covers every frame received since the socket opened and removes none. An
        // event that came before the call is therefore found at once, and a second wait for the
        // same name returns the first event again. Listen for one event of a name per listener, or
        // compare ids.
        std::optional<QJsonObject> found;
        (void)QTest::qWaitFor([&] {
            // qWaitFor runs the event loop between two looks at the list, which is what lets new
            // frames arrive. Its own result is dropped because found already tells whether the
            // event came.
            for (const QJsonObject& f : frames) {
                if (f.value("t").toString() == name) {
                    found = f.value("d").toObject();
                    return true;
                }
            }
            return false;
        }, 5000);
        return found;
    }
};

}  // namespace

// One service lives for the whole class, so messages, channels and attachments left by one test
// are still there for the next, and QTest runs the slots in the order they are declared. The
// harness, in contrast, is new for each test.
class ConversationServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Built on the service and declared after it, so it is also destroyed first.
    std::unique_ptr<ConversationHarness> harness;
    QString demoId;
    QString otherId;   // a second account, a member of the first server
    QString strangerId;  // an account that belongs to no server

    // Counts the journal entries whose path contains the text. init() empties the journal, so the
    // number covers the running test alone; attachment ids are passed in to single out the lookups
    // of one file.
    int requestsTo(const QString& pathPart)
    {
        return int(requestsWhere(*service, [&](const devservice::JournalEntry& entry) {
                       return entry.path.contains(pathPart);
                   }).size());
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        // A failed check in initTestCase() makes QTest skip all the tests, which would otherwise
        // dereference a missing user.
        QVERIFY(service->demoUser());
        demoId = service->demoUser()->userId;
        otherId = service->world().addUser("bo@corvidhall.test", "bo-password-1", "bo", "Bo").userId;
        strangerId = service->world().addUser("cy@corvidhall.test", "cy-password-1", "cy", "Cy").userId;
        // The membership is written straight into the service's data, and for the first server
        // only. The second server stays closed to this account, and the stranger joins neither;
        // the permission rows below build on both facts.
        service->world().servers().front().memberIds.append(otherId);
    }

    void init()
    {
        harness = std::make_unique<ConversationHarness>(*service);
        // The address cache is static, so it outlives the harness and would carry entries over
        // from the test before.
        RealAttachmentApi::clearUrlCache();
        service->control().clearFaults();
        // Cleared last, so that nothing recorded earlier enters the request counts.
        service->control().clearJournal();
    }

    void cleanup()
    {
        // Runs even after a test stopped at a failed check, perhaps while signed in as someone
        // else. The next test gets a new harness and starts as the demo user again.
        harness.reset();
    }

    void demoChannelOpensWithAWelcome()
    {
        auto messages = harness->api->messages();
        const auto page = runToEnd(messages->getMessages(harness->channelId(0, "general")));
        // CH_OK returns from the test on failure, so the value may be read on the lines after it.
        CH_OK(page);
        QVERIFY(!page.value->isEmpty());
        QVERIFY(page.value->first().content().startsWith(QStringLiteral("Welcome to ")));
        QCOMPARE(page.value->first().authorId(), demoId);
    }

    // The page sizes below are absolute, so the channel has to be empty at the start. The test
    // uses "announcements" for this, while others write to "general", and it removes both of its
    // messages at the end.
    void channelMessageLifecycle()
    {
        const QString channel = harness->channelId(0, "announcements");
        auto messages = harness->api->messages();
        // A mention is written as @ followed by the user's id, not the name; the service turns it
        // into an entry of mentions().
        const auto sent = runToEnd(messages->sendMessage(channel, "Hello @" + otherId));
        CH_OK(sent);
        QCOMPARE(sent.value->channelId(), channel);
        QCOMPARE(sent.value->authorId(), demoId);
        QCOMPARE(sent.value->mentions().size(), 1);
        const QString id = sent.value->messageId();

        const auto reply = runToEnd(messages->sendMessage(channel, "Re", std::nullopt, true, id));
        CH_OK(reply);
        QCOMPARE(reply.value->replyToId().value_or(QString()), id);

        // The service answers an edit wrapped, with the mentions beside the message.
        const auto edited = runToEnd(messages->editMessage(id, "Hello again @" + otherId));
        CH_OK(edited);
        QCOMPARE(edited.value->content(), "Hello again @" + otherId);
        QVERIFY(edited.value->updatedAt().has_value());
        QCOMPARE(edited.value->mentions().size(), 1);

        // The emoji is spelled as UTF-8 bytes, so it does not depend on the encoding of this
        // source. Its four bytes become two UTF-16 units in a QString, and the check below shows
        // that they come back unchanged.
        CH_OK(runToEnd(messages->toggleReaction(channel, id, QString::fromUtf8("\xF0\x9F\x91\x8D"))));
        auto page = runToEnd(messages->getMessages(channel));
        CH_OK(page);
        // Pages run from oldest to newest: index 0 is the message that was sent first, the one
        // with the reaction.
        QCOMPARE(page.value->size(), 2);
        QCOMPARE(page.value->at(0).reactions().size(), 1);
        QCOMPARE(page.value->at(0).reactions()[0].emoji(), QString::fromUtf8("\xF0\x9F\x91\x8D"));
        QVERIFY(page.value->at(0).reactions()[0].me());
        // The same call removes what it added before; the page read below confirms it with zero
        // reactions.
        CH_OK(runToEnd(messages->toggleReaction(channel, id, QString::fromUtf8("\xF0\x9F\x91\x8D"))));  // off again
        CH_OK(runToEnd(messages->ackChannel(channel, reply.value->messageId())));

        // Paging back from the reply gives the first message alone.
        page = runToEnd(messages->getMessages(channel, reply.value->messageId()));
        CH_OK(page);
        QCOMPARE(page.value->size(), 1);
        QCOMPARE(page.value->at(0).reactions().size(), 0);

        // Deleting the message that was answered leaves the reply in place, so one message
        // remains.
        CH_OK(runToEnd(messages->deleteMessage(id)));
        page = runToEnd(messages->getMessages(channel));
        CH_OK(page);
        QCOMPARE(page.value->size(), 1);
        CH_OK(runToEnd(messages->deleteMessage(reply.value->messageId())));
    }

    void serverDecidesWhoMayDoWhat_data()
    {
        QTest::addColumn<QString>("actor");  // "other" or "stranger"
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::newRow("a non-member cannot read") << "stranger" << "read" << 403;
        QTest::newRow("a non-member cannot post") << "stranger" << "send" << 403;
        QTest::newRow("a member cannot edit another's message") << "other" << "edit" << 403;
        QTest::newRow("a member cannot delete another's message") << "other" << "delete" << 403;
        // 0 is what httpStatusOf() gives for a call without an error, so this row expects success.
        QTest::newRow("a member can react") << "other" << "react" << 0;
        QTest::newRow("a message of another server is unknown") << "other" << "foreign" << 404;
        // The text sent is two spaces, so the service must count blank text as empty.
        QTest::newRow("an empty message is refused") << "other" << "empty" << 422;
    }

    void serverDecidesWhoMayDoWhat()
    {
        QFETCH(QString, actor);
        QFETCH(QString, action);
        QFETCH(int, status);
        const QString channel = harness->channelId(0, "general");
        auto messages = harness->api->messages();
        // Sent by the demo user before the account changes, so that the edit, delete and react
        // rows act on somebody else's message.
        const auto own = runToEnd(messages->sendMessage(channel, "mine"));
        CH_OK(own);
        const QString id = own.value->messageId();

        // The messages object was fetched before this switch and is used after it: the account is
        // taken at the time of the call, not when the object is made.
        harness->signInAs(actor == QLatin1String("other") ? otherId : strangerId);
        std::exception_ptr error;
        if (action == QLatin1String("read"))
            error = runToEnd(messages->getMessages(channel)).error;
        else if (action == QLatin1String("send"))
            error = runToEnd(messages->sendMessage(channel, "hi")).error;
        else if (action == QLatin1String("edit"))
            error = runToEnd(messages->editMessage(id, "changed")).error;
        else if (action == QLatin1String("delete"))
            error = runToEnd(messages->deleteMessage(id)).error;
        else if (action == QLatin1String("react"))
            error = runToEnd(messages->toggleReaction(channel, id, "x")).error;
        else if (action == QLatin1String("empty"))
            error = runToEnd(messages->sendMessage(channel, "  ")).error;
        else if (action == QLatin1String("foreign")) {
            // The second server's channel asked of the first server.
            error = runToEnd(messages->getMessages(harness->channelId(1, "general"))).error;
        }
        QCOMPARE(httpStatusOf(error), status);

        // Only the author may delete the message, so the demo user has to be back before the
        // clean-up.
        harness->signInAs(demoId);
        CH_OK(runToEnd(messages->deleteMessage(id)));
    }

    // The counts below expect this one-to-one channel to hold nothing beforehand. Tests further
    // down forward and send into the same channel, since opening it again yields the same one, so
    // this test has to stay ahead of them.
    void directMessagesBetweenTwoPeople()
    {
        auto dms = harness->api->dms();
        const auto opened = runToEnd(dms->createDm(otherId));
        CH_OK(opened);
        QVERIFY(!opened.value->isGroup());
        QCOMPARE(opened.value->members().size(), 2);
        const QString channel = opened.value->dmChannelId();
        // Opening it again gives the same channel.
        const auto again = runToEnd(dms->createDm(otherId));
        CH_OK(again);
        QCOMPARE(again.value->dmChannelId(), channel);

        const auto first = runToEnd(dms->sendDmMessage(channel, "one"));
        CH_OK(first);
        const auto second = runToEnd(dms->sendDmMessage(channel, "two", first.value->messageId()));
        CH_OK(second);
        QCOMPARE(second.value->replyToId().value_or(QString()), first.value->messageId());

        harness->signInAs(otherId);
        // An id the service does not know is left out of the answer; it neither gets a count of
        // zero nor fails the whole request.
        auto counts = runToEnd(dms->getDmUnreadCounts({channel, "not-a-channel"}));
        CH_OK(counts);
        QCOMPARE(counts.value->value(channel).unreadCount, 2);
        QVERIFY(!counts.value->contains("not-a-channel"));
        // Reading is marked up to a message. Both messages are unread at first, and acknowledging
        // "one" leaves only "two", so the count goes from 2 to 1.
        CH_OK(runToEnd(dms->ackDm(channel, first.value->messageId())));
        counts = runToEnd(dms->getDmUnreadCounts({channel}));
        CH_OK(counts);
        QCOMPARE(counts.value->value(channel).unreadCount, 1);
        // Only the author edits.
        QCOMPARE(httpStatusOf(runToEnd(dms->editDmMessage(channel, first.value->messageId(), "x")).error), 403);

        harness->signInAs(demoId);
        const auto page = runToEnd(dms->getDmMessages(channel));
        CH_OK(page);
        QCOMPARE(page.value->messages.size(), 2);
        // This is the other side of the acknowledgement above: the demo user now sees how far the
        // partner has read, which is the first message and not the second.
        QCOMPARE(page.value->partnerLastReadMessageId.value_or(QString()), first.value->messageId());
        QVERIFY(page.value->partnerReadAt.has_value());
        const auto older = runToEnd(dms->getDmMessages(channel, second.value->messageId()));
        CH_OK(older);
        QCOMPARE(older.value->messages.size(), 1);

        const auto edited = runToEnd(dms->editDmMessage(channel, first.value->messageId(), "uno"));
        CH_OK(edited);
        QCOMPARE(edited.value->content(), QStringLiteral("uno"));
        CH_OK(runToEnd(dms->toggleDmReaction(channel, first.value->messageId(), "ok", QString("e1"))));
        const auto list = runToEnd(dms->getDms());
        CH_OK(list);
        QVERIFY(std::any_of(list.value->begin(), list.value->end(), [&](const DmChannel& c) { return c.dmChannelId() == channel; }));

        // A stranger sees none of it.
        harness->signInAs(strangerId);
        // The answer is 404, where a server channel gives a non-member 403: an outsider to a
        // direct channel is told that it does not exist.
        QCOMPARE(httpStatusOf(runToEnd(dms->getDmMessages(channel)).error), 404);
        harness->signInAs(demoId);
        CH_OK(runToEnd(dms->deleteDmMessage(channel, second.value->messageId())));
    }

    void groupsAndForwarding()
    {
        auto dms = harness->api->dms();
        // Only the other people are listed. The account that creates the group joins by itself and
        // becomes its owner.
        const auto group = runToEnd(dms->createGroup({otherId}, QString("Crew")));
        CH_OK(group);
        QVERIFY(group.value->isGroup());
        QCOMPARE(group.value->ownerId().value_or(QString()), demoId);
        const QString id = group.value->dmChannelId();

        const auto renamed = runToEnd(dms->patchGroup(id, QString("open"), QString("Crew 2")));
        CH_OK(renamed);
        QCOMPARE(renamed.value->name().value_or(QString()), QStringLiteral("Crew 2"));
        QCOMPARE(renamed.value->manageMode(), QStringLiteral("open"));
        CH_OK(runToEnd(dms->addGroupMember(id, strangerId)));
        CH_OK(runToEnd(dms->removeGroupMember(id, strangerId)));

        // Forward a message of the group into the one-to-one channel.
        const auto message = runToEnd(dms->sendDmMessage(id, "pass it on"));
        CH_OK(message);
        const auto direct = runToEnd(dms->createDm(otherId));
        CH_OK(direct);
        // The arguments run from source channel and message to target channel. The result is a new
        // message in the target, which keeps the id of the original in forwardedFrom().
        const auto forwarded = runToEnd(dms->forwardDmMessage(id, message.value->messageId(), direct.value->dmChannelId()));
        CH_OK(forwarded);
        QCOMPARE(forwarded.value->channelId(), direct.value->dmChannelId());
        QCOMPARE(forwarded.value->forwardedFrom().value_or(QString()), message.value->messageId());

        // A member who does not own the group may not delete it; the owner hands it over and leaves.
        harness->signInAs(otherId);
        // The flag true asks to delete the group rather than just leave it.
        QCOMPARE(httpStatusOf(runToEnd(dms->leaveGroup(id, true)).error), 403);
        harness->signInAs(demoId);
        // The third argument names the next owner.
        CH_OK(runToEnd(dms->leaveGroup(id, false, otherId)));
        QCOMPARE(httpStatusOf(runToEnd(dms->getDmMessages(id)).error), 404);
        harness->signInAs(otherId);
        const auto left = runToEnd(dms->getDms());
        CH_OK(left);
        for (const DmChannel& c : *left.value) {
            if (c.dmChannelId() == id)
                QCOMPARE(c.ownerId().value_or(QString()), otherId);
        }
        // The same account made this same call above and got 403. That it succeeds now shows the
        // handover took effect, even if the loop had found no group to check.
        CH_OK(runToEnd(dms->leaveGroup(id, true)));
    }

    void attachmentUploadInThreeSteps_data()
    {
        QTest::addColumn<bool>("dm");
        QTest::newRow("channel attachment") << false;
        QTest::newRow("direct-message attachment") << true;
    }

    void attachmentUploadInThreeSteps()
    {
        QFETCH(bool, dm);
        QString dmChannel;
        if (dm) {
            auto dms = harness->api->dms();
            const auto opened = runToEnd(dms->createDm(otherId));
            CH_OK(opened);
            dmChannel = opened.value->dmChannelId();
        }
        const QByteArray bytes(200'000, 'z');
        auto attachments = harness->api->attachments();
        // Asking for the slot, confirming and fetching the address each have a variant for direct
        // messages; only the upload itself is shared. The flag has to pick the same side in every
        // step, as the two kinds live in separate spaces.
        const auto slot = runToEnd(dm ? attachments->initDmUpload(dmChannel, "z.bin", "application/octet-stream", bytes.size())
                                      : attachments->initUpload(harness->channelId(0, "general"), "z.bin",
                                                                "application/octet-stream", bytes.size()));
        CH_OK(slot);
        QVector<double> fractions;
        // The callback writes to a local by reference, which holds because runToEnd() comes back
        // only when the upload has ended.
        const auto put = runToEnd(attachments->putPresigned(slot.value->uploadUrl, bytes, "application/octet-stream",
                                                            [&](double f) { fractions << f; }));
        CH_OK(put);
        QVERIFY(!fractions.isEmpty());
        QCOMPARE(fractions.last(), 1.0);
        // Progress may repeat a value but must not fall back, and its last report is the full 1.0.
        QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
        // The storage address carries no bearer.
        for (const auto& entry : service->control().journal()) {
            if (entry.path.startsWith("/_storage/"))
                QVERIFY(!entry.bearer);
        }
        const auto status = runToEnd(dm ? attachments->confirmDmUpload(slot.value->attachmentId)
                                        : attachments->confirmUpload(slot.value->attachmentId));
        CH_OK(status);
        QCOMPARE(*status.value, QStringLiteral("ready"));

        const auto url = runToEnd(dm ? attachments->dmDownloadUrl(slot.value->attachmentId)
                                     : attachments->downloadUrl(slot.value->attachmentId));
        CH_OK(url);
        // A client of its own with default options, outside the harness's session: the address
        // must work without a signed-in user.
        HttpClient plain{HttpOptions{}};
        const auto download = runToEnd(plain.get(*url.value));
        CH_OK(download);
        QCOMPARE(download.value->rawBody, bytes);

        // The id goes into a message.
        if (dm) {
            auto dms = harness->api->dms();
            const auto sent = runToEnd(dms->sendDmMessage(dmChannel, "file", std::nullopt, QStringList{slot.value->attachmentId}));
            CH_OK(sent);
            QCOMPARE(sent.value->attachments().size(), 1);
        } else {
            auto messages = harness->api->messages();
            // The text is empty, which is allowed here because an attachment comes with it; blank
            // text alone is refused with 422 in the permission test.
            const auto sent = runToEnd(messages->sendMessage(harness->channelId(0, "general"), "", QStringList{slot.value->attachmentId}));
            CH_OK(sent);
            QCOMPARE(sent.value->attachments().size(), 1);
            QCOMPARE(sent.value->attachments()[0].sizeBytes(), qint64(bytes.size()));
        }
    }

    void tamperedStorageAddressIsRefused()
    {
        auto attachments = harness->api->attachments();
        const auto slot = runToEnd(attachments->initUpload(harness->channelId(0, "general"), "a", "text/plain", 1));
        CH_OK(slot);
        QString url = slot.value->uploadUrl;
        // Alters one value of the issued query and leaves the rest. If the address stopped
        // containing "op=put", nothing would be replaced, the upload would go through and the
        // check for a failure would report it.
        url.replace(QStringLiteral("op=put"), QStringLiteral("op=get"));
        const auto put = runToEnd(attachments->putPresigned(url, "a", "text/plain"));
        const auto failure = put.errorAs<TransportFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), 403);
        // Nothing arrived, so there is nothing to confirm.
        QCOMPARE(httpStatusOf(runToEnd(attachments->confirmUpload(slot.value->attachmentId)).error), 409);
    }

    void presignedUploadStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        // Only the 2xx range counts as stored. The rows 307 and 399 are there so that a check for
        // "below 400" does not pass as success.
        QTest::newRow("200") << 200 << true;
        QTest::newRow("204") << 204 << true;
        QTest::newRow("307 left the bytes unstored") << 307 << false;
        QTest::newRow("399") << 399 << false;
        QTest::newRow("400") << 400 << false;
        QTest::newRow("503") << 503 << false;
    }

    void presignedUploadStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, ok);
        StatusServer storage(status);
        auto attachments = harness->api->attachments();
        const auto put = runToEnd(attachments->putPresigned(storage.url(), "abc", "text/plain"));
        QCOMPARE(put.ok(), ok);
        // A single request for every status means that a failed upload, such as the 503 row, is
        // not sent again by itself.
        QCOMPARE(storage.requests, 1);
        if (!ok) {
            const auto failure = put.errorAs<TransportFailure>();
            QVERIFY(failure);
            QCOMPARE(failure->status(), status);
        }
    }

    void presignedUploadOnlyToWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("a local file") << "file:///tmp/corvidhall-upload-test";
        QTest::newRow("no scheme") << "storage.example/x";
        QTest::newRow("another scheme") << "ftp://storage.example/x";
    }

    void presignedUploadOnlyToWebAddresses()
    {
        QFETCH(QString, url);
        auto attachments = harness->api->attachments();
        const auto put = runToEnd(attachments->putPresigned(url, "abc", "text/plain"));
        const auto failure = put.errorAs<TransportFailure>();
        QVERIFY(failure);
        // A failure without a status means that no server answered: the address was turned down
        // before any HTTP exchange.
        QVERIFY(!failure->hasStatus());
        // Qt's network access can write to file addresses on a PUT, so a refusal that came too
        // late would leave this file behind.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/corvidhall-upload-test")));
    }

    void downloadAddressCache()
    {
        auto& data = service->world().part<devservice::MessageData>();
        // Puts a finished attachment straight into the service's data, without the three upload
        // steps, and returns a copy of its id. The space is the server id here; attachments of
        // direct messages use "qor" in a test below.
        auto ready = [&](const QString& space) {
            auto& a = data.addAttachment(space, QString(), demoId);
            a.status = QStringLiteral("ready");
            a.received = true;
            return a.attachmentId;
        };
        const QString channelAttachment = ready(harness->serverId(0));
        // Replaces real time for the cache, so the test moves the clock and does not wait. It has
        // to be in place before the first lookup, or the entry would be stamped with another
        // clock.
        FakeClock clock;
        auto attachments = harness->api->attachments();

        // Two calls within 50 s: one request.
        const auto first = runToEnd(attachments->downloadUrl(channelAttachment));
        CH_OK(first);
        clock.advance(std::chrono::seconds(49));
        // Asked through a newly fetched object, which shows that the cache is shared between them.
        const auto second = runToEnd(harness->api->attachments()->downloadUrl(channelAttachment));
        CH_OK(second);
        QCOMPARE(*second.value, *first.value);
        QCOMPARE(requestsTo(channelAttachment), 1);
        // After 50 s it is fetched again.
        clock.advance(std::chrono::seconds(1));
        // The steps add up: stored at 0 s, served from the cache at 49 s, fetched anew at 50 s.
        // The limit itself is thus already expired, and the hit at 49 s did not extend the entry's
        // life.
        CH_OK(runToEnd(attachments->downloadUrl(channelAttachment)));
        QCOMPARE(requestsTo(channelAttachment), 2);
    }

    void expiredAddressesDoNotPileUp()
    {
        auto& data = service->world().part<devservice::MessageData>();
        FakeClock clock;
        auto attachments = harness->api->attachments();
        for (int i = 0; i < 300; ++i) {
            // The reference is used only within this round, before the next attachment is added to
            // the store.
            auto& a = data.addAttachment(harness->serverId(0), QString(), demoId);
            a.status = QStringLiteral("ready");
            CH_OK(runToEnd(attachments->downloadUrl(a.attachmentId)));
        }
        // The clock has not moved during the loop, so all 300 entries are still valid and none may
        // have been dropped.
        QCOMPARE(RealAttachmentApi::cachedUrlCount(), 300);
        clock.advance(std::chrono::seconds(51));
        auto& last = data.addAttachment(harness->serverId(0), QString(), demoId);
        last.status = QStringLiteral("ready");
        CH_OK(runToEnd(attachments->downloadUrl(last.attachmentId)));
        // Storing the new address dropped every expired one.
        QCOMPARE(RealAttachmentApi::cachedUrlCount(), 1);
    }

    void concurrentLookupsShareOneRequest()
    {
        auto& data = service->world().part<devservice::MessageData>();
        auto& a = data.addAttachment(harness->serverId(0), QString(), demoId);
        a.status = QStringLiteral("ready");
        const QString id = a.attachmentId;
        // The fault brings no reply of its own, so the lookup still ends with the real address.
        service->control().injectFault(Fault{"GET", "/api/v1/attachments/" + id + "/download", {}, 1, 150, false, std::nullopt});

        auto attachments = harness->api->attachments();
        QStringList urls;
        int done = 0;
        QEventLoop loop;
        // The coroutine reads its captures through the closure, so the lambda is kept in a named
        // local that outlives all three tasks; calling a temporary would leave them with dangling
        // captures.
        auto one = [&]() -> QCoro::Task<void> {
            urls << co_await attachments->downloadUrl(id);
            if (++done == 3)
                loop.quit();
        };
        // A QCoro task runs at once up to its first wait. All three have therefore asked for the
        // address before the event loop below can deliver an answer, and the last of them to
        // finish ends the loop.
        auto t1 = one();
        auto t2 = one();
        auto t3 = one();
        loop.exec();
        QCOMPARE(urls.size(), 3);
        QCOMPARE(urls.count(urls[0]), 3);
        QCOMPARE(requestsTo(id), 1);
    }

    void failedLookupIsNotCached()
    {
        auto& data = service->world().part<devservice::MessageData>();
        // The space "qor" is where dmDownloadUrl() looks, in contrast to the server id used for
        // channel attachments.
        auto& a = data.addAttachment(QStringLiteral("qor"), QString(), demoId);
        a.status = QStringLiteral("ready");
        const QString id = a.attachmentId;
        // The fault applies to one request on the global service. The first lookup gets the 500,
        // the next reaches the real answer, and the count of 2 shows that the failure was not
        // kept.
        service->control().injectFault(Fault{"GET", "/api/v1/attachments/" + id + "/download", "global", 1, 0, false,
                                             Reply::error(500, "down", "down")});
        auto attachments = harness->api->attachments();
        const auto failed = runToEnd(attachments->dmDownloadUrl(id));
        QCOMPARE(failed.errorAs<TransportFailure>()->status(), 500);
        CH_OK(runToEnd(attachments->dmDownloadUrl(id)));
        QCOMPARE(requestsTo(id), 2);
        // The same id in the community-server space is a key of its own (and unknown there).
        QCOMPARE(runToEnd(attachments->downloadUrl(id)).errorAs<TransportFailure>()->status(), 404);
        QCOMPARE(requestsTo(id), 3);
    }

    void mentionsReachTheMentionedUser()
    {
        const QString channel = harness->channelId(0, "general");
        auto messages = harness->api->messages();
        const auto sent = runToEnd(messages->sendMessage(channel, "ping @" + otherId));
        CH_OK(sent);
        auto dms = harness->api->dms();
        const auto direct = runToEnd(dms->createDm(otherId));
        CH_OK(direct);
        // A second mention, this time in a direct message: each of the two feeds must hold its
        // own.
        CH_OK(runToEnd(dms->sendDmMessage(direct.value->dmChannelId(), "psst @" + otherId)));

        harness->signInAs(otherId);
        auto mentions = harness->api->mentions();
        const auto server = runToEnd(mentions->getMentions(30));
        CH_OK(server);
        QVERIFY(!server.value->mentions.isEmpty());
        const MentionInboxItem item = server.value->mentions.first();
        QCOMPARE(item.kind, MentionSourceKind::channelMessage);
        QCOMPARE(item.channelId.value_or(QString()), channel);
        QCOMPARE(item.authorId, demoId);
        // A lower bound, as the service is shared with the tests that ran before.
        QVERIFY(server.value->totalUnread >= 1);

        const auto global = runToEnd(mentions->getQorMentions(30));
        CH_OK(global);
        QVERIFY(!global.value->mentions.isEmpty());
        QCOMPARE(global.value->mentions.first().kind, MentionSourceKind::dm);
        QCOMPARE(global.value->mentions.first().dmChannelId.value_or(QString()), direct.value->dmChannelId());

        CH_OK(runToEnd(mentions->markMentionsRead(item.mentionId)));
        const auto read = runToEnd(mentions->getMentions(30));
        CH_OK(read);
        QCOMPARE(read.value->totalUnread, 0);
        // The flag names the feed the entry belongs to: false for the server's, true for the
        // global one.
        CH_OK(runToEnd(mentions->deleteMention(item.mentionId, false)));
        // The global feed does not hold the server's mention.
        QCOMPARE(httpStatusOf(runToEnd(mentions->deleteMention(item.mentionId, true)).error), 404);
        CH_OK(runToEnd(mentions->deleteMention(global.value->mentions.first().mentionId, true)));
    }

    void callsBetweenTwoPeople()
    {
        auto dms = harness->api->dms();
        const auto direct = runToEnd(dms->createDm(otherId));
        CH_OK(direct);
        const QString channel = direct.value->dmChannelId();
        const auto started = runToEnd(harness->api->startCall(channel));
        CH_OK(started);
        // Busy is a regular answer and not an error, so CH_OK passes either way and the flag has
        // to be checked by itself. The credentials are read only for a call that went through.
        QVERIFY(!started.value->busy);
        QVERIFY(!started.value->credentials->token.isEmpty());
        QVERIFY(!started.value->credentials->toString().contains(started.value->credentials->token));

        // A third person calling the callee while the callee is in the call gets busy... once the
        // callee has answered.
        harness->signInAs(otherId);
        const auto answered = runToEnd(harness->api->answerCall(channel));
        CH_OK(answered);
        // Both sides must be given the same room, or they would be connected without hearing each
        // other.
        QCOMPARE(answered.value->room, started.value->credentials->room);
        harness->signInAs(strangerId);
        const auto strangers = runToEnd(dms->createDm(otherId));
        CH_OK(strangers);
        const auto busy = runToEnd(harness->api->startCall(strangers.value->dmChannelId()));
        CH_OK(busy);
        QVERIFY(busy.value->busy);
        CH_OK(runToEnd(harness->api->declineCall(strangers.value->dmChannelId())));

        // Both people leave before the stranger tries again, so no call is left that could keep
        // the callee busy.
        harness->signInAs(otherId);
        CH_OK(runToEnd(harness->api->leaveCall(channel)));
        harness->signInAs(demoId);
        CH_OK(runToEnd(harness->api->leaveCall(channel)));
        // Nobody else calls now: the stranger gets through.
        harness->signInAs(strangerId);
        const auto free = runToEnd(harness->api->startCall(strangers.value->dmChannelId()));
        CH_OK(free);
        QVERIFY(!free.value->busy);
        // Ends the call so that the callee is free for the gateway test below, which calls the
        // same person.
        CH_OK(runToEnd(harness->api->leaveCall(strangers.value->dmChannelId())));
    }

    void changesReachTheGateways()
    {
        const QString channel = harness->channelId(0, "general");
        GatewayListener server;
        // Both listeners sign in as the other account while the harness acts as the demo user, so
        // the events seen are those that reach someone who did not cause them.
        QVERIFY(server.open(service->csUrls().at(0), service->signIn(otherId).accessToken));
        server.command("SUBSCRIBE", QJsonObject{{"channel_id", channel}});
        // The commands travel in order over one connection, so the answer to the heartbeat serves
        // as the sign that the subscription before it was taken in. Without this wait the message
        // could be sent first and its event missed.
        server.command("HEARTBEAT", {});
        QVERIFY(server.waitFor("HEARTBEAT_ACK"));
        GatewayListener global;
        // No SUBSCRIBE follows here: direct messages and calls arrive for the account that
        // identified itself.
        QVERIFY(global.open(service->globalUrl(), service->signIn(otherId).accessToken));

        auto messages = harness->api->messages();
        const auto sent = runToEnd(messages->sendMessage(channel, "live"));
        CH_OK(sent);
        const auto created = server.waitFor("MESSAGE_CREATE");
        QVERIFY(created);
        QCOMPARE(created->value("message_id").toString(), sent.value->messageId());
        // The event carries the message in the same form as the HTTP answers, so the same reader
        // has to accept it.
        QCOMPARE(Message::fromJson(*created).content(), QStringLiteral("live"));
        CH_OK(runToEnd(messages->editMessage(sent.value->messageId(), "edited")));
        QVERIFY(server.waitFor("MESSAGE_UPDATE"));
        CH_OK(runToEnd(messages->deleteMessage(sent.value->messageId())));
        const auto deleted = server.waitFor("MESSAGE_DELETE");
        QVERIFY(deleted);
        QCOMPARE(deleted->value("channel_id").toString(), channel);

        auto dms = harness->api->dms();
        const auto direct = runToEnd(dms->createDm(otherId));
        CH_OK(direct);
        const auto dm = runToEnd(dms->sendDmMessage(direct.value->dmChannelId(), "hello there"));
        CH_OK(dm);
        const auto dmCreated = global.waitFor("DM_MESSAGE_CREATE");
        QVERIFY(dmCreated);
        QCOMPARE(dmCreated->value("channel_id").toString(), direct.value->dmChannelId());
        const auto call = runToEnd(harness->api->startCall(direct.value->dmChannelId()));
        CH_OK(call);
        const auto ringing = global.waitFor("INCOMING_CALL");
        QVERIFY(ringing);
        QCOMPARE(ringing->value("from").toString(), demoId);
        // The caller hangs up before the callee has answered, and the callee is told with
        // CALL_CANCEL.
        CH_OK(runToEnd(harness->api->leaveCall(direct.value->dmChannelId())));
        QVERIFY(global.waitFor("CALL_CANCEL"));
    }

    void translationAndEmbedImages()
    {
        const QString channel = harness->channelId(0, "general");
        auto messages = harness->api->messages();
        const auto sent = runToEnd(messages->sendMessage(channel, "good morning"));
        CH_OK(sent);
        // The first argument tells direct messages from channel messages. Passing true for the
        // same id, as below, searches the wrong space and gives 404.
        const auto translated = runToEnd(harness->api->translateMessage(false, sent.value->messageId(), "de"));
        CH_OK(translated);
        QVERIFY(translated.value->translated.contains("good morning"));
        QCOMPARE(translated.value->sourceLang, QStringLiteral("en"));
        // A channel message is not a direct message.
        QCOMPARE(httpStatusOf(runToEnd(harness->api->translateMessage(true, sent.value->messageId(), "de")).error), 404);

        auto& data = service->world().part<devservice::MessageData>();
        // The embed is written directly into the service's store, under the same id that the
        // lookup uses.
        data.embeds().insert("e1", devservice::StoredEmbed{"e1", sent.value->messageId(), "https://img.example/e1.png"});
        const auto image = runToEnd(harness->api->embedImageUrl("e1", false));
        CH_OK(image);
        QCOMPARE(*image.value, QStringLiteral("https://img.example/e1.png"));
        QCOMPARE(httpStatusOf(runToEnd(harness->api->embedImageUrl("e1", true)).error), 404);
    }

    void avatarUploadIsKept()
    {
        // The length is given because the array is raw bytes: 4 escaped ones and 12 characters of
        // text make 16, without the terminating zero. The space after \xE0 also ends that escape,
        // which would otherwise take in a following hex digit.
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 a tiny jpeg", 16);
        auto avatar = harness->api->avatar();
        const auto uploaded = runToEnd(avatar->uploadAvatar(jpeg));
        CH_OK(uploaded);
        QVERIFY(!uploaded.value->avatarHash().isEmpty());
        HttpClient plain{HttpOptions{}};
        const auto bytes = runToEnd(plain.get(uploaded.value->avatarUrl()));
        CH_OK(bytes);
        // The picture must come back byte for byte, so the service may not convert it.
        QCOMPARE(bytes.value->rawBody, jpeg);
    }
};

// Sets up a QCoreApplication without any GUI; its event loop is what the sockets and the awaited
// calls run on.
QTEST_GUILESS_MAIN(ConversationServiceTest)
#include "ConversationServiceTest.moc"
