/*
 * Feeds small hand-written conversations to the row builder, the text helpers and the list model,
 * and compares the results with literal expectations. Messages come from JSON and become rows,
 * which are either flattened into short strings or read back through the model's roles. The pure
 * functions are checked first, then the model is driven with successive conversation states while
 * signal spies record what it announces. The model tests set the context before the first state
 * and attach the spies whose counts matter after the setup they should ignore. Two tests touch
 * process-wide state, the TZ variable and the chosen language, and both set it again before they
 * end.
 */
#include <QtTest>

#include "features/chat/MessageListModel.h"
#include "features/chat/MessageRows.h"
#include "core/locale/LanguageController.h"
#include "core/locale/Timezones.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

using namespace ch;

namespace {

// Goes through the JSON parser instead of setting fields, so a test message is read the way a JSON
// message is. The channel is always "c"; the default content is non-blank for tests that don't
// look at the text.
Message message(const QString& id, const QString& author, const QString& isoTime, const QString& content = QStringLiteral("x"))
{
    return Message::fromJson(QJsonObject{{"message_id", id}, {"channel_id", "c"}, {"author_id", author},
                                         {"content", content}, {"created_at", isoTime}});
}

// Flattens rows into strings so that a whole layout fits in one comparison. A message shows its
// key, then "+" if it continues the group above it and "|" if it closes its group, so "b+|" is the
// last message of a group of two or more and "a|" stands alone. Rows come newest first, hence the
// reversal; row 0 of the model is likewise the newest message.
QStringList keys(const QList<MessageRow>& rows)
{
    QStringList out;
    for (const MessageRow& r : rows)
        out.append(r.kind == MessageRow::Kind::Message
                       ? r.key + (r.continuesGroup ? "+" : "") + (r.endsGroup ? "|" : "")
                       : r.kind == MessageRow::Kind::NewDivider ? QStringLiteral("NEW") : QStringLiteral("DATE"));
    std::reverse(out.begin(), out.end());  // oldest first reads easier
    return out;
}

// Passed wherever the expected dates must not depend on the zone of the machine running the tests.
const std::optional<QString> utc = QStringLiteral("UTC");

// The keys of the rows a spy on dataChanged saw asked for anew, sorted.
QStringList askedKeys(const MessageListModel& model, const QSignalSpy& changes)
{
    // The recorded indexes carry only row numbers, and the keys are looked up in the model as it
    // is now. The result is therefore right only if the model reports changes with the numbering
    // it ends up with, after its inserts. A row announced before an insert at the newest end would
    // come out under another row's key.
    QStringList out;
    // Arguments 0 and 1 are the first and last changed index, both inclusive, so a signal for rows
    // 2 to 4 gives three keys.
    for (const QList<QVariant>& args : changes)
        for (int row = args.at(0).toModelIndex().row(); row <= args.at(1).toModelIndex().row(); ++row)
            out.append(model.data(model.index(row), MessageListModel::KeyRole).toString());
    // Makes the comparison independent of the order of the signals. Duplicates are kept on purpose
    // of the count: a row asked for twice appears twice and fails the test.
    out.sort();
    return out;
}

} // namespace

// QtTest runs the private slots as tests, and a slot named like a test with _data appended fills
// that test's table, so the two names must change together. There is no shared fixture: the tests
// build their own messages and models.
class MessageRowsTest : public QObject {
    Q_OBJECT

private slots:
    void groupsByAuthorDayAndMinute()
    {
        // The gap is measured from the previous message, not from the group's first one or by
        // clock minute. "b" is 59 s after "a", and "c" is 59 s after "b" though 118 s after "a",
        // so all three form one group. "d" comes 62 s after "c" and starts a new one; "e" follows
        // after 10 s but has another author.
        const QList<Message> m{message("a", "u1", "2026-05-01T10:00:00Z"), message("b", "u1", "2026-05-01T10:00:59Z"),
                               message("c", "u1", "2026-05-01T10:01:58Z"), message("d", "u1", "2026-05-01T10:03:00Z"),
                               message("e", "u2", "2026-05-01T10:03:10Z")};
        QCOMPARE(keys(buildMessageRows(m, std::nullopt, false, utc)),
                 (QStringList{"DATE", "a", "b+", "c+|", "d|", "e|"}));
    }

