#pragma once

// Small scanning helpers shared by the model readers (not part of the public interface).

#include <QDeadlineTimer>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace ch::model3d_detail {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A whole piece in decimal notation: optional sign, digits with an optional fraction, optional
// exponent. Words such as "inf" or "nan" and hexadecimal forms are not numbers.
inline bool parseDouble(const char* begin, const char* end, double& out)
{
    if (begin == end)
        return false;
    const char* p = begin;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return false;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ptr != end)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Overflow becomes infinity and underflow zero, as strtod gives them.
        const std::string copy(p, end);
        value = std::strtod(copy.c_str(), nullptr);
    } else if (ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

// A whole piece as a decimal integer with one optional sign.
template<typename Int> inline bool parseInt(const char* begin, const char* end, Int& out)
{
    if (begin == end)
        return false;
    const char* p = begin;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes a sign of its own: "--1" and "+-1" must not pass as numbers.
    if (p == end || *p < '0' || *p > '9')
        return false;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || ptr != end)
        return false;
    value = negative ? -value : value;
    if (value < std::int64_t(std::numeric_limits<Int>::min()) || value > std::int64_t(std::numeric_limits<Int>::max()))
        return false;
    out = Int(value);
    return true;
}

// Wall-clock budget of one parse, looked at every few thousand steps.
class ParseBudget {
public:
    explicit ParseBudget(std::chrono::milliseconds budget) : deadline_(budget) {}
    bool exhausted()
    {
        if (++steps_ % 4096 != 0)
            return expired_;
        expired_ = expired_ || deadline_.hasExpired();
        return expired_;
    }

private:
    QDeadlineTimer deadline_;
    std::uint32_t steps_ = 0;
    bool expired_ = false;
};

} // namespace ch::model3d_detail
