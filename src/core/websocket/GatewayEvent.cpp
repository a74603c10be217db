/*
 * Turns the JSON text of one gateway frame into a typed event, or into a failure holding the event
 * name and a reason. The frame parser picks out name, data object and sequence number, then looks
 * up a builder by name in a table that is filled once. Builders read fields through a Reader that
 * remembers the first value of the wrong kind, and the parser checks this after the builder
 * returns. A name without a builder gives an UnknownEvent, not a failure. Some events get typed
 * fields, while others carry the data object as it came.
 */
#include "core/websocket/GatewayEvent.h"

#include "models/Enum.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <functional>
#include <limits>

namespace ch {

namespace {

// Reads typed values from the data object; the first value of the wrong kind marks the whole
// frame as unreadable and every later read is harmless.
class Reader {
public:
    // Only a reference to the data object is kept, so that object must outlive the reader;
    // parseGatewayEvent holds it in a local declared earlier.
    explicit Reader(const QJsonObject& data) : m_data(data) {}

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // Only the first problem is recorded, so the reason names the field that was read first, for
    // example "user_id" is not text. Reading goes on afterwards, and the caller has to ask
    // failed() before it uses what was built.
    void fail(const QString& key, const char* expected) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected));
    }

    // Absent and null both become an empty text without failing. A caller that must tell "not
    // sent" from "sent empty" uses textOrNone instead.
    QString text(const QString& key) { return textOrNone(key).value_or(QString()); }

    std::optional<QString> textOrNone(const QString& key) {
        const QJsonValue v = m_data.value(key);
        if (v.isString())
            return v.toString();
        // Absent and null count as "no value"; a number, flag, list or object in this place fails
        // the frame.
        if (!v.isNull() && !v.isUndefined())
            fail(key, "text");
        return std::nullopt;
    }

    // Absent or null reads as false. Numbers are not taken as flags, so a 1 in this place fails
    // the frame rather than meaning true.
    bool flag(const QString& key) {
        const QJsonValue v = m_data.value(key);
        if (v.isBool())
            return v.toBool();
        if (!v.isNull() && !v.isUndefined())
            fail(key, "a flag");
        return false;
    }

    // A number truncated toward zero, none when absent or null; another kind fails.
    std::optional<std::int64_t> numberOrNone(const QString& key) {
        const QJsonValue v = m_data.value(key);
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        // Whole numbers answer true to isDouble as well, so this one test covers every JSON
        // number.
        if (!v.isDouble()) {
            fail(key, "a number");
            return std::nullopt;
        }
        return truncated(key, v);
    }

    // Suits counters where a missing value can stand for 0. A value of the wrong kind also yields
    // 0 here, but the recorded failure makes the parser drop the event.
    std::int64_t numberToInteger(const QString& key) { return numberOrNone(key).value_or(0); }

    // `_readInt`: a number truncated, anything else none.
    std::optional<std::int64_t> wholeOrNone(const QString& key) {
        const QJsonValue v = m_data.value(key);
        // Unlike numberOrNone, a text or list here is passed over without failing the frame. This
        // is for fields the event can do without.
        if (!v.isDouble())
            return std::nullopt;
        return truncated(key, v);
    }

    // Lenient counterpart of objectOrNone: anything that is not an object becomes an empty object
    // and no failure is recorded.
    QJsonObject object(const QString& key) { return m_data.value(key).toObject(); }

    std::optional<QJsonObject> objectOrNone(const QString& key) {
        const QJsonValue v = m_data.value(key);
        if (v.isObject())
            return v.toObject();
        if (!v.isNull() && !v.isUndefined())
            fail(key, "an object");
        return std::nullopt;
    }

    // The elements are handed on as raw JSON; only the list itself is checked for its kind.
    QJsonArray list(const QString& key) { return listOrNone(key).value_or(QJsonArray()); }

    std::optional<QJsonArray> listOrNone(const QString& key) {
        const QJsonValue v = m_data.value(key);
        if (v.isArray())
            return v.toArray();
        if (!v.isNull() && !v.isUndefined())
            fail(key, "a list");
        return std::nullopt;
    }

    // One element that is not a number rejects the whole list and the frame with it, so no
    // shortened list gets through. Elements with a fraction are truncated: [1, 2.9] gives 1 and 2.
    std::optional<QList<std::int64_t>> integerListOrNone(const QString& key) {
        const std::optional<QJsonArray> items = listOrNone(key);
        if (!items)
            return std::nullopt;
        QList<std::int64_t> out;
        out.reserve(items->size());
        for (const QJsonValue& item : *items) {
            if (!item.isDouble()) {
                fail(key, "a list of numbers");
                return std::nullopt;
            }
            // The 0 only fills the place of a number that could not be truncated; truncated() has
            // then recorded a failure, so the list is not delivered.
            out.append(truncated(key, item).value_or(0));
        }
        return out;
    }

    // Adds the failure record to truncate(), which is static and knows nothing of a reader.
    // parseGatewayEvent calls the static one directly, since "s" lies outside the data object.
    std::optional<std::int64_t> truncated(const QString& key, const QJsonValue& v) {
        auto value = truncate(v);
        if (!value)
            fail(key, "a finite number");
        return value;
    }

    // Integers are kept exactly (also beyond 2^53); other numbers are truncated toward zero and
    // held to the 64-bit range. Only a number that is not finite cannot be truncated.
    static std::optional<std::int64_t> truncate(const QJsonValue& v) {
        // toInteger gives back its default when the value has no exact 64-bit integer form. Asking
        // with two different defaults tells a real 0 from a fallback: 0 yields 0 and 0 and is
        // returned, while 1.5 yields 0 and 1 and goes on to the truncation below.
        const qint64 a = v.toInteger(0);
        const qint64 b = v.toInteger(1);
        if (a == b)
            return a;
        // Truncation drops the fraction on both sides of zero: 2.7 becomes 2 and -2.7 becomes -2.
        const double d = std::trunc(v.toDouble());
        if (!std::isfinite(d))
            return std::nullopt;
        // The limits must be tested before the cast, because casting a double outside the 64-bit
        // range is undefined. Both constants are powers of two (2^63 with either sign) and exact
        // as doubles, whereas the largest 64-bit integer is not. The upper test is therefore "at
        // least 2^63"; 1e19, for instance, is held to the maximum.
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        if (d >= 9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(d);
    }

private:
    // A reference, not a copy; see the constructor for the lifetime it demands.
    const QJsonObject& m_data;
    // Empty means that nothing has failed so far, so a recorded reason must not be empty.
    QString m_error;
};

