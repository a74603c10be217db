#pragma once

#include "models/MentionEntity.h"
#include "models/MessageAttachment.h"
#include "models/Record.h"
#include "models/User.h"

namespace ch {

#define CH_REACTOR_INFO_FIELDS(F)                                                               \
    F(QString, userId, "user_id", orEmpty)                                                      \
    F(QString, name, "name", orEmpty)

// One user who reacted, as far as the service lists them. A plain record: held by PlainRef.
class ReactorInfo {
    CH_PLAIN_RECORD(ReactorInfo, CH_REACTOR_INFO_FIELDS)

    ReactorInfo() = default;
    ReactorInfo(QString userId, QString name) : m_userId(std::move(userId)), m_name(std::move(name)) {}

    template <class In>
    static ReactorInfo read(const typename In::Object& o) { return readFields<In>(o); }
    static ReactorInfo fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    // Exactly "user_id" and "name".
    OrderedJson toJson() const { return detail::recordToJson(*this); }
};
using ReactorRef = PlainRef<ReactorInfo>;
CH_PLAIN_REF_READER(ReactorInfo)

#define CH_EMOJI_ROLL_FIELDS(F)                                                                 \
    F(QString, name, "name", orEmpty)                                                           \
    F(QString, rarity, "rarity", orValue(QStringLiteral("standard")))                           \
    F(std::optional<QString>, grapheme, "grapheme", nullable)

// The rarity tier rolled for one emoji of a message ("standard" is none). A plain record, read
// from JSON and never written.
class EmojiRoll {
    CH_PLAIN_RECORD(EmojiRoll, CH_EMOJI_ROLL_FIELDS)

    template <class In>
    static EmojiRoll read(const typename In::Object& o);
    static EmojiRoll fromJson(const QJsonObject& o) { return read<QtIn>(o); }
};
using EmojiRollRef = PlainRef<EmojiRoll>;

// The emoji rolls of a message, or no value. Read leniently: a value that is not an array is no
// value and elements that are not objects are skipped; a bad roll object still fails the message.
// Never written: its JSON form is always null.
class EmojiRolls {
public:
    static constexpr const char* chTypeName = "EmojiRolls";
    static const std::tuple<>& chFields() {
        static const std::tuple<> none;
        return none;
    }

    EmojiRolls() = default;
    EmojiRolls(std::optional<QList<EmojiRollRef>> rolls) : m_rolls(std::move(rolls)) {}
    EmojiRolls(QList<EmojiRollRef> rolls) : m_rolls(std::move(rolls)) {}

    bool has_value() const noexcept { return m_rolls.has_value(); }
    explicit operator bool() const noexcept { return m_rolls.has_value(); }
    const QList<EmojiRollRef>& operator*() const { return *m_rolls; }
    const QList<EmojiRollRef>* operator->() const { return &*m_rolls; }
    const std::optional<QList<EmojiRollRef>>& toOptional() const noexcept { return m_rolls; }

    bool operator==(const EmojiRolls&) const = default;
    friend size_t qHash(const EmojiRolls& r, size_t seed = 0) { return detail::hashOf(r.m_rolls, seed); }
    QString toString() const {
        QString out;
        detail::appendText(out, m_rolls);
        return out;
    }
    OrderedJson toJson() const { return nullptr; }

