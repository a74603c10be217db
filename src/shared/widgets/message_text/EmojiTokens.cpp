/*
 * Recognises emoji tokens, shortcodes and Unicode emoji runs in message text, and maps shortcode
 * names and rarities to what is displayed. Each pattern is compiled on first use and then shared,
 * so splitting a message and testing it for emoji alone agree on what a token is. The shortcode
 * table feeds a hash for lookups by name, while its own order serves callers that list it.
 * Rarities are numbers from 0 to 4, and the functions that take one clamp it to that range.
 */
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QCoreApplication>
#include <QHash>

namespace ch {

namespace {

// Either case, spelled out: under Unicode case folding a case-insensitive [a-z] would also let
// in the Kelvin sign (U+212A) and the long s (U+017F).
const QString uuid = QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");

// One code point of the emoji-run pattern's ranges; \x{…} works on code points in PCRE2's
// UTF mode, which QRegularExpression always uses.
QString emojiRunPattern()
{
    // These code points all lie above U+FFFF and take two UTF-16 units each in a QString, yet the
    // class matches each as one character.
    const QString wide = QStringLiteral("[\\x{1F600}-\\x{1F64F}\\x{1F300}-\\x{1F5FF}\\x{1F680}-\\x{1F6FF}"
                                        "\\x{1F700}-\\x{1F77F}\\x{1F780}-\\x{1F7FF}\\x{1F800}-\\x{1F8FF}"
                                        "\\x{1F900}-\\x{1F9FF}\\x{1FA00}-\\x{1FA6F}\\x{1FA70}-\\x{1FAFF}]");
    // Older symbols from the basic plane, which may carry U+FE0F to ask for the coloured form, as
    // the heart U+2764 U+FE0F does.
    const QString narrow = QStringLiteral("[\\x{2600}-\\x{26FF}\\x{2700}-\\x{27BF}\\x{231A}\\x{231B}\\x{23E9}-\\x{23F3}"
                                          "\\x{23F8}-\\x{23FA}\\x{25AA}\\x{25AB}\\x{25B6}\\x{25C0}\\x{25FB}-\\x{25FE}"
                                          "\\x{2B50}\\x{2B55}]\\x{FE0F}?");
    // A flag is a pair of regional indicators, so a single one does not match. A digit, "#" or "*"
    // counts only with U+FE0F U+20E3 behind it, otherwise every plain number would be an emoji.
    const QString base = QStringLiteral("(?:[\\x{1F1E6}-\\x{1F1FF}]{2}|[0-9#*]\\x{FE0F}\\x{20E3}|%1|%2)").arg(wide, narrow);
    const QString tone = QStringLiteral("[\\x{1F3FB}-\\x{1F3FF}]");
    // A zero-width joiner and the symbol it attaches, with its own optional selector and skin
    // tone.
    const QString joined = QStringLiteral("(?:\\x{200D}[\\x{1F300}-\\x{1FAFF}\\x{2600}-\\x{27BF}]\\x{FE0F}?%1?)").arg(tone);
    // Thumbs up with a tone (U+1F44D U+1F3FD) is one match, and so is U+1F468 U+200D U+1F4BB: a
    // base and one joined part. The multi-argument arg() fills all places in a single pass.
    return QStringLiteral("%1\\x{FE0F}?%2?%3*").arg(base, tone, joined);
}

} // namespace

// Captures the name, the id and, only if written, the rarity digit. A digit above 4 makes the
// whole token fail to match.
const QRegularExpression& kCustomEmojiRe()
{
    // Names of ASCII letters (either case), digits and "_" only.
    static const QRegularExpression re(QStringLiteral("<:([A-Za-z0-9_]+):(%1)(?::([0-4]))?>").arg(uuid));
    return re;
}

// Captures the emoji and its rarity. The lazy "+?" stops at the first ":digit>" in range; a greedy
// one would swallow two tokens on the same line as one.
const QRegularExpression& kUnicodeRarityRe()
{
    // "." as a script engine reads it in Unicode mode: any code point but the line breaks.
    static const QRegularExpression re(QStringLiteral("<e:([^\\n\\r\\x{2028}\\x{2029}]+?):([0-4])>"));
    return re;
}

// Captures the name without its colons. It accepts any well-formed name; whether the name exists
// is decided by shortcodeEmoji.
const QRegularExpression& kShortcodeRe()
{
    static const QRegularExpression re(QStringLiteral(":([a-z0-9_+\\-]+):"));
    return re;
}

const QRegularExpression& emojiRunRe()
{
    static const QRegularExpression re(emojiRunPattern());
    return re;
}

// Writes the form that kCustomEmojiRe reads, so a token taken from a message turns back into the
// same text.
QString CustomEmojiToken::toString() const
{
    // Put together piece by piece: a "%1" in a name must stay as written.
    QString out = QStringLiteral("<:") + name + QLatin1Char(':') + id;
    if (rarity)
        out += QLatin1Char(':') + QString::number(*rarity);
    return out + QLatin1Char('>');
}

// Collects the matches of both patterns, orders them by position and fills the gaps with plain
// segments. "hi <e:X:2>!" becomes plain "hi ", X with rarity 2, and plain "!".
QList<EmojiSegment> splitCustomEmojiSegments(const QString& text)
{
    QList<EmojiSegment> out;
    if (text.isEmpty())
        return out;
    struct TokenMatch {
        qsizetype start;
        qsizetype end;
        EmojiSegment segment;
    };
    QList<TokenMatch> matches;
    for (auto it = kCustomEmojiRe().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        std::optional<int> rarity;
        // Keeps "no rarity" apart from a written 0; toInt() on a missing capture would give 0 for
        // both.
        if (m.hasCaptured(3))
            rarity = m.captured(3).toInt();
        matches.append({m.capturedStart(), m.capturedEnd(), TokenSegment{{m.captured(1), m.captured(2), rarity}}});
    }
    for (auto it = kUnicodeRarityRe().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        matches.append({m.capturedStart(), m.capturedEnd(), UnicodeRaritySegment{m.captured(1), m.captured(2).toInt()}});
    }
    // Each pattern delivers its matches in order, but the second batch was appended after the
    // first. Two matches cannot share a start, because one begins with "<:" and the other with
    // "<e:", so the order is unambiguous.
    std::sort(matches.begin(), matches.end(), [](const TokenMatch& a, const TokenMatch& b) { return a.start < b.start; });
    qsizetype cursor = 0;
    for (const TokenMatch& m : matches) {
        // A custom token can sit inside a rarity token, as in "<e:<:cat:id>:3>" with a valid id.
        // The outer one starts first and moves the cursor past the inner one, which is dropped
        // here.
        if (m.start < cursor)
            continue;
        if (m.start > cursor)
            out.append(PlainSegment{text.mid(cursor, m.start - cursor)});
        out.append(m.segment);
        cursor = m.end;
    }
    // The text behind the last token, or the whole text when there was none.
    if (cursor < text.size())
        out.append(PlainSegment{text.mid(cursor)});
    return out;
}

// The order matters: matchEmoji walks the table from the top and stops when its rows are full, so
// earlier entries win. Names must keep to the characters of kShortcodeRe, or applyEmojiShortcodes
// can never find them. Several names may share an emoji, as "thumbsup" and "+1" do.
const QList<QPair<QString, QString>>& shortcodeTable()
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("smile"), QStringLiteral("\U0001F60A")},
        {QStringLiteral("grin"), QStringLiteral("\U0001F601")},
        {QStringLiteral("laughing"), QStringLiteral("\U0001F606")},
        {QStringLiteral("joy"), QStringLiteral("\U0001F602")},
        {QStringLiteral("rofl"), QStringLiteral("\U0001F923")},
        {QStringLiteral("slightly_smiling_face"), QStringLiteral("\U0001F642")},
        {QStringLiteral("wink"), QStringLiteral("\U0001F609")},
        {QStringLiteral("blush"), QStringLiteral("\U0001F60A")},
        {QStringLiteral("heart_eyes"), QStringLiteral("\U0001F60D")},
        {QStringLiteral("kissing_heart"), QStringLiteral("\U0001F618")},
        {QStringLiteral("yum"), QStringLiteral("\U0001F60B")},
        {QStringLiteral("sunglasses"), QStringLiteral("\U0001F60E")},
        {QStringLiteral("thinking"), QStringLiteral("\U0001F914")},
        {QStringLiteral("flushed"), QStringLiteral("\U0001F633")},
        {QStringLiteral("cry"), QStringLiteral("\U0001F622")},
        {QStringLiteral("sob"), QStringLiteral("\U0001F62D")},
        {QStringLiteral("angry"), QStringLiteral("\U0001F620")},
        {QStringLiteral("rage"), QStringLiteral("\U0001F621")},
        {QStringLiteral("skull"), QStringLiteral("\U0001F480")},
        {QStringLiteral("ghost"), QStringLiteral("\U0001F47B")},
        {QStringLiteral("alien"), QStringLiteral("\U0001F47D")},
        {QStringLiteral("fire"), QStringLiteral("\U0001F525")},
        {QStringLiteral("tada"), QStringLiteral("\U0001F389")},
        {QStringLiteral("sparkles"), QStringLiteral("\U00002728")},
        {QStringLiteral("star"), QStringLiteral("\U00002B50")},
        {QStringLiteral("thumbsup"), QStringLiteral("\U0001F44D")},
        {QStringLiteral("thumbsdown"), QStringLiteral("\U0001F44E")},
        {QStringLiteral("+1"), QStringLiteral("\U0001F44D")},
        {QStringLiteral("-1"), QStringLiteral("\U0001F44E")},
        {QStringLiteral("clap"), QStringLiteral("\U0001F44F")},
        {QStringLiteral("wave"), QStringLiteral("\U0001F44B")},
        {QStringLiteral("ok_hand"), QStringLiteral("\U0001F44C")},
        {QStringLiteral("raised_hands"), QStringLiteral("\U0001F64C")},
        {QStringLiteral("pray"), QStringLiteral("\U0001F64F")},
        {QStringLiteral("muscle"), QStringLiteral("\U0001F4AA")},
        {QStringLiteral("eyes"), QStringLiteral("\U0001F440")},
        {QStringLiteral("heart"), QStringLiteral("\U00002764\U0000FE0F")},
        {QStringLiteral("broken_heart"), QStringLiteral("\U0001F494")},
        {QStringLiteral("blue_heart"), QStringLiteral("\U0001F499")},
        {QStringLiteral("green_heart"), QStringLiteral("\U0001F49A")},
        {QStringLiteral("yellow_heart"), QStringLiteral("\U0001F49B")},
        {QStringLiteral("purple_heart"), QStringLiteral("\U0001F49C")},
        {QStringLiteral("black_heart"), QStringLiteral("\U0001F5A4")},
        {QStringLiteral("white_heart"), QStringLiteral("\U0001F90D")},
        {QStringLiteral("100"), QStringLiteral("\U0001F4AF")},
        {QStringLiteral("ok"), QStringLiteral("\U0001F197")},
        {QStringLiteral("sos"), QStringLiteral("\U0001F198")},
        {QStringLiteral("no_entry"), QStringLiteral("\U000026D4")},
        {QStringLiteral("warning"), QStringLiteral("\U000026A0\U0000FE0F")},
        {QStringLiteral("check"), QStringLiteral("\U00002705")},
        {QStringLiteral("x"), QStringLiteral("\U0000274C")},
        {QStringLiteral("question"), QStringLiteral("\U00002753")},
        {QStringLiteral("exclamation"), QStringLiteral("\U00002757")},
        {QStringLiteral("grey_question"), QStringLiteral("\U00002754")},
        {QStringLiteral("information_source"), QStringLiteral("\U00002139\U0000FE0F")},
        {QStringLiteral("speech_balloon"), QStringLiteral("\U0001F4AC")},
        {QStringLiteral("thought_balloon"), QStringLiteral("\U0001F4AD")},
        {QStringLiteral("zzz"), QStringLiteral("\U0001F4A4")},
        {QStringLiteral("rocket"), QStringLiteral("\U0001F680")},
        {QStringLiteral("bug"), QStringLiteral("\U0001F41B")},
        {QStringLiteral("computer"), QStringLiteral("\U0001F4BB")},
        {QStringLiteral("keyboard"), QStringLiteral("\U00002328\U0000FE0F")},
        {QStringLiteral("iphone"), QStringLiteral("\U0001F4F1")},
        {QStringLiteral("email"), QStringLiteral("\U0001F4E7")},
        {QStringLiteral("link"), QStringLiteral("\U0001F517")},
        {QStringLiteral("lock"), QStringLiteral("\U0001F512")},
        {QStringLiteral("unlock"), QStringLiteral("\U0001F513")},
        {QStringLiteral("key"), QStringLiteral("\U0001F511")},
        {QStringLiteral("hammer"), QStringLiteral("\U0001F528")},
        {QStringLiteral("wrench"), QStringLiteral("\U0001F527")},
        {QStringLiteral("gear"), QStringLiteral("\U00002699\U0000FE0F")},
        {QStringLiteral("bulb"), QStringLiteral("\U0001F4A1")},
        {QStringLiteral("mag"), QStringLiteral("\U0001F50D")},
        {QStringLiteral("chart_with_upwards_trend"), QStringLiteral("\U0001F4C8")},
        {QStringLiteral("chart_with_downwards_trend"), QStringLiteral("\U0001F4C9")},
        {QStringLiteral("bar_chart"), QStringLiteral("\U0001F4CA")},
        {QStringLiteral("calendar"), QStringLiteral("\U0001F4C5")},
        {QStringLiteral("clock1"), QStringLiteral("\U0001F550")},
        {QStringLiteral("hourglass"), QStringLiteral("\U0000231B")},
        {QStringLiteral("coffee"), QStringLiteral("\U00002615")},
        {QStringLiteral("pizza"), QStringLiteral("\U0001F355")},
        {QStringLiteral("beer"), QStringLiteral("\U0001F37A")},
        {QStringLiteral("cake"), QStringLiteral("\U0001F382")},
        {QStringLiteral("dog"), QStringLiteral("\U0001F436")},
        {QStringLiteral("cat"), QStringLiteral("\U0001F431")},
        {QStringLiteral("panda_face"), QStringLiteral("\U0001F43C")},
        {QStringLiteral("penguin"), QStringLiteral("\U0001F427")},
        {QStringLiteral("earth_africa"), QStringLiteral("\U0001F30D")},
        {QStringLiteral("sun"), QStringLiteral("\U00002600\U0000FE0F")},
        {QStringLiteral("rainbow"), QStringLiteral("\U0001F308")},
        {QStringLiteral("snowflake"), QStringLiteral("\U00002744\U0000FE0F")},
    };
    return table;
}

