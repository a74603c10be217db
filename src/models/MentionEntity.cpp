/*
 * Maps a mention's type text to its enum value, writes mentions as JSON, and derives a numeric
 * colour and the composer's token. The two readAs specialisations, one for each JSON source, check
 * that the value is a string and then meet in mentionTypeFromString, so both sources accept the
 * same names. A value that is not a string fails the record, while an unfamiliar name becomes
 * unknown.
 */
#include "models/MentionEntity.h"

namespace ch {

MentionType mentionTypeFromString(std::optional<std::string_view> text) {
    if (!text)
        return MentionType::unknown;
    const auto type = enumFromName<MentionType>(*text);
    return type ? *type : MentionType::unknown; // "unknown" itself maps to unknown as well
}

namespace detail {

template <>
MentionType readAs<MentionType, SimdIn>(const char* record, std::string_view key, const SimdIn::Value& v) {
    std::string_view s;
    if (!SimdIn::stringView(v, s))
        failField(record, key, "expected a string");
    return mentionTypeFromString(s);
}

template <>
MentionType readAs<MentionType, QtIn>(const char* record, std::string_view key, const QtIn::Value& v) {
    if (!v.isString())
        failField(record, key, "expected a string");
    // The view passed on below points into this buffer, so the buffer has to live until the lookup
    // returns.
    const QByteArray utf8 = v.toString().toUtf8();
    return mentionTypeFromString(std::string_view(utf8.constData(), size_t(utf8.size())));
}

} // namespace detail

OrderedJson MentionEntity::toJson() const {
    OrderedJson o = OrderedJson::object();
    o["type"] = std::string(enumName(m_type));
    o["id"] = detail::utf8(m_id);
    o["name"] = detail::utf8(m_name);
    if (m_color)
        o["color"] = detail::utf8(*m_color);
    return o;
}

OrderedJson mentionsToJson(const QList<MentionEntity>& mentions) {
    OrderedJson a = OrderedJson::array();
    for (const MentionEntity& m : mentions)
        a.push_back(m.toJson());
    return a;
}

std::optional<quint32> MentionEntity::parsedColor() const {
    if (!m_color || m_color->isEmpty())
        return std::nullopt;
    QStringView digits(*m_color);
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    // Six digits get an opaque alpha in front: "#3366CC" becomes "FF3366CC" and then 0xFF3366CC.
    // Eight digits stay as they are, with or without the "#", and every other length ends at the
    // next check.
    QString full = digits.size() == 6 ? QLatin1String("FF") + digits.toString() : digits.toString();
    if (full.size() != 8)
        return std::nullopt;
    for (QChar c : full)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return std::nullopt; // toUInt would take a sign or blanks
    bool ok = false;
    const quint32 argb = full.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return argb;
}

QString MentionCandidate::wireToken() const {
    // For the id 42 a role gives "@&42" and a user "@42".
    return (m_type == MentionType::role ? QLatin1String("@&") : QLatin1String("@")) + m_id;
}

} // namespace ch
