/*
 * Checks XML as it arrives in pieces and reports element starts and ends to a handler; character
 * data is checked but not passed on. Each piece is appended to a pending buffer, from which
 * finished text and markup are consumed, while a construct cut off at the end stays there and is
 * scanned again from its '<' when more bytes come. A stack of open element names ties end tags to
 * start tags and tells text inside the root from text outside it. The first failure is final, and
 * the caller marks the final piece so that unfinished input can be told from input still under
 * way.
 */
#include "shared/widgets/model_3d/XmlScanner.h"

#include <cstdint>
#include <cstring>

namespace ch::model3d_detail {

namespace {

inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names are taken broadly (any byte above 0x7F counts as a name character); what matters here is
// that no markup character hides in one.
inline bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
        || c == '-' || c == '.' || u >= 0x80;
}

// A digit, '-' or '.' may stand inside a name but not begin one: "v2" passes, "2v" does not.
inline bool isNameStart(char c) { return isNameChar(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.'; }

std::string_view localPart(std::string_view name)
{
    // The prefix is dropped without being resolved to a namespace: "p:path" becomes "path".
    const auto cut = name.rfind(':');
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool validCodePoint(std::uint32_t c)
{
    // Leaves out NUL and most control characters, the surrogates, and U+FFFE and U+FFFF, so a
    // reference such as "&#0;" is refused.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // Two-byte example: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The reference at `p` (at its '&'): its length up to and including ';', or 0 when it is no
// predefined entity and no valid character reference. Appends what it stands for to `out`.
std::size_t reference(std::string_view s, std::size_t p, std::string* out)
{
    const std::size_t semi = s.find(';', p);
    // The longest code point without leading zeros, "&#x10FFFF;", has its ';' at distance 9, so 12
    // leaves room for a few zeros. The bound also limits how far back feed() must look for a
    // reference cut in two.
    if (semi == std::string_view::npos || semi - p > 12)
        return 0;
    const std::string_view name = s.substr(p + 1, semi - p - 1);
    const std::size_t length = semi - p + 1;
    static constexpr std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : predefined)
        if (name == entity) {
            if (out)
                *out += c;
            return length;
        }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    // Only a lower-case 'x' marks hexadecimal; in "&#X41;" the 'X' is read as a decimal digit and
    // refused.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    std::uint32_t c = 0;
    for (const char d : digits) {
        int v;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        else
            return 0;
        c = c * (hex ? 16 : 10) + std::uint32_t(v);
        // Testing after each digit also prevents overflow: c is at most 0x10FFFF before the next
        // step, and sixteen times that plus 15 still fits in 32 bits.
        if (c > 0x10FFFF)
            return 0;
    }
    if (!validCodePoint(c))
        return 0;
    if (out)
        appendUtf8(*out, c);
    return length;
}

// True when `available` is the start of `pattern` (more bytes may still make it so).
bool couldBe(const char* p, const char* end, std::string_view pattern)
{
    // Compares only the bytes at hand, so "<!" matches both the comment and the CDATA opening. A
    // true result therefore needs a length check before the construct is taken as present.
    const std::size_t n = std::min<std::size_t>(std::size_t(end - p), pattern.size());
    return std::memcmp(p, pattern.data(), n) == 0;
}

bool startsWith(const char* p, const char* end, std::string_view pattern)
{
    return std::size_t(end - p) >= pattern.size() && std::memcmp(p, pattern.data(), pattern.size()) == 0;
}

const char* find(const char* p, const char* end, std::string_view what)
{
    const std::string_view hay(p, std::size_t(end - p));
    const auto at = hay.find(what);
    return at == std::string_view::npos ? nullptr : p + at;
}

} // namespace

// Builds the value of an attribute in `out`, and returns false at the first bad reference. A
// literal tab or line break becomes a space, but one written as "&#9;" stays a tab, because
// reference() appends it directly.
bool XmlScanner::decode(std::string_view raw, std::string& out) const
{
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            const std::size_t n = reference(raw, i, &out);
            if (n == 0)
                return false;
            // The loop adds the last step itself: "&lt;" has length 4, so i moves by 3 here and by
            // 1 there.
            i += n - 1;
        } else {
            out += isXmlSpace(c) ? ' ' : c; // attribute-value normalisation
        }
    }
    return true;
}

bool XmlScanner::text(std::string_view text)
{
    if (open_.empty()) {
        // Outside the root only white space may stand.
        for (const char c : text)
            if (!isXmlSpace(c))
                return false;
        return true;
    }
    // References are only validated here, hence the null output; the handler receives no text.
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1))
        if (reference(text, at, nullptr) == 0)
            return false;
    return true;
}