    template <class In>
    static EmojiRolls read(const char* record, std::string_view key, const typename In::Value& v);

private:
    std::optional<QList<EmojiRollRef>> m_rolls;
};

namespace detail {
template <>
inline EmojiRolls readAs<EmojiRolls, SimdIn>(const char* record, std::string_view key, const SimdIn::Value& v) {
    return EmojiRolls::read<SimdIn>(record, key, v);
}
template <>
inline EmojiRolls readAs<EmojiRolls, QtIn>(const char* record, std::string_view key, const QtIn::Value& v) {
    return EmojiRolls::read<QtIn>(record, key, v);
}
// copyWith: an explicit null clears the rolls, like any field that may hold no value.
template <>
struct ChangeOf<EmojiRolls> { using type = Patch<QList<EmojiRollRef>>; };
inline void applyChange(EmojiRolls& target, const Patch<QList<EmojiRollRef>>& change) {
    std::optional<QList<EmojiRollRef>> rolls = target.toOptional();
    change.applyTo(rolls);
    target = EmojiRolls(std::move(rolls));
}
} // namespace detail

#define CH_MESSAGE_REPLY_SNAPSHOT_FIELDS(F)                                                     \
    F(QString, messageId, "message_id", required)                                               \
    F(QString, authorId, "author_id", required)                                                 \
    F(QString, content, "content", orEmpty)                                                     \
    F(QString, contentFormat, "content_format", orValue(QStringLiteral("md")))

// The answered message as the service quotes it.
class MessageReplySnapshot {
    CH_RECORD(MessageReplySnapshot, CH_MESSAGE_REPLY_SNAPSHOT_FIELDS)
};
CH_SHARED_OPTIONAL_READER(MessageReplySnapshot)

#define CH_MESSAGE_FORWARDED_SNAPSHOT_FIELDS(F)                                                 \
    F(QString, originalAuthorId, "original_author_id", required)                                \
    F(QString, originalContent, "original_content", orEmpty)                                    \
    F(std::optional<DateTime>, originalCreatedAt, "original_created_at", nullable)

// The forwarded message as it was when forwarded.
class MessageForwardedSnapshot {
    CH_RECORD(MessageForwardedSnapshot, CH_MESSAGE_FORWARDED_SNAPSHOT_FIELDS)
};
CH_SHARED_OPTIONAL_READER(MessageForwardedSnapshot)
// A page of messages names few authors: each is read once.
CH_SHARED_OPTIONAL_READER_REUSED(User)

#define CH_MESSAGE_REACTION_FIELDS(F)                                                           \
    F(QString, emoji, "emoji", required)                                                        \
    F(std::optional<QString>, emojiId, "emoji_id", nullable)                                    \
    F(qint64, count, "count", orValue(qint64(0)))                                               \
    F(bool, me, "me", orValue(false))                                                           \
    F(QList<ReactorRef>, reactors, "reactors", orEmpty)

// One reaction summary per distinct emoji: a Unicode emoji or a custom-emoji reference.
class MessageReaction {
    CH_RECORD(MessageReaction, CH_MESSAGE_REACTION_FIELDS)
    CH_RECORD_COPY(MessageReaction, CH_MESSAGE_REACTION_FIELDS)
};

#define CH_MESSAGE_FIELDS(F)                                                                    \
    F(QString, messageId, "message_id", required)                                               \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, authorId, "author_id", required)                                                 \
    F(QString, content, "content", orEmpty)                                                     \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(std::optional<DateTime>, updatedAt, "updated_at", nullable)                               \
    F(bool, isDeleted, "is_deleted", orValue(false))                                            \
    F(std::optional<DateTime>, deletedAt, "deleted_at", nullable)                               \
    F(std::optional<QString>, replyToId, "reply_to_id", nullable)                               \
    F(SharedOptional<User>, author, "author", orEmpty)                                          \
    F(QList<MessageAttachment>, attachments, "attachments", orEmpty)                            \
    F(SharedOptional<MessageReplySnapshot>, replyTo, "reply_to", orEmpty)                       \
    F(QList<MessageReaction>, reactions, "reactions", orEmpty)                                  \
    F(QList<MentionEntity>, mentions, "mentions", orEmpty)                                      \
    F(std::optional<QString>, forwardedFrom, "forwarded_from", nullable)                        \
    F(SharedOptional<MessageForwardedSnapshot>, forwardedSnapshot, "forwarded_snapshot", orEmpty) \
    F(EmojiRolls, emojiRolls, "emoji_rolls", orEmpty)                                           \
    F(QList<MessageEmbed>, embeds, "embeds", orEmpty)                                           \
    F(QString, type, "type", orValue(QStringLiteral("user")))                                   \
    F(std::optional<QJsonObject>, callMeta, "call_meta", nullable)

// A chat message of a server channel or a direct-message channel. type is "user" for a message a
// person wrote and "call" for the record of a call, whose details are in callMeta ("kind",
// "duration_secs"). Never writes its emoji rolls. author, replyTo and forwardedSnapshot are kept
// behind a shared pointer, which keeps a message small; they read, compare and write like
// std::optional fields.
class Message {
    CH_RECORD(Message, CH_MESSAGE_FIELDS)
    CH_RECORD_COPY(Message, CH_MESSAGE_FIELDS)

    Message() = default;
    // Every other field gets the reader's default.
    Message(QString messageId, QString channelId, QString authorId, DateTime createdAt);
};

// ---- template definitions ---------------------------------------------------------------------

template <class In>
EmojiRoll EmojiRoll::read(const typename In::Object& o) {
    EmojiRoll roll = readFields<In>(o);
    // "id" is of no use here, but a wrong type under it is still a malformed roll.
    if (const auto id = In::find(o, "id"); id && !In::isNull(*id)) {
        QString ignored;
        if (!In::string(*id, ignored))
            detail::failField(chTypeName, "id", "expected a string");
    }
    return roll;
}

template <class In>
EmojiRolls EmojiRolls::read(const char* record, std::string_view key, const typename In::Value& v) {
    QList<EmojiRollRef> rolls;
    const bool isArray = In::forEach(v, [&](const typename In::Value& e, size_t i) {
        typename In::Object o;
        if (!In::object(e, o))
            return;
        try {
            rolls.append(EmojiRollRef(EmojiRoll::read<In>(o)));
        } catch (const DataError& error) {
            throw error.nestedIn(QLatin1String(record), QString::fromUtf8(key.data(), qsizetype(key.size()))
                                                            + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
        }
    });
    if (!isArray)
        return EmojiRolls();
    return EmojiRolls(std::move(rolls));
}

} // namespace ch
