/*
 * Checks the text that gateway commands become on the wire and the addresses the clients connect
 * to, by calling the functions directly without a service or a connection. Address tests compare
 * the results of wsUrl, globalGatewayUrl and isConnectableCsUrl with expected values. Command rows
 * go through encodeGatewayCommand and are compared byte for byte, so key order and left-out keys
 * count. Two tests feed the encoder's output back into decodeGatewayBytes or parseGatewayFrame, so
 * both directions have to agree. The tests share no state and can run in any order.
 */
#include "core/websocket/GatewayAddress.h"
#include "core/websocket/GatewayCommand.h"
#include "core/websocket/GatewayEvent.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace ch;

// Lets a command travel in a QVariant, which the "command" column needs. The macro has to stand at
// global scope, outside namespace ch.
Q_DECLARE_METATYPE(ch::GatewayCommand)

class GatewayWireTest : public QObject {
    Q_OBJECT

private slots:
    // Trailing slashes go before the gateway path is appended, so no double slash appears, while a
    // base path stays. A scheme other than http or https is passed through, not refused.
    void csAddress_data() {
        QTest::addColumn<QString>("csUrl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http with port and slash")
            << "http://cs.example:8080/" << "ws://cs.example:8080/api/v1/gateway";
        QTest::newRow("https with two slashes")
            << "https://cs.example//" << "wss://cs.example/api/v1/gateway";
        QTest::newRow("trailing space before slashes")
            << "https://cs.example/ \t" << "wss://cs.example/api/v1/gateway";
        QTest::newRow("base path kept") << "https://h/community" << "wss://h/community/api/v1/gateway";
        QTest::newRow("other scheme unchanged") << "ftp://h/" << "ftp://h/api/v1/gateway";
        QTest::newRow("http replaced once") << "httphttp://h" << "wshttp://h/api/v1/gateway";
    }
    void csAddress() {
        QFETCH(QString, csUrl);
        QFETCH(QString, expected);
        QCOMPARE(wsUrl(csUrl), expected);
    }

    void globalAddress() {
        QCOMPARE(globalGatewayUrl(QUrl(QStringLiteral("https://global.example"))),
                 QStringLiteral("wss://global.example/api/v1/gateway"));
        QCOMPARE(globalGatewayUrl(QUrl(QStringLiteral("http://127.0.0.1:4000"))),
                 QStringLiteral("ws://127.0.0.1:4000/api/v1/gateway"));
    }

    void connectable_data() {
        QTest::addColumn<QString>("csUrl");
        QTest::addColumn<bool>("connectable");
        QTest::newRow("host without port") << "https://cs.example" << true;
        QTest::newRow("host with port") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("surrounding spaces") << "  https://cs.example  " << true;
        QTest::newRow("empty") << "" << false;
        // This parses as a URL, but its host is empty.
        QTest::newRow("no host") << "http:///path" << false;
        // Without a scheme the word is read as a relative path, so there is no host either.
        QTest::newRow("bare word") << "cs.example" << false;
        // Port 0 is valid syntax but names nothing a client could connect to, so parsing alone is
        // not enough.
        QTest::newRow("port zero") << "http://cs.example:0" << false;
        QTest::newRow("not a URI") << "http://exa mple.com" << false;
    }
    void connectable() {
        QFETCH(QString, csUrl);
        QFETCH(bool, connectable);
        QCOMPARE(isConnectableCsUrl(csUrl), connectable);
    }

    // Decoding is strict: malformed UTF-8 gives an empty optional, not text with replacement
    // characters. The bytes c3 a9 are one character, é.
    void bytesFrames() {
        QCOMPARE(decodeGatewayBytes(QByteArray("{\"t\":\"h\xc3\xa9\"}")),
                 std::optional<QString>(QString::fromUtf8("{\"t\":\"h\xc3\xa9\"}")));
        // The lead byte c3 needs a continuation byte, but a quote follows it.
        QVERIFY(!decodeGatewayBytes(QByteArray("{\"t\":\"\xc3\"}")).has_value());
        QVERIFY(!decodeGatewayBytes(QByteArray("\xff\xfe")).has_value());
        QVERIFY(!decodeGatewayBytes(QByteArray("\xed\xa0\x80")).has_value()); // encoded surrogate
    }