// Reads a whole start tag or nothing. On NeedMore, `p` is untouched and neither the element stack
// nor the handler has seen the tag, so it can be read again from its '<' with more bytes.
XmlScanner::Step XmlScanner::startTag(const char*& p, const char* end)
{
    attributes_.clear();
    decoded_.clear();
    const char* q = p + 1;
    const char* nameStart = q;
    while (q < end && isNameChar(*q))
        ++q;
    // A name that touches the end of the buffer may go on in the next piece, as "<tri" may become
    // "<triangle".
    if (q == end)
        return Step::NeedMore;
    // With the stack empty and a root already seen, this would be a second root element.
    if (q == nameStart || !isNameStart(*nameStart) || (open_.empty() && seenRoot_))
        return Step::Failed;
    const std::string_view name(nameStart, std::size_t(q - nameStart));
    bool selfClosing = false;
    for (;;) {
        const char* spaceStart = q;
        while (q < end && isXmlSpace(*q))
            ++q;
        if (q == end)
            return Step::NeedMore;
        if (*q == '>') {
            ++q;
            break;
        }
        if (*q == '/') {
            if (q + 1 == end)
                return Step::NeedMore;
            if (q[1] != '>')
                return Step::Failed;
            q += 2;
            selfClosing = true;
            break;
        }
        // White space must separate attributes, so a="1"b="2" fails at b.
        if (q == spaceStart || !isNameStart(*q))
            return Step::Failed;
        const char* attrStart = q;
        while (q < end && isNameChar(*q))
            ++q;
        const std::string_view attrName(attrStart, std::size_t(q - attrStart));
        while (q < end && isXmlSpace(*q))
            ++q;
        if (q == end)
            return Step::NeedMore;
        if (*q != '=')
            return Step::Failed;
        ++q;
        while (q < end && isXmlSpace(*q))
            ++q;
        if (q == end)
            return Step::NeedMore;
        const char quote = *q;
        if (quote != '"' && quote != '\'')
            return Step::Failed;
        const auto* close = static_cast<const char*>(std::memchr(q + 1, quote, std::size_t(end - q - 1)));
        if (!close)
            return Step::NeedMore;
        std::string_view value(q + 1, std::size_t(close - q - 1));
        q = close + 1;
        bool plain = true;
        for (const char c : value) {
            if (c == '<')
                return Step::Failed;
            // A plain value stays a view into the pending buffer; the others need a decoded copy.
            plain = plain && c != '&' && c != '\t' && c != '\n' && c != '\r';
        }
        if (!plain) {
            std::string& out = decoded_.emplace_back();
            if (!decode(value, out))
                return Step::Failed;
            value = out;
        }
        attributes_.push_back({attrName, value});
    }
    // A name may stand only once per element (compared whole, prefix included).
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        for (std::size_t j = i + 1; j < attributes_.size(); ++j)
            if (attributes_[i].name == attributes_[j].name)
                return Step::Failed;
    // Done after the duplicate check, so a:x and b:x are both accepted and both reach the handler
    // as "x".
    for (XmlAttribute& a : attributes_)
        a.name = localPart(a.name);
    seenRoot_ = true;
    p = q;
    // The whole name, prefix included, is kept for the end tag to match, although the handler gets
    // the local part.
    if (!selfClosing)
        open_.emplace_back(name);
    // The views passed here point into the pending buffer or the decoded values, both of which
    // later scanning changes, so a handler must copy what it keeps.
    handler_.startElement(localPart(name), attributes_);
    // An empty element never enters the stack, but the handler still gets a matching end for its
    // start.
    if (selfClosing)
        handler_.endElement();
    return Step::Done;
}

