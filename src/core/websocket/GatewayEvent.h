/*
 * Turns a gateway frame into one typed value, a std::variant whose alternatives share a base
 * holding the envelope's sequence number. Some structs have their values already read into fields;
 * others keep the data object and look texts up when asked, and a few do both. The parse functions
 * give back either an event or a failure with its reason, so a caller tests ok() before touching
 * the event. GatewayLink feeds frames in through parseGatewayFrame, stores the number that
 * gatewayEventSeq gives, and then passes the event to its handlers and its stream.
 */
#pragma once

#include "models/User.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace ch {

// Every incoming gateway frame becomes exactly one of these events. Ids are texts; a text field
// whose key is absent or null holds the empty text. `seq` is the envelope's "s".
struct GatewayEventBase {
    // None is not the same as 0: GatewayLink overwrites its resume position only when a number is
    // present, so a frame without one leaves the position where it was.
    std::optional<std::int64_t> seq;
};

// Events that keep the whole data object and read ids from it on demand. A getter gives the
// empty text when the key is absent or null, and none when the value is not text.
struct GatewayDataEvent : GatewayEventBase {
    QJsonObject data;
    // The result has three outcomes to handle: a text, an empty text and none. A test of
    // has_value() alone therefore does not prove that an id is there.
    std::optional<QString> textOf(const char* key) const;
};

// Shared by the channel and the DM reaction events, so one reader can take either kind through
// this base. Each call looks the key up in data again, so keep the result if it is needed more
// than once.
struct ReactionDataEvent : GatewayDataEvent {
    std::optional<QString> userId() const { return textOf("user_id"); }
    std::optional<QString> emoji() const { return textOf("emoji"); }
    std::optional<QString> messageId() const { return textOf("message_id"); }
    std::optional<QString> channelId() const { return textOf("channel_id"); }
};

struct SessionDataEvent : GatewayDataEvent {
    // "session_id" when it is text; none when absent, null or of another kind.
    std::optional<QString> sessionId() const;
};

