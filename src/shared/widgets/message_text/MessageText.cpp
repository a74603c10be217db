/*
 * Turns a message string into a tree of nodes, and turns that tree back into the written text,
 * into readable plain text or into a quote. Each parsing step cuts its string at the constructs it
 * knows and hands the stretches in between to the next function, from parseMessageText through
 * textBlock, textPiece, mentionsAndEmphasis, EmphasisParser and leaf down to emojiRuns. On the way
 * out, quoteNode falls back on plainNode, and plainNode on writeNode, for kinds they do not treat
 * themselves. A new node kind therefore needs a parsing step and a case in writeNode at least.
 */
#include "shared/widgets/message_text/MessageText.h"

#include <QRegularExpression>

#include <array>

namespace ch {

namespace {

using Kind = TextNode::Kind;

// Deeper emphasis is read as plain text, so a hostile text cannot exhaust the stack.
constexpr int maxNesting = 24;

// parseMessageText splits at this string and writeMessageText joins with it; a text comes back
// unchanged only while both use the same one.
const QString fence = QStringLiteral("```");

// The group that matched tells mentionsAndEmphasis the kind: 1 role, 2 user, 3 channel, 4
// broadcast. arg() puts the id pattern into all three "%1" places, and the final \b keeps
// "@everyones" plain text.
const QRegularExpression& mentionRe()
{
    static const QString id = QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    static const QRegularExpression re(QStringLiteral("@&(%1)|@(%1)|#(%1)|@(everyone|online)\\b").arg(id));
    return re;
}

// Web addresses (http://, https:// or www., any case) up to the next blank, without a final
// ".", and e-mail addresses.
const QRegularExpression& linkRe()
{
    // Group 1 is a web address, the other alternative a mail address; links() tells them apart by
    // whether group 1 took part. "\S+" also takes closing dots, which links() cuts off afterwards.
    static const QRegularExpression re(
        QStringLiteral("((?:https?://|www\\.)\\S+)|([A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(?:\\.[A-Za-z0-9\\-]+)+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

TextNode textNode(QString text)
{
    TextNode n;
    n.text = std::move(text);
    return n;
}

void appendText(const QString& text, QList<TextNode>& out)
{
    if (text.isEmpty())
        return;
    if (!out.isEmpty() && out.last().kind == Kind::Text)
        out.last().text += text;
    else
        out.append(textNode(text));
}

// Splits `text` at each match of `re`; `onMatch` turns a match into a node (or none: text),
// `between` handles the stretches in between.
template <class OnMatch, class Between>
void splitBy(const QRegularExpression& re, const QString& text, QList<TextNode>& out, OnMatch onMatch, Between between)
{
    qsizetype cursor = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        std::optional<TextNode> node = onMatch(m);
        // A refused match leaves `cursor` where it was, so its characters come out with the next
        // stretch. If ":nope: hi" holds no known name, the loop adds nothing and `between` gets
        // the whole string.
        if (!node)
            continue;
        if (m.capturedStart() > cursor)
            between(text.mid(cursor, m.capturedStart() - cursor), out);
        out.append(std::move(*node));
        cursor = m.capturedEnd();
    }
    if (cursor < text.size())
        between(cursor == 0 ? text : text.mid(cursor), out);
}

void emojiRuns(const QString& text, QList<TextNode>& out)
{
    splitBy(
        emojiRunRe(), text, out,
        [](const QRegularExpressionMatch& m) -> std::optional<TextNode> {
            // An empty match would give a node without text; refusing it keeps the text around it
            // in one stretch.
            if (m.capturedLength() == 0)
                return std::nullopt;
            TextNode n;
            n.kind = Kind::EmojiRun;
            n.text = m.captured();
            return n;
        },
        appendText);
}

void links(const QString& text, QList<TextNode>& out)
{
    qsizetype cursor = 0;
    for (auto it = linkRe().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString written = m.captured();
        qsizetype end = m.capturedEnd();
        QString href;
        if (m.hasCaptured(1)) {
            while (written.endsWith(QLatin1Char('.'))) {
                written.chop(1);
                --end;
            }
            if (written.isEmpty() || written.compare(QLatin1String("www."), Qt::CaseInsensitive) == 0
                || written.compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0
                || written.compare(QLatin1String("https://"), Qt::CaseInsensitive) == 0)
                continue;
            const bool hasScheme = written.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                || written.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
            // An address without a scheme gets one in `href` only; `text` must keep the written
            // form, because writeNode prints it.
            href = hasScheme ? written : QStringLiteral("https://") + written;
        } else {
            href = QStringLiteral("mailto:") + written;
        }
        if (m.capturedStart() > cursor)
            emojiRuns(text.mid(cursor, m.capturedStart() - cursor), out);
        TextNode n;
        n.kind = Kind::Link;
        n.text = written;
        n.href = href;
        out.append(std::move(n));
        cursor = end;
    }
    if (cursor < text.size())
        emojiRuns(cursor == 0 ? text : text.mid(cursor), out);
}

// A text leaf: built-in shortcodes, then links, then emoji runs.
void leaf(const QString& text, QList<TextNode>& out)
{
    splitBy(
        kShortcodeRe(), text, out,
        [](const QRegularExpressionMatch& m) -> std::optional<TextNode> {
            // An unknown name stays text together with its colons, and that text is still searched
            // for links.
            const std::optional<QString> emoji = shortcodeEmoji(m.captured(1));
            if (!emoji)
                return std::nullopt;
            TextNode n;
            n.kind = Kind::Shortcode;
            n.text = m.captured(1);
            n.href = *emoji;
            return n;
        },
        links);
}

// Longer markers stand before the shorter ones they begin with, since parse() takes the first that
// applies: "***a***" has to be tried as "***" before "**" and "*".
constexpr std::array<const char*, 7> markers{"***", "**", "__", "~~", "||", "*", "_"};

// Reads the emphasis of one string by recursing over index ranges of it. Only a reference is kept,
// so the string must outlive the parser.
class EmphasisParser {
public:
    explicit EmphasisParser(const QString& text) : text_(text) {}

    QList<TextNode> parse(qsizetype start, qsizetype end, int depth)
    {
        QList<TextNode> out;
        QString buffer;
        // Per marker, the first start position from which no closing marker exists before `end`;
        // a later search from there on cannot succeed either.
        std::array<qsizetype, markers.size()> hopeless;
        // `inner` is at most `end`, so `end + 1` lets the first search for each marker happen. The
        // array belongs to one call, because whether a closing marker counts depends on that
        // call's `end`.
        hopeless.fill(end + 1);
        qsizetype i = start;
        while (i < end) {
            const QChar c = text_[i];
            // The backslash escapes just these four characters; before another one, or last in the
            // range, it is ordinary text. In "\*a*" the first star becomes an Escape node and the
            // second finds no partner.
            if (c == QLatin1Char('\\') && i + 1 < end && QStringLiteral("*_~|").contains(text_[i + 1])) {
                flush(buffer, out);
                TextNode n;
                n.kind = Kind::Escape;
                n.text = text_[i + 1];
                out.append(std::move(n));
                i += 2;
                continue;
            }
            bool applied = false;
            bool plain = false;
            // At the limit only the search for markers stops; escapes are still read.
            if (depth < maxNesting) {
                for (std::size_t k = 0; k < markers.size() && !applied && !plain; ++k) {
                    const QLatin1StringView marker(markers[k]);
                    if (!QStringView(text_).mid(i, end - i).startsWith(marker))
                        continue;
                    const qsizetype inner = i + marker.size();
                    // Without this, a long row of unpaired markers would search the rest of the
                    // text again from each of them.
                    if (inner >= hopeless[k]) {
                        continue;
                    }
                    const qsizetype close = findClose(marker, inner, end);
                    if (close < 0) {
                        hopeless[k] = inner;
                        continue;
                    }
                    // An empty pair makes no node, so "****" stays text. `plain` also keeps the
                    // shorter markers from being tried here; one character goes into the buffer
                    // and the scan resumes at the next.
                    if (close == inner) {
                        plain = true;
                        break;
                    }
                    // The text collected so far stands before the marker, so it has to go out
                    // before the node.
                    flush(buffer, out);
                    TextNode n;
                    n.kind = marker == QLatin1StringView("||") ? Kind::Spoiler : Kind::Formatted;
                    n.marker = marker.toString();
                    // The inner range ends at `close`, so a marker inside cannot pair with one
                    // beyond its parent.
                    n.children = parse(inner, close, depth + 1);
                    out.append(std::move(n));
                    i = close + marker.size();
                    applied = true;
                }
            }
            if (applied)
                continue;
            buffer += c;
            ++i;
        }
        flush(buffer, out);
        return out;
    }

private:
    // Gives the position of the first closing marker that lies wholly between `from` and `end`, or
    // -1. indexOf looks through the whole string, past `end` too, hence the bound check on each
    // hit.
    qsizetype findClose(QLatin1StringView marker, qsizetype from, qsizetype end) const
    {
        const bool underscore = marker == QLatin1StringView("_");
        qsizetype at = from;
        while (true) {
            at = text_.indexOf(marker, at);
            if (at < 0 || at + marker.size() > end)
                return -1;
            // A "_" right after a space does not close. In "_a _b_" the one at 3 is passed over
            // and the one at 5 closes, which leaves "a _b" inside.
            if (underscore && at > from && text_[at - 1] == QLatin1Char(' ')) {
                ++at;
                continue;
            }
            return at;
        }
    }

    static void flush(QString& buffer, QList<TextNode>& out)
    {
        if (buffer.isEmpty())
            return;
        leaf(buffer, out);
        buffer.clear();
    }

    const QString& text_;
};

// A stretch between emoji tokens: mentions, and emphasis between them.
void mentionsAndEmphasis(const QString& text, QList<TextNode>& out)
{
    splitBy(
        mentionRe(), text, out,
        [](const QRegularExpressionMatch& m) -> std::optional<TextNode> {
            TextNode n;
            n.kind = Kind::Mention;
            if (m.hasCaptured(1)) {
                n.mention = MentionKind::Role;
                n.text = m.captured(1);
            } else if (m.hasCaptured(2)) {
                n.mention = MentionKind::User;
                n.text = m.captured(2);
            } else if (m.hasCaptured(3)) {
                n.mention = MentionKind::Channel;
                n.text = m.captured(3);
            } else {
                // `text` stays empty for these two; writeNode takes the word from the mention
                // kind.
                n.mention = m.captured(4) == QLatin1String("everyone") ? MentionKind::Everyone : MentionKind::Online;
            }
            return n;
        },
        [](const QString& stretch, QList<TextNode>& into) {
            // Each stretch is parsed alone, so emphasis cannot reach across a mention: in "**hi
            // @everyone**" both "**" remain text.
            EmphasisParser parser(stretch);
            into.append(parser.parse(0, stretch.size(), 0));
        });
}

QList<TextNode> textPiece(const QString& piece)
{
    QList<TextNode> out;
    // Tokens cut the piece before mentions and emphasis are read, so a pair of markers around a
    // token is not joined either.
    for (const EmojiSegment& segment : splitCustomEmojiSegments(piece)) {
        if (const auto* plain = std::get_if<PlainSegment>(&segment)) {
            mentionsAndEmphasis(plain->text, out);
        } else if (const auto* token = std::get_if<TokenSegment>(&segment)) {
            TextNode n;
            n.kind = Kind::CustomEmoji;
            n.emoji = token->token;
            out.append(std::move(n));
        } else {
            // The last alternative is assumed here: std::get throws if EmojiSegment ever holds a
            // further type that is not handled above.
            const auto& rarity = std::get<UnicodeRaritySegment>(segment);
            TextNode n;
            n.kind = Kind::UnicodeRarity;
            n.text = rarity.emoji;
            n.rarity = rarity.rarity;
            out.append(std::move(n));
        }
    }
    return out;
}

QList<TextNode> textBlock(const QString& block)
{
    QList<TextNode> out;
    // split() keeps empty pieces, so an odd index means that an odd number of backticks came
    // before, which is inline code.
    const QStringList pieces = block.split(QLatin1Char('`'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i % 2 == 0) {
            out.append(textPiece(pieces[i]));
            continue;
        }
        TextNode code;
        code.kind = Kind::Code;
        code.text = pieces[i];
        // "a`b" gives two pieces, so the code at index 1 is the last one and stays open; in
        // "a`b`c" 2 < 3 marks it closed.
        code.closed = i + 1 < pieces.size();
        out.append(std::move(code));
    }
    return out;
}

void writeNode(const TextNode& n, QString& out)
{
    switch (n.kind) {
    case Kind::Text:
    case Kind::EmojiRun:
    case Kind::Link:
        out += n.text;
        break;
    case Kind::Code:
        out += QLatin1Char('`') + n.text;
        // A backtick added to open code would make the result longer than the text that was
        // parsed.
        if (n.closed)
            out += QLatin1Char('`');
        break;
    case Kind::CustomEmoji:
        out += n.emoji.toString();
        break;
    case Kind::UnicodeRarity:
        // Put together piece by piece: a "%1" in the emoji text must stay as written.
        out += QStringLiteral("<e:") + n.text + QLatin1Char(':') + QString::number(n.rarity) + QLatin1Char('>');
        break;
    case Kind::Mention:
        switch (n.mention) {
        case MentionKind::User:
            out += QLatin1Char('@') + n.text;
            break;
        case MentionKind::Role:
            out += QStringLiteral("@&") + n.text;
            break;
        case MentionKind::Channel:
            out += QLatin1Char('#') + n.text;
            break;
        case MentionKind::Everyone:
            out += QStringLiteral("@everyone");
            break;
        case MentionKind::Online:
            out += QStringLiteral("@online");
            break;
        }
        break;
    case Kind::Formatted:
    case Kind::Spoiler:
        out += n.marker;
        for (const TextNode& child : n.children)
            writeNode(child, out);
        out += n.marker;
        break;
    case Kind::Escape:
        out += QLatin1Char('\\') + n.text;
        break;
    case Kind::Shortcode:
        out += QLatin1Char(':') + n.text + QLatin1Char(':');
        break;
    }
}

// Walks the children itself, because the recursion in writeNode would bring back the markers and
// backslashes of nested nodes.
void plainNode(const TextNode& n, QString& out)
{
    switch (n.kind) {
    case Kind::Code:
    case Kind::Escape:
    case Kind::UnicodeRarity:
        out += n.text;
        break;
    case Kind::Shortcode:
        out += n.href;
        break;
    case Kind::Formatted:
    case Kind::Spoiler:
        for (const TextNode& child : n.children)
            plainNode(child, out);
        break;
    default:
        writeNode(n, out);
    }
}

// Stands for a spoiler's text in a quote; it does not tell the text's length either.
const QString kHiddenSpoiler = QStringLiteral("\u2592\u2592\u2592\u2592\u2592\u2592");

void quoteNode(const TextNode& n, const MentionNamer& nameOf, QString& out)
{
    switch (n.kind) {
    case Kind::Mention: {
        if (n.mention == MentionKind::Everyone || n.mention == MentionKind::Online) {
            writeNode(n, out);
            break;
        }
        // Calling an empty std::function throws, so a missing namer is treated like a name that is
        // not known.
        QString name = nameOf ? nameOf(n.mention, n.text) : QString();
        // The message view's own words for what it cannot name.
        if (name.isEmpty())
            name = n.mention == MentionKind::User   ? QStringLiteral("unknown")
                   : n.mention == MentionKind::Role ? QStringLiteral("role")
                                                    : QStringLiteral("channel");
        out += (n.mention == MentionKind::Channel ? QLatin1Char('#') : QLatin1Char('@')) + name;
        break;
    }
    case Kind::Spoiler:
        out += kHiddenSpoiler;
        break;
    case Kind::CustomEmoji:
        out += QLatin1Char(':') + n.emoji.name + QLatin1Char(':');
        break;
    // Must not be left to the default case: plainNode would print the hidden text of a spoiler
    // nested in emphasis, such as "**||x||**".
    case Kind::Formatted:
        for (const TextNode& child : n.children)
            quoteNode(child, nameOf, out);
        break;
    default:
        plainNode(n, out);
    }
}

} // namespace

QString TextBlock::language() const
{
    // code() cuts at the same line break: "cpp\nint x;" gives "cpp" here and "int x;" there, while
    // a block without a break has no language and is all code.
    const qsizetype br = raw.indexOf(QLatin1Char('\n'));
    return br < 0 ? QString() : raw.left(br).trimmed();
}

QString TextBlock::code() const
{
    const qsizetype br = raw.indexOf(QLatin1Char('\n'));
    return br < 0 ? raw : raw.mid(br + 1);
}

MessageText parseMessageText(const QString& text)
{
    MessageText out;
    const QStringList pieces = text.split(fence);
    // Even pieces are text and odd ones code, which holds because empty pieces are kept: "```x```"
    // makes three blocks. In "a```b" the second block is code although no fence closes it.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        TextBlock block;
        block.isCode = i % 2 == 1;
        if (block.isCode)
            block.raw = pieces[i];
        else
            block.nodes = textBlock(pieces[i]);
        out.blocks.append(std::move(block));
    }
    return out;
}

QString writeNodes(const QList<TextNode>& nodes)
{
    QString out;
    for (const TextNode& n : nodes)
        writeNode(n, out);
    return out;
}

QString writeMessageText(const MessageText& parsed)
{
    QString out;
    for (qsizetype i = 0; i < parsed.blocks.size(); ++i) {
        // The fence goes between blocks and never after the last, so a code block that was left
        // open is written back open.
        if (i > 0)
            out += fence;
        const TextBlock& block = parsed.blocks[i];
        out += block.isCode ? block.raw : writeNodes(block.nodes);
    }
    return out;
}

QString plainTextOf(const MessageText& parsed)
{
    QString out;
    for (const TextBlock& block : parsed.blocks) {
        if (block.isCode) {
            // Blocks are joined without a separator: "a```b```c" reads "abc".
            out += block.code();
            continue;
        }
        for (const TextNode& n : block.nodes)
            plainNode(n, out);
    }
    return out;
}

QString quoteTextOf(const QString& text, const MentionNamer& nameOf)
{
    QString out;
    // The loop's range binds to a member of the returned temporary, which keeps the whole result
    // alive until the loop ends.
    for (const TextBlock& block : parseMessageText(text).blocks) {
        if (block.isCode) {
            out += block.code();
            continue;
        }
        for (const TextNode& n : block.nodes)
            quoteNode(n, nameOf, out);
    }
    return out;
}

} // namespace ch
