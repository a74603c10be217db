#pragma once

#include "models/Record.h"

namespace ch {

#define CH_CUSTOM_EMOJI_FIELDS(F)                                                               \
    F(QString, emojiId, "emoji_id", required)                                                   \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, name, "name", required)                                                          \
    F(bool, animated, "animated", orValue(false))                                               \
    F(QString, createdBy, "created_by", orEmpty)                                                \
    F(DateTime, createdAt, "created_at", orEmpty)                                               \
    F(QString, status, "status", orValue(QStringLiteral("ready")))                              \
    F(std::optional<QString>, serverName, "server_name", nullable)                              \
    F(std::optional<QString>, url, "url", nullable)

// One custom emoji of a server. A plain record: held by PlainRef. Only emoji whose status is
// "ready" can be used. createdBy may be empty; createdAt is 1970-01-01 00:00:00 UTC when the
// service sent none.
class CustomEmoji {
    CH_PLAIN_RECORD(CustomEmoji, CH_CUSTOM_EMOJI_FIELDS)

    CustomEmoji() = default;
    CustomEmoji(QString emojiId, QString serverId, QString name, bool animated, QString createdBy, DateTime createdAt,
                QString status, std::optional<QString> serverName, std::optional<QString> url);

    // An entry of a server's emoji list.
    template <class In>
    static CustomEmoji read(const typename In::Object& o) { return readFields<In>(o); }
    static CustomEmoji fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static CustomEmoji fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }

    // An entry of the list of emoji usable across servers: server name and address are required;
    // creator, creation time and status are not read (empty, 1970-01-01 UTC and "ready").
    static CustomEmoji fromUsableJson(const QJsonObject& o);
    static CustomEmoji fromUsableJson(const ::simdjson::dom::object& o);

    // Seven keys, then "server_name" and "url" only where they hold a value.
    OrderedJson toJson() const;

    bool isReady() const { return m_status == QLatin1String("ready"); }
};
using CustomEmojiRef = PlainRef<CustomEmoji>;
CH_PLAIN_REF_READER(CustomEmoji)

#define CH_EMOJI_UPLOAD_TOKEN_FIELDS(F)                                                         \
    F(QString, stagingKey, "staging_key", required)                                             \
    F(QString, uploadUrl, "upload_url", required)

// The slot for a new emoji's image (plain record): the image is put to uploadUrl, and the emoji
// is then created naming stagingKey. uploadUrl is a signed address: keep it out of log lines (no
// PlainRef alias, whose text form would print it).
class EmojiUploadToken {
    CH_PLAIN_RECORD(EmojiUploadToken, CH_EMOJI_UPLOAD_TOKEN_FIELDS)

    template <class In>
    static EmojiUploadToken read(const typename In::Object& o) { return readFields<In>(o); }
    static EmojiUploadToken fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static EmojiUploadToken fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }
};

#define CH_EMOJI_FINALIZE_RESULT_FIELDS(F) F(QString, emojiId, "emoji_id", required)

// The answer to creating an emoji from a staged upload (plain record). The answer must carry a
// text "status" as well, which is not kept.
class EmojiFinalizeResult {
    CH_PLAIN_RECORD(EmojiFinalizeResult, CH_EMOJI_FINALIZE_RESULT_FIELDS)

    template <class In>
    static EmojiFinalizeResult read(const typename In::Object& o);
    static EmojiFinalizeResult fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static EmojiFinalizeResult fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }
};
using EmojiFinalizeResultRef = PlainRef<EmojiFinalizeResult>;

} // namespace ch
