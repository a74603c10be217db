/*
 * Renders message texts and checks the result, together with the link, invite, attachment and
 * waveform helpers that the message views use. Rendered blocks are flattened by runs() and
 * describe() into one compact string, so a table row can state weight, colours, images and link
 * targets as plain text. The fixed context() supplies the viewer, the server address and the
 * mention records that those expected strings rely on. The remaining slots call their functions
 * directly and compare plain values. No slot depends on another, because each one builds its own
 * context or input.
 */
#include <QtTest>

#include "models/MentionEntity.h"
#include "shared/widgets/message_views/AttachmentFormat.h"
#include "shared/widgets/message_views/MessageHtml.h"
#include "shared/widgets/message_views/MessageViews.h"
#include "shared/utils/InviteCode.h"
#include "shared/widgets/message_views/WaveformBars.h"

#include <QJsonObject>

using namespace ch;

namespace {

// The ids have the dashed form the message text carries after "@", "@&" and "#". Expected strings
// are built from these constants too, so changing a value keeps input and expectation in step.
const QString kUser = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001");
const QString kRole = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000002");
const QString kEmoji = QStringLiteral("0a1b2c3d-0000-4000-8000-0000000000e1");
const QString kChannel = QStringLiteral("0a1b2c3d-0000-4000-8000-0000000000c1");

// Returned by value, so a slot can clear the base address, add member names or reveal spoilers on
// its own copy without touching other slots.
MessageRenderContext context()
{
    MessageRenderContext c;
    // The base ends with a slash, yet the emoji address expected further down has just one slash
    // between host and "api". The renderer must therefore join them without doubling it.
    c.csBaseUrl = QStringLiteral("http://cs.test/");
    c.currentUserId = kUser;
    c.mentions.append(MentionEntity::fromJson(QJsonObject{{"type", "user"}, {"id", kUser}, {"name", "Demo"}}));
    // The angle brackets in the role name show that a name reaches the run unchanged and is not
    // taken for markup. The colour returns twice in the expected chip: opaque as text (#FF29B6F6)
    // and faint as background (#2929B6F6).
    c.mentions.append(MentionEntity::fromJson(QJsonObject{{"type", "role"}, {"id", kRole}, {"name", "Night <Watch>"}, {"color", "#29B6F6"}}));
    c.mentions.append(MentionEntity::fromJson(QJsonObject{{"type", "channel"}, {"id", kChannel}, {"name", "perch"}}));
    return c;
}

// A block's runs written out: "[text|flags]" for text, "{image|side}" for images; flags name
// weight (w700), italic (i), underline (u), strike (s), monospace (mono), colour (#AARRGGBB),
// background (bg#AARRGGBB), size (px22) and link (->address).
QString describe(const QList<TextRun>& runs)
{
    QString out;
    for (const TextRun& r : runs) {
        // An image run shows its side, plus the height when one is set: an emoji gives
        // "{address|22}", while the room kept for a user reference has no address and gives
        // "{|18x14}".
        if (r.kind == TextRun::Kind::Image) {
            out += "{" + r.image + "|" + QString::number(r.side) + (r.height ? "x" + QString::number(r.height) : QString()) + "}";
            continue;
        }
        QStringList flags;
        // Weight 400 counts as normal and stays unmentioned, so unstyled text is just "[text]" and
        // a row can demand the absence of styling by writing the bare brackets.
        if (r.weight != 400)
            flags << QStringLiteral("w%1").arg(r.weight);
        if (r.italic)
            flags << "i";
        if (r.underline)
            flags << "u";
        if (r.strike)
            flags << "s";
        if (r.monospace)
            flags << "mono";
        if (r.pixelSize > 0)
            flags << QStringLiteral("px%1").arg(r.pixelSize);
        // Zero stands for no colour. The value is padded to eight hex digits, so that the nearly
        // transparent 0x01000000 prints as "#01000000" and not as "#1000000".
        if (r.color)
            flags << "#" + QStringLiteral("%1").arg(r.color, 8, 16, QLatin1Char('0')).toUpper();
        if (r.background)
            flags << "bg#" + QStringLiteral("%1").arg(r.background, 8, 16, QLatin1Char('0')).toUpper();
        if (!r.href.isEmpty())
            flags << "->" + r.href;
        // The text is copied first because replace() works in place and the run is const. Thin
        // spaces are invisible in a failure message, hence the "^".
        out += "[" + QString(r.text).replace(QChar(0x2009), QLatin1Char('^')) + (flags.isEmpty() ? "" : "|" + flags.join(' ')) + "]";
    }
    return out;
}

QString runs(const QString& text, const MessageRenderContext& c = context())
{
    const RenderedContent r = renderMessageText(text, c);
    QString out;
    // Blocks are joined without a separator, so "[see:][code:|x\n][and then]" also proves that no
    // stray run sits between them. The two-argument arg() fills both places in one pass, so a "%1"
    // inside the code is left as it is.
    for (const RenderedBlock& b : r.blocks)
        out += b.isCode ? QStringLiteral("[code:%1|%2]").arg(b.language, b.code) : describe(b.runs);
    return out;
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in "_data": the data slot fills the
// table first, then the test slot runs once per row. A new case is usually just a new row.
class MessageViewsTest : public QObject {
    Q_OBJECT

private slots:
    // The runs of a text (thin spaces around chips and code shown as "^"): fragments they must
    // hold, and ones they must not.
    void rendersTheWireFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QStringList>("lacks");
        QTest::newRow("emphasis") << "**b** *i* __u__ ~~s~~ ***bi***" << QStringList{"[b|w700]", "[i|i]", "[u|u]", "[s|s]", "[bi|w700 i]"} << QStringList{"*"};
        // Inner emphasis adds to the outer one: the "b" inside both pairs carries w700 and i,
        // while "a " carries w700 alone.
        QTest::newRow("nested emphasis adds up") << "**a _b_**" << QStringList{"[a |w700]", "[b|w700 i]"} << QStringList{};
        // The forbidden "{" would appear if the img tag had produced an image run.
        QTest::newRow("markup is text") << "<b>x</b> & <img src=x>" << QStringList{"[<b>x</b> & <img src=x>]"} << QStringList{"{"};
        QTest::newRow("four asterisks stay") << "****" << QStringList{"[****]"} << QStringList{"w700"};
        QTest::newRow("escape") << "\\*not italic\\*" << QStringList{"[*not italic*]"} << QStringList{"|i", "\\"};
        // The escaped asterisk takes a different path through the parser, but its style equals
        // that of its neighbours, so the three pieces must be merged into one run.
        QTest::newRow("neighbours of one style are one run") << "a \\* b" << QStringList{"[a * b]"} << QStringList{};
        QTest::newRow("inline code is not parsed") << "`**x**`" << QStringList{"[^**x**^|mono px13 #FFE3C16F bg#FF1E1F22]"} << QStringList{"w700"};
        // The viewer's own mention has the stronger background, alpha 0x4D (77 of 255), against
        // 0x29 (41 of 255) for the unknown user in the next row. The text colour has alpha 1, so
        // the name takes up its width while being practically invisible.
        QTest::newRow("user mention keeps room for its reference") << "hi @" + kUser << QStringList{"{|18x14}", "[Demo^|w600 #01000000 bg#4D7C4DFF]"} << QStringList{"@" + kUser};
        QTest::newRow("unknown user mention") << "@0a1b2c3d-0000-4000-8000-00000000ffff" << QStringList{"[unknown^|w600 #01000000 bg#297C4DFF]"} << QStringList{};
        QTest::newRow("role mention in its colour") << "@&" + kRole << QStringList{"[^@Night <Watch>^|w600 #FF29B6F6 bg#2929B6F6]"} << QStringList{};
        // Without a record, the chip falls back to the word "role" and to the colour 7C4DFF, which
        // the channel chips use as well.
        QTest::newRow("role without record") << "@&0a1b2c3d-0000-4000-8000-00000000ffff" << QStringList{"[^@role^|w600 #FF7C4DFF bg#297C4DFF]"} << QStringList{};
        QTest::newRow("channel with record") << "#" + kChannel << QStringList{"[^#perch^|w600 #FF7C4DFF bg#297C4DFF]"} << QStringList{};
        QTest::newRow("channel without record") << "#0a1b2c3d-0000-4000-8000-00000000ffff" << QStringList{"[^#channel^|w600"} << QStringList{};
        QTest::newRow("broadcast") << "@everyone look" << QStringList{"[^@everyone^|w600 #FFDCDDDE bg#4D7C4DFF]", "[ look]"} << QStringList{};
        // The full stop becomes a run of its own, outside the link, so it is neither underlined
        // nor part of the address that opens.
        QTest::newRow("web link, final dot outside") << "see https://example.org/a." << QStringList{"[https://example.org/a|u #FF7C4DFF ->https://example.org/a][.]"} << QStringList{};
        QTest::newRow("www link gets https") << "www.example.org" << QStringList{"->https://www.example.org]"} << QStringList{};
        QTest::newRow("javascript is text") << "javascript:alert(1)" << QStringList{"[javascript:alert(1)]"} << QStringList{"->"};
        QTest::newRow("bold link") << "**www.a.test**" << QStringList{"[www.a.test|w700 u #FF7C4DFF ->https://www.a.test]"} << QStringList{};
        // A known shortcode turns into an image whose address holds the emoji as percent-encoded
        // UTF-8. An unknown one stays as text, colons included. Since text remains, the emoji has
        // the small size 22.
        QTest::newRow("shortcode") << ":smile: :nosuch:" << QStringList{"{image://rarity/0/g/%F0%9F%98%8A|22}", "[ :nosuch:]"} << QStringList{":smile:"};
        // The whole server address is percent-encoded, slashes included, so that it forms a single
        // segment of the image address.
        QTest::newRow("custom emoji image") << "a <:corvid:" + kEmoji + ">" << QStringList{"{image://rarity/0/i/http%3A%2F%2Fcs.test%2Fapi%2Fv1%2Femojis%2F" + kEmoji + "|22}"} << QStringList{};
        // A message of nothing but emoji and blanks uses size 48. One custom and one Unicode emoji
        // are mixed here to show that both kinds count as emoji.
        QTest::newRow("emoji-only is large") << "<:corvid:" + kEmoji + "> \U0001F525" << QStringList{"|48}"} << QStringList{"|22}"};
        QTest::newRow("rarity framed") << "x <:corvid:" + kEmoji + ":3>" << QStringList{"{image://rarity/3/i/"} << QStringList{};
        QTest::newRow("unicode rarity") << "x <e:\U0001F525:4>" << QStringList{"{image://rarity/4/e/"} << QStringList{};
        // Rarity 0 gives the same "0/g" address as an emoji without any rarity, so the "e" form
        // must not appear.
        QTest::newRow("rarity 0 is plain") << "x <e:\U0001F525:0>" << QStringList{"{image://rarity/0/g/"} << QStringList{"/e/"};
        // Text and background share one colour, which hides the words, and the bold inside is
        // dropped because its weight would show through. The link "spoiler:0" carries the
        // spoiler's index, the value that revealedSpoilers holds once it is opened.
        QTest::newRow("hidden spoiler") << "a ||secret **x**|| b" << QStringList{"[^secret x^|#FF2D2F37 bg#FF2D2F37 ->spoiler:0]"} << QStringList{"w700"};
        // The break before the opening fence and the one after the closing fence vanish, as the
        // code block already stands apart. The break inside the code is kept.
        QTest::newRow("line breaks at fences go") << "see:\n```\nx\n```\nand then" << QStringList{"[see:][code:|x\n][and then]"} << QStringList{};
        // An unclosed fence runs to the end of the text. The word after the backticks is still
        // read as the language.
        QTest::newRow("fence without end") << "before ```py\nx = 1" << QStringList{"[before ]", "[code:py|x = 1]"} << QStringList{};
        // The mention splits the text, and the asterisks on either side of it are not matched with
        // each other. They stay visible as characters and nothing becomes bold.
        QTest::newRow("emphasis does not cross a mention") << "**a @everyone b**" << QStringList{"[**a ]", "[ b**]"} << QStringList{"w700"};
    }
    void rendersTheWireFormat()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, contains);
        QFETCH(QStringList, lacks);
        const QString out = runs(text);
        // Rows hold fragments, not whole outputs, so a row checks just the property it is named
        // after. The full output goes into the failure message.
        for (const QString& c : contains)
            QVERIFY2(out.contains(c), qPrintable(c + " not in " + out));
        for (const QString& l : lacks)
            QVERIFY2(!out.contains(l), qPrintable(l + " in " + out));
    }

    void customEmojiWithoutBaseIsItsName()
    {
        MessageRenderContext c = context();
        // Without a server address no image address can be built, so the emoji is shown by its
        // name between colons.
        c.csBaseUrl.clear();
        QCOMPARE(runs("<:corvid:" + kEmoji + ">", c), QStringLiteral("[:corvid:]"));
    }

    // User mentions become inline references placed on the block's images in order: custom
    // emoji images before them count, names with blanks do not break, and the viewer's own
    // mention is marked.
    void userMentionsAreReferences()
    {
        const QString other = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000beef");
        MessageRenderContext c = context();
        // This user has no mention record, so the name can come from memberNames alone. The
        // viewer's "Demo" comes from the records in context().
        c.memberNames.insert(other, QStringLiteral("Old Raven"));
        const RenderedContent r = renderMessageText(
            "<:corvid:" + kEmoji + "> @" + other + " and @" + kUser + "\n```\n@" + kUser + "\n```\nthen @" + kUser, c);
        QCOMPARE(r.blocks.size(), 3);
        // The last number is the position of the reserved image among the block's runs. Here the
        // runs are emoji (0), blank (1), image (2), "Old Raven" (3), " and " (4), image (5), hence
        // 2 and 5. In the last block "then " is run 0 and the image is run 1.
        QCOMPARE(r.blocks[0].userRefs, (QList<RenderedUserRef>{{other, "Old Raven", false, 2}, {kUser, "Demo", true, 5}}));
        QCOMPARE(r.blocks[0].runs[2].kind, TextRun::Kind::Image);
        // The blank inside the name becomes a no-break space, which keeps the chip from being
        // split over two lines. The thin space closes the chip.
        QCOMPARE(r.blocks[0].runs[3].text, QStringLiteral("Old\u00A0Raven\u2009"));
        QVERIFY(r.blocks[1].userRefs.isEmpty());  // code is not parsed
        QCOMPARE(r.blocks[2].userRefs, (QList<RenderedUserRef>{{kUser, "Demo", true, 1}}));

        // Five mentions more than the limit: the references stop exactly at kMaxUserRefs, and the
        // surplus still shows the name, now as visible text with an "@".
        QString crowd;
        for (int i = 0; i < kMaxUserRefs + 5; ++i)
            crowd += "@" + kUser + " ";
        const RenderedContent many = renderMessageText(crowd, c);
        QCOMPARE(many.blocks.first().userRefs.size(), kMaxUserRefs);
        QVERIFY(describe(many.blocks.first().runs).contains(QStringLiteral("[^@Demo^")));  // the rest are plain chips
    }

    // The names a screen hands the views reach the text's user references, as one shared value
    // or as a map of names.
    void namesReachTheReferences_data()
    {
        const QString other = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000beef");
        QTest::addColumn<QVariant>("names");
        QTest::addColumn<QString>("shown");
        QTest::newRow("shared names") << QVariant::fromValue(MemberNames{{{other, "Raven"}}}) << "Raven";
        QTest::newRow("a map of names") << QVariant(QVariantMap{{other, "Raven"}}) << "Raven";
        // The map holds a name for another id, so this row proves that names are looked up by id
        // and not just taken from the map.
        QTest::newRow("someone else's name") << QVariant::fromValue(MemberNames{{{kUser, "Demo"}}}) << "unknown";
        QTest::newRow("none") << QVariant() << "unknown";
    }
    void namesReachTheReferences()
    {
        QFETCH(QVariant, names);
        QFETCH(QString, shown);
        const QVariantMap rendered =
            MessageViews().render("hi @0a1b2c3d-0000-4000-8000-00000000beef", {{"memberNames", names}});
        // The path is walked with value(), which yields empty defaults for a missing key or index.
        // A wrong shape therefore ends in a failed size check and not in a crash.
        const QVariantList refs = rendered.value("blocks").toList().value(0).toMap().value("userRefs").toList();
        QCOMPARE(refs.size(), 1);
        QCOMPARE(refs.first().toMap().value("name").toString(), shown);
    }

    void revealedSpoilerShowsItsText()
    {
        MessageRenderContext c = context();
        // Index 0 is the first spoiler of the text, the same number as in its "spoiler:0" link.
        c.revealedSpoilers = {0};
        // Open: the styled text on the lighter box, still a tap to hide it; links inside keep theirs.
        QCOMPARE(runs(QStringLiteral("||**open** www.a.test||"), c),
                 QStringLiteral("[^|#FFDCDDDE bg#FF3A3D47 ->spoiler:0][open|w700 #FFDCDDDE bg#FF3A3D47 ->spoiler:0]"
                                "[ |#FFDCDDDE bg#FF3A3D47 ->spoiler:0][www.a.test|u #FF7C4DFF bg#FF3A3D47 ->https://www.a.test]"
                                "[^|#FFDCDDDE bg#FF3A3D47 ->spoiler:0]"));
    }

    void embedsAndInvites()
    {
        // The same image address appears twice but gives one embed, so four media links lead to
        // three embeds. The upper-case ".PNG" shows that the ending is compared without regard to
        // case.
        const RenderedContent r = renderMessageText(QStringLiteral(
            "pic https://x.test/a.PNG again https://x.test/a.PNG video https://youtu.be/dQw4w9WgXcQ?t=4 "
            "https://www.youtube.com/watch?v=abcdefghijk /invite/Nest42"), {});
        QCOMPARE(r.embeds.size(), 3);
        QCOMPARE(r.embeds[0].kind, RenderedEmbed::Kind::Image);
        QCOMPARE(r.embeds[1].videoId, QStringLiteral("dQw4w9WgXcQ"));
        QCOMPARE(r.embeds[2].videoId, QStringLiteral("abcdefghijk"));
        QCOMPARE(r.inviteCode, std::optional<QString>(QStringLiteral("Nest42")));
        // The image link leaves the text; the video link with a parameter after the id stays.
        QVERIFY(!describe(r.blocks.first().runs).contains(QStringLiteral("a.PNG")));
        QVERIFY(describe(r.blocks.first().runs).contains(QStringLiteral("youtu.be/dQw4w9WgXcQ?t=4")));
    }

    void inviteCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("bare path") << "join /invite/abc123 now" << "abc123";
        QTest::newRow("host without scheme") << "corvidhall.test/invite/XYZ" << "XYZ";
        // The path belongs to an address with a scheme, so it is a web link and yields no code.
        // The next row shows that the search goes on after such a hit and still finds a later bare
        // path.
        QTest::newRow("tail of a web address") << "https://evil.test/invite/abc" << "";
        QTest::newRow("second one counts") << "https://a.test/invite/no then /invite/yes" << "yes";
    }
    void inviteCodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        // An empty expected code stands for "no invite found", because value_or() turns the
        // missing result into an empty string.
        QCOMPARE(extractInviteCode(text, std::nullopt).value_or(QString()), code);
    }

    void linkCards()
    {
        const auto embed = [](const char* id, const char* url, const char* status) {
            return MessageEmbed::fromJson(QJsonObject{{"embed_id", id}, {"url", url}, {"status", status}});
        };
        // Card 2 repeats the address of card 1, card 3 is in the list of addresses to leave out,
        // and card 4 is still pending. Cards 1, 5 and 6 remain, and card 7 is dropped because
        // three cards are already taken.
        const QList<MessageEmbed> cards = linkCardsFor(
            {embed("1", "https://a.test", "available"), embed("2", "https://a.test", "available"),
             embed("3", "https://b.test/x.png", "available"), embed("4", "https://c.test", "pending"),
             embed("5", "https://d.test", "available"), embed("6", "https://e.test", "available"),
             embed("7", "https://f.test", "available")},
            {QStringLiteral("https://b.test/x.png")});
        QStringList ids;
        for (const MessageEmbed& e : cards)
            ids.append(e.embedId());
        QCOMPARE(ids, (QStringList{"1", "5", "6"}));
    }

    void safeLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("launchable");
        QTest::newRow("https") << "https://example.org/x?y=1" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("unc") << "file://host/share/x.exe" << false;
        QTest::newRow("mailto") << "mailto:a@b.test" << false;
        QTest::newRow("custom scheme") << "corvidhall://join/x" << false;
        // A web scheme alone is not enough: three slashes leave the host empty, and the address is
        // refused. The blank in the next row makes the host invalid.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("garbage") << "http://exa mple.org" << false;
    }
    void safeLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, launchable);
        QCOMPARE(isLaunchableUrl(url), launchable);
    }

    // Bidi controls are taken out of texts, links and code; a link whose label hid controls or
    // has a look-alike host names the host it opens.
    void bidiControlsAreNeutralised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The expected text keeps its stored order: the controls are removed, and the letters
        // between them are not rearranged to imitate what was displayed.
        QTest::newRow("override in text") << u"abc \u202Edef\u202C ghi"_qs << u"[abc def ghi]"_qs;
        QTest::newRow("every control") << u"a\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069\u200E\u200F\u061Cb"_qs << u"[ab]"_qs;
        // Right-to-left letters have their own direction and need no control characters, so text
        // in these scripts must pass through untouched.
        QTest::newRow("right-to-left letters stay") << u"שלום مرحبا"_qs << u"[שלום مرحبا]"_qs;
        // The cleaned address is what opens. The host is added in brackets because the label as
        // typed would have been displayed in another order.
        QTest::newRow("reversed link")
            << u"see https://\u202Emoc.elpmaxe"_qs
            << u"[see ][https://moc.elpmaxe (moc.elpmaxe)|u #FF7C4DFF ->https://moc.elpmaxe]"_qs;
        // With the control in place the path would be displayed as if it ended in another file
        // type. Removing it and naming the host shows where the link leads.
        QTest::newRow("isolate inside a link's path")
            << u"https://example.org/\u2067gpj.exe"_qs
            << u"[https://example.org/gpj.exe (example.org)|u #FF7C4DFF ->https://example.org/gpj.exe]"_qs;
        QTest::newRow("plain link unchanged")
            << u"https://example.org/a"_qs << u"[https://example.org/a|u #FF7C4DFF ->https://example.org/a]"_qs;
        // The label names the host in its "xn--" form, while the link target keeps the characters
        // as they were typed.
        QTest::newRow("look-alike host")
            << u"https://p\u0430ypal.com/login"_qs
            << u"[https://p\u0430ypal.com/login (xn--pypal-4ve.com)|u #FF7C4DFF ->https://p\u0430ypal.com/login]"_qs;
        QTest::newRow("inline code") << u"`a\u202Eb`"_qs << u"[^ab^|mono px13 #FFE3C16F bg#FF1E1F22]"_qs;
        QTest::newRow("code block") << u"```\nx\u202Ey\n```"_qs << u"[code:|xy\n]"_qs;
    }
    void bidiControlsAreNeutralised()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Unlike the wire format rows, the complete output is compared, so a leftover control
        // character anywhere would fail the row.
        QCOMPARE(runs(text), expected);
    }

    void lookAlikeHostsShowInAscii()
    {
        // A Cyrillic "а" in "pаypal": the address shown is its "xn--" form.
        QVERIFY(displayUrl(QStringLiteral("https://p\u0430ypal.com/login")).contains(QStringLiteral("xn--")));
        QCOMPARE(displayUrl(QStringLiteral("https://example.org/a")), QStringLiteral("https://example.org/a"));
    }

    void boundedWork()
    {
        // Thousands of emoji and deep nesting are rendered with bounded images and no crash.
        QString many;
        // The blank after each emoji is ignored for images. Of 3000 emoji, exactly kMaxEmojiImages
        // may become image runs.
        for (int i = 0; i < 3000; ++i)
            many += "<:e:" + kEmoji + "> ";
        const QString out = runs(many);
        QCOMPARE(out.count(QStringLiteral("{image://")), kMaxEmojiImages);
        QString nested;
        // Each round opens four markers that are never closed, 20000 in all. A parser that
        // recursed per marker, or searched the rest of the text for each, would run into trouble
        // here.
        for (int i = 0; i < 5000; ++i)
            nested += "**_~~||";
        nested += 'x';
        QVERIFY(!renderMessageText(nested, context()).blocks.isEmpty());
        QVERIFY(!renderMessageText(QString(200000, QLatin1Char('a')), context()).blocks.isEmpty());
    }

    void codeHighlighting()
    {
        const QString code = QStringLiteral("def f(x):\n\treturn \"<s>\" # note");
        const QList<TextRun> runs = highlightCode(code, QStringLiteral("py"));
        QString joined;
        for (const TextRun& r : runs) {
            joined += r.text;
            QVERIFY(r.monospace);
        }
        // The code as it is (no markup to escape), the tab as eight blanks.
        QCOMPARE(joined, QString(code).replace(QLatin1Char('\t'), QStringLiteral("        ")));
        // Finds a run by its exact text, so a token split over two runs is not found. The default
        // run returned then avoids reading the end iterator.
        const auto runOf = [&](const QString& text) {
            const auto it = std::find_if(runs.cbegin(), runs.cend(), [&](const TextRun& r) { return r.text == text; });
            return it == runs.cend() ? TextRun{} : *it;
        };
        QCOMPARE(runOf(QStringLiteral("def")).color, 0xFFC678DDu);
        QCOMPARE(runOf(QStringLiteral("\"<s>\"")).color, 0xFF98C379u);
        QCOMPARE(runOf(QStringLiteral("# note")).color, 0xFF5C6370u);
        QVERIFY(runOf(QStringLiteral("# note")).italic);
        QCOMPARE(highlightCode(QStringLiteral("if x"), QString()).size(), 1);  // no language: one plain run
        // The break before the closing fence opens no empty last line.
        QCOMPARE(highlightCode(QStringLiteral("a\n\n"), QString()).first().text, QStringLiteral("a\n"));
        QCOMPARE(displayLanguage(QStringLiteral("py")), QStringLiteral("Py"));
    }

    void fileTypes_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("badge");
        using G = FileTypeInfo::Glyph;
        QTest::newRow("pdf by name") << "application/octet-stream" << "report.PDF" << "PDF" << int(G::Document) << "PDF";
        // The last ending decides: "backup.tar.gz" is labelled GZ, not TAR.
        QTest::newRow("tar.gz") << "" << "backup.tar.gz" << "GZ" << int(G::Archive) << "GZ";
        QTest::newRow("zip by mime") << "application/zip" << "archive" << "ZIP" << int(G::Archive) << "ZIP";
        // A name that ends in a dot has no ending, so the label comes from the MIME type.
        QTest::newRow("dot at end") << "text/plain" << "notes." << "TXT" << int(G::Document) << "TXT";
        QTest::newRow("msi") << "" << "setup.msi" << "EXE" << int(G::Executable) << "EXE";
        // Four characters fit the badge, as DOCX shows. The five of BLEND are cut to three plus an
        // ellipsis.
        QTest::newRow("blend") << "" << "scene.blend" << "BLEND" << int(G::File) << "BLE\u2026";
        QTest::newRow("docx whole") << "" << "main.docx" << "DOCX" << int(G::Document) << "DOCX";
        QTest::newRow("mp3") << "" << "song.mp3" << "MP3" << int(G::Audio) << "MP3";
        QTest::newRow("audio no ext") << "audio/ogg" << "clip" << "AUD" << int(G::Audio) << "AUD";
        QTest::newRow("png") << "image/png" << "photo.png" << "PNG" << int(G::File) << "PNG";
        QTest::newRow("mime case") << "Application/PDF" << "x" << "PDF" << int(G::Document) << "PDF";
    }
    void fileTypes()
    {
        QFETCH(QString, mime);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(int, glyph);
        QFETCH(QString, badge);
        const FileTypeInfo info = fileTypeInfo(mime, name);
        QCOMPARE(info.label, label);
        // The column is declared as int, so the scoped enum is cast on both sides.
        QCOMPARE(int(info.glyph), glyph);
        QCOMPARE(badgeLabel(info.label), badge);
    }

    void attachmentTexts()
    {
        QCOMPARE(attachmentSizeText(1023), QStringLiteral("1023B"));
        QCOMPARE(attachmentSizeText(1024), QStringLiteral("1.0KB"));
        // One byte below a megabyte is 1023.999 KB. The unit is chosen before rounding, which
        // gives "1024.0KB".
        QCOMPARE(attachmentSizeText(1048575), QStringLiteral("1024.0KB"));
        QCOMPARE(attachmentSizeText(1048576), QStringLiteral("1.0MB"));
        QCOMPARE(attachmentNameText(QString(30, 'a')), QString(30, 'a'));
        // Names of up to 30 characters stay whole. Longer ones become 27 characters and three
        // dots, 30 again.
        QCOMPARE(attachmentNameText(QString(31, 'a')), QString(27, 'a') + "...");
        using std::chrono::milliseconds;
        QCOMPARE(voiceTimeText(milliseconds(7000)), QStringLiteral("0:07"));
        QCOMPARE(voiceTimeText(milliseconds(90000)), QStringLiteral("1:30"));
        // Audio times pad the minutes and voice times do not: 187 s is 3 min 7 s, so "03:07". From
        // an hour on, a leading hour field appears.
        QCOMPARE(audioTimeText(milliseconds(187000)), QStringLiteral("03:07"));
        QCOMPARE(audioTimeText(milliseconds(65 * 60000)), QStringLiteral("1:05:00"));
    }

    void waveforms()
    {
        // Levels run from 0 to 100 and are clamped before scaling: 150 gives 1.0, -5 gives 0.0 and
        // 50 gives 0.5. Without levels, 32 low bars of 0.12 are drawn.
        QCOMPARE(voiceBars({150, -5, 50}), (QList<double>{1.0, 0.0, 0.5}));
        QCOMPARE(voiceBars({}), QList<double>(32, 0.12));
        // The bars are derived from the id, so one attachment looks the same each time and
        // different ids can be told apart.
        QCOMPARE(audioBars(QStringLiteral("a1")), audioBars(QStringLiteral("a1")));
        QVERIFY(audioBars(QStringLiteral("a1")) != audioBars(QStringLiteral("a2")));
        QCOMPARE(audioBars(QStringLiteral("a1")).size(), 48);
        QCOMPARE(WaveformBars::playedVoiceBars(32, 0.5), 16);
        // Bars 0 to 12 at a quarter; the first already at the start; never more than there are.
        QCOMPARE(WaveformBars::playedAudioBars(48, 0.25), 13);
        // The bar under the play position counts as played: floor(0 × 48) + 1 = 1. At the end the
        // same sum would give 49, so it is capped at 48.
        QCOMPARE(WaveformBars::playedAudioBars(48, 0.0), 1);
        QCOMPARE(WaveformBars::playedAudioBars(48, 1.0), 48);
    }
};

QTEST_GUILESS_MAIN(MessageViewsTest)
#include "MessageViewsTest.moc"