struct HelloEvent : GatewayEventBase {
    // The default equals GatewayLink::defaultHeartbeatInterval. GatewayLink ignores a value of
    // zero or less and goes on with the interval it already has.
    std::int64_t heartbeatIntervalMs = 30000;
};
// GatewayLink reads more than the session id here: a heartbeat interval in data replaces the
// current one.
struct ReadyEvent : SessionDataEvent {};
struct ResumedEvent : SessionDataEvent {};
// Names no particular heartbeat, so GatewayLink measures latency from the time of the last one it
// wrote.
struct HeartbeatAckEvent : GatewayEventBase {};
// GatewayLink has no built-in reaction to this event: it reaches the client's session handler,
// which must decide between resuming and forgetSession().
struct InvalidSessionEvent : GatewayEventBase {
    bool resumable = false;
};
struct DisconnectEvent : GatewayEventBase {
    std::optional<QString> reason;
};
struct MessageCreateEvent : GatewayDataEvent {};
struct MessageUpdateEvent : GatewayDataEvent {};
struct MessageDeleteEvent : GatewayEventBase {
    QString messageId;
    QString channelId;
};
struct MessageBackfillGapEvent : GatewayEventBase {
    QString channelId;
};
struct TypingStartEvent : GatewayEventBase {
    QString channelId;
    QString userId;
};
struct PresenceUpdateEvent : GatewayEventBase {
    QString userId;
    // Starts as offline, so an event built without a status never shows a user as present.
    UserStatus status = UserStatus::offline;
};
struct MessageReactionAddEvent : ReactionDataEvent {};
struct MessageReactionRemoveEvent : ReactionDataEvent {};
struct FriendRequestReceivedEvent : GatewayEventBase {
    QString userId;
    QString displayName;
};
struct FriendRequestAcceptedEvent : GatewayEventBase {
    QString userId;
    QString displayName;
};
struct FriendRemovedEvent : GatewayEventBase {
    QString userId;
};
struct MessageReadEvent : GatewayEventBase {
    QString userId;
    QString channelId;
    QString lastReadMessageId;
};
struct DmReadEvent : GatewayEventBase {
    QString userId;
    QString dmChannelId;
    QString lastReadMessageId;
};
struct ServerStatusUpdateEvent : GatewayEventBase {
    QString serverId;
    // A text here, unlike the UserStatus enum of PresenceUpdateEvent, so a reader compares strings
    // and must be ready for values it does not know.
    QString status = QStringLiteral("offline");
    // None means that no ping is known, which a reader must keep apart from a measured 0 ms.
    std::optional<std::int64_t> pingMs;
};
struct DmMemberAddEvent : GatewayEventBase {
    QString dmChannelId;
    // Handed on as raw JSON: whoever takes the event must check keys and kinds itself.
    QJsonObject member;
};
struct DmMemberRemoveEvent : GatewayEventBase {
    QString dmChannelId;
    QString userId;
};
struct DmChannelUpdateEvent : GatewayEventBase {
    QJsonObject dmChannel;
};
struct DmChannelDeleteEvent : GatewayEventBase {
    QString dmChannelId;
};
struct DmMessageCreateEvent : GatewayDataEvent {};
struct DmMessageUpdateEvent : GatewayDataEvent {};
struct DmMessageDeleteEvent : GatewayEventBase {
    QString messageId;
    QString channelId;
};
struct DmTypingStartEvent : GatewayEventBase {
    QString channelId;
    QString userId;
};
struct DmReactionAddEvent : ReactionDataEvent {};
struct DmReactionRemoveEvent : ReactionDataEvent {};
struct ChannelCreateEvent : GatewayEventBase {
    QString serverId;
};
struct ChannelUpdateEvent : GatewayEventBase {
    QString serverId;
    bool reload = false;
};
struct ChannelDeleteEvent : GatewayEventBase {
    QString channelId;
    QString serverId;
};
struct UserUpdatedEvent : GatewayEventBase {
    QString userId;
    // The profile texts are optional so that none can be told apart from an empty text. Test each
    // before copying it over a stored value, or a partial update wipes what it did not mention.
    std::optional<QString> displayName;
    std::optional<QString> globalHandle;
    std::optional<QString> avatarHash;
    std::optional<QString> avatarUrl;
    std::optional<QString> avatarThumbUrl;
};
struct SettingsUpdatedEvent : GatewayEventBase {
    // An empty list is ambiguous by itself: with hasServerLayout true it is a layout without
    // entries, with false there was no layout to read. Test the flag before replacing a stored
    // layout.
    QJsonArray serverLayout;
    bool hasServerLayout = false;  // false when the frame carried no layout list at all
    std::optional<QString> originDeviceId;
};
// Offers the two ids as fields and keeps the whole object too, so a listener can read further
// member details from data.
struct MemberJoinEvent : GatewayDataEvent {
    QString serverId;
    QString userId;
};
// Carries nothing beyond seq: a listener learns that overrides changed, but not where, and has to
// get the details elsewhere.
struct ChannelOverrideUpdateEvent : GatewayEventBase {};
struct RoleCreateEvent : GatewayDataEvent {
    QString serverId;
};
struct RoleUpdateEvent : GatewayDataEvent {
    QString serverId;
    bool reload = false;
};
struct RoleDeleteEvent : GatewayEventBase {
    QString serverId;
    QString roleId;
};
struct MemberLeaveEvent : GatewayEventBase {
    QString serverId;
    QString userId;
};
struct ServerUpdateEvent : GatewayDataEvent {
    QString serverId;
};
struct ServerDeleteEvent : GatewayEventBase {
    QString serverId;
};
struct MemberProfileUpdatedEvent : GatewayEventBase {
    QString serverId;
    QString userId;
    std::optional<QString> globalHandle;
    std::optional<QString> displayName;
    std::optional<QString> avatarHash;
    std::optional<QString> avatarUrl;
    std::optional<QString> serverDisplayName;
    std::optional<QString> serverAvatarHash;
};
struct MemberRoleUpdateEvent : GatewayEventBase {
    QString serverId;
    QString userId;
    QString roleId;
    // Defaults to "add", so an event built without an action reads as a role being given, not
    // taken away.
    QString action = QStringLiteral("add");
};
// Deliberately not derived from GatewayEventBase: the attachment events inherit from both, and a
// second base copy would make their seq ambiguous.
struct AttachmentMediaFields {
    std::optional<QString> thumbnailKey;
    std::optional<QString> contentType;
    std::optional<std::int64_t> durationMs;
    // None means no peaks were given; an empty list is a value of its own.
    std::optional<QList<std::int64_t>> waveformPeaks;
    std::optional<QString> kind;
};
struct AttachmentUpdateEvent : GatewayEventBase, AttachmentMediaFields {
    QString channelId;
    QString messageId;
    QString attachmentId;
    QString status;
};
struct ForumAttachmentUpdateEvent : GatewayEventBase, AttachmentMediaFields {
    // Both parents are optional and the type does not enforce that one is set, so a reader must
    // handle neither or both being present.
    std::optional<QString> postId;
    std::optional<QString> commentId;
    QString attachmentId;
    QString status;
};
struct MessageEmbedUpdateEvent : GatewayEventBase {
    QString channelId;
    QString messageId;
    QString embedId;
    QString url;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> imageKey;
    std::optional<QString> siteName;
    QString status;
};
struct VoiceStateUpdateEvent : GatewayEventBase {
    QString channelId;
    QJsonArray participants;
    std::optional<QString> moveUser;
};
struct ForumPostCreateEvent : GatewayDataEvent {
    std::optional<QString> channelId() const { return textOf("channel_id"); }
};
struct ForumPostUpdateEvent : GatewayDataEvent {
    std::optional<QString> channelId() const { return textOf("channel_id"); }
    std::optional<QString> postId() const { return textOf("post_id"); }
};
struct ForumPostDeleteEvent : GatewayEventBase {
    QString postId;
    QString channelId;
};
struct ForumCommentCreateEvent : GatewayDataEvent {
    std::optional<QString> channelId() const { return textOf("channel_id"); }
    std::optional<QString> postId() const { return textOf("post_id"); }
};
struct ForumCommentUpdateEvent : GatewayDataEvent {
    // Unlike the create event, this one has no channel getter; a listener finds the comment's
    // place through the post id.
    std::optional<QString> postId() const { return textOf("post_id"); }
};
struct ForumCommentDeleteEvent : GatewayEventBase {
    QString commentId;
    QString postId;
};
struct ForumVoteUpdateEvent : GatewayEventBase {
    QString target;
    QString id;
    std::int64_t upvotes = 0;
    std::int64_t downvotes = 0;
    // Stored as its own number. Nothing in this type ties it to upvotes minus downvotes, so
    // changing one field leaves the others as they are.
    std::int64_t score = 0;
};
struct ForumTagUpdateEvent : GatewayEventBase {
    QString channelId;
    QJsonArray tags;
};
struct ForumCategoryUpdateEvent : GatewayEventBase {
    QString channelId;
    QString action;
    // The type allows the object, the id, both or neither, so check the one you need before
    // reading it.
    std::optional<QJsonObject> category;
    std::optional<QString> categoryId;
};
// Derived from GatewayDataEvent and not from ReactionDataEvent: there are no ready getters here,
// and code written for ReactionDataEvent does not accept it. Ids are read through textOf or data.
struct ForumReactionAddEvent : GatewayDataEvent {};
struct ForumReactionRemoveEvent : GatewayDataEvent {};
struct WhisperInviteEvent : GatewayEventBase {
    QString sessionId;
    QString token;
    QString url;
    QString ownerId;
    QString ownerName;
    std::optional<QString> channelName;
    bool warm = false;
};
struct WhisperEndEvent : GatewayEventBase {
    QString sessionId;
};
struct IncomingCallEvent : GatewayEventBase {
    QString dmChannelId;
    QString from;
};
struct CallStartedEvent : GatewayEventBase {
    QString dmChannelId;
    QString from;
};
struct CallAnsweredEvent : GatewayEventBase {
    QString dmChannelId;
};
struct CallDeclinedEvent : GatewayEventBase {
    QString dmChannelId;
};
struct CallCancelEvent : GatewayEventBase {
    QString dmChannelId;
};
struct CallEndedEvent : GatewayEventBase {
    QString dmChannelId;
};
// One class for every SOUNDBOARD_* name; `type` is the event name itself.
struct SoundboardGatewayEvent : GatewayDataEvent {
    // All these names share one variant alternative, so std::visit or std::get_if cannot tell them
    // apart; compare this text to choose the action.
    QString type;
};
struct ScreenshareThumbnailEvent : GatewayEventBase {
    QString channelId;
    QString userId;
    QString imageB64;
};
// Any other name, and the empty name.
struct UnknownEvent : GatewayEventBase {};