// Missing, empty and unknown names all give offline, so a status name this client does not know
// leaves the frame readable. A status that is not text has already failed in the reader before
// this is called.
UserStatus parseUserStatus(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return UserStatus::offline;
    return enumFromName<UserStatus>(*text).value_or(UserStatus::offline);
}

// Fills the media fields that message and forum attachment updates have in common. A field that
// was not sent stays none, which differs from one sent empty.
void readMedia(Reader& r, AttachmentMediaFields& out) {
    out.thumbnailKey = r.textOrNone(QStringLiteral("thumbnail_key"));
    out.contentType = r.textOrNone(QStringLiteral("content_type"));
    out.durationMs = r.numberOrNone(QStringLiteral("duration_ms"));
    out.waveformPeaks = r.integerListOrNone(QStringLiteral("waveform_peaks"));
    out.kind = r.textOrNone(QStringLiteral("kind"));
}

using Builder = std::function<std::optional<GatewayEvent>(Reader&, const QJsonObject&, const QString&)>;

// Makes an event that carries the data object unread. Since no field is looked at, a wrong kind
// inside it does not fail the frame; whoever reads the data later has to check it. E must be
// default constructible and have a data member.
template <class E>
E withData(const QJsonObject& data) {
    E e;
    e.data = data;
    return e;
}

// Shorthand for the key and event names in the table below; it is undefined again right after the
// table so that such a short macro does not leak into later code.
#define K(name) QStringLiteral(name)

