/*
 * Data-driven Qt tests for the gateway parser: JSON frames go in, and the resulting GatewayEvent
 * variant, or the failure value, is checked. One table pairs event names with variant indexes and
 * feeds parseGatewayEvent with ready-made objects; the other two hold raw bytes for
 * parseGatewayFrame, one for frames that must parse and one for frames that must be refused. Rows
 * that must parse carry their own check function, which unwraps the variant through a helper that
 * reports a wrong class as a test failure. Rows share no state, so their order does not matter,
 * but a result's event may be dereferenced only after ok() has been verified.
 */
#include "core/websocket/GatewayEvent.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace ch;

using EventCheck = std::function<void(const GatewayEvent&)>;
// QFETCH and addColumn pass column values through QVariant, so the callback type has to be
// registered as a metatype. The macro specialises a Qt template, which means it must stand at
// global scope and come before the first use of EventCheck as a column.
Q_DECLARE_METATYPE(EventCheck)

// moc cannot follow the template helpers below.
#ifndef Q_MOC_RUN
namespace {

template <class E, std::size_t I = 0>
constexpr std::size_t indexOf() {
    // The branch has to be if constexpr: with a plain if, the recursive call would be instantiated
    // even after a match and would run off the end of the variant.
    if constexpr (std::is_same_v<std::variant_alternative_t<I, GatewayEvent>, E>)
        return I;
    else
        return indexOf<E, I + 1>();
}

// Unwraps the variant for the check functions. It takes the place of std::get, which would throw
// on a mismatch and leave the test function through an exception rather than as a reported
// failure. The reference points into the event passed in, so it is valid only as long as that
// event lives.
template <class E>
const E& as(const GatewayEvent& event) {
    // One default-built object per E, static so that a reference to it can outlive the call. It
    // requires E to be constructible from empty braces.
    static const E empty{};
    const E* e = std::get_if<E>(&event);
    // qFail records the failure but does not leave the calling check, so something still has to be
    // returned. The lines after the call then compare against a default-built event, and the
    // message printed here, with the actual index, is the one that tells what went wrong. The
    // reported file and line are those of this helper; the row name identifies the frame.
    if (!e) {
        QTest::qFail(qPrintable(QStringLiteral("wrong event class, index %1").arg(event.index())),
                     __FILE__, __LINE__);
        return empty;
    }
    return *e;
}

// Builds an expected object from JSON text. Text that does not parse, or whose top level is not an
// object, gives an empty object instead of an error, so a typing slip in an expected literal
// appears as a mismatch against {}.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Same as obj for a top-level array: malformed text, or text holding an object, yields an empty
// array.
QJsonArray arr(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

using OptText = std::optional<QString>;
// Typed as the optional rather than used as bare nullopt, so both sides of a QCOMPARE on an
// optional text have the same type.
const OptText none = std::nullopt;
// Returns an optional that holds a value even for "". That keeps some("") distinct from none, a
// difference several rows below depend on.
OptText some(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace
#endif

// Qt Test calls a slot ending in _data once to fill a table, then calls the slot of the same name
// without the suffix once for each row. The pairing is by name alone, so renaming one half without
// the other separates the test from its data. numberEdges has no data slot and runs once.
class GatewayEventTest : public QObject {
    Q_OBJECT

private slots:
    // Every event name lands on its own class and keeps the envelope's sequence number.
    void namesToClasses_data();
    void namesToClasses();

    // Field reading: every field kind with values present, absent and defaulted.
    void fields_data();
    void fields();

    // A frame that cannot be read fails as a value (never an exception), so the client can drop it.
    void failures_data();
    void failures();

    // Numbers out of the 64-bit range are held to it; text frames may carry non-ASCII text.
    void numberEdges();
};

// moc cannot parse every frame literal below; it only needs the declarations above.
#ifndef Q_MOC_RUN
void GatewayEventTest::namesToClasses_data() {
    // Column names and types must match the QFETCH calls in namesToClasses, since they are looked
    // up by string at run time.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // Expected indexes are computed from the types, so reordering the variant needs no change
    // here. Several names may share a class: the five SOUNDBOARD_ names all map to
    // SoundboardGatewayEvent. The closing rows pin down exact matching: lower case "hello" and
    // "MESSAGE_CREATE " with a trailing space are both unknown names, and an unknown name still
    // parses.
    const std::pair<const char*, std::size_t> names[] = {
        {"HELLO", indexOf<HelloEvent>()},
        {"READY", indexOf<ReadyEvent>()},
        {"RESUMED", indexOf<ResumedEvent>()},
        {"HEARTBEAT_ACK", indexOf<HeartbeatAckEvent>()},
        {"INVALID_SESSION", indexOf<InvalidSessionEvent>()},
        {"DISCONNECT", indexOf<DisconnectEvent>()},
        {"MESSAGE_CREATE", indexOf<MessageCreateEvent>()},
        {"MESSAGE_UPDATE", indexOf<MessageUpdateEvent>()},
        {"MESSAGE_DELETE", indexOf<MessageDeleteEvent>()},
        {"MESSAGE_BACKFILL_GAP", indexOf<MessageBackfillGapEvent>()},
        {"TYPING_START", indexOf<TypingStartEvent>()},
        {"PRESENCE_UPDATE", indexOf<PresenceUpdateEvent>()},
        {"MESSAGE_REACTION_ADD", indexOf<MessageReactionAddEvent>()},
        {"MESSAGE_REACTION_REMOVE", indexOf<MessageReactionRemoveEvent>()},
        {"FRIEND_REQUEST_RECEIVED", indexOf<FriendRequestReceivedEvent>()},
        {"FRIEND_REQUEST_ACCEPTED", indexOf<FriendRequestAcceptedEvent>()},
        {"FRIEND_REMOVED", indexOf<FriendRemovedEvent>()},
        {"MESSAGE_READ", indexOf<MessageReadEvent>()},
        {"DM_READ", indexOf<DmReadEvent>()},
        {"SERVER_STATUS_UPDATE", indexOf<ServerStatusUpdateEvent>()},
        {"DM_MEMBER_ADD", indexOf<DmMemberAddEvent>()},
        {"DM_MEMBER_REMOVE", indexOf<DmMemberRemoveEvent>()},
        {"DM_CHANNEL_UPDATE", indexOf<DmChannelUpdateEvent>()},
        {"DM_CHANNEL_DELETE", indexOf<DmChannelDeleteEvent>()},
        {"DM_MESSAGE_CREATE", indexOf<DmMessageCreateEvent>()},
        {"DM_MESSAGE_UPDATE", indexOf<DmMessageUpdateEvent>()},
        {"DM_MESSAGE_DELETE", indexOf<DmMessageDeleteEvent>()},
        {"DM_TYPING_START", indexOf<DmTypingStartEvent>()},
        {"DM_REACTION_ADD", indexOf<DmReactionAddEvent>()},
        {"DM_REACTION_REMOVE", indexOf<DmReactionRemoveEvent>()},
        {"CHANNEL_CREATE", indexOf<ChannelCreateEvent>()},
        {"CHANNEL_UPDATE", indexOf<ChannelUpdateEvent>()},
        {"CHANNEL_DELETE", indexOf<ChannelDeleteEvent>()},
        {"USER_UPDATED", indexOf<UserUpdatedEvent>()},
        {"SETTINGS_UPDATED", indexOf<SettingsUpdatedEvent>()},
        {"MEMBER_JOIN", indexOf<MemberJoinEvent>()},
        {"CHANNEL_OVERRIDE_UPDATE", indexOf<ChannelOverrideUpdateEvent>()},
        {"ROLE_CREATE", indexOf<RoleCreateEvent>()},
        {"ROLE_UPDATE", indexOf<RoleUpdateEvent>()},
        {"ROLE_DELETE", indexOf<RoleDeleteEvent>()},
        {"MEMBER_LEAVE", indexOf<MemberLeaveEvent>()},
        {"SERVER_UPDATE", indexOf<ServerUpdateEvent>()},
        {"SERVER_DELETE", indexOf<ServerDeleteEvent>()},
        {"MEMBER_PROFILE_UPDATED", indexOf<MemberProfileUpdatedEvent>()},
        {"MEMBER_ROLE_UPDATE", indexOf<MemberRoleUpdateEvent>()},
        {"ATTACHMENT_UPDATE", indexOf<AttachmentUpdateEvent>()},
        {"FORUM_ATTACHMENT_UPDATE", indexOf<ForumAttachmentUpdateEvent>()},
        {"VOICE_STATE_UPDATE", indexOf<VoiceStateUpdateEvent>()},
        {"FORUM_POST_CREATE", indexOf<ForumPostCreateEvent>()},
        {"FORUM_POST_UPDATE", indexOf<ForumPostUpdateEvent>()},
        {"FORUM_POST_DELETE", indexOf<ForumPostDeleteEvent>()},
        {"FORUM_COMMENT_CREATE", indexOf<ForumCommentCreateEvent>()},
        {"FORUM_COMMENT_UPDATE", indexOf<ForumCommentUpdateEvent>()},
        {"FORUM_COMMENT_DELETE", indexOf<ForumCommentDeleteEvent>()},
        {"FORUM_VOTE_UPDATE", indexOf<ForumVoteUpdateEvent>()},
        {"FORUM_TAG_UPDATE", indexOf<ForumTagUpdateEvent>()},
        {"FORUM_CATEGORY_UPDATE", indexOf<ForumCategoryUpdateEvent>()},
        {"FORUM_REACTION_ADD", indexOf<ForumReactionAddEvent>()},
        {"FORUM_REACTION_REMOVE", indexOf<ForumReactionRemoveEvent>()},
        {"WHISPER_INVITE", indexOf<WhisperInviteEvent>()},
        {"WHISPER_END", indexOf<WhisperEndEvent>()},
        {"INCOMING_CALL", indexOf<IncomingCallEvent>()},
        {"CALL_STARTED", indexOf<CallStartedEvent>()},
        {"CALL_ANSWERED", indexOf<CallAnsweredEvent>()},
        {"CALL_DECLINED", indexOf<CallDeclinedEvent>()},
        {"CALL_CANCEL", indexOf<CallCancelEvent>()},
        {"CALL_ENDED", indexOf<CallEndedEvent>()},
        {"SOUNDBOARD_PLAY", indexOf<SoundboardGatewayEvent>()},
        {"SOUNDBOARD_COMBO_PLAY", indexOf<SoundboardGatewayEvent>()},
        {"SOUNDBOARD_ENTRANCE_PLAY", indexOf<SoundboardGatewayEvent>()},
        {"SOUNDBOARD_SOUND_READY", indexOf<SoundboardGatewayEvent>()},
        {"SOUNDBOARD_LIBRARY_UPDATE", indexOf<SoundboardGatewayEvent>()},
        {"SCREENSHARE_THUMBNAIL", indexOf<ScreenshareThumbnailEvent>()},
        // An embed update without ids is no embed update.
        {"MESSAGE_EMBED_UPDATE", indexOf<UnknownEvent>()},
        {"", indexOf<UnknownEvent>()},
        {"hello", indexOf<UnknownEvent>()},
        {"MESSAGE_CREATE ", indexOf<UnknownEvent>()},
        {"GUILD_CREATE", indexOf<UnknownEvent>()},
    };
    // One flag per alternative, sized from the variant itself. Adding an event class lengthens the
    // list automatically, and the loop at the end fails until the new class gets a name in the
    // table.
    std::vector<bool> covered(std::variant_size_v<GatewayEvent>, false);
    for (const auto& [name, index] : names) {
        // The empty name is replaced only in the row's label, so that the row can be recognised in
        // the output; the column still receives the empty string. The index is cast because the
        // column was declared as int and Qt Test insists on the exact type.
        QTest::newRow(*name ? name : "(empty)") << QString::fromLatin1(name) << int(index);
        covered[index] = true;
    }
    // This class cannot be reached through the table, because the table's frames carry an empty
    // data object and an embed update needs its ids to be recognised.
    covered[indexOf<MessageEmbedUpdateEvent>()] = true; // has its own cases below
    // QVERIFY2 returns at the first class without a name, so when several are uncovered they are
    // reported one per run.
    for (std::size_t i = 0; i < covered.size(); ++i)
        QVERIFY2(covered[i], qPrintable(QStringLiteral("event class %1 has no name").arg(i)));
}

// Feeds an already built object to parseGatewayEvent, so name dispatch is tested apart from JSON
// decoding. Because "d" is empty in each row, this also shows that every listed name parses with
// all its fields absent.
void GatewayEventTest::namesToClasses() {
    QFETCH(QString, name);
    QFETCH(int, index);
    // The sequence number is fixed at 3 for each row, the unknown names included, so an event
    // class that dropped "s" would fail the last comparison.
    QJsonObject frame{{"t", name}, {"d", QJsonObject()}, {"s", 3}};
    const GatewayParseResult parsed = parseGatewayEvent(frame);
    // Must come before the dereferences below: on failure the macro returns, and the parser's own
    // reason is printed.
    QVERIFY2(parsed.ok(), qPrintable(parsed.failure.reason));
    QCOMPARE(int(parsed.event->index()), index);
    QCOMPARE(gatewayEventSeq(*parsed.event), std::optional<std::int64_t>(3));
}

// Each row pairs one raw frame with the function that checks its parsed event. The rows also
// document how lenient the parser is: which keys may be missing, what stands in for them, and
// which wrong kinds are tolerated instead of refused.
void GatewayEventTest::fields_data() {
    QTest::addColumn<QByteArray>("frame");
    // Lambdas are wrapped in EventCheck explicitly in each row because the stream operator records
    // the static type of its argument, which has to equal the column's type. A bare lambda would
    // be a type of its own and not fit the column.
    QTest::addColumn<EventCheck>("check");

    // With no "t" the name is taken from "op". The interval is also accepted under
    // heartbeat_interval when heartbeat_interval_ms is missing, and a frame without "s" has no
    // sequence number rather than 0.
    QTest::newRow("hello from op, legacy key")
        << QByteArray(R"({"op":"HELLO","d":{"heartbeat_interval":45000}})") << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<HelloEvent>(e).heartbeatIntervalMs, 45000);
               QCOMPARE(gatewayEventSeq(e), std::nullopt);
           });
    // Here "d" itself is missing, which is handled like an empty object, and the interval becomes
    // 30000.
    QTest::newRow("hello default") << QByteArray(R"({"t":"HELLO"})") << EventCheck([](const GatewayEvent& e) {
        QCOMPARE(as<HelloEvent>(e).heartbeatIntervalMs, 30000);
    });
    // When both keys are numbers, heartbeat_interval_ms takes precedence. The fraction is cut, not
    // rounded: 1500.9 becomes 1500, where rounding would have given 1501.
    QTest::newRow("hello ms key wins")
        << QByteArray(R"({"t":"HELLO","d":{"heartbeat_interval_ms":1500.9,"heartbeat_interval":20000}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<HelloEvent>(e).heartbeatIntervalMs, 1500); });
    // A text value under the preferred key neither fails the frame nor triggers the default at
    // once; the second key is tried first, which gives 20000 and not 30000.
    QTest::newRow("hello non-number ms counts as absent")
        << QByteArray(R"({"t":"HELLO","d":{"heartbeat_interval_ms":"x","heartbeat_interval":20000}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<HelloEvent>(e).heartbeatIntervalMs, 20000); });
    // Both keys hold a known name, so the class of the result shows which one was used. The
    // interval is merely the default, as the frame has no data.
    QTest::newRow("t wins over op")
        << QByteArray(R"({"op":"HEARTBEAT_ACK","t":"HELLO"})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<HelloEvent>(e).heartbeatIntervalMs, 30000); });
    // A null "t" counts as absent. A "t" of another kind, such as a number, is a failure instead,
    // as the failures table shows. The call to as is the whole check, since it fails the test on a
    // wrong class.
    QTest::newRow("null t falls back to op")
        << QByteArray(R"({"op":"HEARTBEAT_ACK","t":null})")
        << EventCheck([](const GatewayEvent& e) { as<HeartbeatAckEvent>(e); });
    // A "d" that is a list is read as an empty object, and the event still parses with its
    // sequence number. sessionId() is none here, unlike the reaction getters further down, which
    // give an empty text for a missing key.
    QTest::newRow("ready with list data")
        << QByteArray(R"({"t":"READY","d":[],"s":7})") << EventCheck([](const GatewayEvent& e) {
               QVERIFY(as<ReadyEvent>(e).data.isEmpty());
               QCOMPARE(as<ReadyEvent>(e).sessionId(), none);
               QCOMPARE(gatewayEventSeq(e), std::optional<std::int64_t>(7));
           });
    // The data object is kept whole, so keys without a getter, such as friends, stay reachable.
    // The sequence number is cut like other numbers: 7.9 gives 7.
    QTest::newRow("ready keeps data")
        << QByteArray(R"({"t":"READY","d":{"session_id":"S","friends":[1]},"s":7.9})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ReadyEvent>(e);
               QCOMPARE(r.sessionId(), some("S"));
               QCOMPARE(r.data.value("friends").toArray(), arr("[1]"));
               QCOMPARE(gatewayEventSeq(e), std::optional<std::int64_t>(7));
           });
    // A sequence number of the wrong kind is dropped, not converted and not treated as an error:
    // "7" gives none, and the event itself is still delivered.
    QTest::newRow("text seq is none") << QByteArray(R"({"t":"RESUMED","s":"7"})") << EventCheck([](const GatewayEvent& e) {
        QCOMPARE(as<ResumedEvent>(e).sessionId(), none);
        QCOMPARE(gatewayEventSeq(e), std::nullopt);
    });
    // Distinguishes truncation from flooring: -2.5 gives -2, whereas flooring would give -3.
    QTest::newRow("negative fractional seq truncates toward zero")
        << QByteArray(R"({"t":"RESUMED","s":-2.5})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(gatewayEventSeq(e), std::optional<std::int64_t>(-2)); });
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read through a
    // double it would come back as 9007199254740992. The row therefore fails if the parser stops
    // reading whole numbers as 64-bit integers.
    QTest::newRow("seq beyond 2^53 exact")
        << QByteArray(R"({"t":"HEARTBEAT_ACK","s":9007199254740993})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(gatewayEventSeq(e), std::optional<std::int64_t>(9007199254740993));
           });
    QTest::newRow("invalid session resumable")
        << QByteArray(R"({"t":"INVALID_SESSION","d":{"resumable":true}})")
        << EventCheck([](const GatewayEvent& e) { QVERIFY(as<InvalidSessionEvent>(e).resumable); });
    // A null flag is the same as a missing one and reads as false. The text "true" is refused,
    // which the failures table covers.
    QTest::newRow("invalid session default")
        << QByteArray(R"({"t":"INVALID_SESSION","d":{"resumable":null}})")
        << EventCheck([](const GatewayEvent& e) { QVERIFY(!as<InvalidSessionEvent>(e).resumable); });
    QTest::newRow("disconnect") << QByteArray(R"({"t":"DISCONNECT","d":{"reason":"kicked"}})")
                                << EventCheck([](const GatewayEvent& e) {
                                       QCOMPARE(as<DisconnectEvent>(e).reason, some("kicked"));
                                   });
    QTest::newRow("disconnect without reason") << QByteArray(R"({"t":"DISCONNECT"})") << EventCheck([](const GatewayEvent& e) {
        QCOMPARE(as<DisconnectEvent>(e).reason, none);
    });
    // Compares the complete object, so a parser that kept only selected keys would fail. The order
    // of keys plays no part in QJsonObject equality.
    QTest::newRow("message create keeps the object")
        << QByteArray(R"({"t":"MESSAGE_CREATE","d":{"id":"m1","channel_id":"c1","server_id":"s1"},"s":12})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<MessageCreateEvent>(e).data, obj(R"({"id":"m1","channel_id":"c1","server_id":"s1"})"));
           });
    QTest::newRow("message delete")
        << QByteArray(R"({"t":"MESSAGE_DELETE","d":{"message_id":"m1","channel_id":"c1"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<MessageDeleteEvent>(e).messageId, "m1");
               QCOMPARE(as<MessageDeleteEvent>(e).channelId, "c1");
           });
    // The missing channel_id turns into an empty text rather than a failure, so code that uses a
    // deletion has to expect an empty channel.
    QTest::newRow("dm message delete")
        << QByteArray(R"({"t":"DM_MESSAGE_DELETE","d":{"message_id":"m1"}})") << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<DmMessageDeleteEvent>(e).messageId, "m1");
               QCOMPARE(as<DmMessageDeleteEvent>(e).channelId, "");
           });
    QTest::newRow("backfill gap") << QByteArray(R"({"t":"MESSAGE_BACKFILL_GAP","d":{"channel_id":"c1"}})")
                                  << EventCheck([](const GatewayEvent& e) {
                                         QCOMPARE(as<MessageBackfillGapEvent>(e).channelId, "c1");
                                     });
    // user_id and session_id feed the same field, and user_id has priority when both are present.
    QTest::newRow("typing user id wins")
        << QByteArray(R"({"t":"TYPING_START","d":{"channel_id":"c","user_id":"u","session_id":"x"}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<TypingStartEvent>(e).userId, "u"); });
    // Without user_id the value of session_id lands in userId, so the field does not necessarily
    // come from a key named user_id.
    QTest::newRow("typing falls back to session id")
        << QByteArray(R"({"t":"TYPING_START","d":{"channel_id":"c","session_id":"x"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<TypingStartEvent>(e).channelId, "c");
               QCOMPARE(as<TypingStartEvent>(e).userId, "x");
           });
    // With neither key the event still parses and userId is empty; this is not one of the refused
    // frames.
    QTest::newRow("typing without either") << QByteArray(R"({"t":"TYPING_START","d":{}})") << EventCheck([](const GatewayEvent& e) {
        QCOMPARE(as<TypingStartEvent>(e).userId, "");
    });
    QTest::newRow("dm typing") << QByteArray(R"({"t":"DM_TYPING_START","d":{"channel_id":"d","user_id":"u"}})")
                               << EventCheck([](const GatewayEvent& e) {
                                      QCOMPARE(as<DmTypingStartEvent>(e).channelId, "d");
                                      QCOMPARE(as<DmTypingStartEvent>(e).userId, "u");
                                  });
    QTest::newRow("presence dnd")
        << QByteArray(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"u","status":"dnd","status_message":"busy"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<PresenceUpdateEvent>(e).userId, "u");
               QCOMPARE(as<PresenceUpdateEvent>(e).status, UserStatus::dnd);
           });
    // A status text that does not match exactly maps to offline instead of failing, so "Online"
    // with a capital is offline. A status that is not text at all does fail the frame.
    QTest::newRow("presence status is case-sensitive")
        << QByteArray(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"u","status":"Online"}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<PresenceUpdateEvent>(e).status, UserStatus::offline); });
    // An empty status text gives offline as well, the same result as for an unrecognised word.
    QTest::newRow("presence without status")
        << QByteArray(R"({"t":"PRESENCE_UPDATE","d":{"status":""}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<PresenceUpdateEvent>(e).status, UserStatus::offline); });
    // The reaction values are read through methods returning optionals, so the comparisons are
    // against some(...) and not against plain text.
    QTest::newRow("reaction getters")
        << QByteArray(R"({"t":"MESSAGE_REACTION_ADD","d":{"user_id":"u","emoji":"x","message_id":"m","channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<MessageReactionAddEvent>(e);
               QCOMPARE(r.userId(), some("u"));
               QCOMPARE(r.emoji(), some("x"));
               QCOMPARE(r.messageId(), some("m"));
               QCOMPARE(r.channelId(), some("c"));
           });
    // Separates three cases of these getters: the number 5 under user_id gives none, a null emoji
    // gives an empty text, and the absent channel_id also gives an empty text. So none means
    // "present but of the wrong kind" here, not "missing". The frame still parses, whereas a
    // numeric user_id in a PRESENCE_UPDATE frame is refused.
    QTest::newRow("reaction getter on wrong kind")
        << QByteArray(R"({"t":"DM_REACTION_REMOVE","d":{"user_id":5,"emoji":null}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<DmReactionRemoveEvent>(e);
               QCOMPARE(r.userId(), none);
               QCOMPARE(r.emoji(), some(""));
               QCOMPARE(r.channelId(), some(""));
           });
    QTest::newRow("friend request")
        << QByteArray(R"({"t":"FRIEND_REQUEST_RECEIVED","d":{"user_id":"u","display_name":"Ann","global_handle":"ann"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<FriendRequestReceivedEvent>(e).userId, "u");
               QCOMPARE(as<FriendRequestReceivedEvent>(e).displayName, "Ann");
           });
    QTest::newRow("friend accepted")
        << QByteArray(R"({"t":"FRIEND_REQUEST_ACCEPTED","d":{"user_id":"u","display_name":"Ann"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<FriendRequestAcceptedEvent>(e).userId, "u");
               QCOMPARE(as<FriendRequestAcceptedEvent>(e).displayName, "Ann");
           });
    QTest::newRow("friend removed") << QByteArray(R"({"t":"FRIEND_REMOVED","d":{"user_id":"u"}})")
                                    << EventCheck([](const GatewayEvent& e) {
                                           QCOMPARE(as<FriendRemovedEvent>(e).userId, "u");
                                       });
    QTest::newRow("message read")
        << QByteArray(R"({"t":"MESSAGE_READ","d":{"user_id":"u","channel_id":"c","last_read_message_id":"m"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<MessageReadEvent>(e);
               QCOMPARE(r.userId, "u");
               QCOMPARE(r.channelId, "c");
               QCOMPARE(r.lastReadMessageId, "m");
           });
    // The channel key differs from that of MESSAGE_READ: dm_channel_id here, channel_id there.
    // Giving the three values different letters makes a swapped key visible.
    QTest::newRow("dm read")
        << QByteArray(R"({"t":"DM_READ","d":{"user_id":"u","dm_channel_id":"d","last_read_message_id":"m"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<DmReadEvent>(e);
               QCOMPARE(r.userId, "u");
               QCOMPARE(r.dmChannelId, "d");
               QCOMPARE(r.lastReadMessageId, "m");
           });
    // The ping is cut to whole milliseconds: 12.8 gives 12.
    QTest::newRow("server status")
        << QByteArray(R"({"t":"SERVER_STATUS_UPDATE","d":{"server_id":"s","status":"online","ping_ms":12.8}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ServerStatusUpdateEvent>(e);
               QCOMPARE(r.serverId, "s");
               QCOMPARE(r.status, "online");
               QCOMPARE(r.pingMs, std::optional<std::int64_t>(12));
           });
    // A ping sent as text is treated as absent and leaves the optional empty, so no measurement
    // stays distinct from a ping of 0. The missing status becomes "offline", not an empty text.
    QTest::newRow("server status defaults")
        << QByteArray(R"({"t":"SERVER_STATUS_UPDATE","d":{"ping_ms":"12"}})") << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ServerStatusUpdateEvent>(e);
               QCOMPARE(r.serverId, "");
               QCOMPARE(r.status, "offline");
               QCOMPARE(r.pingMs, std::nullopt);
           });
    QTest::newRow("dm member add")
        << QByteArray(R"({"t":"DM_MEMBER_ADD","d":{"dm_channel_id":"d","member":{"user_id":"u"}}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<DmMemberAddEvent>(e).dmChannelId, "d");
               QCOMPARE(as<DmMemberAddEvent>(e).member, obj(R"({"user_id":"u"})"));
           });
    // A member that is not an object becomes an empty object and the event is still delivered.
    // This is more lenient than the category of a forum update, where a list in place of the
    // object fails the frame.
    QTest::newRow("dm member add with non-object member")
        << QByteArray(R"({"t":"DM_MEMBER_ADD","d":{"member":"u"}})")
        << EventCheck([](const GatewayEvent& e) { QVERIFY(as<DmMemberAddEvent>(e).member.isEmpty()); });
    QTest::newRow("dm member remove")
        << QByteArray(R"({"t":"DM_MEMBER_REMOVE","d":{"dm_channel_id":"d","user_id":"u"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<DmMemberRemoveEvent>(e).dmChannelId, "d");
               QCOMPARE(as<DmMemberRemoveEvent>(e).userId, "u");
           });
    // The channel object is taken from the nested key dm_channel, not from "d" as a whole.
    QTest::newRow("dm channel update")
        << QByteArray(R"({"t":"DM_CHANNEL_UPDATE","d":{"dm_channel":{"id":"d"}}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<DmChannelUpdateEvent>(e).dmChannel, obj(R"({"id":"d"})"));
           });
    QTest::newRow("dm channel delete") << QByteArray(R"({"t":"DM_CHANNEL_DELETE","d":{"dm_channel_id":"d"}})")
                                       << EventCheck([](const GatewayEvent& e) {
                                              QCOMPARE(as<DmChannelDeleteEvent>(e).dmChannelId, "d");
                                          });
    QTest::newRow("channel create")
        << QByteArray(R"({"t":"CHANNEL_CREATE","d":{"server_id":"s","channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<ChannelCreateEvent>(e).serverId, "s"); });
    QTest::newRow("channel update")
        << QByteArray(R"({"t":"CHANNEL_UPDATE","d":{"server_id":"s","reload":true}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ChannelUpdateEvent>(e).serverId, "s");
               QVERIFY(as<ChannelUpdateEvent>(e).reload);
           });
    QTest::newRow("channel delete")
        << QByteArray(R"({"t":"CHANNEL_DELETE","d":{"server_id":"s","channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ChannelDeleteEvent>(e).serverId, "s");
               QCOMPARE(as<ChannelDeleteEvent>(e).channelId, "c");
           });
    // avatar_url is sent as null while its neighbours hold text, which shows that null gives none
    // for that field alone and leaves the others untouched.
    QTest::newRow("user updated")
        << QByteArray(R"({"t":"USER_UPDATED","d":{"user_id":"u","display_name":"A","global_handle":"a","avatar_hash":"h","avatar_url":null,"avatar_thumb_url":"t","emoji_rarity_opt_out":true}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<UserUpdatedEvent>(e);
               QCOMPARE(r.userId, "u");
               QCOMPARE(r.displayName, some("A"));
               QCOMPARE(r.globalHandle, some("a"));
               QCOMPARE(r.avatarHash, some("h"));
               QCOMPARE(r.avatarUrl, none);
               QCOMPARE(r.avatarThumbUrl, some("t"));
           });
    // The layout is compared as a raw array, so the entries must come through unchanged, with
    // their own keys intact.
    QTest::newRow("settings updated")
        << QByteArray(R"({"t":"SETTINGS_UPDATED","d":{"server_layout":[{"type":"server","id":"s"}],"origin_device_id":"dev"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<SettingsUpdatedEvent>(e).serverLayout, arr(R"([{"type":"server","id":"s"}])"));
               QCOMPARE(as<SettingsUpdatedEvent>(e).originDeviceId, some("dev"));
           });
    // A null layout reads as an empty list and the absent device id as none. A consumer therefore
    // cannot tell a null layout from one sent as an empty list.
    QTest::newRow("settings updated empty")
        << QByteArray(R"({"t":"SETTINGS_UPDATED","d":{"server_layout":null}})") << EventCheck([](const GatewayEvent& e) {
               QVERIFY(as<SettingsUpdatedEvent>(e).serverLayout.isEmpty());
               QCOMPARE(as<SettingsUpdatedEvent>(e).originDeviceId, none);
           });
    // The event offers the ids as fields and also keeps the data object, through which keys
    // without a field of their own, here nickname, can be read.
    QTest::newRow("member join")
        << QByteArray(R"({"t":"MEMBER_JOIN","d":{"server_id":"s","user_id":"u","nickname":"n"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<MemberJoinEvent>(e);
               QCOMPARE(r.serverId, "s");
               QCOMPARE(r.userId, "u");
               QCOMPARE(r.data.value("nickname").toString(), "n");
           });
    QTest::newRow("role create") << QByteArray(R"({"t":"ROLE_CREATE","d":{"server_id":"s","id":"r"}})")
                                 << EventCheck([](const GatewayEvent& e) {
                                        QCOMPARE(as<RoleCreateEvent>(e).serverId, "s");
                                        QCOMPARE(as<RoleCreateEvent>(e).data.value("id").toString(), "r");
                                    });
    // The size of 2 shows that the data object keeps server_id and reload even though both are
    // also available as fields.
    QTest::newRow("role update")
        << QByteArray(R"({"t":"ROLE_UPDATE","d":{"server_id":"s","reload":true}})") << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<RoleUpdateEvent>(e).serverId, "s");
               QVERIFY(as<RoleUpdateEvent>(e).reload);
               QCOMPARE(as<RoleUpdateEvent>(e).data.size(), 2);
           });
    QTest::newRow("role delete") << QByteArray(R"({"t":"ROLE_DELETE","d":{"server_id":"s","role_id":"r"}})")
                                 << EventCheck([](const GatewayEvent& e) {
                                        QCOMPARE(as<RoleDeleteEvent>(e).serverId, "s");
                                        QCOMPARE(as<RoleDeleteEvent>(e).roleId, "r");
                                    });
    QTest::newRow("member leave") << QByteArray(R"({"t":"MEMBER_LEAVE","d":{"server_id":"s","user_id":"u"}})")
                                  << EventCheck([](const GatewayEvent& e) {
                                         QCOMPARE(as<MemberLeaveEvent>(e).serverId, "s");
                                         QCOMPARE(as<MemberLeaveEvent>(e).userId, "u");
                                     });
    QTest::newRow("server update") << QByteArray(R"({"t":"SERVER_UPDATE","d":{"server_id":"s","name":"N"}})")
                                   << EventCheck([](const GatewayEvent& e) {
                                          QCOMPARE(as<ServerUpdateEvent>(e).serverId, "s");
                                          QCOMPARE(as<ServerUpdateEvent>(e).data.value("name").toString(), "N");
                                      });
    QTest::newRow("server delete") << QByteArray(R"({"t":"SERVER_DELETE","d":{"server_id":"s"}})")
                                   << EventCheck([](const GatewayEvent& e) {
                                          QCOMPARE(as<ServerDeleteEvent>(e).serverId, "s");
                                      });
    // Every value is different, so a field filled from a neighbouring key is caught, above all the
    // pairs that differ only by the server_ prefix.
    QTest::newRow("member profile")
        << QByteArray(R"({"t":"MEMBER_PROFILE_UPDATED","d":{"server_id":"s","user_id":"u","global_handle":"g","display_name":"d","avatar_hash":"h","avatar_url":"a","server_display_name":"sd","server_avatar_hash":"sh"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<MemberProfileUpdatedEvent>(e);
               QCOMPARE(r.serverId, "s");
               QCOMPARE(r.userId, "u");
               QCOMPARE(r.globalHandle, some("g"));
               QCOMPARE(r.displayName, some("d"));
               QCOMPARE(r.avatarHash, some("h"));
               QCOMPARE(r.avatarUrl, some("a"));
               QCOMPARE(r.serverDisplayName, some("sd"));
               QCOMPARE(r.serverAvatarHash, some("sh"));
           });
    // Two kinds of missing value side by side: an optional name becomes none, while the user id is
    // a plain text and becomes empty.
    QTest::newRow("member profile absent optionals")
        << QByteArray(R"({"t":"MEMBER_PROFILE_UPDATED","d":{"server_id":"s"}})") << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<MemberProfileUpdatedEvent>(e).serverDisplayName, none);
               QCOMPARE(as<MemberProfileUpdatedEvent>(e).userId, "");
           });
    // A missing action means "add". A frame without any data is thus read as an addition with
    // empty ids, and code that applies role changes has to cope with that.
    QTest::newRow("member role update defaults")
        << QByteArray(R"({"t":"MEMBER_ROLE_UPDATE","d":{}})") << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<MemberRoleUpdateEvent>(e);
               QCOMPARE(r.serverId, "");
               QCOMPARE(r.userId, "");
               QCOMPARE(r.roleId, "");
               QCOMPARE(r.action, "add");
           });
    QTest::newRow("member role update remove")
        << QByteArray(R"({"t":"MEMBER_ROLE_UPDATE","d":{"server_id":"s","user_id":"u","role_id":"r","action":"remove"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<MemberRoleUpdateEvent>(e).roleId, "r");
               QCOMPARE(as<MemberRoleUpdateEvent>(e).action, "remove");
           });
    // Sends a value for each key checked below. Numbers are cut toward zero both alone and inside
    // the list: 1234.9 gives 1234, and [1, 2.7, -3.5] gives [1, 2, -3].
    QTest::newRow("attachment update full")
        << QByteArray(R"({"t":"ATTACHMENT_UPDATE","d":{"channel_id":"c","message_id":"m","attachment_id":"a","status":"ready","thumbnail_key":"t","content_type":"audio/ogg","duration_ms":1234.9,"waveform_peaks":[1,2.7,-3.5],"kind":"voice"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<AttachmentUpdateEvent>(e);
               QCOMPARE(r.channelId, "c");
               QCOMPARE(r.messageId, "m");
               QCOMPARE(r.attachmentId, "a");
               QCOMPARE(r.status, "ready");
               QCOMPARE(r.thumbnailKey, some("t"));
               QCOMPARE(r.contentType, some("audio/ogg"));
               QCOMPARE(r.durationMs, std::optional<std::int64_t>(1234));
               QCOMPARE(r.waveformPeaks, std::optional<QList<std::int64_t>>(QList<std::int64_t>{1, 2, -3}));
               QCOMPARE(r.kind, some("voice"));
           });
    // Only the attachment id is sent. The plain status becomes an empty text, while the optional
    // fields, the list of peaks among them, stay unset.
    QTest::newRow("attachment update minimal")
        << QByteArray(R"({"t":"ATTACHMENT_UPDATE","d":{"attachment_id":"a"}})") << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<AttachmentUpdateEvent>(e);
               QCOMPARE(r.status, "");
               QCOMPARE(r.thumbnailKey, none);
               QCOMPARE(r.durationMs, std::nullopt);
               QCOMPARE(r.waveformPeaks, std::nullopt);
               QCOMPARE(r.kind, none);
           });
    // An empty list of peaks stays a present but empty list, distinct from the unset value of the
    // previous row. postId and commentId are both optional; here only the comment is given, so the
    // post is none.
    QTest::newRow("forum attachment update")
        << QByteArray(R"({"t":"FORUM_ATTACHMENT_UPDATE","d":{"comment_id":"cm","attachment_id":"a","status":"ready","waveform_peaks":[],"channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ForumAttachmentUpdateEvent>(e);
               QCOMPARE(r.postId, none);
               QCOMPARE(r.commentId, some("cm"));
               QCOMPARE(r.attachmentId, "a");
               QCOMPARE(r.status, "ready");
               QCOMPARE(r.waveformPeaks, std::optional<QList<std::int64_t>>(QList<std::int64_t>{}));
           });
    // Both embed_id and message_id are present and not empty, which is what makes this frame a
    // MessageEmbedUpdateEvent. The null description reads as none.
    QTest::newRow("embed update")
        << QByteArray(R"({"t":"MESSAGE_EMBED_UPDATE","d":{"channel_id":"c","message_id":"m","embed_id":"e","url":"https://x","title":"T","description":null,"image_key":"i","site_name":"S","status":"ready"},"s":4})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<MessageEmbedUpdateEvent>(e);
               QCOMPARE(r.channelId, "c");
               QCOMPARE(r.messageId, "m");
               QCOMPARE(r.embedId, "e");
               QCOMPARE(r.url, "https://x");
               QCOMPARE(r.title, some("T"));
               QCOMPARE(r.description, none);
               QCOMPARE(r.imageKey, some("i"));
               QCOMPARE(r.siteName, some("S"));
               QCOMPARE(r.status, "ready");
           });
    // An empty id counts as missing, and the frame is downgraded to an unknown event instead of
    // failing. The sequence number 4 must survive the downgrade.
    QTest::newRow("embed update with empty embed id is unknown")
        << QByteArray(R"({"t":"MESSAGE_EMBED_UPDATE","d":{"message_id":"m","embed_id":""},"s":4})")
        << EventCheck([](const GatewayEvent& e) {
               as<UnknownEvent>(e);
               QCOMPARE(gatewayEventSeq(e), std::optional<std::int64_t>(4));
           });
    // The counterpart of the previous row: an embed id without a message id is not enough either.
    QTest::newRow("embed update without message id is unknown")
        << QByteArray(R"({"t":"MESSAGE_EMBED_UPDATE","d":{"embed_id":"e"}})")
        << EventCheck([](const GatewayEvent& e) { as<UnknownEvent>(e); });
    QTest::newRow("voice state")
        << QByteArray(R"({"t":"VOICE_STATE_UPDATE","d":{"channel_id":"v","participants":[{"user_id":"u"}],"move_user":"u2"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<VoiceStateUpdateEvent>(e);
               QCOMPARE(r.channelId, "v");
               QCOMPARE(r.participants, arr(R"([{"user_id":"u"}])"));
               QCOMPARE(r.moveUser, some("u2"));
           });
    // Missing participants read as an empty list, so this event alone does not reveal whether the
    // sender left the key out or the channel is empty.
    QTest::newRow("voice state without participants")
        << QByteArray(R"({"t":"VOICE_STATE_UPDATE","d":{"channel_id":"v"}})") << EventCheck([](const GatewayEvent& e) {
               QVERIFY(as<VoiceStateUpdateEvent>(e).participants.isEmpty());
               QCOMPARE(as<VoiceStateUpdateEvent>(e).moveUser, none);
           });
    QTest::newRow("forum post create getter")
        << QByteArray(R"({"t":"FORUM_POST_CREATE","d":{"channel_id":"c","title":"T"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumPostCreateEvent>(e).channelId(), some("c"));
               QCOMPARE(as<ForumPostCreateEvent>(e).data.value("title").toString(), "T");
           });
    // channelId() on a frame without channel_id gives an optional holding an empty text, not none,
    // so testing the optional alone does not show that a channel was given.
    QTest::newRow("forum post update getters")
        << QByteArray(R"({"t":"FORUM_POST_UPDATE","d":{"post_id":"p","action":"reorder"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumPostUpdateEvent>(e).postId(), some("p"));
               QCOMPARE(as<ForumPostUpdateEvent>(e).channelId(), some(""));
           });
    QTest::newRow("forum post delete")
        << QByteArray(R"({"t":"FORUM_POST_DELETE","d":{"post_id":"p","channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumPostDeleteEvent>(e).postId, "p");
               QCOMPARE(as<ForumPostDeleteEvent>(e).channelId, "c");
           });
    QTest::newRow("forum comment getters")
        << QByteArray(R"({"t":"FORUM_COMMENT_CREATE","d":{"post_id":"p","channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumCommentCreateEvent>(e).postId(), some("p"));
               QCOMPARE(as<ForumCommentCreateEvent>(e).channelId(), some("c"));
           });
    QTest::newRow("forum comment update getter")
        << QByteArray(R"({"t":"FORUM_COMMENT_UPDATE","d":{"post_id":"p"}})")
        << EventCheck([](const GatewayEvent& e) { QCOMPARE(as<ForumCommentUpdateEvent>(e).postId(), some("p")); });
    QTest::newRow("forum comment delete")
        << QByteArray(R"({"t":"FORUM_COMMENT_DELETE","d":{"comment_id":"cm","post_id":"p","channel_id":"c"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumCommentDeleteEvent>(e).commentId, "cm");
               QCOMPARE(as<ForumCommentDeleteEvent>(e).postId, "p");
           });
    // 2.7 votes are cut to 2, and the counts that were not sent are 0 rather than unset, so a
    // partial update cannot be told from real zeros.
    QTest::newRow("forum vote truncates")
        << QByteArray(R"({"t":"FORUM_VOTE_UPDATE","d":{"upvotes":2.7}})") << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ForumVoteUpdateEvent>(e);
               QCOMPARE(r.upvotes, 2);
               QCOMPARE(r.downvotes, 0);
               QCOMPARE(r.score, 0);
               QCOMPARE(r.target, "");
           });
    // A score may be negative and is cut toward zero, from -3.9 to -3. The votes are not used to
    // recompute it: 5 minus 2 would be 3.
    QTest::newRow("forum vote full")
        << QByteArray(R"({"t":"FORUM_VOTE_UPDATE","d":{"target":"post","id":"p","upvotes":5,"downvotes":2,"score":-3.9}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ForumVoteUpdateEvent>(e);
               QCOMPARE(r.target, "post");
               QCOMPARE(r.id, "p");
               QCOMPARE(r.upvotes, 5);
               QCOMPARE(r.downvotes, 2);
               QCOMPARE(r.score, -3);
           });
    QTest::newRow("forum tags")
        << QByteArray(R"({"t":"FORUM_TAG_UPDATE","d":{"channel_id":"c","tags":[{"id":"t"}]}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumTagUpdateEvent>(e).channelId, "c");
               QCOMPARE(as<ForumTagUpdateEvent>(e).tags, arr(R"([{"id":"t"}])"));
           });
    // The category is an optional object, so the expected value has to be wrapped in an optional
    // as well.
    QTest::newRow("forum category")
        << QByteArray(R"({"t":"FORUM_CATEGORY_UPDATE","d":{"channel_id":"c","action":"create","category":{"id":"k"}}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ForumCategoryUpdateEvent>(e);
               QCOMPARE(r.channelId, "c");
               QCOMPARE(r.action, "create");
               QCOMPARE(r.category, std::optional<QJsonObject>(obj(R"({"id":"k"})")));
               QCOMPARE(r.categoryId, none);
           });
    // A deletion names the category by category_id and sends null for the object, which must read
    // as unset and not as an empty object.
    QTest::newRow("forum category delete")
        << QByteArray(R"({"t":"FORUM_CATEGORY_UPDATE","d":{"action":"delete","category":null,"category_id":"k"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumCategoryUpdateEvent>(e).category, std::nullopt);
               QCOMPARE(as<ForumCategoryUpdateEvent>(e).categoryId, some("k"));
           });
    QTest::newRow("forum reaction")
        << QByteArray(R"({"t":"FORUM_REACTION_REMOVE","d":{"target":"post","count":2}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<ForumReactionRemoveEvent>(e).data, obj(R"({"target":"post","count":2})"));
           });
    // room_name and target_type are sent without being compared; the failures table shows that
    // room_name still has to be text.
    QTest::newRow("whisper invite")
        << QByteArray(R"({"t":"WHISPER_INVITE","d":{"session_id":"w","token":"k","url":"wss://m","owner_id":"o","owner_name":"Olga","channel_name":"general","warm":true,"room_name":"r","target_type":"user"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<WhisperInviteEvent>(e);
               QCOMPARE(r.sessionId, "w");
               QCOMPARE(r.token, "k");
               QCOMPARE(r.url, "wss://m");
               QCOMPARE(r.ownerId, "o");
               QCOMPARE(r.ownerName, "Olga");
               QCOMPARE(r.channelName, some("general"));
               QVERIFY(r.warm);
           });
    QTest::newRow("whisper end") << QByteArray(R"({"t":"WHISPER_END","d":{"session_id":"w"}})")
                                 << EventCheck([](const GatewayEvent& e) {
                                        QCOMPARE(as<WhisperEndEvent>(e).sessionId, "w");
                                    });
    QTest::newRow("incoming call")
        << QByteArray(R"({"t":"INCOMING_CALL","d":{"dm_channel_id":"d","from":"u","room":"r","url":"wss://m"}})")
        << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<IncomingCallEvent>(e).dmChannelId, "d");
               QCOMPARE(as<IncomingCallEvent>(e).from, "u");
           });
    QTest::newRow("call started") << QByteArray(R"({"t":"CALL_STARTED","d":{"dm_channel_id":"d","from":"u"}})")
                                  << EventCheck([](const GatewayEvent& e) {
                                         QCOMPARE(as<CallStartedEvent>(e).dmChannelId, "d");
                                         QCOMPARE(as<CallStartedEvent>(e).from, "u");
                                     });
    QTest::newRow("call answered") << QByteArray(R"({"t":"CALL_ANSWERED","d":{"dm_channel_id":"d","by":"u"}})")
                                   << EventCheck([](const GatewayEvent& e) {
                                          QCOMPARE(as<CallAnsweredEvent>(e).dmChannelId, "d");
                                      });
    QTest::newRow("call declined") << QByteArray(R"({"t":"CALL_DECLINED","d":{"dm_channel_id":"d","by":"u"}})")
                                   << EventCheck([](const GatewayEvent& e) {
                                          QCOMPARE(as<CallDeclinedEvent>(e).dmChannelId, "d");
                                      });
    QTest::newRow("call cancel") << QByteArray(R"({"t":"CALL_CANCEL","d":{"dm_channel_id":"d","reason":"timeout"}})")
                                 << EventCheck([](const GatewayEvent& e) {
                                        QCOMPARE(as<CallCancelEvent>(e).dmChannelId, "d");
                                    });
    QTest::newRow("call ended") << QByteArray(R"({"t":"CALL_ENDED","d":{"dm_channel_id":"d"}})")
                                << EventCheck([](const GatewayEvent& e) {
                                       QCOMPARE(as<CallEndedEvent>(e).dmChannelId, "d");
                                   });
    // Five names share this class, so the original name is kept in type; without it a receiver
    // could not tell a combo from a single sound.
    QTest::newRow("soundboard keeps name and data")
        << QByteArray(R"({"t":"SOUNDBOARD_COMBO_PLAY","d":{"a":1}})") << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<SoundboardGatewayEvent>(e).type, "SOUNDBOARD_COMBO_PLAY");
               QCOMPARE(as<SoundboardGatewayEvent>(e).data, obj(R"({"a":1})"));
           });
    // The kept name has to be the resolved one, which comes from "op" when "t" is missing. Data
    // that is not an object becomes an empty object.
    QTest::newRow("soundboard from op")
        << QByteArray(R"({"op":"SOUNDBOARD_SOUND_READY","d":"x"})") << EventCheck([](const GatewayEvent& e) {
               QCOMPARE(as<SoundboardGatewayEvent>(e).type, "SOUNDBOARD_SOUND_READY");
               QVERIFY(as<SoundboardGatewayEvent>(e).data.isEmpty());
           });
    QTest::newRow("screenshare thumbnail")
        << QByteArray(R"({"t":"SCREENSHARE_THUMBNAIL","d":{"channel_id":"v","user_id":"u","image_b64":"AAAA"}})")
        << EventCheck([](const GatewayEvent& e) {
               const auto& r = as<ScreenshareThumbnailEvent>(e);
               QCOMPARE(r.channelId, "v");
               QCOMPARE(r.userId, "u");
               QCOMPARE(r.imageB64, "AAAA");
           });
    // A numeric user_id fails a PRESENCE_UPDATE frame but is ignored here, because an unknown name
    // has no fields to check. New server events therefore do not turn into parse failures, and
    // their sequence number is still available.
    QTest::newRow("unknown name ignores bad values")
        << QByteArray(R"({"t":"SOMETHING_NEW","d":{"user_id":5},"s":9})") << EventCheck([](const GatewayEvent& e) {
               as<UnknownEvent>(e);
               QCOMPARE(gatewayEventSeq(e), std::optional<std::int64_t>(9));
           });
    // A frame with neither "t" nor "op" is still a valid object and yields an unknown event, not a
    // failure.
    QTest::newRow("no name at all") << QByteArray(R"({"d":{}})") << EventCheck([](const GatewayEvent& e) {
        as<UnknownEvent>(e);
    });
}