using GatewayEvent = std::variant<
    HelloEvent, ReadyEvent, ResumedEvent, HeartbeatAckEvent, InvalidSessionEvent, DisconnectEvent,
    MessageCreateEvent, MessageUpdateEvent, MessageDeleteEvent, MessageBackfillGapEvent,
    TypingStartEvent, PresenceUpdateEvent, MessageReactionAddEvent, MessageReactionRemoveEvent,
    FriendRequestReceivedEvent, FriendRequestAcceptedEvent, FriendRemovedEvent, MessageReadEvent,
    DmReadEvent, ServerStatusUpdateEvent, DmMemberAddEvent, DmMemberRemoveEvent,
    DmChannelUpdateEvent, DmChannelDeleteEvent, DmMessageCreateEvent, DmMessageUpdateEvent,
    DmMessageDeleteEvent, DmTypingStartEvent, DmReactionAddEvent, DmReactionRemoveEvent,
    ChannelCreateEvent, ChannelUpdateEvent, ChannelDeleteEvent, UserUpdatedEvent,
    SettingsUpdatedEvent, MemberJoinEvent, ChannelOverrideUpdateEvent, RoleCreateEvent,
    RoleUpdateEvent, RoleDeleteEvent, MemberLeaveEvent, ServerUpdateEvent, ServerDeleteEvent,
    MemberProfileUpdatedEvent, MemberRoleUpdateEvent, AttachmentUpdateEvent,
    ForumAttachmentUpdateEvent, MessageEmbedUpdateEvent, VoiceStateUpdateEvent,
    ForumPostCreateEvent, ForumPostUpdateEvent, ForumPostDeleteEvent, ForumCommentCreateEvent,
    ForumCommentUpdateEvent, ForumCommentDeleteEvent, ForumVoteUpdateEvent, ForumTagUpdateEvent,
    ForumCategoryUpdateEvent, ForumReactionAddEvent, ForumReactionRemoveEvent, WhisperInviteEvent,
    WhisperEndEvent, IncomingCallEvent, CallStartedEvent, CallAnsweredEvent, CallDeclinedEvent,
    CallCancelEvent, CallEndedEvent, SoundboardGatewayEvent, ScreenshareThumbnailEvent,
    UnknownEvent>;