// Maps an event name to the function that builds the event. The table is a function-local static,
// filled on the first call, which the language makes thread-safe, and only read afterwards. Names
// match exactly, including case. Each builder gets the reader, the raw data and the event name and
// uses what it needs; to return none means "treat this frame as unknown".
const QHash<QString, Builder>& builders() {
    static const QHash<QString, Builder> table = [] {
        QHash<QString, Builder> t;
        t.insert(K("HELLO"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            HelloEvent e;
            // heartbeat_interval_ms wins over heartbeat_interval, and both are stored as they
            // come, with no change of unit. When neither holds a number the event keeps its own
            // default: {"heartbeat_interval": "x"} is passed over, not rejected.
            if (auto ms = r.wholeOrNone(K("heartbeat_interval_ms")))
                e.heartbeatIntervalMs = *ms;
            else if (auto s = r.wholeOrNone(K("heartbeat_interval")))
                e.heartbeatIntervalMs = *s;
            return e;
        });
        // The session data stays raw; SessionDataEvent::sessionId reads the session id from such
        // data on demand.
        t.insert(K("READY"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ReadyEvent>(d);
        });
        t.insert(K("RESUMED"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ResumedEvent>(d);
        });
        // The arrival is the whole message, so the payload is not looked at.
        t.insert(K("HEARTBEAT_ACK"), [](Reader&, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            return HeartbeatAckEvent{};
        });
        t.insert(K("INVALID_SESSION"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            InvalidSessionEvent e;
            // A missing flag reads as false, so a session counts as resumable only when the frame
            // says so.
            e.resumable = r.flag(K("resumable"));
            return e;
        });
        t.insert(K("DISCONNECT"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DisconnectEvent e;
            e.reason = r.textOrNone(K("reason"));
            return e;
        });
        t.insert(K("MESSAGE_CREATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<MessageCreateEvent>(d);
        });
        t.insert(K("MESSAGE_UPDATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<MessageUpdateEvent>(d);
        });
        // A missing id comes through as an empty text and the event is still delivered, here and
        // in the other builders that use text(); only an id of the wrong kind stops it.
        t.insert(K("MESSAGE_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MessageDeleteEvent e;
            e.messageId = r.text(K("message_id"));
            e.channelId = r.text(K("channel_id"));
            return e;
        });
        t.insert(K("MESSAGE_BACKFILL_GAP"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MessageBackfillGapEvent e;
            e.channelId = r.text(K("channel_id"));
            return e;
        });
        t.insert(K("TYPING_START"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            TypingStartEvent e;
            e.channelId = r.text(K("channel_id"));
            // session_id stands in only when user_id is absent or null; a user_id sent as an empty
            // text is kept. If user_id is of the wrong kind the fallback still runs, but the
            // failure already recorded drops the frame.
            if (auto user = r.textOrNone(K("user_id")))
                e.userId = *user;
            else
                e.userId = r.text(K("session_id"));
            return e;
        });
        t.insert(K("PRESENCE_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            PresenceUpdateEvent e;
            e.userId = r.text(K("user_id"));
            e.status = parseUserStatus(r.textOrNone(K("status")));
            // The result is not kept. The read makes the frame fail when the field is present but
            // not text, and the bare reads in the builders below do the same for their fields.
            r.text(K("status_message"));
            return e;
        });
        t.insert(K("MESSAGE_REACTION_ADD"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<MessageReactionAddEvent>(d);
        });
        t.insert(K("MESSAGE_REACTION_REMOVE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<MessageReactionRemoveEvent>(d);
        });
        t.insert(K("FRIEND_REQUEST_RECEIVED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            FriendRequestReceivedEvent e;
            e.userId = r.text(K("user_id"));
            e.displayName = r.text(K("display_name"));
            r.text(K("global_handle"));
            return e;
        });
        t.insert(K("FRIEND_REQUEST_ACCEPTED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            FriendRequestAcceptedEvent e;
            e.userId = r.text(K("user_id"));
            e.displayName = r.text(K("display_name"));
            r.text(K("global_handle"));
            return e;
        });
        t.insert(K("FRIEND_REMOVED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            FriendRemovedEvent e;
            e.userId = r.text(K("user_id"));
            return e;
        });
        t.insert(K("MESSAGE_READ"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MessageReadEvent e;
            e.userId = r.text(K("user_id"));
            e.channelId = r.text(K("channel_id"));
            e.lastReadMessageId = r.text(K("last_read_message_id"));
            return e;
        });
        // Same shape as MESSAGE_READ, but the channel comes under the key dm_channel_id.
        t.insert(K("DM_READ"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmReadEvent e;
            e.userId = r.text(K("user_id"));
            e.dmChannelId = r.text(K("dm_channel_id"));
            e.lastReadMessageId = r.text(K("last_read_message_id"));
            return e;
        });
        t.insert(K("SERVER_STATUS_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ServerStatusUpdateEvent e;
            e.serverId = r.text(K("server_id"));
            // Absent or null counts as offline, while an empty text is kept as sent. The value
            // stays a text here and is not mapped to an enum.
            e.status = r.textOrNone(K("status")).value_or(K("offline"));
            // A ping that is not a number becomes none and does not cost the status update.
            e.pingMs = r.wholeOrNone(K("ping_ms"));
            return e;
        });
        t.insert(K("DM_MEMBER_ADD"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmMemberAddEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            // A missing or malformed member arrives as an empty object, without failing the frame.
            e.member = r.object(K("member"));
            return e;
        });
        t.insert(K("DM_MEMBER_REMOVE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmMemberRemoveEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            e.userId = r.text(K("user_id"));
            return e;
        });
        t.insert(K("DM_CHANNEL_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmChannelUpdateEvent e;
            e.dmChannel = r.object(K("dm_channel"));
            return e;
        });
        t.insert(K("DM_CHANNEL_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmChannelDeleteEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            return e;
        });
        t.insert(K("DM_MESSAGE_CREATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<DmMessageCreateEvent>(d);
        });
        t.insert(K("DM_MESSAGE_UPDATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<DmMessageUpdateEvent>(d);
        });
        // The channel key is channel_id here, not dm_channel_id as in the other DM channel events.
        t.insert(K("DM_MESSAGE_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmMessageDeleteEvent e;
            e.messageId = r.text(K("message_id"));
            e.channelId = r.text(K("channel_id"));
            return e;
        });
        t.insert(K("DM_TYPING_START"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            DmTypingStartEvent e;
            e.channelId = r.text(K("channel_id"));
            e.userId = r.text(K("user_id"));
            return e;
        });
        t.insert(K("DM_REACTION_ADD"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<DmReactionAddEvent>(d);
        });
        t.insert(K("DM_REACTION_REMOVE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<DmReactionRemoveEvent>(d);
        });
        t.insert(K("CHANNEL_CREATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ChannelCreateEvent e;
            e.serverId = r.text(K("server_id"));
            // Checked but not kept: the event tells only on which server a channel was created.
            r.text(K("channel_id"));
            return e;
        });
        t.insert(K("CHANNEL_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ChannelUpdateEvent e;
            e.serverId = r.text(K("server_id"));
            // Absent means false, so a reload is asked for only by an explicit true.
            e.reload = r.flag(K("reload"));
            r.text(K("channel_id"));
            return e;
        });
        t.insert(K("CHANNEL_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ChannelDeleteEvent e;
            e.channelId = r.text(K("channel_id"));
            e.serverId = r.text(K("server_id"));
            return e;
        });
        // Each profile field stays none when absent or null, so the receiver can tell "not sent"
        // from "sent empty". Null and absent cannot be told apart afterwards.
        t.insert(K("USER_UPDATED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            UserUpdatedEvent e;
            e.userId = r.text(K("user_id"));
            e.displayName = r.textOrNone(K("display_name"));
            e.globalHandle = r.textOrNone(K("global_handle"));
            e.avatarHash = r.textOrNone(K("avatar_hash"));
            e.avatarUrl = r.textOrNone(K("avatar_url"));
            e.avatarThumbUrl = r.textOrNone(K("avatar_thumb_url"));
            r.flag(K("emoji_rarity_opt_out"));
            return e;
        });
        t.insert(K("SETTINGS_UPDATED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            SettingsUpdatedEvent e;
            // Read once and split in two, because an empty list and a missing one must stay
            // distinct: [] gives an empty layout with hasServerLayout true, a missing key gives an
            // empty layout with false.
            const std::optional<QJsonArray> layout = r.listOrNone(K("server_layout"));
            e.serverLayout = layout.value_or(QJsonArray());
            e.hasServerLayout = layout.has_value();
            e.originDeviceId = r.textOrNone(K("origin_device_id"));
            return e;
        });
        // The ids are read and checked here, while the rest of the member stays in the raw data
        // for later reading.
        t.insert(K("MEMBER_JOIN"), [](Reader& r, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            auto e = withData<MemberJoinEvent>(d);
            e.serverId = r.text(K("server_id"));
            e.userId = r.text(K("user_id"));
            return e;
        });
        // The event has no fields of its own from the data; both ids are read only for the kind
        // check.
        t.insert(K("CHANNEL_OVERRIDE_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            r.text(K("channel_id"));
            r.text(K("category_id"));
            return ChannelOverrideUpdateEvent{};
        });
        t.insert(K("ROLE_CREATE"), [](Reader& r, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            auto e = withData<RoleCreateEvent>(d);
            e.serverId = r.text(K("server_id"));
            return e;
        });
        // Carries the raw role data next to the typed server id and reload flag, whereas
        // ROLE_DELETE needs nothing but the ids.
        t.insert(K("ROLE_UPDATE"), [](Reader& r, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            auto e = withData<RoleUpdateEvent>(d);
            e.serverId = r.text(K("server_id"));
            e.reload = r.flag(K("reload"));
            return e;
        });
        t.insert(K("ROLE_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            RoleDeleteEvent e;
            e.serverId = r.text(K("server_id"));
            e.roleId = r.text(K("role_id"));
            return e;
        });
        t.insert(K("MEMBER_LEAVE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MemberLeaveEvent e;
            e.serverId = r.text(K("server_id"));
            e.userId = r.text(K("user_id"));
            return e;
        });
        t.insert(K("SERVER_UPDATE"), [](Reader& r, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            auto e = withData<ServerUpdateEvent>(d);
            e.serverId = r.text(K("server_id"));
            return e;
        });
        t.insert(K("SERVER_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ServerDeleteEvent e;
            e.serverId = r.text(K("server_id"));
            return e;
        });
        // Global and per-server profile values are kept in separate fields and are not merged
        // here; each is none when it was not sent.
        t.insert(K("MEMBER_PROFILE_UPDATED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MemberProfileUpdatedEvent e;
            e.serverId = r.text(K("server_id"));
            e.userId = r.text(K("user_id"));
            e.globalHandle = r.textOrNone(K("global_handle"));
            e.displayName = r.textOrNone(K("display_name"));
            e.avatarHash = r.textOrNone(K("avatar_hash"));
            e.avatarUrl = r.textOrNone(K("avatar_url"));
            e.serverDisplayName = r.textOrNone(K("server_display_name"));
            e.serverAvatarHash = r.textOrNone(K("server_avatar_hash"));
            r.flag(K("emoji_rarity_opt_out"));
            return e;
        });
        t.insert(K("MEMBER_ROLE_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MemberRoleUpdateEvent e;
            e.serverId = r.text(K("server_id"));
            e.userId = r.text(K("user_id"));
            e.roleId = r.text(K("role_id"));
            // A missing action counts as "add". Any other text is passed on unchecked, so the
            // receiver has to deal with actions it does not know.
            e.action = r.textOrNone(K("action")).value_or(K("add"));
            return e;
        });
        t.insert(K("ATTACHMENT_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            AttachmentUpdateEvent e;
            e.channelId = r.text(K("channel_id"));
            e.messageId = r.text(K("message_id"));
            e.attachmentId = r.text(K("attachment_id"));
            e.status = r.text(K("status"));
            readMedia(r, e);
            return e;
        });
        // post_id and comment_id are both optional, so the receiver sees which of them was sent;
        // an ordinary attachment update has plain message and channel ids instead.
        t.insert(K("FORUM_ATTACHMENT_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ForumAttachmentUpdateEvent e;
            e.postId = r.textOrNone(K("post_id"));
            e.commentId = r.textOrNone(K("comment_id"));
            e.attachmentId = r.text(K("attachment_id"));
            e.status = r.text(K("status"));
            readMedia(r, e);
            r.text(K("channel_id"));
            return e;
        });
        // The two ids are read before all other fields, so a frame without them is given up before
        // a bad title or url could fail it. An id of the wrong kind also reads as empty, but then
        // the recorded failure wins over the unknown result.
        t.insert(K("MESSAGE_EMBED_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            MessageEmbedUpdateEvent e;
            e.embedId = r.text(K("embed_id"));
            e.messageId = r.text(K("message_id"));
            // Without both ids there is nothing to attach the embed to; the frame is unknown.
            if (e.embedId.isEmpty() || e.messageId.isEmpty())
                return std::nullopt;
            e.channelId = r.text(K("channel_id"));
            e.url = r.text(K("url"));
            e.title = r.textOrNone(K("title"));
            e.description = r.textOrNone(K("description"));
            e.imageKey = r.textOrNone(K("image_key"));
            e.siteName = r.textOrNone(K("site_name"));
            e.status = r.text(K("status"));
            return e;
        });
        t.insert(K("VOICE_STATE_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            VoiceStateUpdateEvent e;
            e.channelId = r.text(K("channel_id"));
            // The participants stay raw JSON; a missing list is delivered as an empty one, so the
            // two look alike to the receiver.
            e.participants = r.list(K("participants"));
            e.moveUser = r.textOrNone(K("move_user"));
            return e;
        });
        t.insert(K("FORUM_POST_CREATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ForumPostCreateEvent>(d);
        });
        t.insert(K("FORUM_POST_UPDATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ForumPostUpdateEvent>(d);
        });
        t.insert(K("FORUM_POST_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ForumPostDeleteEvent e;
            e.postId = r.text(K("post_id"));
            e.channelId = r.text(K("channel_id"));
            return e;
        });
        t.insert(K("FORUM_COMMENT_CREATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ForumCommentCreateEvent>(d);
        });
        t.insert(K("FORUM_COMMENT_UPDATE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ForumCommentUpdateEvent>(d);
        });
        t.insert(K("FORUM_COMMENT_DELETE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ForumCommentDeleteEvent e;
            e.commentId = r.text(K("comment_id"));
            e.postId = r.text(K("post_id"));
            r.text(K("channel_id"));
            return e;
        });
        t.insert(K("FORUM_VOTE_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ForumVoteUpdateEvent e;
            e.target = r.text(K("target"));
            e.id = r.text(K("id"));
            // Counts that were not sent read as 0, and a fraction is cut off, so 2.9 gives 2.
            e.upvotes = r.numberToInteger(K("upvotes"));
            e.downvotes = r.numberToInteger(K("downvotes"));
            e.score = r.numberToInteger(K("score"));
            return e;
        });
        t.insert(K("FORUM_TAG_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ForumTagUpdateEvent e;
            e.channelId = r.text(K("channel_id"));
            e.tags = r.list(K("tags"));
            return e;
        });
        t.insert(K("FORUM_CATEGORY_UPDATE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ForumCategoryUpdateEvent e;
            e.channelId = r.text(K("channel_id"));
            e.action = r.text(K("action"));
            // Read strictly: a category that is present but not an object fails the frame, unlike
            // the member and dm_channel objects above. Absent or null leaves it none, and
            // category_id can then name the category alone.
            e.category = r.objectOrNone(K("category"));
            e.categoryId = r.textOrNone(K("category_id"));
            return e;
        });
        t.insert(K("FORUM_REACTION_ADD"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ForumReactionAddEvent>(d);
        });
        t.insert(K("FORUM_REACTION_REMOVE"), [](Reader&, const QJsonObject& d, const QString&) -> std::optional<GatewayEvent> {
            return withData<ForumReactionRemoveEvent>(d);
        });
        t.insert(K("WHISPER_INVITE"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            WhisperInviteEvent e;
            e.sessionId = r.text(K("session_id"));
            e.token = r.text(K("token"));
            e.url = r.text(K("url"));
            e.ownerId = r.text(K("owner_id"));
            e.ownerName = r.text(K("owner_name"));
            e.channelName = r.textOrNone(K("channel_name"));
            e.warm = r.flag(K("warm"));
            // Room name and target type are checked for their kind only; the event does not carry
            // them.
            r.text(K("room_name"));
            r.text(K("target_type"));
            return e;
        });
        t.insert(K("WHISPER_END"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            WhisperEndEvent e;
            e.sessionId = r.text(K("session_id"));
            return e;
        });
        t.insert(K("INCOMING_CALL"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            IncomingCallEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            e.from = r.text(K("from"));
            // Of the call data only the DM channel and the caller are delivered; room and url just
            // have to be text when present.
            r.text(K("room"));
            r.text(K("url"));
            return e;
        });
        t.insert(K("CALL_STARTED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            CallStartedEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            e.from = r.text(K("from"));
            return e;
        });
        t.insert(K("CALL_ANSWERED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            CallAnsweredEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            r.text(K("by"));
            return e;
        });
        t.insert(K("CALL_DECLINED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            CallDeclinedEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            r.text(K("by"));
            return e;
        });
        t.insert(K("CALL_CANCEL"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            CallCancelEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            r.text(K("reason"));
            return e;
        });
        t.insert(K("CALL_ENDED"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            CallEndedEvent e;
            e.dmChannelId = r.text(K("dm_channel_id"));
            return e;
        });
        // One builder serves several event names, which is why builders receive the name. It is
        // stored in type, the only thing set here that tells these events apart, since their data
        // stays raw.
        const Builder soundboard = [](Reader&, const QJsonObject& d, const QString& name) -> std::optional<GatewayEvent> {
            auto e = withData<SoundboardGatewayEvent>(d);
            e.type = name;
            return e;
        };
        // A further soundboard event needs only its name in this list; the receiver then finds it
        // in type.
        for (const char* name : {"SOUNDBOARD_PLAY", "SOUNDBOARD_COMBO_PLAY", "SOUNDBOARD_ENTRANCE_PLAY",
                                 "SOUNDBOARD_SOUND_READY", "SOUNDBOARD_LIBRARY_UPDATE"})
            t.insert(QString::fromLatin1(name), soundboard);
        t.insert(K("SCREENSHARE_THUMBNAIL"), [](Reader& r, const QJsonObject&, const QString&) -> std::optional<GatewayEvent> {
            ScreenshareThumbnailEvent e;
            e.channelId = r.text(K("channel_id"));
            e.userId = r.text(K("user_id"));
            // Passed on as the encoded text; no decoding or check of the image happens here.
            e.imageB64 = r.text(K("image_b64"));
            return e;
        });
        return t;
    }();
    return table;
}

