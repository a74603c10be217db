#pragma once

#include "models/Record.h"

namespace ch {

// What a mention names. Reading never fails on the text: a name other than the first five, or no
// value, is `unknown`.
CH_ENUM(MentionType, user, role, everyone, online, channel, unknown);

MentionType mentionTypeFromString(std::optional<std::string_view> text);

namespace detail {
// "type" of a mention must be a string or null; its text goes through mentionTypeFromString.
template <>
MentionType readAs<MentionType, SimdIn>(const char* record, std::string_view key, const SimdIn::Value& v);
template <>
MentionType readAs<MentionType, QtIn>(const char* record, std::string_view key, const QtIn::Value& v);
} // namespace detail

#define CH_MENTION_ENTITY_FIELDS(F)                                                             \
    F(MentionType, type, "type", orValue(MentionType::unknown))                                 \
    F(QString, id, "id", orEmpty)                                                               \
    F(QString, name, "name", orEmpty)                                                           \
    F(std::optional<QString>, color, "color", nullable)

// One structured mention sent beside a message's text: a user, role or channel with the name the
// service resolved for it.
class MentionEntity {
    CH_VALUE_RECORD(MentionEntity, CH_MENTION_ENTITY_FIELDS)

    CH_RECORD_READER(MentionEntity)
    // "type", "id", "name", then "color" only when there is one.
    OrderedJson toJson() const;

    // The reader of a "mentions" value: anything but an array is the empty list; elements that
    // are not objects are skipped; an object with a wrong JSON type under a key fails.
    template <class In>
    static QList<MentionEntity> listFromJson(const typename In::Value& v);
    static QList<MentionEntity> listFromJson(const QJsonValue& v) { return listFromJson<QtIn>(v); }

    // The colour as 0xAARRGGBB: "#RRGGBB" and "RRGGBB" are opaque, "AARRGGBB" carries its alpha;
    // anything else is no value.
    std::optional<quint32> parsedColor() const;
};

// The JSON array of the mentions, in order.
OrderedJson mentionsToJson(const QList<MentionEntity>& mentions);

template <class In>
QList<MentionEntity> MentionEntity::listFromJson(const typename In::Value& v) {
    QList<MentionEntity> out;
    In::forEach(v, [&](const typename In::Value& e, size_t i) {
        typename In::Object o;
        if (!In::object(e, o))
            return;
        try {
            out.append(detail::readRecord<MentionEntity, In>(o));
        } catch (const DataError& error) {
            throw error.nestedIn(QLatin1String("mentions"), QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
        }
    });
    return out;
}

namespace detail {
// A "mentions" field anywhere is read leniently, by MentionEntity::listFromJson.
template <>
inline QList<MentionEntity> readAs<QList<MentionEntity>, SimdIn>(const char* record, std::string_view key,
                                                                const SimdIn::Value& v) {
    try {
        return MentionEntity::listFromJson<SimdIn>(v);
    } catch (const DataError& e) {
        throw DataError(QLatin1String(record), QString::fromUtf8(key.data(), qsizetype(key.size())) + e.key(),
                        e.reason());
    }
}
template <>
inline QList<MentionEntity> readAs<QList<MentionEntity>, QtIn>(const char* record, std::string_view key,
                                                              const QtIn::Value& v) {
    try {
        return MentionEntity::listFromJson<QtIn>(v);
    } catch (const DataError& e) {
        throw DataError(QLatin1String(record), QString::fromUtf8(key.data(), qsizetype(key.size())) + e.key(),
                        e.reason());
    }
}
} // namespace detail

// One entry of the composer's mention suggestions. Equal when type, id, label and disabled are;
// the other fields are shown but take no part.
class MentionCandidate {
public:
    MentionCandidate() = default;
    MentionCandidate(MentionType type, QString id, QString label, std::optional<QString> subtitle = std::nullopt,
                     std::optional<qint64> color = std::nullopt, std::optional<QString> serverId = std::nullopt,
                     bool disabled = false, std::optional<QString> disabledReason = std::nullopt)
        : m_type(type), m_id(std::move(id)), m_label(std::move(label)), m_subtitle(std::move(subtitle)),
          m_color(color), m_serverId(std::move(serverId)), m_disabled(disabled),
          m_disabledReason(std::move(disabledReason)) {}

    MentionType type() const noexcept { return m_type; }
    const QString& id() const noexcept { return m_id; }
    const QString& label() const noexcept { return m_label; }
    const std::optional<QString>& subtitle() const noexcept { return m_subtitle; }
    const std::optional<qint64>& color() const noexcept { return m_color; }
    const std::optional<QString>& serverId() const noexcept { return m_serverId; }
    bool disabled() const noexcept { return m_disabled; }
    const std::optional<QString>& disabledReason() const noexcept { return m_disabledReason; }

    // What the composer inserts: "@&" and the id for a role, "@" and the id for anything else.
    QString wireToken() const;

    bool operator==(const MentionCandidate& o) const {
        return m_type == o.m_type && m_id == o.m_id && m_label == o.m_label && m_disabled == o.m_disabled;
    }
    friend size_t qHash(const MentionCandidate& c, size_t seed = 0) {
        return qHashMulti(seed, static_cast<int>(c.m_type), c.m_id, c.m_label, c.m_disabled);
    }

private:
    MentionType m_type = MentionType::user;
    QString m_id;
    QString m_label;
    std::optional<QString> m_subtitle;
    std::optional<qint64> m_color;
    std::optional<QString> m_serverId;
    bool m_disabled = false;
    std::optional<QString> m_disabledReason;
};

} // namespace ch