// Works for whichever alternative is held because each of them derives from GatewayEventBase. A
// new alternative has to do the same to carry a number.
std::optional<std::int64_t> gatewayEventSeq(const GatewayEvent& event);

// A frame that cannot be read: the caller logs it and skips it; it never ends the connection and
// does not move the sequence number.
struct GatewayParseFailure {
    QString eventName; // as far as it could be read
    // GatewayLink writes this text and eventName to its log, so put key names and kinds in it,
    // never a value from the frame.
    QString reason;
};

// The parser's answer as a value: a bad frame is an ordinary outcome for the caller to test, not
// an exception to catch.
struct GatewayParseResult {
    // GatewayLink moves the event out of here once its handlers have run. The optional still
    // counts as filled afterwards, so ok() stays true although the content is gone.
    std::optional<GatewayEvent> event;
    GatewayParseFailure failure; // meaningful only when event is none

    bool ok() const { return event.has_value(); }
};

// The decoded envelope ("t" or "op", "d", "s") to one event. Never throws: a value of the wrong
// kind gives a failure, an unknown name an UnknownEvent.
GatewayParseResult parseGatewayEvent(const QJsonObject& frame);

// One text frame: JSON that is malformed or not an object gives a failure.
GatewayParseResult parseGatewayFrame(const QByteArray& utf8Text);
// The overload GatewayLink uses, both for text frames and for binary frames after it has decoded
// their bytes.
GatewayParseResult parseGatewayFrame(const QString& text);

} // namespace ch