    // Optional fields that are not set are left out of "d" altogether, not written as null. A
    // heartbeat, in contrast, does write its "d" as null.
    void commandFrames_data() {
        QTest::addColumn<GatewayCommand>("command");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("identify") << GatewayCommand(IdentifyCommand{"tok"})
                                  << QByteArray(R"({"op":"IDENTIFY","d":{"token":"tok"}})");
        // The sequence number stands beside "d", not inside it.
        QTest::newRow("resume") << GatewayCommand(ResumeCommand{"tok", QStringLiteral("sess"), 41})
                                << QByteArray(R"({"op":"RESUME","d":{"token":"tok","session_id":"sess"},"s":41})");
        QTest::newRow("resume without session")
            << GatewayCommand(ResumeCommand{"tok", std::nullopt, 3})
            << QByteArray(R"({"op":"RESUME","d":{"token":"tok"},"s":3})");
        QTest::newRow("heartbeat before any seq")
            << GatewayCommand(HeartbeatCommand{}) << QByteArray(R"({"op":"HEARTBEAT","d":null,"s":0})");
        QTest::newRow("heartbeat")
            << GatewayCommand(HeartbeatCommand{12}) << QByteArray(R"({"op":"HEARTBEAT","d":null,"s":12})");
        // This is 2^53 + 1, which a double cannot hold: a number that passed through one would
        // come out as 9007199254740992.
        QTest::newRow("heartbeat large seq")
            << GatewayCommand(HeartbeatCommand{9007199254740993})
            << QByteArray(R"({"op":"HEARTBEAT","d":null,"s":9007199254740993})");
        QTest::newRow("typing") << GatewayCommand(TypingCommand{"c1"})
                                << QByteArray(R"({"op":"TYPING","d":{"channel_id":"c1"}})");
        QTest::newRow("subscribe") << GatewayCommand(SubscribeCommand{"c1", QStringLiteral("m9")})
                                   << QByteArray(R"({"op":"SUBSCRIBE","d":{"channel_id":"c1","last_message_id":"m9"}})");
        QTest::newRow("subscribe without last id")
            << GatewayCommand(SubscribeCommand{"c1", std::nullopt})
            << QByteArray(R"({"op":"SUBSCRIBE","d":{"channel_id":"c1"}})");
        // The two flags differ so that swapping them would show.
        QTest::newRow("voice state")
            << GatewayCommand(VoiceStateUpdateCommand{"v1", "join", true, false})
            << QByteArray(R"({"op":"VOICE_STATE_UPDATE","d":{"channel_id":"v1","action":"join","muted":true,"deafened":false}})");
        QTest::newRow("screenshare thumbnail")
            << GatewayCommand(ScreenshareThumbnailCommand{"v1", "AAAA"})
            << QByteArray(R"({"op":"SCREENSHARE_THUMBNAIL","d":{"channel_id":"v1","image_b64":"AAAA"}})");
        QTest::newRow("presence") << GatewayCommand(PresenceUpdateCommand{UserStatus::dnd})
                                  << QByteArray(R"({"op":"PRESENCE_UPDATE","d":{"status":"dnd"}})");
        QTest::newRow("dm subscribe") << GatewayCommand(DmSubscribeCommand{"d1"})
                                      << QByteArray(R"({"op":"DM_SUBSCRIBE","d":{"channel_id":"d1"}})");
        QTest::newRow("dm unsubscribe") << GatewayCommand(DmUnsubscribeCommand{"d1"})
                                        << QByteArray(R"({"op":"DM_UNSUBSCRIBE","d":{"channel_id":"d1"}})");
        QTest::newRow("dm typing") << GatewayCommand(DmTypingCommand{"d1"})
                                   << QByteArray(R"({"op":"DM_TYPING","d":{"channel_id":"d1"}})");
        QTest::newRow("dm message with reply")
            << GatewayCommand(DmMessageCreateCommand{"d1", "hi", QStringLiteral("m1")})
            << QByteArray(R"({"op":"DM_MESSAGE_CREATE","d":{"channel_id":"d1","content":"hi","reply_to_id":"m1"}})");
        QTest::newRow("dm message without reply")
            << GatewayCommand(DmMessageCreateCommand{"d1", "hi", std::nullopt})
            << QByteArray(R"({"op":"DM_MESSAGE_CREATE","d":{"channel_id":"d1","content":"hi"}})");
        QTest::newRow("text is escaped, non-ASCII kept")
            << GatewayCommand(DmMessageCreateCommand{"d1", QString::fromUtf8("say \"h\xc3\xa9\"\n\\"), std::nullopt})
            << QByteArray("{\"op\":\"DM_MESSAGE_CREATE\",\"d\":{\"channel_id\":\"d1\",\"content\":\"say \\\"h\xc3\xa9\\\"\\n\\\\\"}}");
    }
    void commandFrames() {
        QFETCH(GatewayCommand, command);
        QFETCH(QByteArray, frame);
        QCOMPARE(encodeGatewayCommand(command), frame);
    }

    // A lone surrogate (half an emoji cut off by an editor) still gives a valid frame.
    void loneSurrogateInUserText() {
        // U+D83D is the first half of a pair and "b" is no second half, so UTF-8 has no valid form
        // for it.
        const QString content = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
        QByteArray frame;
        try {
            frame = encodeGatewayCommand(DmMessageCreateCommand{"d1", content, std::nullopt});
        } catch (...) {
            QFAIL("encoding threw");
        }
        // The strict decoder would refuse a surrogate written out as bytes, as bytesFrames shows.
        QVERIFY(decodeGatewayBytes(frame).has_value());
        const QJsonDocument doc = QJsonDocument::fromJson(frame);
        QVERIFY(doc.isObject());
        const QString written = doc.object().value("d").toObject().value("content").toString();
        // Only the neighbours are checked; what takes the surrogate's place is left open.
        QVERIFY(written.startsWith('a') && written.endsWith('b'));
    }

    // The client's own presence command is read back by the event parser under the same names.
    void presenceStatusRoundTrip() {
        // The statuses are listed by hand, so a new one is covered only once it is added here.
        for (UserStatus status : {UserStatus::online, UserStatus::idle, UserStatus::dnd,
                                  UserStatus::offline, UserStatus::invisible}) {
            const QByteArray frame = encodeGatewayCommand(PresenceUpdateCommand{status});
            const GatewayParseResult parsed = parseGatewayFrame(frame);
            QVERIFY(parsed.ok());
            // QVERIFY leaves the test on failure, so the event is dereferenced only after a
            // successful parse.
            const auto* event = std::get_if<PresenceUpdateEvent>(&*parsed.event);
            QVERIFY(event);
            QCOMPARE(event->status, status);
        }
    }
};

QTEST_GUILESS_MAIN(GatewayWireTest)
#include "GatewayWireTest.moc"