    void daysAndTheDivider()
    {
        const QList<Message> m{message("a", "u1", "2026-05-01T23:59:45Z"), message("b", "u1", "2026-05-02T00:00:10Z"),
                               message("c", "u2", "2026-05-02T00:00:20Z")};
        // Midnight splits the group; the divider message that opens a day sits under its date.
        QCOMPARE(keys(buildMessageRows(m, QStringLiteral("b"), true, utc)),
                 (QStringList{"DATE", "a|", "DATE", "NEW", "b|", "c|"}));
        // The id of the first unread message is not enough to draw the divider: with the flag off
        // the same id gives no NEW row, and the rest of the layout stays as it was.
        QCOMPARE(keys(buildMessageRows(m, QStringLiteral("b"), false, utc)), (QStringList{"DATE", "a|", "DATE", "b|", "c|"}));
        // In Berlin both are on 2 May, half a minute apart: one group, one date.
        QCOMPARE(keys(buildMessageRows(m, std::nullopt, false, QStringLiteral("Europe/Berlin"))),
                 (QStringList{"DATE", "a", "b+|", "c|"}));
    }

    // The zone days are counted in: a chosen one, or the device's own when none or "device" is
    // chosen. 23:59:45 and 00:00:10 UTC fall on one day in Berlin and on two in UTC.
    void daysFollowTheDisplayZone_data()
    {
        QTest::addColumn<QByteArray>("deviceZone");
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QStringList>("rows");
        // The two messages are 25 s apart and by one author, so only a date boundary can split
        // them. That makes the group marks change along with the number of dates.
        const QStringList twoDays{"DATE", "a|", "DATE", "b|"};
        const QStringList oneDay{"DATE", "a", "b+|"};
        QTest::newRow("chosen UTC on a Berlin device") << QByteArray("Europe/Berlin") << utc << twoDays;
        QTest::newRow("chosen Berlin on a UTC device") << QByteArray("UTC") << std::optional<QString>("Europe/Berlin") << oneDay;
        QTest::newRow("device time in Berlin") << QByteArray("Europe/Berlin") << std::optional<QString>() << oneDay;
        QTest::newRow("device time in UTC") << QByteArray("UTC") << std::optional<QString>() << twoDays;
        // The explicit device id must behave like no choice at all, so this expects the same rows
        // as "device time in Berlin".
        QTest::newRow("device choice in Berlin") << QByteArray("Europe/Berlin") << std::optional<QString>(kDeviceTimezoneId) << oneDay;
        // New York is behind UTC, so both times fall on the evening of 1 May there: 19:59:45 and
        // 20:00:10.
        QTest::newRow("device time in New York") << QByteArray("America/New_York") << std::optional<QString>() << oneDay;
    }

