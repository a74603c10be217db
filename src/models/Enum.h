/*
 * Builds the name table of an enumeration at compile time from the text of its own member list,
 * and looks names up in both directions. CH_ENUM passes the stringified list through countNames
 * and splitNames into EnumMeta. The lookups take a member's numeric value as its index in that
 * table, so the members must be plain names without initialisers.
 */
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ch {

// Names of an enumeration's members, in declaration order; specialised by CH_ENUM.
template <class E>
struct EnumMeta;

namespace detail {

// Counts one more than the commas: "online, away, busy" has two and gives 3. A trailing comma
// would therefore add an empty last name.
constexpr size_t countNames(std::string_view list) {
    size_t n = 1;
    for (char c : list)
        n += c == ',';
    return n;
}

// The views point into the given text, which must outlive them; CH_ENUM passes a string literal.
template <size_t N>
constexpr std::array<std::string_view, N> splitNames(std::string_view list) {
    std::array<std::string_view, N> out{};
    size_t i = 0;
    while (i < N) {
        while (!list.empty() && (list.front() == ' ' || list.front() == '\n'))
            list.remove_prefix(1);
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        out[i++] = item;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return out;
}

} // namespace detail

// Declares `enum class E` with the given members and their names: the JSON form of a member is its
// name, its text form "E.name". Use at namespace scope inside namespace ch.
#define CH_ENUM(E, ...)                                                                                 \
    enum class E : std::uint8_t { __VA_ARGS__ };                                                        \
    template <>                                                                                         \
    struct EnumMeta<E> {                                                                                \
        static constexpr std::string_view typeName = #E;                                                \
        static constexpr auto names =                                                                   \
            ::ch::detail::splitNames<::ch::detail::countNames(#__VA_ARGS__)>(#__VA_ARGS__);             \
    }

template <class E>
concept MetaEnum = std::is_enum_v<E> && requires { EnumMeta<E>::names; };

// The value must be a declared member, as the index is not checked.
template <MetaEnum E>
constexpr std::string_view enumName(E value) {
    return EnumMeta<E>::names[static_cast<size_t>(value)];
}

// Compares exactly, case included; an unknown name gives nullopt, so the caller chooses the
// fallback.
template <MetaEnum E>
constexpr std::optional<E> enumFromName(std::string_view name) {
    for (size_t i = 0; i < EnumMeta<E>::names.size(); ++i)
        if (EnumMeta<E>::names[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}

template <MetaEnum E>
std::optional<E> enumFromName(const QString& name) {
    // Held in a local because the view passed on only points at its bytes.
    const QByteArray utf8 = name.toUtf8();
    return enumFromName<E>(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

// "UserStatus.online"
template <MetaEnum E>
QString enumText(E value) {
    const std::string_view type = EnumMeta<E>::typeName;
    const std::string_view name = enumName(value);
    QString out = QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
    out += QLatin1Char('.');
    out += QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
    return out;
}

template <MetaEnum E>
QString enumNameString(E value) {
    const std::string_view name = enumName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace ch
