#include "core/locale/CompactNumber.h"

#include <algorithm>

namespace ch {

namespace {

struct CompactPattern {
    int exponent;       // the power of ten the pattern divides by; 0 = written in full
    const char* suffix; // appended to the number
};

// CLDR short decimal formats for 10^3 … 10^14 (index = magnitude − 3). Larger numbers use the
// pattern of 10^14.
constexpr CompactPattern kEnglish[] = {
    {3, "K"}, {3, "K"}, {3, "K"},  {6, "M"},  {6, "M"},  {6, "M"},
    {9, "B"}, {9, "B"}, {9, "B"},  {12, "T"}, {12, "T"}, {12, "T"},
};
constexpr CompactPattern kGerman[] = {
    {0, ""},          {0, ""},          {0, ""},          // "0": thousands stay unabbreviated
    {6, "\u00A0Mio."}, {6, "\u00A0Mio."}, {6, "\u00A0Mio."},
    {9, "\u00A0Mrd."}, {9, "\u00A0Mrd."}, {9, "\u00A0Mrd."},
    {12, "\u00A0Bio."}, {12, "\u00A0Bio."}, {12, "\u00A0Bio."},
};

int magnitudeOf(std::uint64_t n)
{
    int m = 0;
    while (n >= 10) {
        n /= 10;
        ++m;
    }
    return m;
}

std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// n / divisor rounded half to even to a whole number.
std::uint64_t divideRounded(std::uint64_t n, std::uint64_t divisor)
{
    const std::uint64_t quotient = n / divisor;
    const std::uint64_t remainder = n % divisor;
    const std::uint64_t twice = remainder * 2; // remainder < divisor ≤ 10^13: no overflow
    if (twice > divisor || (twice == divisor && (quotient % 2) == 1))
        return quotient + 1;
    return quotient;
}

QString grouped(std::uint64_t integer, QChar separator)
{
    QString digits = QString::number(integer);
    if (digits.size() < 5) // minimum grouping digits 2: "1500", but "15.000"
        return digits;
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return digits;
}

} // namespace

QString formatCompactNumber(std::int64_t value, Language language)
{
    const bool negative = value < 0;
    std::uint64_t n = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    const auto& table = language == Language::German ? kGerman : kEnglish;
    const QChar decimalSeparator = language == Language::German ? u',' : u'.';
    const QChar groupSeparator = language == Language::German ? u'.' : u',';

    QString text;
    for (;;) {
        const int magnitude = magnitudeOf(n);
        if (magnitude < 3 || table[std::min(magnitude, 14) - 3].exponent == 0) {
            text = grouped(n, groupSeparator);
            break;
        }
        const CompactPattern& pattern = table[std::min(magnitude, 14) - 3];
        // One decimal when the compact number has a single integer digit, else whole numbers:
        // work in tenths or units of the pattern's power of ten.
        const bool oneDecimal = magnitude == pattern.exponent;
        const int unitExponent = oneDecimal ? pattern.exponent - 1 : pattern.exponent;
        const std::uint64_t units = divideRounded(n, powerOfTen(unitExponent));
        const std::uint64_t rounded = units * powerOfTen(unitExponent);
        if (magnitudeOf(rounded) != magnitude) {
            // Rounding carried into the next magnitude (999,999 → 1,000,000): format that value.
            n = rounded;
            continue;
        }
        QString number = oneDecimal ? QString::number(units / 10) : grouped(units, groupSeparator);
        if (oneDecimal && units % 10 != 0)
            number += decimalSeparator + QString::number(units % 10);
        text = number + QString::fromUtf8(pattern.suffix);
        break;
    }
    return negative ? u'-' + text : text;
}

} // namespace ch