#undef K

// Sets only the failure and leaves the event empty, so a result from here holds just one of the
// two. The name is empty when the frame broke before its name was known.
GatewayParseResult failure(const QString& name, const QString& reason) {
    GatewayParseResult out;
    out.failure = GatewayParseFailure{name, reason};
    return out;
}

} // namespace

// The three outcomes differ from Reader::textOrNone: a text is returned as it is, an absent or
// null value gives an empty text, and none means the value is of the wrong kind. A caller must not
// take none for "not sent".
std::optional<QString> GatewayDataEvent::textOf(const char* key) const {
    const QJsonValue v = data.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isNull() || v.isUndefined())
        return QString();
    return std::nullopt;
}

// Here absent, null and wrong kind all give none, so a malformed session id looks the same as a
// missing one. An empty text is returned as sent.
std::optional<QString> SessionDataEvent::sessionId() const {
    const QJsonValue v = data.value(QLatin1String("session_id"));
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

// Works for each alternative because all of them have a seq member of the same type, which
// std::visit requires of its results. None means the frame had no numeric "s".
std::optional<std::int64_t> gatewayEventSeq(const GatewayEvent& event) {
    return std::visit([](const auto& e) { return e.seq; }, event);
}

// Checks the name first, then the sequence number, then the data, and stops at the first failure.
// A success always holds an event, if only an UnknownEvent.
GatewayParseResult parseGatewayEvent(const QJsonObject& frame) {
    const QJsonValue op = frame.value(QLatin1String("op"));
    const QJsonValue t = frame.value(QLatin1String("t"));
    // Absent and null are fine for both keys; a frame with neither gets an empty name and, as no
    // builder is filed under it, ends as unknown.
    const bool opOk = op.isString() || op.isNull() || op.isUndefined();
    const bool tOk = t.isString() || t.isNull() || t.isUndefined();
    // When both are wrong the reason names "op". No event name can be given, since the name is
    // what could not be read.
    if (!opOk || !tOk)
        return failure(QString(), QStringLiteral("\"%1\" is not text").arg(opOk ? u"t" : u"op"));
    // "t" wins whenever it is text, and "op" is the fallback: {"op":"X","t":"READY"} is handled as
    // READY, {"op":"HELLO"} as HELLO. An empty "t" is still text and hides "op".
    const QString name = t.isString() ? t.toString() : op.toString();

    // A "d" that is missing, null or not an object becomes an empty object, so builders see only
    // absent fields and need no check of their own.
    const QJsonObject data = frame.value(QLatin1String("d")).toObject();
    const QJsonValue s = frame.value(QLatin1String("s"));
    std::optional<std::int64_t> seq;
    // Any "s" that is not a number, null included, means "no sequence number" and is no failure.
    if (s.isDouble()) {
        seq = Reader::truncate(s);
        if (!seq)
            return failure(name, QStringLiteral("\"s\" is not a finite number"));
    }

    std::optional<GatewayEvent> event;
    const auto& table = builders();
    const auto it = table.constFind(name);
    if (it != table.constEnd()) {
        Reader reader(data);
        event = (*it)(reader, data, name);
        // Must come before the fallback to UnknownEvent. The builder may have returned an event
        // with placeholder values, or none, after a bad read; in both cases the frame is reported
        // as failed and not delivered.
        if (reader.failed())
            return failure(name, reader.error());
    }
    // Reached for a name without a builder and for a builder that gave none. Handing out an event
    // keeps the sequence number of such a frame available to the caller.
    if (!event)
        event = UnknownEvent{};
    // Set in one place for all events, unknown ones included, so builders do not deal with it.
    std::visit([&](auto& e) { e.seq = seq; }, *event);
    GatewayParseResult out;
    out.event = std::move(event);
    return out;
}

// Parses UTF-8 bytes. Both failures here carry an empty name, because the object that would hold
// the name is not available yet.
GatewayParseResult parseGatewayFrame(const QByteArray& utf8Text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8Text, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QString(), QStringLiteral("malformed JSON: ") + error.errorString());
    // Valid JSON can also be a list, such as [1, 2], which has no keys to read.
    if (!doc.isObject())
        return failure(QString(), QStringLiteral("frame is not a JSON object"));
    return parseGatewayEvent(doc.object());
}

// For frames that arrive as text: QJsonDocument parses UTF-8 bytes, so the text is converted and
// takes the same path as a byte frame.
GatewayParseResult parseGatewayFrame(const QString& text) {
    return parseGatewayFrame(text.toUtf8());
}

} // namespace ch