// The hash is built from the table on the first call and kept. The name comes without colons and
// must match exactly, including case.
std::optional<QString> shortcodeEmoji(const QString& name)
{
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> map;
        // insert() replaces an existing key, so of two entries with the same name the later one
        // would count here.
        for (const auto& [n, e] : shortcodeTable())
            map.insert(n, e);
        return map;
    }();
    if (auto it = byName.constFind(name); it != byName.constEnd())
        return *it;
    return std::nullopt;
}

// A match uses up its closing colon even if the name is unknown: in ":a:joy:" the match ":a:"
// leaves "joy:", which has no opening colon and stays text.
QString applyEmojiShortcodes(const QString& text)
{
    QString out;
    qsizetype cursor = 0;
    for (auto it = kShortcodeRe().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<QString> emoji = shortcodeEmoji(m.captured(1));
        // The cursor stays put, so the unknown name is copied along with the text before the next
        // hit: for ":foo: :joy:" the piece ":foo: " goes out in one go.
        if (!emoji)
            continue;
        out += QStringView(text).mid(cursor, m.capturedStart() - cursor);
        out += *emoji;
        cursor = m.capturedEnd();
    }
    // A replaced shortcode ends at 3 or later, so 0 means that nothing was replaced.
    if (cursor == 0)
        return text;
    out += QStringView(text).mid(cursor);
    return out;
}

