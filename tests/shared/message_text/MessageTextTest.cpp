// The message text wire format: emoji tokens, shortcodes, the emoji-only test, and the parser
// and writer of whole texts, which must give every text back exactly.
#include "shared/widgets/message_text/EmojiTokens.h"
#include "shared/widgets/message_text/MessageText.h"

#include <QtTest>

using namespace ch;

namespace {

// One id in both letter cases: tokens and mentions must accept either and give it back unchanged.
const QString uuid = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
const QString upperUuid = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

// A segment list written compactly: P(text) T(name:id[:r]) U(emoji:r).
QString describe(const QList<EmojiSegment>& segments)
{
    // Segments are joined by one blank and a plain segment keeps its own blanks inside the
    // brackets. No segments give an empty string, which is what the "empty" row expects.
    QStringList out;
    for (const EmojiSegment& s : segments) {
        if (const auto* p = std::get_if<PlainSegment>(&s))
            out.append(QStringLiteral("P(%1)").arg(p->text));
        else if (const auto* t = std::get_if<TokenSegment>(&s))
            out.append(QStringLiteral("T(%1)").arg(t->token.toString()));
        else
            out.append(QStringLiteral("U(%1:%2)").arg(std::get<UnicodeRaritySegment>(s).emoji).arg(std::get<UnicodeRaritySegment>(s).rarity));
    }
    return out.join(QLatin1Char(' '));
}

// The top-level node kinds of a single text block, as letters.
QString kinds(const QList<TextNode>& nodes)
{
    // Indexed by the enum's number, so a new kind needs its letter at the same position. Children
    // are not visited: an emphasis span counts as one letter whatever it holds.
    static const char* letters = "tcermfsxklj";  // in the order of TextNode::Kind
    QString out;
    for (const TextNode& n : nodes)
        out += QLatin1Char(letters[int(n.kind)]);
    return out;
}

} // namespace

