/*
 * Builds CustomEmoji records from the list of emoji usable across servers, writes them as JSON and
 * checks the answer to creating an emoji. The classes in wire describe those answers as they
 * arrive, with the keys they must carry, and the public records take over what is kept. The
 * readers are templates over the input kind, so Qt and simdjson objects follow the same rules.
 */
#include "models/CustomEmoji.h"

namespace ch {

// The answer objects as they come, where they hold keys that are checked and not kept.
namespace {
namespace wire {

#define CH_USABLE_EMOJI_WIRE(F)                                                                 \
    F(QString, emojiId, "emoji_id", required)                                                   \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, name, "name", required)                                                          \
    F(QString, serverName, "server_name", required)                                             \
    F(QString, url, "url", required)                                                            \
    F(bool, animated, "animated", orValue(false))

// Stricter than the field list of CustomEmoji: "server_name" and "url" are required, so an entry
// without an address fails instead of giving an emoji that has none.
class UsableEmoji {
    CH_RECORD(UsableEmoji, CH_USABLE_EMOJI_WIRE)
};

#define CH_EMOJI_FINALIZE_RESULT_WIRE(F)                                                        \
    F(QString, emojiId, "emoji_id", required)                                                   \
    F(QString, status, "status", required)

class EmojiFinalizeResult {
    CH_RECORD(EmojiFinalizeResult, CH_EMOJI_FINALIZE_RESULT_WIRE)
};

// Fills in what this list does not supply. The status is set to "ready", so isReady() holds for
// the result.
template <class In>
CustomEmoji readUsable(const typename In::Object& o) {
    const auto w = detail::readRecord<UsableEmoji, In>(o);
    return CustomEmoji(w.emojiId(), w.serverId(), w.name(), w.animated(), QString(), DateTime(),
                       QStringLiteral("ready"), w.serverName(), w.url());
}

} // namespace wire
} // namespace

CustomEmoji::CustomEmoji(QString emojiId, QString serverId, QString name, bool animated, QString createdBy,
                         DateTime createdAt, QString status, std::optional<QString> serverName,
                         std::optional<QString> url)
    : m_emojiId(std::move(emojiId)), m_serverId(std::move(serverId)), m_name(std::move(name)), m_animated(animated),
      m_createdBy(std::move(createdBy)), m_createdAt(createdAt), m_status(std::move(status)),
      m_serverName(std::move(serverName)), m_url(std::move(url)) {}

CustomEmoji CustomEmoji::fromUsableJson(const QJsonObject& o) { return wire::readUsable<QtIn>(o); }
CustomEmoji CustomEmoji::fromUsableJson(const ::simdjson::dom::object& o) { return wire::readUsable<SimdIn>(o); }

OrderedJson CustomEmoji::toJson() const {
    OrderedJson o = OrderedJson::object();
    o["emoji_id"] = detail::utf8(m_emojiId);
    o["server_id"] = detail::utf8(m_serverId);
    o["name"] = detail::utf8(m_name);
    o["animated"] = m_animated;
    o["created_by"] = detail::utf8(m_createdBy);
    o["created_at"] = detail::utf8(m_createdAt.toIsoString());
    o["status"] = detail::utf8(m_status);
    if (m_serverName)
        o["server_name"] = detail::utf8(*m_serverName);
    if (m_url)
        o["url"] = detail::utf8(*m_url);
    return o;
}

// Reads the object twice. The first pass uses the wire record and drops the result; it is what
// makes "status" required. The second pass keeps only the id.
template <class In>
EmojiFinalizeResult EmojiFinalizeResult::read(const typename In::Object& o) {
    (void)detail::readRecord<wire::EmojiFinalizeResult, In>(o);
    return readFields<In>(o);
}
// The header calls read but its body is here, so each input kind needs its own instantiation;
// without it the link fails.
template EmojiFinalizeResult EmojiFinalizeResult::read<QtIn>(const QtIn::Object&);
template EmojiFinalizeResult EmojiFinalizeResult::read<SimdIn>(const SimdIn::Object&);

} // namespace ch