// Removes everything that counts as emoji and checks that nothing is left. The order of the steps
// matters: tokens go before shortcodes, because the ":joy:" inside a token named "joy" would
// otherwise be replaced and the rest of the token left behind as text.
bool isEmojiOnlyMessage(const QString& text)
{
    // Without this test a blank message would end up empty below and count as emoji.
    if (text.trimmed().isEmpty())
        return false;
    // Only what the renderer draws as emoji is removed: a token with an id that is not a UUID or
    // a rarity digit above 4 is shown as text, so it is text here too.
    QString rest = text;
    rest.remove(kCustomEmojiRe());
    rest.remove(kUnicodeRarityRe());
    // Known shortcodes become Unicode characters first, so that the run pattern can remove them
    // like typed ones; an unknown ":foo:" remains and makes the answer false.
    rest = applyEmojiShortcodes(rest);
    rest.remove(emojiRunRe());
    // Blanks between emoji, and selectors, joiners or skin tones that were not part of a run, do
    // not count as text.
    static const QRegularExpression leftovers(QStringLiteral("[\\s\\x{FE0F}\\x{200D}\\x{1F3FB}-\\x{1F3FF}]"));
    rest.remove(leftovers);
    return rest.isEmpty();
}

QString customEmojiUrl(const QString& baseUrl, const QString& emojiId)
{
    QString base = baseUrl;
    // Makes a base with and without the final slash give the same address instead of a doubled
    // slash.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/api/v1/emojis/") + emojiId;
}