    void daysFollowTheDisplayZone()
    {
        QFETCH(QByteArray, deviceZone);
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QStringList, rows);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", deviceZone);
        const QList<Message> m{message("a", "u1", "2026-05-01T23:59:45Z"), message("b", "u1", "2026-05-02T00:00:10Z")};
        // The rows are built while TZ is changed but compared only after it is put back. QCOMPARE
        // returns from the function when it fails, so comparing here would leave the altered zone
        // to the tests that run later.
        const QStringList got = keys(buildMessageRows(m, std::nullopt, false, chosen));
        qputenv("TZ", before);
        QCOMPARE(got, rows);
    }

    void readMark()
    {
        const QList<Message> m{message("1", "me", "2026-05-01T10:00:00Z"), message("2", "them", "2026-05-01T10:01:00Z"),
                               message("3", "me", "2026-05-01T10:02:00Z"), message("4", "them", "2026-05-01T10:03:00Z")};
        // The mark goes on the newest own message at or before the one the partner read last.
        // Reading up to "4" marks "3"; reading up to "2" marks "1", because "3" was sent after it.
        QCOMPARE(readMarkMessageId(m, QStringLiteral("4"), QStringLiteral("me")), std::optional<QString>("3"));
        QCOMPARE(readMarkMessageId(m, QStringLiteral("2"), QStringLiteral("me")), std::optional<QString>("1"));
        // A last read message that is not loaded marks nothing, rather than the newest own one.
        QCOMPARE(readMarkMessageId(m, QStringLiteral("old"), QStringLiteral("me")), std::nullopt);
        QCOMPARE(readMarkMessageId(m, std::nullopt, QStringLiteral("me")), std::nullopt);
    }

    void typing()
    {
        QCOMPARE(typingLine({}), QString());
        QCOMPARE(typingLine({"Ann"}), QStringLiteral("Ann is typing..."));
        // The ellipsis entry is joined like any other name, so a caller can shorten a long list by
        // passing it as the last element. The verb turns plural as soon as there is more than one
        // entry.
        QCOMPARE(typingLine({"Ann", "Bo", "…"}), QStringLiteral("Ann, Bo, … are typing..."));
    }

    void whoReacted_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sentence");
        // At most five names are spelled out, and the remainder comes from the total count, not
        // from the length of the list: seven reactors are passed, but 9 - 5 gives "4 others".
        QTest::newRow("plural others") << 9 << "\U0001F44D" << "F1, F2, A, B and C and 4 others reacted with \U0001F44D";
        // 6 - 5 leaves one, which needs the singular "other".
        QTest::newRow("one other") << 6 << "\U0001F44D" << "F1, F2, A, B and C and 1 other reacted with \U0001F44D";
        // Five names cover a count of five, so the "others" part disappears. A custom emoji key is
        // cut down to its name between colons, without the id.
        QTest::newRow("nobody else") << 5 << "<:corvid:0a1b2c3d-0000-4000-8000-0000000000e1>" << "F1, F2, A, B and C reacted with :corvid:";
    }
    void whoReacted()
    {
        QFETCH(int, count);
        QFETCH(QString, key);
        QFETCH(QString, sentence);
        QList<ReactorInfo> reactors;
        // The two preferred ids, "f1" and "f2", stand second and fifth here, to show that they are
        // moved to the front while "A", "B" and "C" keep their order. "D" and "E" fall beyond the
        // five names. The id is the name in lower case.
        for (const char* n : {"A", "F1", "B", "C", "F2", "D", "E"})
            reactors.append(ReactorInfo(QString::fromLatin1(n).toLower(), QString::fromLatin1(n)));
        QCOMPARE(reactionTooltip(reactors, count, key, {"f1", "f2"}), sentence);
        // Without any known reactor there is no sentence, even though the count says 3.
        QCOMPARE(reactionTooltip({}, 3, key, {}), QString());
        // Fewer than five known names are also completed from the count: 4 - 1 gives "3 others".
        QCOMPARE(reactionTooltip({ReactorInfo("x", "Xa")}, 4, "\U0001F525", {}), QStringLiteral("Xa and 3 others reacted with \U0001F525"));
    }

    void offers_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<qint64>("permissions");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");  // edit, deleteOwn, deleteAdmin, translate, report
        // Own messages get the plain delete and no report; the administrative delete is for
        // messages by others.
        QTest::newRow("own") << true << qint64(0) << "hi" << "E D - T -";
        QTest::newRow("other, no rights") << false << qint64(0) << "hi" << "- - - T R";
        // Either of the two permission bits, 512 here or 0x20000 in the next row, is enough to
        // offer the administrative delete on someone else's message. Neither gives the right to
        // edit it.
        QTest::newRow("other, administrator") << false << qint64(512) << "hi" << "- - A T R";
        QTest::newRow("other, manage messages") << false << qint64(0x20000) << "hi" << "- - A T R";
        // Content made only of spaces and line breaks counts as nothing to translate, while
        // editing and deleting do not depend on the text.
        QTest::newRow("blank text") << true << qint64(0) << "  \n " << "E D - - -";
    }
    void offers()
    {
        QFETCH(bool, own);
        QFETCH(qint64, permissions);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        const Message m = message("1", own ? "me" : "them", "2026-05-01T10:00:00Z", content);
        const MessageOffers o = offersFor(m, QStringLiteral("me"), permissions, false, true);
        // Turns the five flags into fixed positions, so a failing row shows at once which offer
        // differs.
        const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(o.edit ? "E" : "-", o.deleteOwn ? "D" : "-", o.deleteAdmin ? "A" : "-",
                                     o.translate ? "T" : "-", o.report ? "R" : "-");
        QCOMPARE(got, expected);
        // Reply and react do not vary over the table, so they are checked here and have no column.
        QVERIFY(o.reply && o.react);
        // Deletion overrides the rest: even with the administrator bit set, and for own and
        // foreign messages alike, the result equals a default-constructed set of offers.
        const Message deleted = m.copyWith({.isDeleted = true});
        QCOMPARE(offersFor(deleted, QStringLiteral("me"), 512, true, true), MessageOffers{});
    }

    void callDurations()
    {
        QCOMPARE(callDurationText(QJsonValue(65)), QStringLiteral("1:05"));
        // Seconds are rounded before they are split into minutes: 59.6 becomes 60 and then "1:00".
        // Rounding after the split would give "0:60".
        QCOMPARE(callDurationText(QJsonValue(59.6)), QStringLiteral("1:00"));
        QCOMPARE(callDurationText(QJsonValue()), QStringLiteral("0:00"));
        // Text is not parsed as a number; anything but a JSON number counts as zero here, like the
        // null value above.
        QCOMPARE(callDurationText(QJsonValue(QStringLiteral("7"))), QStringLiteral("0:00"));
    }

    // New messages become inserted rows, never a reset, and a reaction only changes its row.
    void modelAppliesRowChanges()
    {
        MessageListModel model;
        MessageRowContext context;
        context.timezoneId = utc;
        context.currentUserId = QStringLiteral("me");
        model.setContext(context);
        // The spies start after setContext, so only signals caused by the states below are
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        ConversationState state;
        state.isLoading = false;
        state.messages = {message("a", "u1", "2026-05-01T10:00:00Z"), message("b", "u2", "2026-05-01T10:05:00Z")};
        model.setState(state);
        // Two messages on one day make three rows, the third being the date.
        QCOMPARE(model.rowCount(), 3);
        state.messages.append(message("c", "u2", "2026-05-01T10:05:20Z"));
        model.setState(state);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(0), MessageListModel::KeyRole).toString(), QStringLiteral("c"));
        // The first fill of the empty model counts as one insert and the arrival of "c" as the
        // other. Filling by reset would break both this count and the check at the end.
        QCOMPARE(inserts.size(), 2);
        QCOMPARE(inserts.last().at(1).toInt(), 0);  // at the newest end
        // "b" now continues into "c": its row changed in place.
        QVERIFY(model.data(model.index(1), MessageListModel::RowRole).toMap().value("isLastInGroup").toBool() == false);
        // Forgets the change already reported for "b", so that the reaction alone accounts for the
        // count below.
        changes.clear();
        state.reactions.insert(QStringLiteral("a"), {EmojiCount{QStringLiteral("\U0001F525"), 2}});
        state.myReactions.insert(QStringLiteral("a"), {QStringLiteral("\U0001F525")});
        model.setState(state);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), model.rowOf(QStringLiteral("a")));
        // The pill joins two parts of the state: the count comes from the reactions of the
        // message, and "mine" from the separate list of the user's own reactions under the same
        // message id.
        const QVariantMap row = model.data(model.index(model.rowOf("a")), MessageListModel::RowRole).toMap();
        const QVariantMap pill = row.value("reactions").toList().first().toMap();
        QCOMPARE(pill.value("count").toInt(), 2);
        QVERIFY(pill.value("mine").toBool());
        QCOMPARE(resets.size(), 0);
    }

    // A new state asks again only for the rows that show something new: every row asked for
    // rebinds its whole delegate, and a message arriving must not redo the rows on screen.
    void stateChangesAskOnlyForRowsThatShowSomethingNew_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("asked");
        // An empty list means that no existing row may be announced as changed; the new row itself
        // arrives by insertion and is not expected here.
        QTest::newRow("another author's new message") << "arrival" << QStringList{};
        // "c" comes 20 s after "b" by the same author, so "b" no longer closes its group and has
        // to be drawn again.
        QTest::newRow("new message continuing the newest group") << "continuing" << QStringList{"b"};
        // "q" replies to "a" and shows its text, so an edit of "a" changes two rows.
        QTest::newRow("quoted message edited") << "edit" << QStringList{"a", "q"};
        // A message and a reaction to an older one come in the same state. Treating this as a mere
        // arrival would leave the reaction on "a" unseen.
        QTest::newRow("reaction arriving with a message") << "reaction" << QStringList{"a"};
        // The older message is from the same day and falls between the date and "a". The rows
        // already there change neither their content nor their group marks.
        QTest::newRow("older page") << "older" << QStringList{};
    }
    void stateChangesAskOnlyForRowsThatShowSomethingNew()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, asked);
        MessageListModel model;
        MessageRowContext context;
        context.timezoneId = utc;
        model.setContext(context);
        ConversationState state;
        state.isLoading = false;
        Message quoting = Message::fromJson(QJsonObject{{"message_id", "q"}, {"channel_id", "c"}, {"author_id", "u2"},
                                                        {"content", "yes"}, {"created_at", "2026-05-01T10:05:00Z"},
                                                        {"reply_to_id", "a"}});
        // The messages are minutes apart, so none of them are grouped at first, and a group mark
        // can only change through the message a case adds.
        state.messages = {message("a", "u1", "2026-05-01T10:00:00Z"), quoting, message("b", "u2", "2026-05-01T10:10:00Z")};
        model.setState(state);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        if (change == "arrival") {
            state.messages.append(message("c", "u3", "2026-05-01T10:20:00Z"));
        } else if (change == "continuing") {
            state.messages.append(message("c", "u2", "2026-05-01T10:10:20Z"));
        } else if (change == "edit") {
            state.messages[0] = message("a", "u1", "2026-05-01T10:00:00Z", QStringLiteral("changed"));
        } else if (change == "reaction") {
            state.messages.append(message("c", "u3", "2026-05-01T10:20:00Z"));
            state.reactions.insert(QStringLiteral("a"), {EmojiCount{QStringLiteral("🔥"), 1}});
        } else if (change == "older") {
            state.messages.prepend(message("z", "u3", "2026-05-01T09:00:00Z"));
        }
        model.setState(state);
        // Read after the state is applied, because the keys are looked up by the model's present
        // row numbers.
        QCOMPARE(askedKeys(model, changes), asked);
        if (change == "edit") {
            // The signal alone is not enough: the value must be new as well. The reply carries no
            // embedded copy of the quoted message, so its text has to come from the loaded "a".
            const QVariantMap row = model.data(model.index(model.rowOf("q")), MessageListModel::RowRole).toMap();
            QCOMPARE(row.value("reply").toMap().value("text").toString(), QStringLiteral("changed"));
        }
    }

    // Messages arriving at the newest end take a shortcut past building and comparing every row:
    // the rows and their values must come out as a full build gives them, and only the rows
    // before them that show something else are asked for anew.
    void arrivalsGiveTheRowsOfAFullBuild_data()
    {
        QTest::addColumn<QList<Message>>("arriving");
        QTest::addColumn<std::optional<QString>>("zone");
        QTest::addColumn<std::optional<QString>>("firstUnread");
        QTest::addColumn<std::optional<QString>>("partnerRead");
        QTest::addColumn<QStringList>("asked");
        // Loaded before: "a" by u1 at 10:00, "q" by u2 at 23:59:40 quoting "late", "m" mine at
        // 23:59:50 (Berlin sees the last two past midnight, on 2 May).
        const std::optional<QString> none;
        const Message reply = Message::fromJson(QJsonObject{{"message_id", "r"}, {"channel_id", "c"}, {"author_id", "u2"},
                                                            {"content", "re"}, {"created_at", "2026-05-01T23:59:58Z"},
                                                            {"reply_to_id", "a"}});
        QTest::newRow("another author") << QList<Message>{message("n", "u1", "2026-05-01T23:59:55Z")} << utc << none << none
                                        << QStringList{};
        // 5 s after "m" by the same author, so "m" loses its closing mark and is the one older row
        // to change.
        QTest::newRow("continuing the newest group")
            << QList<Message>{message("n", "me", "2026-05-01T23:59:55Z")} << utc << none << none << QStringList{"m"};
        // Exactly 60 s after "m" and past midnight in UTC, so "m" still closes its group and stays
        // untouched.
        QTest::newRow("same author a minute on") << QList<Message>{message("n", "me", "2026-05-02T00:00:50Z")} << utc
                                                 << none << none << QStringList{};
        // Only 15 s after "m", but on the next day in UTC. A date row comes in with the message,
        // and both must be part of the same insert.
        QTest::newRow("a new day") << QList<Message>{message("n", "me", "2026-05-02T00:00:05Z")} << utc << none << none
                                   << QStringList{};
        // The same times as in the row above, but in Berlin they are 01:59:50 and 02:00:05 on 2
        // May. No date is added and "m" is continued instead.
        QTest::newRow("the same day in another zone")
            << QList<Message>{message("n", "me", "2026-05-02T00:00:05Z")} << std::optional<QString>("Europe/Berlin")
            << none << none << QStringList{"m"};
        // Three rows come in together: the date, the divider and the message. The unread id is
        // already in the state before the message is, and has no row to attach to until then.
        QTest::newRow("the first unread message")
            << QList<Message>{message("n", "u1", "2026-05-02T08:00:00Z")} << utc << std::optional<QString>("n") << none
            << QStringList{};
        // "n" and "o" form a group among themselves and "r" follows by another author, so grouping
        // must also work inside the batch.
        QTest::newRow("several at once, one replying")
            << QList<Message>{message("n", "u1", "2026-05-01T23:59:55Z"), message("o", "u1", "2026-05-01T23:59:56Z"), reply}
            << utc << none << none << QStringList{};
        // "q" has been quoting a message that was not loaded. Its arrival gives the quote
        // something to show, so a row that is not next to the new one changes.
        QTest::newRow("the quoted message arriving late")
            << QList<Message>{message("late", "u1", "2026-05-02T09:00:00Z", QStringLiteral("here now"))} << utc << none
            << none << QStringList{"q"};
        // While "p" is not loaded, the read position marks nothing. Once it arrives, "m" becomes
        // the newest own message before it and receives the mark.
        QTest::newRow("the partner's last read arriving marks an older row")
            << QList<Message>{message("p", "u1", "2026-05-02T09:01:00Z")} << utc << none << std::optional<QString>("p")
            << QStringList{"m"};
    }
    void arrivalsGiveTheRowsOfAFullBuild()
    {
        QFETCH(QList<Message>, arriving);
        QFETCH(std::optional<QString>, zone);
        QFETCH(std::optional<QString>, firstUnread);
        QFETCH(std::optional<QString>, partnerRead);
        QFETCH(QStringList, asked);
        MessageRowContext context;
        context.timezoneId = zone;
        context.currentUserId = QStringLiteral("me");
        // Only the case with a read position for the partner is run as a direct conversation.
        context.isDm = partnerRead.has_value();
        ConversationState before;
        before.isLoading = false;
        before.firstUnreadMessageId = firstUnread;
        before.partnerLastReadMessageId = partnerRead;
        before.messages = {message("a", "u1", "2026-05-01T10:00:00Z"),
                           Message::fromJson(QJsonObject{{"message_id", "q"}, {"channel_id", "c"}, {"author_id", "u2"},
                                                         {"content", "hm"}, {"created_at", "2026-05-01T23:59:40Z"},
                                                         {"reply_to_id", "late"}}),
                           message("m", "me", "2026-05-01T23:59:50Z")};
        ConversationState after = before;
        after.messages.append(arriving);

        MessageListModel arrived;
        arrived.setContext(context);
        arrived.setDividerShown(firstUnread.has_value());
        arrived.setState(before);
        const int rowsBefore = arrived.rowCount();
        QSignalSpy inserts(&arrived, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&arrived, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&arrived, &QAbstractItemModel::dataChanged);
        arrived.setState(after);
        // The reference: a second model with the same context and divider setting that gets the
        // final state as its first one, and so has no earlier rows to build on.
        MessageListModel built;
        built.setContext(context);
        built.setDividerShown(firstUnread.has_value());
        built.setState(after);

        // The short form is compared first because its failure message is readable; the next
        // comparison covers the full rows, and the loop the values handed to the view.
        QCOMPARE(keys(arrived.rows()), keys(built.rows()));
        QCOMPARE(arrived.rows(), built.rows());
        for (int row = 0; row < built.rowCount(); ++row)
            QCOMPARE(arrived.data(arrived.index(row), MessageListModel::RowRole),
                     built.data(built.index(row), MessageListModel::RowRole));
        // One insert at the newest end, nothing removed.
        QCOMPARE(removals.size(), 0);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(inserts.first().at(1).toInt(), 0);
        // The range must span all added rows. For "a new day" the count goes from 4 to 6, so rows
        // 0 to 1 are inserted.
        QCOMPARE(inserts.first().at(2).toInt(), built.rowCount() - rowsBefore - 1);
        QCOMPARE(askedKeys(arrived, changes), asked);
    }

    void rowValues()
    {
        MessageListModel model;
        MessageRowContext context;
        context.timezoneId = utc;
        context.currentUserId = QStringLiteral("me");
        context.memberNames.insert(QStringLiteral("u1"), QStringLiteral("Magpie"));
        model.setContext(context);
        ConversationState state;
        Message original = message("a", "u1", "2026-05-01T10:00:00Z", QString(181, 'q'));
        // The quoted message is not among the loaded ones, so the quote has to be filled from the
        // copy embedded in the reply. Its shortcode is shown as an emoji.
        Message reply = Message::fromJson(QJsonObject{
            {"message_id", "r"}, {"channel_id", "c"}, {"author_id", "me"}, {"content", "yes"},
            {"created_at", "2026-05-01T10:02:00Z"}, {"reply_to_id", "gone"},
            {"reply_to", QJsonObject{{"message_id", "gone"}, {"author_id", "u1"}, {"content", "old :smile:"}}}});
        // The forwarded text is one character over the limit: of 121 only 120 are kept, followed
        // by an ellipsis.
        Message forward = Message::fromJson(QJsonObject{
            {"message_id", "f"}, {"channel_id", "c"}, {"author_id", "u2"}, {"content", ""},
            {"created_at", "2026-05-01T10:03:00Z"}, {"forwarded_from", "x"},
            {"forwarded_snapshot", QJsonObject{{"original_author_id", "u1"}, {"original_content", QString(121, 'w')}}}});
        // An unknown kind of call is expected to fall back to "ended", and 65 s to read "1:05".
        Message call = Message::fromJson(QJsonObject{
            {"message_id", "k"}, {"channel_id", "c"}, {"author_id", "u2"}, {"created_at", "2026-05-01T10:04:00Z"},
            {"type", "call"}, {"call_meta", QJsonObject{{"kind", "weird"}, {"duration_secs", 65}}}});
        state.messages = {original, reply, forward, call};
        model.setState(state);
        // Reads the row from the model on each call, so the same lookup returns the new text after
        // the language changes.
        const auto rowOf = [&](const char* id) {
            return model.data(model.index(model.rowOf(id)), MessageListModel::RowRole).toMap();
        };
        QCOMPARE(rowOf("a").value("authorName").toString(), QStringLiteral("Magpie"));
        QCOMPARE(rowOf("r").value("authorName").toString(), QStringLiteral("You"));
        const QVariantMap quoted = rowOf("r").value("reply").toMap();
        QCOMPARE(quoted.value("authorName").toString(), QStringLiteral("Magpie"));
        QCOMPARE(quoted.value("text").toString(), QStringLiteral("old \U0001F60A"));
        QCOMPARE(rowOf("f").value("forwarded").toMap().value("text").toString(), QString(120, 'w') + QChar(0x2026));
        // "u2" is missing from the member names and is not the current user, so neither a name nor
        // "You" applies.
        QCOMPARE(rowOf("f").value("authorName").toString(), QStringLiteral("Unknown"));
        QCOMPARE(rowOf("k").value("callText").toString(), QStringLiteral("Call · 1:05"));
        QCOMPARE(rowOf("k").value("callKind").toString(), QStringLiteral("ended"));

        // The texts made here follow a switch of language: the rows are asked for again.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        LanguageController language;
        language.setChosenLocale(QStringLiteral("de"));
        // The model and the controller are not connected here; the model has to notice the switch
        // by itself. The check runs the event loop until the signal comes, so it may be delivered
        // later than the call.
        QTRY_VERIFY(!changes.isEmpty());
        QCOMPARE(rowOf("k").value("callText").toString(), QStringLiteral("Anruf · 1:05"));
        // The announced range must reach the oldest row, since translated text can be in any of
        // them.
        QCOMPARE(changes.last().at(1).toModelIndex().row(), model.rowCount() - 1);
        // Checks the way back as well, and leaves English set for whatever runs afterwards in this
        // process.
        language.setChosenLocale(QStringLiteral("en"));
        QTRY_COMPARE(rowOf("k").value("callText").toString(), QStringLiteral("Call · 1:05"));
    }
};

// Runs with a core application and no window system, which still provides the event loop that the
// waiting checks need. The moc include below is required because the Q_OBJECT class is declared in
// a source file.
QTEST_GUILESS_MAIN(MessageRowsTest)
#include "MessageRowsTest.moc"
