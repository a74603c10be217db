/*
 * Checks how a composer document turns into wire text, how text and caret change under inserts,
 * pastes and length limits, and how suggestion queries are found and answered. Most tests build a
 * fresh controller, put text in through a cursor on its document or through its own insert
 * methods, then compare displayText, which shows U+FFFC for an emoji or mention, with toSendText,
 * which shows the token. Qt Test runs each slot ending in _data first and then calls the slot of
 * the same name once per row, so rows share no controller. Positions and lengths count UTF-16
 * units throughout.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QtTest>

#include "features/chat/EmojiTextEditingController.h"
#include "features/chat/ReplyQuote.h"
#include "shared/widgets/composer/ComposerSuggestions.h"

using namespace ch;

namespace {

// The status defaults to ready, so only a test about an emoji that is not ready, such as one still
// "processing", has to name it.
CustomEmoji emoji(const QString& id, const QString& name, const QString& status = QStringLiteral("ready"))
{
    return CustomEmoji(id, QStringLiteral("s1"), name, false, {}, {}, status, std::nullopt, std::nullopt);
}

// Edits the document directly instead of going through the controller's insert methods, so the
// controller has to cope with text it did not put there itself. The position must lie inside the
// document.
void typeAt(EmojiTextEditingController& c, int at, const QString& text)
{
    QTextCursor cursor(c.document());
    cursor.setPosition(at);
    cursor.insertText(text);
}

void removeRange(EmojiTextEditingController& c, int from, int to)
{
    QTextCursor cursor(c.document());
    cursor.setPosition(from);
    // KeepAnchor leaves the anchor at the first position, which selects the half-open range: 3 to
    // 4 covers exactly one placeholder.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace

// The composer's text: placeholders and chips in the document, the wire text out of it, and
// the queries that open the suggestion lists.
class ComposerTextTest : public QObject {
    Q_OBJECT

    const QString a = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
    const QString b = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002");
    const QString c = QStringLiteral("cccccccc-0000-4000-8000-000000000003");

private slots:
    void emojiKeepTextOrder()
    {
        EmojiTextEditingController ctl;
        ctl.updateConfig(QStringLiteral("http://cs"), {emoji(a, "one"), emoji(b, "two"), emoji(c, "three")});
        typeAt(ctl, 0, QStringLiteral("x  y"));
        // Each placeholder takes one position, so inserting at 1 returns 2. The text is then x,
        // placeholder, two spaces, y, which puts the next insert, at 4, just before the y.
        int caret = ctl.insertEmojiById(a, 1);
        QCOMPARE(caret, 2);
        ctl.insertEmojiById(c, 4);
        // Between the two earlier ones.
        ctl.insertEmojiById(b, 3);
        // The emoji went in as one, three, two, but the tokens come out in document order. An
        // emoji list kept in order of insertion would fail here.
        QCOMPARE(ctl.toSendText(), QStringLiteral("x<:one:%1> <:two:%2> <:three:%3>y").arg(a, b, c));
        QCOMPARE(ctl.emojiList().size(), 3);
        // Deleting the middle placeholder removes its own emoji, not the last one.
        removeRange(ctl, 3, 4);
        QCOMPARE(ctl.toSendText(), QStringLiteral("x<:one:%1>  <:three:%2>y").arg(a, c));
        ctl.clear();
        QVERIFY(ctl.emojiList().isEmpty());
        QCOMPARE(ctl.toSendText(), QString());
    }

    void colonQueryIsReplaced()
    {
        EmojiTextEditingController ctl;
        ctl.updateConfig({}, {emoji(a, "party")});
        typeAt(ctl, 0, QStringLiteral("go :par"));
        // The caret is at 7 and the query's colon at 3, so the four characters ":par" give way to
        // one placeholder and the caret lands at 4. No space is added, unlike after a mention.
        QCOMPARE(ctl.insertEmojiById(a, 7, 3), 4);
        QCOMPARE(ctl.displayText(), QStringLiteral("go \uFFFC"));
        QCOMPARE(ctl.toSendText(), QStringLiteral("go <:party:%1>").arg(a));
    }

    void quotesAreShortened_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("shown");
        const QString eighty(80, QLatin1Char('a'));
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("short") << QStringLiteral("hello") << QStringLiteral("hello");
        QTest::newRow("exactly 80") << eighty << eighty;
        // The ellipsis comes on top of the 80 units kept, so a shortened quote can be 81 units
        // long.
        QTest::newRow("81") << eighty + QLatin1Char('b') << eighty + ellipsis;
        // An emoji of two units across the cut is dropped whole, not split in half.
        QTest::newRow("pair across the cut") << QString(79, QLatin1Char('a')) + QStringLiteral("\U0001F426tail")
                                             << QString(79, QLatin1Char('a')) + ellipsis;
        // The pair fills units 78 and 79 and ends exactly at the cut, so it stays. In the row
        // above it starts at 79, and only the 79 letters before it are kept.
        QTest::newRow("pair before the cut") << QString(78, QLatin1Char('a')) + QStringLiteral("\U0001F426tail")
                                             << QString(78, QLatin1Char('a')) + QStringLiteral("\U0001F426") + ellipsis;
    }
    void quotesAreShortened()
    {
        QFETCH(QString, quote);
        QFETCH(QString, shown);
        QCOMPARE(shortenedQuote(quote), shown);
    }

    void typedShortcodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");
        // Plain literals may stand in a QString column because QTestData converts them. The token
        // carries the emoji's own spelling, not the typed one.
        QTest::newRow("lower-cased name of a capitalised emoji")
            << ":partyparrot: hi" << QStringLiteral("<:PartyParrot:%1> hi").arg(b);
        QTest::newRow("typed with capitals stays text") << ":PartyParrot:" << ":PartyParrot:";
        // "dup" and "DUP" are the same once lower-cased; the one listed later in updateConfig
        // takes the shortcode.
        QTest::newRow("the later of two equal names wins") << ":dup:" << QStringLiteral("<:DUP:%1>").arg(c);
        QTest::newRow("unknown stays") << ":nothing:" << ":nothing:";
        // The ":dup:" inside the token must not be read as a shortcode: that would nest a second
        // token in it and bring in the id of the later emoji.
        QTest::newRow("tokens are copied unchanged")
            << QStringLiteral("<:dup:%1>").arg(a) << QStringLiteral("<:dup:%1>").arg(a);
    }
    void typedShortcodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        EmojiTextEditingController ctl;
        ctl.updateConfig({}, {emoji(b, "PartyParrot"), emoji(a, "dup"), emoji(c, "DUP")});
        typeAt(ctl, 0, typed);
        QCOMPARE(ctl.toSendText(), wire);
    }

    void mentionsAreChipsAndTokens()
    {
        EmojiTextEditingController ctl;
        typeAt(ctl, 0, QStringLiteral("hi @ma"));
        // Positions 3 to 6 hold "@ma". The chip takes position 3 and a space is added at 4, so the
        // caret ends at 5, ready for the next word.
        QCOMPARE(ctl.insertMention(3, 6, "@" + a, QStringLiteral("Magpie"), -1), 5);
        QCOMPARE(ctl.displayText(), QStringLiteral("hi \uFFFC "));
        QCOMPARE(ctl.toSendText(), QStringLiteral("hi @%1 ").arg(a));
        QCOMPARE(ctl.mentionLabel("@" + a), QStringLiteral("@Magpie"));
        // One Backspace after the chip takes all of it.
        removeRange(ctl, 3, 4);
        // Two spaces remain: the one typed before the mention and the one inserted after the chip.
        QCOMPARE(ctl.toSendText(), QStringLiteral("hi  "));
    }

    void editedTextComesBackUnchanged()
    {
        EmojiTextEditingController ctl;
        ctl.updateConfig({}, {emoji(a, "party")});
        // The stored text holds only the role's id, so the label "Mods" has to come from this
        // registration.
        ctl.registerMessageMentions({QVariantMap{{"type", "role"}, {"id", b}, {"name", "Mods"}, {"color", "#ff8800"}}});
        const QString stored = QStringLiteral("<:party:%1> @&%2 and @everyone :party:\nline two").arg(a, b);
        ctl.setWireText(stored);
        // Only the emoji token and the role mention become placeholders; "@everyone" and the bare
        // shortcode stay as ordinary text.
        QCOMPARE(ctl.displayText().count(QChar(0xFFFC)), 2);
        QCOMPARE(ctl.mentionLabel("@&" + b), QStringLiteral("@Mods"));
        // The bare shortcode is resolved only on the way out, so it is the one part that differs
        // from the stored text.
        QCOMPARE(ctl.toSendText(), QStringLiteral("<:party:%1> @&%2 and @everyone <:party:%1>\nline two").arg(a, b));
    }

    void pastedPlaceholderIsTheUnknownEmoji()
    {
        EmojiTextEditingController ctl;
        typeAt(ctl, 0, QStringLiteral("a\uFFFCb"));
        // A placeholder character with no emoji behind it still gets an entry in the list, named
        // "?" and with an empty id, so later placeholders keep matching their own entries.
        QCOMPARE(ctl.toSendText(), QStringLiteral("a<:?:>b"));
        QCOMPARE(ctl.emojiList().value(0).name(), QStringLiteral("?"));
    }

    // The input holds at most a message's length: a paste takes what fits (whole characters),
    // text typed past the limit is taken back.
    void pasteStaysWithinTheLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("left");
        QTest::newRow("fits") << "ab" << 2 << 2 << "cd" << "abcd" << 0;
        QTest::newRow("cut at the limit") << "ab" << 2 << 2 << "cdef" << "abcd" << 2;
        // The selection counts as free room: without "XYZ" two units remain, two more fit under
        // the limit of 4, and "ef" is left over.
        QTest::newRow("over a selection") << "abXYZ" << 2 << 5 << "cdef" << "abcd" << 2;
        QTest::newRow("at the caret in the middle") << "ad" << 1 << 1 << "bcxyz" << "abcd" << 3;
        // One unit is free after "c" but the emoji needs two. The paste stops there instead of
        // skipping ahead to "d", so 3 units are left: two for the emoji and one for "d".
        QTest::newRow("an emoji is not split") << "ab" << 2 << 2 << QStringLiteral("c😀d") << "abc" << 3;
        QTest::newRow("full") << "abcd" << 4 << 4 << "x" << "abcd" << 1;
        QTest::newRow("empty clipboard") << "ab" << 1 << 1 << "" << "ab" << 0;
    }
    void pasteStaysWithinTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QFETCH(int, left);
        EmojiTextEditingController ctl;
        typeAt(ctl, 0, before);
        QGuiApplication::clipboard()->setText(clipboard);
        const QVariantMap done = ctl.pasteWithin(from, to, 4, false);
        QCOMPARE(ctl.displayText(), after);
        QCOMPARE(done.value(QStringLiteral("left")).toInt(), left);
        // The caret ends behind what was pasted. For the selection row that is 2 + (4 - (5 - 3)) =
        // 4.
        QCOMPARE(done.value(QStringLiteral("caret")).toInt(), from + int(after.size() - (before.size() - (to - from))));
        // What did not fit is still there to paste elsewhere.
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void typingPastTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("at the end") << "abcdef" << 6 << "abcd" << 4;
        // The excess is taken from just before the caret, where the typing happened, not from the
        // end: "XY" goes, "cd" stays, and the caret moves from 4 to 2.
        QTest::newRow("in the middle") << "abXYcd" << 4 << "abcd" << 2;
        // The text is one unit too long, but removing one would leave half a pair, so both units
        // go and the result is shorter than the limit.
        QTest::newRow("an emoji goes whole") << QStringLiteral("abc😀") << 5 << "abc" << 3;
        QTest::newRow("within the limit") << "abc" << 3 << "abc" << 3;
    }
    void typingPastTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        EmojiTextEditingController ctl;
        typeAt(ctl, 0, text);
        QCOMPARE(ctl.cutTo(4, caret), caretAfter);
        QCOMPARE(ctl.displayText(), after);
    }

    void pickerResults_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("wire");
        QTest::newRow("shortcode of a ready emoji") << ":party:" << QStringLiteral("<:party:%1>").arg(a);
        QTest::newRow("shortcode of no known emoji") << ":nothing:" << ":nothing:";
        // The emoji is looked up by the id in the token, and the name is then replaced by the
        // configured one.
        QTest::newRow("token of a usable emoji") << QStringLiteral("<:whatever:%1>").arg(a) << QStringLiteral("<:party:%1>").arg(a);
        QTest::newRow("token of an unknown emoji") << QStringLiteral("<:x:%1>").arg(c) << QStringLiteral("<:x:%1>").arg(c);
        QTest::newRow("unicode") << "\U0001F600" << "\U0001F600";
    }
    void pickerResults()
    {
        QFETCH(QString, picked);
        QFETCH(QString, wire);
        EmojiTextEditingController ctl;
        ctl.updateConfig({}, {emoji(a, "party"), emoji(b, "slow", "processing")});
        ctl.insertPicked(picked, 0);
        QCOMPARE(ctl.toSendText(), wire);
    }

    void emojiQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("colon");
        QTest::addColumn<QString>("query");
        // Here -1 with an empty query means that no query was found.
        QTest::newRow("colon alone") << ":" << -1 << "";
        QTest::newRow("upper case") << ":Sm" << -1 << "";
        QTest::newRow("space") << ": s" << -1 << "";
        QTest::newRow("two letters") << "hi :sm" << 3 << "sm";
        // A colon may follow a word directly, while an @ after a letter opens no mention query.
        // This is also why the time in the next row gives a query.
        QTest::newRow("right after a word") << "word:sm" << 4 << "sm";
        QTest::newRow("a time") << "at 12:30" << 5 << "30";
        QTest::newRow("plus one") << ":+1" << 0 << "+1";
    }
    void emojiQueries()
    {
        QFETCH(QString, text);
        QFETCH(int, colon);
        QFETCH(QString, query);
        const auto q = emojiQueryAt(text, int(text.size()));
        QCOMPARE(q ? q->colonIndex : -1, colon);
        QCOMPARE(q ? q->query : QString(), query);
    }

    void mentionQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("query");
        QTest::newRow("at the start") << "@" << 0 << "";
        QTest::newRow("after a space") << "hi @ma" << 3 << "ma";
        QTest::newRow("after a letter") << "mail@ma" << -1 << "";
        // Spaces inside the query are kept so that names of several words can be matched; the
        // trailing one is trimmed.
        QTest::newRow("inner spaces") << "@red kite " << 0 << "red kite";
        QTest::newRow("dash") << "@re-d" << -1 << "";
        QTest::newRow("non-ascii") << "@ré" << -1 << "";
    }
    void mentionQueries()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, query);
        const auto q = mentionQueryAt(text, int(text.size()));
        QCOMPARE(q ? q->start : -1, start);
        QCOMPARE(q ? q->query : QString(), query);
    }

    void emojiMatchLimits()
    {
        QList<CustomEmoji> all;
        for (int i = 0; i < 5; ++i)
            all.append(emoji(QString::number(i), QStringLiteral("smile%1").arg(i)));
        all.prepend(emoji("x", "smile_slow", "processing"));
        const EmojiMatches five = matchEmoji(QStringLiteral("smi"), all);
        // Five ready emoji match, but only four are returned, and the built-in ones get at most
        // four places beside them. Without custom matches, as below, the built-in ones may fill
        // eight.
        QCOMPARE(five.custom.size(), 4);
        QVERIFY(five.builtIn.size() <= 4);
        QCOMPARE(five.custom.first().emojiId(), QStringLiteral("0"));  // not the one still processing
        const EmojiMatches none = matchEmoji(QStringLiteral("e"), {});
        QCOMPARE(none.builtIn.size(), 8);
        QCOMPARE(matchEmoji(QStringLiteral("+1"), {}).builtIn.value(0).second, QStringLiteral("\U0001F44D"));
        QCOMPARE(matchEmoji(QStringLiteral("-1"), {}).builtIn.value(0).second, QStringLiteral("\U0001F44E"));
    }

    // Only the newest request's answer is shown.
    void mentionAnswersInReverseOrder()
    {
        ComposerSuggestions s;
        QList<int> seqs;
        // The sequence numbers are read right after the calls, with no event loop running in
        // between, so updateMention has to emit the signal before it returns.
        connect(&s, &ComposerSuggestions::mentionRequested, this, [&](const QString&, int seq) { seqs.append(seq); });
        QVERIFY(s.updateMention(QStringLiteral("@m"), 2, true));
        QVERIFY(s.updateMention(QStringLiteral("@ma"), 3, true));
        const QVariantMap second{{"type", "user"}, {"id", "2"}, {"label", "Magpie"}, {"disabled", false}};
        const QVariantMap first{{"type", "user"}, {"id", "1"}, {"label", "Mallard"}, {"disabled", false}};
        s.setMentionResults(seqs[1], {second}, true);
        // This answer belongs to the older request and arrives last; it must not replace the row
        // already shown.
        s.setMentionResults(seqs[0], {first}, true);
        QCOMPARE(s.mentionRows().size(), 1);
        QCOMPARE(s.mentionRows().first().toMap().value("id").toString(), QStringLiteral("2"));
        // Roles are left out where they may not be offered; nothing left hides the list.
        QVERIFY(s.updateMention(QStringLiteral("@mo"), 3, true));
        // With false as the last argument the role row is dropped, and since it was the only row,
        // the list is not shown.
        s.setMentionResults(seqs.last(), {QVariantMap{{"type", "role"}, {"id", "r"}, {"label", "Mods"}}}, false);
        QVERIFY(!s.mentionShown());
        // Text and caret are the same as in the accepted call above, so the last argument alone
        // turns the query down.
        QVERIFY(!s.updateMention(QStringLiteral("@mo"), 3, false));
    }
};

// The macro supplies main and the application object that the clipboard needs. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ComposerTextTest)
#include "ComposerTextTest.moc"