XmlScanner::Step XmlScanner::endTag(const char*& p, const char* end)
{
    const char* q = p + 2;
    const char* nameStart = q;
    while (q < end && isNameChar(*q))
        ++q;
    const std::string_view name(nameStart, std::size_t(q - nameStart));
    while (q < end && isXmlSpace(*q))
        ++q;
    if (q == end)
        return Step::NeedMore;
    // End tags must close the innermost element: "<a><b></a>" fails because b is still on top.
    if (*q != '>' || open_.empty() || open_.back() != name)
        return Step::Failed;
    open_.pop_back();
    p = q + 1;
    handler_.endElement();
    return Step::Done;
}

XmlScanner::Step XmlScanner::scanAt(const char*& p, const char* end)
{
    if (end - p < 2)
        return Step::NeedMore;
    if (p[1] == '?') {
        // The search begins after the opening, so the '?' in "<?>" cannot serve as part of the
        // close.
        const char* close = find(p + 2, end, "?>");
        if (!close)
            return Step::NeedMore;
        p = close + 2;
        return Step::Done;
    }
    if (p[1] == '!') {
        if (couldBe(p, end, "<!--")) {
            if (end - p < 4)
                return Step::NeedMore;
            // Starting past all four opening bytes keeps "<!-->" from counting as a complete
            // comment.
            const char* close = find(p + 4, end, "-->");
            if (!close)
                return Step::NeedMore;
            p = close + 3;
            return Step::Done;
        }
        if (couldBe(p, end, "<![CDATA[")) {
            if (!startsWith(p, end, "<![CDATA["))
                return Step::NeedMore;
            // CDATA is character data, which may not stand outside the root; inside it, the
            // content is skipped unread.
            if (open_.empty())
                return Step::Failed;
            const char* close = find(p + 9, end, "]]>");
            if (!close)
                return Step::NeedMore;
            p = close + 3;
            return Step::Done;
        }
        return Step::Failed; // a document type declaration (refused) or no markup at all
    }
    if (p[1] == '/')
        return endTag(p, end);
    return startTag(p, end);
}

bool XmlScanner::feed(const char* data, std::size_t size, bool last)
{
    if (failed_)
        return false;
    // Appending may move the buffer, so the pointers are taken afterwards and hold until the erase
    // below.
    pending_.append(data, size);
    const char* const begin = pending_.data();
    const char* const end = begin + pending_.size();
    const char* p = begin;
    if (!started_) {
        // Waits for three bytes so that a byte order mark split between pieces is still
        // recognised; a shorter final piece is scanned as it is.
        if (end - p < 3 && !last)
            return true;
        if (startsWith(p, end, "\xEF\xBB\xBF"))
            p += 3;
        started_ = true;
    }
    while (p < end && !failed_) {
        const auto* lt = static_cast<const char*>(std::memchr(p, '<', std::size_t(end - p)));
        if (!lt && !last) {
            // The text goes on in the next piece; a reference may be cut at its end.
            const char* upto = end;
            // Holds back the text from the nearest '&' in the last 16 bytes: "a &am" consumes "a "
            // and keeps "&am" until "p;" arrives. A complete reference held this way is merely
            // checked again.
            for (const char* q = end; q > p && end - q < 16; --q)
                if (q[-1] == '&') {
                    upto = q - 1;
                    break;
                }
            failed_ = !text(std::string_view(p, std::size_t(upto - p)));
            p = upto;
            break;
        }
        const char* textEnd = lt ? lt : end;
        if (textEnd > p && !text(std::string_view(p, std::size_t(textEnd - p)))) {
            failed_ = true;
            break;
        }
        p = textEnd;
        if (!lt)
            break;
        const Step step = scanAt(p, end);
        if (step == Step::Failed)
            failed_ = true;
        // On NeedMore, `p` still points at the '<', so the erase keeps the unfinished markup.
        if (step != Step::Done)
            break;
    }
    pending_.erase(0, std::size_t(p - begin));
    // At the end, leftover markup, an unclosed element or the lack of a root is an error, so empty
    // input fails too.
    if (last && !failed_)
        failed_ = !pending_.empty() || !open_.empty() || !seenRoot_;
    return !failed_;
}

} // namespace ch::model3d_detail
