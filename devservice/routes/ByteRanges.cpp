/*
 * Turns the request's range header into an inclusive first and last position within the body and
 * cuts that slice out of memory. parse sorts the header into one of three outcomes, and
 * rangedBytes maps each to its reply. The positions are filled in for a satisfiable range alone,
 * so the other two branches must not read them.
 */
#include "devservice/routes/ByteRanges.h"

#include <limits>
#include <optional>

namespace ch::devservice {
namespace {

struct ByteRange {
    qint64 first = 0;
    qint64 last = 0;  // inclusive
};

enum class RangeAsk { none, satisfiable, unsatisfiable };

// A position past any file (more digits than fit) reads as the largest one: it is still valid.
std::optional<qint64> number(const QByteArray& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Eighteen nines are still below the qint64 limit of about 9.22e18, so the conversion below
    // cannot overflow.
    if (digits.size() > 18)
        return std::numeric_limits<qint64>::max();
    return digits.toLongLong();
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" against a file of `size` bytes.
RangeAsk parse(const QByteArray& header, qint64 size, ByteRange& out)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes="))
        return RangeAsk::none;
    const QByteArray ranges = value.mid(6).trimmed();
    const qsizetype dash = ranges.indexOf('-');
    if (dash < 0 || ranges.contains(','))
        return RangeAsk::none;
    const QByteArray head = ranges.left(dash).trimmed();
    const QByteArray tail = ranges.mid(dash + 1).trimmed();
    if (head.isEmpty()) {
        const std::optional<qint64> suffix = number(tail);
        if (!suffix)
            return RangeAsk::none;
        if (*suffix == 0 || size == 0)
            return RangeAsk::unsatisfiable;
        // With 1000 bytes, a suffix of 200 gives 800 to 999; a suffix of 5000 is clamped to start
        // at 0.
        out = {std::max<qint64>(0, size - *suffix), size - 1};
        return RangeAsk::satisfiable;
    }
    const std::optional<qint64> first = number(head);
    const std::optional<qint64> last = tail.isEmpty() ? std::optional<qint64>(size - 1) : number(tail);
    // An open range skips the order check: "bytes=1000-" on 1000 bytes has last 999 below first
    // 1000, yet must reach the 416 case below rather than count as malformed.
    if (!first || !last || (!tail.isEmpty() && *last < *first))
        return RangeAsk::none;
    if (*first >= size)
        return RangeAsk::unsatisfiable;
    out = {*first, std::min(*last, size - 1)};
    return RangeAsk::satisfiable;
}

}  // namespace

Reply rangedBytes(const RequestContext& ctx, const QByteArray& body, const QByteArray& contentType)
{
    const qint64 size = body.size();
    ByteRange range;
    switch (parse(ctx.header("range"), size, range)) {
    case RangeAsk::none:
        return Reply::bytes(body, contentType).withHeader("accept-ranges", "bytes");
    case RangeAsk::unsatisfiable:
        return Reply::error(416, QStringLiteral("The range lies outside the file"), QStringLiteral("range_not_satisfiable"))
            .withHeader("accept-ranges", "bytes")
            .withHeader("content-range", "bytes */" + QByteArray::number(size));
    case RangeAsk::satisfiable:
        break;
    }
    // Both ends are inclusive, so 800 to 999 is 200 bytes.
    return Reply::bytes(body.mid(range.first, range.last - range.first + 1), contentType, 206)
        .withHeader("accept-ranges", "bytes")
        .withHeader("content-range", "bytes " + QByteArray::number(range.first) + '-' + QByteArray::number(range.last) + '/'
                                         + QByteArray::number(size));
}

}  // namespace ch::devservice