class MessageTextTest : public QObject {
    Q_OBJECT

private slots:
    void segments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("segments");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain") << "hello" << "P(hello)";
        QTest::newRow("custom, case kept") << "a <:Party_Parrot:" + upperUuid + "> b"
                                           << "P(a ) T(<:Party_Parrot:" + upperUuid + ">) P( b)";
        // An explicit 0 differs from no rarity at all, since the text must be written back with
        // its ":0".
        QTest::newRow("rarity 0 kept") << "<:x:" + uuid + ":0>" << "T(<:x:" + uuid + ":0>)";
        // 4 is the highest rarity accepted; above it the whole token stays text, not just the
        // suffix.
        QTest::newRow("rarity 5 is text") << "<:x:" + uuid + ":5>" << "P(<:x:" + uuid + ":5>)";
        QTest::newRow("id not a uuid") << "<:x:abc>" << "P(<:x:abc>)";
        // Letters that fold to ASCII under Unicode case rules are no ASCII.
        QTest::newRow("Kelvin sign in a name is text") << "<:\u212Aelvin:" + uuid + ">" << "P(<:\u212Aelvin:" + uuid + ">)";
        QTest::newRow("long s in a name is text") << QStringLiteral("<:\u017F:") + uuid + ">" << QStringLiteral("P(<:\u017F:") + uuid + ">)";
        QTest::newRow("unicode rarity") << "go <e:🔥:3>!" << "P(go ) U(🔥:3) P(!)";
        // The inner token's ">" does not end the outer one, and the inner token is kept whole as
        // the emoji part instead of becoming a segment of its own.
        QTest::newRow("rarity token around a custom one")
            << "<e:<:x:" + uuid + ">:2>" << "U(<:x:" + uuid + ">:2)";
        QTest::newRow("no line break inside a rarity token") << "<e:a\nb:1>" << "P(<e:a\nb:1>)";
    }

    void segments()
    {
        QFETCH(QString, text);
        QFETCH(QString, segments);
        QCOMPARE(describe(splitCustomEmojiSegments(text)), segments);
    }

    void shortcodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known") << ":smile:" << QStringLiteral("\U0001F60A");
        QTest::newRow("capitals stay") << ":SMILE:" << ":SMILE:";
        QTest::newRow("unknown stays") << ":nosuch: ok" << ":nosuch: ok";
        // The second colon closes the unknown ":nosuch:" and is spent, so "smile:" has no opening
        // colon left and stays text.
        QTest::newRow("a used colon opens nothing") << ":nosuch:smile:" << ":nosuch:smile:";
        QTest::newRow("plus and minus") << ":+1::-1:" << QStringLiteral("\U0001F44D\U0001F44E");
        // The heart is U+2764 followed by the variation selector U+FE0F, and both must be
        // inserted.
        QTest::newRow("two-code-point emoji") << "I :heart: it" << QStringLiteral("I \u2764\uFE0F it");
    }

    void shortcodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(applyEmojiShortcodes(text), expected);
    }

    void shortcodeTableKeepsItsOrder()
    {
        const auto& table = shortcodeTable();
        // A failed comparison leaves the function, so first() and last() are not reached on an
        // empty table.
        QCOMPARE(table.size(), 91);
        QCOMPARE(table.first().first, QStringLiteral("smile"));
        QCOMPARE(table.last().first, QStringLiteral("snowflake"));
        // Two codes may share one emoji, so going back from an emoji to its code has no single
        // answer.
        QCOMPARE(*shortcodeEmoji(QStringLiteral("blush")), *shortcodeEmoji(QStringLiteral("smile")));
    }

    void emojiOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("only");
        QTest::newRow("empty") << QString() << false;
        // Blanks may stand between emoji, as in the next row, but do not make a message on their
        // own.
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("thumb with tone and heart") << QStringLiteral("\U0001F44D\U0001F3FD \u2764\uFE0F") << true;
        QTest::newRow("custom and rarity tokens") << "<:x:" + uuid + "> <e:🔥:4>" << true;
        QTest::newRow("shortcode") << ":fire::tada:" << true;
        QTest::newRow("ok is outside the runs") << ":ok:" << false;
        QTest::newRow("keyboard is outside the runs") << ":keyboard:" << false;
        QTest::newRow("text") << "hi 🔥" << false;
        // Follows the same token rule as the segments: the id is no UUID, so the reader would see
        // plain text.
        QTest::newRow("a token the renderer shows as text") << "<:x:abc>" << false;
        QTest::newRow("Kelvin sign in a token's name") << QStringLiteral("<:\u212Aelvin:") + uuid + ">" << false;
        QTest::newRow("family with joiners") << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << true;
        QTest::newRow("flag") << QStringLiteral("\U0001F1E9\U0001F1EA") << true;
        // Begins with the ordinary digit 1; only the U+FE0F and U+20E3 after it make the sequence
        // an emoji.
        QTest::newRow("keycap") << QStringLiteral("1\uFE0F\u20E3") << true;
    }

    void emojiOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, only);
        QCOMPARE(isEmojiOnlyMessage(text), only);
    }

    void emojiUrlAndRarity()
    {
        QCOMPARE(customEmojiUrl(QStringLiteral("http://cs/"), QStringLiteral("e1")), QStringLiteral("http://cs/api/v1/emojis/e1"));
        // Exactly one trailing slash is dropped from the base, so the other one of the pair
        // remains in the result.
        QCOMPARE(customEmojiUrl(QStringLiteral("http://cs//"), QStringLiteral("e1")), QStringLiteral("http://cs//api/v1/emojis/e1"));
        QCOMPARE(customEmojiUrl(QStringLiteral("http://cs"), QStringLiteral("e1")), QStringLiteral("http://cs/api/v1/emojis/e1"));
        QCOMPARE(rarityFromText(QStringLiteral("purple")), 3);
        // An unknown name falls back to rarity 0, while a number above the range, as in the next
        // line, takes the colour of 4.
        QCOMPARE(rarityFromText(QStringLiteral("glitter")), 0);
        QCOMPARE(rarityColor(9), rarityColor(4));
        QCOMPARE(rarityTierName(4), QStringLiteral("Legendary"));
    }

    // Expected values use the letters of kinds(), where "t" is plain text; the blanks between two
    // constructs form a text node of their own.
    void structure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("mentions") << "@" + uuid + " @&" + uuid + " #" + uuid + " @everyone" << "mtmtmtm";
        QTest::newRow("broadcast needs a word end") << "@everyoneX" << "t";
        QTest::newRow("uppercase ids") << "@" + upperUuid << "m";
        QTest::newRow("bold and italic") << "**b** *i*" << "ftf";
        QTest::newRow("empty span is plain") << "****" << "t";
        QTest::newRow("unbalanced marker is plain") << "**open" << "t";
        QTest::newRow("escape") << "\\*not\\*" << "xtx";
        QTest::newRow("backslash elsewhere is text") << "a\\b" << "t";
        QTest::newRow("spoiler") << "||secret||" << "s";
        // The second underscore follows a blank and cannot close, so the span runs from the first
        // underscore to the last and yields one node.
        QTest::newRow("underscore after a blank does not close") << "_a _b_" << "f";
        // The mention cuts the text in two, and each half is left with one unpaired "**", which
        // stays text.
        QTest::newRow("emphasis does not pair across a mention") << "**a @everyone b**" << "tmt";
        QTest::newRow("inline code hides markup") << "`**x**` y" << "ct";
        // Inline code needs no closing backtick: everything after the open one becomes the code
        // node.
        QTest::newRow("unclosed inline code") << "a `b" << "tc";
        // The full stop at the end is not part of the link and comes back as the last text node.
        QTest::newRow("shortcode and link") << ":fire: https://x.test/a." << "ktlt";
        QTest::newRow("www link and mail") << "www.x.test a@b.test" << "ltl";
        QTest::newRow("emoji run") << "hi 🔥" << "tj";
    }

    void structure()
    {
        QFETCH(QString, text);
        QFETCH(QString, kinds);
        const MessageText parsed = parseMessageText(text);
        QCOMPARE(parsed.blocks.size(), 1);
        // The fetched column hides the helper of the same name, hence the leading "::".
        QCOMPARE(::kinds(parsed.blocks.first().nodes), kinds);
    }

    void fencesSplitBlocks()
    {
        // Each fence switches between text and code, giving "before", "cpp" with its code, "after"
        // and "rest". The word on the fence's line is the language; "rest" has no line break after
        // it, so it is all code.
        const MessageText parsed = parseMessageText(QStringLiteral("before```cpp\nint x;```after```rest"));
        QCOMPARE(parsed.blocks.size(), 4);
        QVERIFY(parsed.blocks[1].isCode);
        QCOMPARE(parsed.blocks[1].language(), QStringLiteral("cpp"));
        QCOMPARE(parsed.blocks[1].code(), QStringLiteral("int x;"));
        QVERIFY(parsed.blocks[3].isCode);  // a fence needs no partner
        QCOMPARE(parsed.blocks[3].code(), QStringLiteral("rest"));
        QCOMPARE(plainTextOf(parseMessageText(QStringLiteral("**a** :fire: \\*"))), QStringLiteral("a \U0001F525 *"));
    }

    void nodesCarryTheirParts()
    {
        // Copies the list out of the temporary parse result; a reference into it would dangle
        // after this statement.
        const QList<TextNode> nodes = parseMessageText(QStringLiteral("***x*** https://y.test")).blocks.first().nodes;
        // Three asterisks make one node with a three-character marker, not a bold node around an
        // italic one, so the text is its direct child.
        QCOMPARE(nodes[0].marker, QStringLiteral("***"));
        QCOMPARE(nodes[0].children.first().text, QStringLiteral("x"));
        QCOMPARE(nodes[2].href, QStringLiteral("https://y.test"));
        const TextNode www = parseMessageText(QStringLiteral("www.y.test")).blocks.first().nodes.first();
        // A bare www address gets a scheme in its href, and the mail address below gets "mailto:".
        QCOMPARE(www.href, QStringLiteral("https://www.y.test"));
        const TextNode mail = parseMessageText(QStringLiteral("a@b.test")).blocks.first().nodes.first();
        QCOMPARE(mail.href, QStringLiteral("mailto:a@b.test"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("everything") << "Hi @" + uuid + ", **look** at <:Cat:" + upperUuid + ":2> and <e:🔥:4> :tada: "
                                           "`code` ```py\nprint(1)``` ||spoiler *nested __deep__*|| \\* www.x.test.";
        QTest::newRow("unbalanced and nested") << "***a **b* c_ __d ~~e || f` g ``` h";
        // 800 markers on either side of a single x: however deep the parser nests them, each must
        // come back in its place.
        QTest::newRow("deep nesting") << QString(QStringLiteral("*_")).repeated(400) + QStringLiteral("x")
                                             + QString(QStringLiteral("_*")).repeated(400);
        // An odd number of markers cannot pair up evenly, so the leftover must be written back
        // too.
        QTest::newRow("only markers") << QString(QStringLiteral("*")).repeated(501);
        // Ten backticks are three fences and one backtick over, with nothing between them; the
        // empty blocks must not swallow any.
        QTest::newRow("fences only") << "``````````";
        QTest::newRow("backticks only") << "`````";
        // Decoding already turns the invalid bytes into U+FFFD, so the parser sees replacement
        // characters and not raw bytes.
        QTest::newRow("replacement characters") << QString::fromUtf8("\xff\xfe broken \xc3");
        // The two surrogate halves are kept apart by the x, which makes the string invalid UTF-16.
        // Passing it through UTF-8 on the way would lose them.
        QTest::newRow("lone surrogates") << QString(QChar(0xD83D)) + QStringLiteral("x") + QString(QChar(0xDE00));
        QTest::newRow("placeholder") << QStringLiteral("a\uFFFCb");
        QTest::newRow("mention id that does not exist") << "@00000000-0000-0000-0000-000000000000!";
        // A "%1" typed by the user must stay literal; chained arg() calls in the writer would fill
        // it with the next argument.
        QTest::newRow("a %1 inside a rarity token") << "<e:%1:2>";
        QTest::newRow("a %1 beside a custom emoji") << "<e:%1%2:1> <:Cat:" + upperUuid + ":3>";
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        QCOMPARE(writeMessageText(parseMessageText(text)), text);
    }

    void hugeTextStaysLinear()
    {
        // A long message of every construct; the writer must still give it back.
        QString text;
        // The numbers make each bold span different, and the whole text comes to about 80,000
        // characters.
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("**b%1** _i_ :fire: @everyone ~~s~~ `c` ").arg(i);
        QCOMPARE(writeMessageText(parseMessageText(text)), text);
    }

    // Quotes name mentions, hide spoilers and drop markup.
    void quoteText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        // The second id has no name in the table below, so it is quoted as "@unknown" rather than
        // as a raw id.
        QTest::newRow("user") << "hi @u1 and @u9" << "hi @Chough and @unknown";
        QTest::newRow("role and channel") << "@&r1 go to #c1" << "@Night Watch go to #general";
        QTest::newRow("broadcast") << "@everyone @online" << "@everyone @online";
        // A spoiler is always six blocks: "secret" here and the single "x" in the last row look
        // the same, so the quote does not give away its length.
        QTest::newRow("spoiler") << "a ||secret|| @u1" << QStringLiteral("a \u2592\u2592\u2592\u2592\u2592\u2592 @Chough");
        QTest::newRow("emphasis") << "**bold** @u1 ~~x~~" << "bold @Chough x";
        QTest::newRow("emoji") << "<:corvid:e1> :smile:" << QStringLiteral(":corvid: \U0001F60A");
        // Inside code the mention is not resolved, so the quote keeps the id itself.
        QTest::newRow("code keeps its text") << "`@u1` ||x||" << QStringLiteral("@u1 \u2592\u2592\u2592\u2592\u2592\u2592");
    }
    void quoteText()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        // The rows name their ids short; the text carries them as the ids they stand for.
        static const QList<std::pair<QString, QString>> ids{
            {"u1", "00000000-0000-4000-8000-000000000001"}, {"u9", "00000000-0000-4000-8000-000000000009"},
            {"r1", "00000000-0000-4000-8000-0000000000a1"}, {"c1", "00000000-0000-4000-8000-0000000000c1"},
            {"e1", "00000000-0000-4000-8000-0000000000e1"}};
        // Both strings are expanded, because the code row expects an id in its output. The order
        // works because no short id occurs inside a long id inserted before it; a new row must
        // also avoid words containing "e1" or the like.
        for (const auto& [shortId, id] : ids) {
            text.replace(shortId, id);
            quoted.replace(shortId, id);
        }
        // The names carry no "@" or "#"; the quoting adds it. A broadcast gets an empty name yet
        // keeps its own word, whereas an empty name for any other kind becomes "unknown".
        const MentionNamer names = [](MentionKind kind, const QString& id) {
            static const QHash<QString, QString> known{{"00000000-0000-4000-8000-000000000001", "Chough"},
                                                       {"00000000-0000-4000-8000-0000000000a1", "Night Watch"},
                                                       {"00000000-0000-4000-8000-0000000000c1", "general"}};
            return kind == MentionKind::Everyone ? QString() : known.value(id);
        };
        QCOMPARE(quoteTextOf(text, names), quoted);
    }
};

// Starts only a core application, so nothing tested here may need a window, a screen or fonts.
QTEST_GUILESS_MAIN(MessageTextTest)
#include "MessageTextTest.moc"