// Runs the full path from bytes to event. A failing comparison inside the check returns only from
// the lambda, so the call is kept as the last statement and nothing runs on after a failure.
void GatewayEventTest::fields() {
    QFETCH(QByteArray, frame);
    QFETCH(EventCheck, check);
    const GatewayParseResult parsed = parseGatewayFrame(frame);
    // Guards the dereference below, since a refused frame has no event to hand to the check.
    QVERIFY2(parsed.ok(), qPrintable(parsed.failure.reason));
    check(*parsed.event);
}

// Each row names the event that the failure must report. The name is empty when the frame breaks
// before a name is settled, and filled when a known event has a value of the wrong kind. Bare
// literals can be streamed into the second column because Qt Test turns a const char pointer into
// a QString.
void GatewayEventTest::failures_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("eventName");
    // The first four rows fail before any key is looked at: two do not parse as JSON, and two have
    // a top level that is not an object.
    QTest::newRow("not JSON") << QByteArray("{\"t\":") << QString();
    QTest::newRow("empty frame") << QByteArray() << QString();
    QTest::newRow("JSON array") << QByteArray("[1,2]") << QString();
    QTest::newRow("JSON text") << QByteArray("\"HELLO\"") << QString();
    // Only null or a missing key sends the parser on to "op"; a number in "t" is an error.
    QTest::newRow("t not text") << QByteArray(R"({"t":5,"d":{}})") << QString();
    QTest::newRow("op not text") << QByteArray(R"({"op":["HELLO"]})") << QString();
    // "op" is checked even though "t" holds a usable name, so precedence decides which name is
    // used but does not excuse the other key.
    QTest::newRow("op not text even with t") << QByteArray(R"({"op":1,"t":"HELLO"})") << QString();
    QTest::newRow("presence number id") << QByteArray(R"({"t":"PRESENCE_UPDATE","d":{"user_id":5}})")
                                        << "PRESENCE_UPDATE";
    QTest::newRow("presence status not text")
        << QByteArray(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"u","status":1}})") << "PRESENCE_UPDATE";
    // status_message is checked for its kind although the status and id are fine, so an object
    // there costs the whole event.
    QTest::newRow("read-not-held key checked")
        << QByteArray(R"({"t":"PRESENCE_UPDATE","d":{"user_id":"u","status_message":{}}})") << "PRESENCE_UPDATE";
    // Flags are not converted from text: "true" is refused, while null is accepted and means
    // false.
    QTest::newRow("flag as text") << QByteArray(R"({"t":"INVALID_SESSION","d":{"resumable":"true"}})")
                                  << "INVALID_SESSION";
    QTest::newRow("reason not text") << QByteArray(R"({"t":"DISCONNECT","d":{"reason":3}})") << "DISCONNECT";
    // session_id is looked at here because user_id is missing. Its number is refused, not turned
    // into "7".
    QTest::newRow("typing session id wrong when used")
        << QByteArray(R"({"t":"TYPING_START","d":{"session_id":7}})") << "TYPING_START";
    // The text "[]" is not parsed as a list. Null in the same place is accepted and gives an empty
    // one.
    QTest::newRow("list as text") << QByteArray(R"({"t":"SETTINGS_UPDATED","d":{"server_layout":"[]"}})")
                                  << "SETTINGS_UPDATED";
    QTest::newRow("object-or-none as list")
        << QByteArray(R"({"t":"FORUM_CATEGORY_UPDATE","d":{"category":[]}})") << "FORUM_CATEGORY_UPDATE";
    QTest::newRow("vote count as text") << QByteArray(R"({"t":"FORUM_VOTE_UPDATE","d":{"score":"1"}})")
                                        << "FORUM_VOTE_UPDATE";
    // One element of the wrong kind refuses the whole list, and with it the event; the good
    // element 1 is not kept on its own.
    QTest::newRow("peaks with text element")
        << QByteArray(R"({"t":"ATTACHMENT_UPDATE","d":{"waveform_peaks":[1,"2"]}})") << "ATTACHMENT_UPDATE";
    QTest::newRow("peaks not a list")
        << QByteArray(R"({"t":"FORUM_ATTACHMENT_UPDATE","d":{"waveform_peaks":{}}})") << "FORUM_ATTACHMENT_UPDATE";
    // duration_ms is stricter than ping_ms of a server status: there a number sent as text counts
    // as absent, here it fails the frame.
    QTest::newRow("duration as text") << QByteArray(R"({"t":"ATTACHMENT_UPDATE","d":{"duration_ms":"5"}})")
                                      << "ATTACHMENT_UPDATE";
    // A wrong kind differs from a missing id: the number 1 is a failure, while an empty or absent
    // id makes the frame an unknown event.
    QTest::newRow("embed id not text")
        << QByteArray(R"({"t":"MESSAGE_EMBED_UPDATE","d":{"embed_id":1,"message_id":"m"}})") << "MESSAGE_EMBED_UPDATE";
    // Both ids are valid, so the frame is accepted as an embed update and its title gets checked;
    // false is neither text nor null.
    QTest::newRow("embed title not text")
        << QByteArray(R"({"t":"MESSAGE_EMBED_UPDATE","d":{"embed_id":"e","message_id":"m","title":false}})")
        << "MESSAGE_EMBED_UPDATE";
    QTest::newRow("whisper room name not text")
        << QByteArray(R"({"t":"WHISPER_INVITE","d":{"room_name":1}})") << "WHISPER_INVITE";
    QTest::newRow("participants not a list")
        << QByteArray(R"({"t":"VOICE_STATE_UPDATE","d":{"participants":{}}})") << "VOICE_STATE_UPDATE";
    QTest::newRow("call by not text") << QByteArray(R"({"t":"CALL_ANSWERED","d":{"by":0}})") << "CALL_ANSWERED";
    // The number 1 does not stand for true; a flag has to be a JSON boolean or null.
    QTest::newRow("user opt-out not a flag")
        << QByteArray(R"({"t":"USER_UPDATED","d":{"emoji_rarity_opt_out":1}})") << "USER_UPDATED";
}