// The position in the list is the rarity: "purple" gives 3. An unknown or differently cased name
// gives -1 from indexOf, which is raised to 0, the standard tier.
int rarityFromText(const QString& rarity)
{
    static const QStringList tiers{QStringLiteral("standard"), QStringLiteral("green"), QStringLiteral("blue"),
                                   QStringLiteral("purple"), QStringLiteral("orange")};
    return std::max<int>(0, int(tiers.indexOf(rarity)));
}

// Out-of-range values take the nearest tier: 7 is named like 4, and -2 like 0. Each name is a
// literal in its own translate() call, since Qt's lupdate collects only literals. Translating on
// each call lets the names follow a change of language.
QString rarityTierName(int rarity)
{
    switch (std::clamp(rarity, 0, 4)) {
    case 1:
        return QCoreApplication::translate("Rarity", "Uncommon");
    case 2:
        return QCoreApplication::translate("Rarity", "Rare");
    case 3:
        return QCoreApplication::translate("Rarity", "Epic");
    case 4:
        return QCoreApplication::translate("Rarity", "Legendary");
    default:
        return QCoreApplication::translate("Rarity", "Standard");
    }
}

// The entries are 0xAARRGGBB, all opaque, in the same order as the tiers in rarityFromText; a new
// tier needs an entry in both and wider clamps. The clamp also keeps the index inside the array.
QColor rarityColor(int rarity)
{
    static const QRgb colors[] = {0xFFB9BBBE, 0xFF00E676, 0xFF29B6F6, 0xFF7C4DFF, 0xFFFFB74D};
    return QColor::fromRgba(colors[std::clamp(rarity, 0, 4)]);
}

} // namespace ch