// Checks that a refusal comes back as a value with a usable explanation. The wording of the reason
// is left open, so messages may be changed freely, but an empty one fails.
void GatewayEventTest::failures() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, eventName);
    const GatewayParseResult parsed = parseGatewayFrame(frame);
    QVERIFY(!parsed.ok());
    QVERIFY(!parsed.failure.reason.isEmpty());
    // QString treats null and empty as equal, so the rows with QString() accept either form of "no
    // name".
    QCOMPARE(parsed.failure.eventName, eventName);
}

void GatewayEventTest::numberEdges() {
    // Both values lie far outside the 64-bit range, which ends at about 9.2e18 either way.
    // Converting such a double directly to an integer is undefined in C++, so the parser has to
    // limit it first: 1e300 becomes the largest value and -1e300 the smallest.
    const GatewayParseResult big = parseGatewayFrame(QByteArray(R"({"t":"FORUM_VOTE_UPDATE","d":{"score":1e300,"upvotes":-1e300}})"));
    QVERIFY(big.ok());
    QCOMPARE(std::get<ForumVoteUpdateEvent>(*big.event).score, std::numeric_limits<std::int64_t>::max());
    QCOMPARE(std::get<ForumVoteUpdateEvent>(*big.event).upvotes, std::numeric_limits<std::int64_t>::min());

    // Passes a QString instead of bytes, the form in which a text frame arrives. A letter outside
    // ASCII shows whether the text survives the way into the JSON reader.
    const GatewayParseResult text = parseGatewayFrame(QString::fromUtf8(R"({"t":"DM_TYPING_START","d":{"user_id":"ü"}})"));
    QVERIFY(text.ok());
    // The expected text is decoded from UTF-8 exactly like the input, so both sides depend on this
    // source file being saved in that encoding.
    QCOMPARE(std::get<DmTypingStartEvent>(*text.event).userId, QString::fromUtf8("ü"));
}
#endif

// Supplies main() with a core application only, so the tests run without a display. The moc
// include after it is required because the Q_OBJECT class is defined in this source file and not
// in a header; without it the class's meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(GatewayEventTest)
#include "GatewayEventTest.moc"
