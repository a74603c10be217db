/*
 * Types into the composer through real key events and checks three places for the result: the
 * input's own text, the composer model and client conversation state, and the local service's
 * message store. One screen is opened for the whole run, so the tests share its channel, its
 * drafts and the messages that earlier tests sent. For that reason a test compares a message count
 * with one taken just before, or looks at the newest message. The init and cleanup steps empty the
 * input, end an edit and clear the tray between tests. Sends and saves are asynchronous, so
 * results are waited for with a retry, while a fixed pause stands before checks that nothing
 * happened.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include "QmlModules.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"
#include "features/chat/ChatComposerModel.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/chat/ChatScreenModel.h"
#include "features/servers/ServerSettingsState.h"
#include "features/chat/EmojiTextEditingController.h"
#include "shared/widgets/composer/ComposerSuggestions.h"
#include "support/ChatScreenFixture.h"

using namespace ch;
using namespace ch::test;

// The composer of the chat screen, driven by the keyboard in a real window, against the local
// service: what it sends is read back from the service's own store.
class ComposerTest : public QObject, ChatScreenFixture {
    Q_OBJECT

    QString otherChannelId;
    // The service's id for the user with the handle "magpie", set in initTestCase; a sent mention
    // carries this id and not the name.
    QString magpieId;
    // Holds the files the tests upload; the directory is removed together with the test object.
    QTemporaryDir files;

    devservice::MessageData& data() { return fixture->world().part<devservice::MessageData>(); }
    QQuickItem* input() { return findVisibleQuickItem(screen, QStringLiteral("message_input")); }
    QQuickItem* composer() { return findVisibleQuickItem(screen, QStringLiteral("messageComposer")); }
    // Needs a visible composer. It is looked up again at each call, so no test holds on to a model
    // across a channel switch.
    ChatComposerModel* composerModel() { return composer()->findChild<ChatComposerModel*>(); }
    QString inputText() { return input()->property("text").toString(); }
    // Takes the last entry of the store's list as the newest, or null for an empty channel.
    // Waiting code calls it again on each try instead of keeping the pointer, since the list grows
    // with each send.
    const devservice::StoredMessage* newest()
    {
        const auto& all = data().messages(channelId);
        return all.isEmpty() ? nullptr : &all.last();
    }
    // The key under which the client keeps this channel's state: loaded messages, the edit and the
    // reply target.
    ConversationRef ref() const { return CsChannelRef{channelId, serverId}; }

    // Sends one key click per character. Each goes through toLatin1, so the text must stay within
    // Latin-1; emoji and mention chips have to come from the suggestion lists instead.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        // Runs the event loop briefly so that bindings and suggestion lists can react before the
        // next check.
        QTest::qWait(20);
    }
    // For keys that type no character and for shortcuts; line breaks and sending go through here,
    // not through type().
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(view.get(), k, m);
        QTest::qWait(20);
    }
    // Key clicks are sent to the window, which passes them to the item with active focus, so this
    // has to come before typing.
    void focusInput()
    {
        QTRY_VERIFY(input());
        input()->forceActiveFocus();
        QTRY_VERIFY(input()->hasActiveFocus());
    }
    // Empties the input the way a user would, with select all and delete. An edit in progress
    // stays open, now with an empty text, which submitSendsSavesOrKeeps relies on.
    void clearInput()
    {
        focusInput();
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        QTRY_COMPARE(inputText(), QString());
    }
    // A file in the tray that has become ready to go with a message.
    void uploadOneFile()
    {
        // WriteOnly truncates, so repeated calls can reuse the same name.
        QFile f(files.filePath(QStringLiteral("report.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024, 'r'));
        // Closing flushes the 1024 bytes to disk before the composer is given the path.
        f.close();
        composerModel()->addFiles({QUrl::fromLocalFile(f.fileName())});
        // Waits for exactly one sendable id, so the tray must be empty on entry; cleanup() sees to
        // that between tests.
        QTRY_VERIFY_WITH_TIMEOUT(composerModel()->attachmentIdsForSend().size() == 1, 15000);
    }
    // Sends a message through the composer and starts editing it.
    QString editNewOwnMessage(bool withAttachment)
    {
        // The upload has to be ready before Return is pressed, or the message would go out without
        // it.
        if (withAttachment)
            uploadOneFile();
        focusInput();
        type(QStringLiteral("to be edited"));
        key(Qt::Key_Return);
        // The QTRY macros return without a value, which does not fit a function returning QString.
        // Here qWaitFor is used and an empty id reports failure, which callers must check.
        if (!QTest::qWaitFor([&] { return newest() && newest()->content == QLatin1String("to be edited"); }))
            return {};
        const QString id = newest()->messageId;
        // The order matters: the service stores the message before the client state is sure to
        // have it, and the edit starts from the client's side. Only then is the edit requested and
        // waited for.
        if (!QTest::qWaitFor([&] { return demo->state(ref()).findMessage(id) != nullptr; }) || !composerModel()->editLastOwn()
            || !QTest::qWaitFor([&] { return composerModel()->isEditing(); }))
            return {};
        return id;
    }
    // Switches the same screen to another channel and waits until the composer reports the new id.
    // The draft may arrive later, so callers wait for the text themselves.
    void openChannel(const QString& id)
    {
        screen->setProperty("channelId", id);
        QTRY_VERIFY(composerModel() && composerModel()->channelId() == id);
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openScreen(QStringLiteral("general"), QSize(1000, 800)));
        magpieId = fixture->world().userByHandle(QStringLiteral("magpie"))->userId;
        // Picks the first text channel other than the open one; the isEmpty test keeps later
        // matches from replacing it.
        for (const devservice::Channel& c : fixture->serverNamed(QStringLiteral("Corvid Commons")).channels)
            if (c.type == QLatin1String("text") && c.channelId != channelId && otherChannelId.isEmpty())
                otherChannelId = c.channelId;
        QVERIFY(!otherChannelId.isEmpty());
        // Typing and sending need write access, which is not there until the channel has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(composerModel() && composerModel()->canWrite(), 10000);
        // The mention source has the server's members once they are loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!composerModel()->mentionCandidates(QStringLiteral("mag")).isEmpty(), 10000);
    }

    void cleanupTestCase() { closeScreen(); }

    // Qt Test runs this before each test function and before each data row, so a draft left by the
    // previous one does not mix with new text.
    void init() { clearInput(); }

    // Also runs after a failed test. Cancelling an edit may bring a set-aside draft back, which
    // the next init() deletes. A reply is not cancelled here, so tests that start one must end it
    // by sending or with cancelReply.
    void cleanup()
    {
        composerModel()->cancelEdit();
        composerModel()->clearPending();
        QTRY_VERIFY(!composerModel()->isEditing());
    }

    void enterSendsAndShiftEnterBreaksTheLine()
    {
        focusInput();
        type(QStringLiteral("first line"));
        key(Qt::Key_Return, Qt::ShiftModifier);
        type(QStringLiteral("second line"));
        // Had Shift+Enter sent the first line, the newest message would hold "second line" alone;
        // the joined content below rules that out.
        const qsizetype before = data().messages(channelId).size();
        key(Qt::Key_Return);
        QTRY_COMPARE(data().messages(channelId).size(), before + 1);
        QCOMPARE(newest()->content, QStringLiteral("first line\nsecond line"));
        QCOMPARE(newest()->authorId, demo->userId);
        QTRY_COMPARE(inputText(), QString());
    }

    void blankTextSendsNothingAndStays()
    {
        focusInput();
        const qsizetype before = data().messages(channelId).size();
        type(QStringLiteral("   "));
        key(Qt::Key_Return);
        // There is no event to wait for when nothing should happen, so the pause gives a mistaken
        // send time to reach the store.
        QTest::qWait(300);
        QCOMPARE(data().messages(channelId).size(), before);
        QCOMPARE(inputText(), QStringLiteral("   "));
        // Nothing to send: the record button stands where the send button stands.
        QVERIFY(findVisibleQuickItem(screen, QStringLiteral("voice_mic_button")));
        QVERIFY(!findVisibleQuickItem(screen, QStringLiteral("send_button")));
    }

    // ":" and lower-case letters open the list; arrows move the highlight with wrap-around and
    // Enter takes the highlighted entry instead of sending.
    void emojiSuggestionsByKeyboard()
    {
        focusInput();
        type(QStringLiteral("yes :thumbs"));
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("emojiSuggestions")));
        // Both names start with "thumbs", and the wrap-around step below depends on there being
        // two rows.
        const int rows = visibleQuickItems(screen, QStringLiteral("emojiSuggestionRow")).size();
        QCOMPARE(rows, 2);  // thumbsup, thumbsdown
        key(Qt::Key_Up);     // from the first row to the last
        const qsizetype before = data().messages(channelId).size();
        key(Qt::Key_Return);
        // Up from row 0 wraps to row 1, so thumbs down replaces ":thumbs" and "yes " stays.
        // Without the wrap it would be thumbs up.
        QTRY_COMPARE(inputText(), QStringLiteral("yes \U0001F44E"));
        QVERIFY(!findVisibleQuickItem(screen, QStringLiteral("emojiSuggestions")));
        QCOMPARE(data().messages(channelId).size(), before);
        // Escape closes the list and leaves the text.
        type(QStringLiteral(" :smi"));
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("emojiSuggestions")));
        key(Qt::Key_Escape);
        QVERIFY(!findVisibleQuickItem(screen, QStringLiteral("emojiSuggestions")));
        QVERIFY(inputText().endsWith(QStringLiteral(":smi")));
    }

    // Tab takes the first candidate: a chip in the input, the member's token on the wire.
    void mentionSuggestionsByKeyboard()
    {
        focusInput();
        type(QStringLiteral("hi @mag"));
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("mentionSuggestions")));
        QVERIFY(visibleQuickItems(screen, QStringLiteral("mentionSuggestionRow")).size() >= 1);
        key(Qt::Key_Tab);
        QTRY_VERIFY(!findVisibleQuickItem(screen, QStringLiteral("mentionSuggestions")));
        // A chip is a single U+FFFC character in the input, followed by a space: the 7 characters
        // of "hi @mag" become 5.
        QCOMPARE(inputText(), QStringLiteral("hi \uFFFC "));
        type(QStringLiteral("look"));
        key(Qt::Key_Return);
        // On sending, the chip's one character expands to "@" and the member's id; the space
        // before "look" is the one added with the chip.
        QTRY_VERIFY(newest() && newest()->content == QStringLiteral("hi @") + magpieId + QStringLiteral(" look"));
        // An "@" right after a letter opens nothing.
        type(QStringLiteral("mail@mag"));
        QTest::qWait(100);
        QVERIFY(!findVisibleQuickItem(screen, QStringLiteral("mentionSuggestions")));
    }

    // With the list open, the arrows move the highlight over the rows with wrap-around, Enter
    // takes the highlighted candidate instead of sending, and Escape closes the list.
    void mentionHighlightByKeyboard()
    {
        // The highlight is checked twice: as an index in this object and as the property of the
        // rows on screen.
        ComposerSuggestions* suggestions = composer()->findChild<ComposerSuggestions*>();
        QVERIFY(suggestions);
        focusInput();
        type(QStringLiteral("to @"));
        QTRY_VERIFY(suggestions->mentionShown());
        // A copy of the candidates in row order, still usable after the list has closed.
        const QVariantList rows = suggestions->mentionRows();
        // Two steps down must reach index 2, so fewer than three rows would make the moves below
        // wrap too early.
        QVERIFY(rows.size() >= 3);
        // Gathers the ids of all highlighted rows, so a second row left highlighted fails the
        // comparison as well.
        const auto highlighted = [&] {
            QStringList out;
            for (QQuickItem* row : visibleQuickItems(screen, QStringLiteral("mentionSuggestionRow")))
                if (row->property("highlighted").toBool())
                    out.append(row->property("modelData").toMap().value("id").toString());
            return out;
        };
        QCOMPARE(suggestions->mentionSelected(), 0);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(suggestions->mentionSelected(), 2);
        QCOMPARE(highlighted(), QStringList{rows[2].toMap().value("id").toString()});
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        key(Qt::Key_Up);  // from the first row to the last
        QCOMPARE(suggestions->mentionSelected(), int(rows.size()) - 1);
        // The three Up presses went 2, 1, 0 and then to the last row. Down wraps to 0 and Down
        // again reaches 1, so Enter takes rows[1].
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        const QVariantMap chosen = rows[1].toMap();
        const qsizetype before = data().messages(channelId).size();
        key(Qt::Key_Return);
        QTRY_VERIFY(!suggestions->mentionShown());
        QCOMPARE(inputText(), QStringLiteral("to \uFFFC "));
        QCOMPARE(data().messages(channelId).size(), before);
        type(QStringLiteral("now"));
        key(Qt::Key_Return);
        // The expected text is built from the token of the chosen row, so the test holds whichever
        // member stands second.
        QTRY_VERIFY(newest() && newest()->content == QStringLiteral("to ") + chosen.value("token").toString() + QStringLiteral(" now"));
        // Escape closes the list and leaves the text as typed.
        type(QStringLiteral("@"));
        QTRY_VERIFY(suggestions->mentionShown());
        key(Qt::Key_Escape);
        QVERIFY(!suggestions->mentionShown());
        QCOMPARE(inputText(), QStringLiteral("@"));
    }

    // Arrow Up in the empty input edits the newest own message; Enter saves; Escape leaves.
    void upEditsTheLastOwnMessage()
    {
        focusInput();
        type(QStringLiteral("typo hre"));
        key(Qt::Key_Return);
        QTRY_VERIFY(newest() && newest()->content == QLatin1String("typo hre"));
        const QString id = newest()->messageId;
        // The edit takes its message from the client state, so the message has to be there before
        // Up is pressed.
        QTRY_VERIFY(demo->state(ref()).findMessage(id));
        focusInput();
        key(Qt::Key_Up);
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("editHeader")));
        QCOMPARE(inputText(), QStringLiteral("typo hre"));
        // Three backspaces turn "typo hre" into "typo ", and typing "here" completes it.
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        type(QStringLiteral("here"));
        key(Qt::Key_Return);
        // Looked up by id because an edit changes the stored message in place and adds none.
        QTRY_COMPARE(data().message(id)->content, QStringLiteral("typo here"));
        QTRY_VERIFY(!findVisibleQuickItem(screen, QStringLiteral("editHeader")));

        // Escape ends an edit and gives back what was typed before it.
        type(QStringLiteral("half a thought"));
        // Started through the model because the input holds text here, while the Up key above was
        // pressed in an empty input.
        composerModel()->editLastOwn();
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("editHeader")));
        QCOMPARE(inputText(), QStringLiteral("typo here"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!findVisibleQuickItem(screen, QStringLiteral("editHeader")));
        QTRY_COMPARE(inputText(), QStringLiteral("half a thought"));
    }

    // What Enter does, by the composer's state: send, save the edit, or nothing (the text stays).
    // The edit rows send a message (with one upload for the attachment rows) and edit it.
    void submitSendsSavesOrKeeps_data()
    {
        // canSend and outcome are separate expectations, since a composer that can send may still
        // keep the text on Enter.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("ownAttachment");  // the edited message has one
        QTest::addColumn<bool>("removeOwn");      // and the edit drops it
        QTest::addColumn<bool>("upload");         // a new upload is ready in the tray
        QTest::addColumn<QString>("text");        // typed into the (emptied) input
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<QString>("outcome");     // "sent", "saved" or "kept"
        QTest::newRow("blank text") << false << false << false << false << "   " << false << "kept";
        // The surrounding spaces are trimmed: " hello " is stored as "hello".
        QTest::newRow("text") << false << false << false << false << " hello " << true << "sent";
        // A ready upload is enough to send; the blank text is trimmed, so the stored content is
        // empty and one attachment goes with it.
        QTest::newRow("blank text, a ready upload") << false << false << false << true << " " << true << "sent";
        QTest::newRow("edit, new text") << true << false << false << false << "changed" << true << "saved";
        QTest::newRow("edit, emptied") << true << false << false << false << "" << false << "kept";
        // Here canSend is true, yet Enter saves nothing: the edit stays open and the stored text
        // remains "to be edited".
        QTest::newRow("edit, emptied, own attachment kept") << true << true << false << false << "" << true << "kept";
        // Differs from the row above by the dropped attachment alone, and that makes Enter save
        // the empty text.
        QTest::newRow("edit, emptied, own attachment removed") << true << true << true << false << "" << true << "saved";
    }

    // Brings the composer into the row's state first, checks canSend and the button, then presses
    // Enter once and follows the branch for the outcome.
    void submitSendsSavesOrKeeps()
    {
        QFETCH(bool, editing);
        QFETCH(bool, ownAttachment);
        QFETCH(bool, removeOwn);
        QFETCH(bool, upload);
        QFETCH(QString, text);
        QFETCH(bool, canSend);
        QFETCH(QString, outcome);
        QString editedId;
        if (editing) {
            editedId = editNewOwnMessage(ownAttachment);
            QVERIFY(!editedId.isEmpty());
            // Removes the old text the edit loaded, so that the typed text is the whole new
            // content.
            clearInput();
            const QVariantList own = composerModel()->keptAttachments();
            QCOMPARE(own.size(), ownAttachment ? 1 : 0);
            if (removeOwn)
                composerModel()->removeExistingAttachment(own.first().toMap().value("id").toString());
            QCOMPARE(composerModel()->keptAttachments().size(), ownAttachment && !removeOwn ? 1 : 0);
        }
        if (upload)
            uploadOneFile();
        focusInput();
        type(text);
        QCOMPARE(composerModel()->canSend(), canSend);
        // During an edit the button is shown even when canSend is false, as in the row "edit,
        // emptied".
        QCOMPARE(findVisibleQuickItem(screen, QStringLiteral("send_button")) != nullptr, canSend || editing);
        // Counted after any message sent to set up an edit, so that one does not pass for a result
        // of Enter.
        const qsizetype before = data().messages(channelId).size();
        key(Qt::Key_Return);
        if (outcome == QLatin1String("sent")) {
            QTRY_COMPARE(data().messages(channelId).size(), before + 1);
            QCOMPARE(newest()->content, text.trimmed());
            QCOMPARE(newest()->attachmentIds.size(), upload ? 1 : 0);
            QTRY_COMPARE(inputText(), QString());
        } else if (outcome == QLatin1String("saved")) {
            // A saved edit is compared with the text exactly as typed, whereas a sent message is
            // compared with the trimmed text.
            QTRY_COMPARE(data().message(editedId)->content, text);
            QTRY_COMPARE(data().message(editedId)->attachmentIds.size(), ownAttachment && !removeOwn ? 1 : 0);
            QTRY_VERIFY(!composerModel()->isEditing());
        } else {
            QTest::qWait(300);
            QCOMPARE(data().messages(channelId).size(), before);
            QCOMPARE(inputText(), text);
            QCOMPARE(composerModel()->isEditing(), editing);
            if (editing)
                QCOMPARE(data().message(editedId)->content, QStringLiteral("to be edited"));
        }
    }

    // What was typed before an edit is set aside: a save gives it back, and leaving the
    // conversation in the middle of an edit keeps it as the conversation's draft.
    void theDraftOutlivesAnEdit()
    {
        // This call is here to have an own message to edit; its edit is cancelled so that the
        // draft can be typed outside of one.
        const QString id = editNewOwnMessage(false);
        QVERIFY(!id.isEmpty());
        composerModel()->cancelEdit();
        QTRY_VERIFY(!composerModel()->isEditing());
        focusInput();
        type(QStringLiteral("half a thought"));
        QVERIFY(composerModel()->editLastOwn());
        QTRY_COMPARE(inputText(), QStringLiteral("to be edited"));
        type(QStringLiteral(" again"));
        key(Qt::Key_Return);
        QTRY_COMPARE(data().message(id)->content, QStringLiteral("to be edited again"));
        QTRY_COMPARE(inputText(), QStringLiteral("half a thought"));

        // The store has the new text already, but the next edit loads from the client state, which
        // must catch up first or the old text would appear.
        QTRY_COMPARE(demo->state(ref()).findMessage(id)->content(), QStringLiteral("to be edited again"));
        QVERIFY(composerModel()->editLastOwn());
        QTRY_COMPARE(inputText(), QStringLiteral("to be edited again"));
        openChannel(otherChannelId);
        openChannel(channelId);
        // Whether the edit is still open on return is left free; in both cases the draft has to
        // come back.
        if (composerModel()->isEditing())
            composerModel()->cancelEdit();
        QTRY_COMPARE(inputText(), QStringLiteral("half a thought"));
    }

    void replySendsWithItsTarget()
    {
        QTRY_VERIFY(!demo->state(ref()).messages.isEmpty());
        // A copy taken before sending, because the reply itself becomes the last message
        // afterwards.
        const Message target = demo->state(ref()).messages.last();
        demo->container->read(conversationProvider(ref()).notifier()).startReply(target);
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("replyHeader")));
        // Compares the first 20 characters, since the bar shortens a long quote.
        QVERIFY(findVisibleQuickItem(screen, QStringLiteral("replyHeaderText"))->property("text").toString().contains(
            target.content().left(20)));
        focusInput();
        type(QStringLiteral("me"));
        key(Qt::Key_Return);
        QTRY_VERIFY(newest() && newest()->content == QLatin1String("me"));
        QCOMPARE(newest()->replyToId, target.messageId());
        QTRY_VERIFY(!findVisibleQuickItem(screen, QStringLiteral("replyHeader")));
    }

    // The reply bar names the author and shows the quote cut to 80 units, or that the message
    // was deleted.
    void replyBarShowsTheShortQuote()
    {
        QTRY_VERIFY(!demo->state(ref()).messages.isEmpty());
        const Message target = demo->state(ref()).messages.last();
        ConversationNotifier& conversation = demo->container->read(conversationProvider(ref()).notifier());
        // Separates the author's name from the quote in the header text.
        const QString dot = QStringLiteral("  \u00b7  ");

        // Changes a copy that serves as the reply target; the message in the conversation keeps
        // its content.
        conversation.startReply(target.copyWith({.content = QString(100, QLatin1Char('q'))}));
        QTRY_VERIFY(!composerModel()->replyHeaderText().isEmpty());
        const QString name = composerModel()->replyHeaderText().section(dot, 0, 0);
        QVERIFY(!name.isEmpty() && name != QLatin1String("Unknown"));
        // The 100 characters are cut to 80 and an ellipsis is added.
        QCOMPARE(composerModel()->replyHeaderText(), name + dot + QString(80, QLatin1Char('q')) + QChar(0x2026));
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("replyHeaderText")));
        QTRY_COMPARE(findVisibleQuickItem(screen, QStringLiteral("replyHeaderText"))->property("text").toString(),
                     composerModel()->replyHeaderText());

        conversation.startReply(target.copyWith({.isDeleted = true}));
        QTRY_COMPARE(composerModel()->replyHeaderText(), name + dot + QStringLiteral("Message deleted"));

        // Ends the reply so that the next test's message is not sent as an answer to this one.
        composerModel()->cancelReply();
        QTRY_COMPARE(composerModel()->replyHeaderText(), QString());
    }

    // Two megabytes from the clipboard: the input takes what a message can hold and says that the
    // rest did not fit; the window stays usable and typing past the limit adds nothing.
    void pasteOfMegabytes()
    {
        focusInput();
        QString big;
        // 41121 lines of 51 characters make 2097171, the first total to reach two megabytes. With
        // 4000 taken in, 2093171 are reported as left out. The line has no "x", so an "x" at the
        // end must have been typed.
        const QString line = QStringLiteral("All work and no play makes a dull bird. 0123456789\n");
        while (big.size() < 2 * 1024 * 1024)
            big += line;
        QGuiApplication::clipboard()->setText(big);
        const int max = composer()->property("maxLength").toInt();
        QCOMPARE(max, 4000);
        ViewRoutines* ui = ViewRoutines::instance();
        QVERIFY(ui);
        // Snack bars are shown where a root host stands.
        QQuickItem host;
        ui->registerHost(&host, &host, true);
        // A failing check returns early, and the host lives on the stack. The guard is declared
        // after the host, so it unregisters the host before that is destroyed.
        auto unregister = qScopeGuard([&] { ui->unregisterHost(&host); });
        QElapsedTimer timer;
        timer.start();
        key(Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(input()->property("length").toInt(), max);
        // What is kept is the beginning of the pasted text.
        QVERIFY(big.startsWith(inputText()));
        // The number is formatted with the locale's digit grouping, as the message shows it.
        QTRY_VERIFY2(ui->snackBars()->text().contains(QLocale().toString(qlonglong(big.size() - max))),
                     qPrintable(ui->snackBars()->text()));
        QTRY_VERIFY(findVisibleQuickItem(screen, QStringLiteral("lengthCounter")));
        type(QStringLiteral("x"));
        QCOMPARE(input()->property("length").toInt(), max);
        QVERIFY(!inputText().endsWith(QLatin1Char('x')));
        // Once there is room again, typing goes in.
        key(Qt::Key_Backspace);
        type(QStringLiteral("x"));
        QVERIFY(inputText().endsWith(QLatin1Char('x')));
        // The time is logged for information and has no limit to meet.
        qInfo() << "pasting" << big.size() << "characters took" << timer.elapsed() << "ms";
    }

    void draftsStayWithTheirConversation()
    {
        focusInput();
        type(QStringLiteral("for general @mag"));
        key(Qt::Key_Tab);
        QTRY_VERIFY(inputText().endsWith(QStringLiteral("\uFFFC ")));
        openChannel(otherChannelId);
        // Expects no draft in the other channel, so an earlier test must not leave text there.
        QTRY_COMPARE(inputText(), QString());
        focusInput();
        type(QStringLiteral("elsewhere"));
        openChannel(channelId);
        QTRY_COMPARE(inputText(), QStringLiteral("for general \uFFFC "));
        // The chip came back with what it stands for.
        auto* controller = composer()->property("controller").value<EmojiTextEditingController*>();
        QCOMPARE(controller->toSendText(), QStringLiteral("for general @") + magpieId + QLatin1Char(' '));
        openChannel(otherChannelId);
        QTRY_COMPARE(inputText(), QStringLiteral("elsewhere"));
        // Back to the first channel, because the other tests count and read messages there.
        openChannel(channelId);
    }

    void trayShowsTheUploads()
    {
        QStringList paths;
        // Each file is closed, and so flushed, when f goes out of scope at the end of its round,
        // before it is added to the tray.
        for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("a-long-file-name.pdf")}) {
            QFile f(files.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'x'));
            paths.append(f.fileName());
        }
        QVERIFY(!findVisibleQuickItem(screen, QStringLiteral("pendingTray")));
        composerModel()->addFiles({QUrl::fromLocalFile(paths[0])});
        QTRY_COMPARE(visibleQuickItems(screen, QStringLiteral("pendingChip")).size(), 1);
        // The button to clear everything appears from the second file on.
        QVERIFY(!findVisibleQuickItem(screen, QStringLiteral("clearAllPending")));
        composerModel()->addFiles({QUrl::fromLocalFile(paths[1])});
        QTRY_COMPARE(visibleQuickItems(screen, QStringLiteral("pendingChip")).size(), 2);
        QVERIFY(findVisibleQuickItem(screen, QStringLiteral("clearAllPending")));
        QStringList names;
        // The whole expression runs again on each retry, so the list is emptied first or names
        // would add up. The walk is a std::function because it has to call itself.
        QTRY_VERIFY([&] {
            names.clear();
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                for (QQuickItem* c : item->childItems()) {
                    if (c->objectName() == QLatin1String("pendingName"))
                        names.append(c->property("text").toString());
                    walk(c);
                }
            };
            walk(screen);
            return names.size() == 2;
        }());
        QVERIFY(names.contains(QStringLiteral("notes.txt")));
        // The 20 characters of "a-long-file-name.pdf" are shortened to the first 11 and three
        // dots, while the 9 of "notes.txt" stay whole.
        QVERIFY(names.contains(QStringLiteral("a-long-file...")));
        // Once scanned, they go with the next message and leave the tray.
        QTRY_VERIFY_WITH_TIMEOUT(composerModel()->attachmentIdsForSend().size() == 2, 15000);
        focusInput();
        type(QStringLiteral("files"));
        key(Qt::Key_Return);
        QTRY_VERIFY(newest() && newest()->content == QLatin1String("files"));
        QCOMPARE(newest()->attachmentIds.size(), 2);
        QTRY_VERIFY(!findVisibleQuickItem(screen, QStringLiteral("pendingTray")));
    }

    // Someone who joins the server while the chat is open is named in its rows and can be
    // mentioned at once, without opening the chat again.
    void aMemberWhoJoinsLaterIsNamedAndMentionable()
    {
        // This creates an account and no membership, which the two checks before the join confirm.
        const QString newcomer = fixture->world()
                                     .addUser(QStringLiteral("shrike@corvidhall.test"), QStringLiteral("pw-123456"),
                                              QStringLiteral("shrike"), QStringLiteral("Shrike"))
                                     .userId;
        auto* chat = screen->property("model").value<ChatScreenModel*>();
        QVERIFY(chat);
        QVERIFY(!chat->memberNames().names.contains(newcomer));
        QVERIFY(composerModel()->mentionCandidates(QStringLiteral("shrike")).isEmpty());

        // The join is made over HTTP with the newcomer's own token, so the open client has to
        // learn of it from the service and not from a call of its own.
        QNetworkAccessManager nam;
        QNetworkRequest request(DevServiceFixture::url(fixture->globalUrl(), "/api/v1/servers/by-id/" + serverId + "/join"));
        request.setRawHeader("Authorization", "Bearer " + fixture->signIn(newcomer).accessToken.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Declared after the manager, so the reply is deleted first.
        std::unique_ptr<QNetworkReply> reply(nam.post(request, QByteArray("{}")));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

        const auto known = [&] {
            return demo->container->read(serverSettingsProvider(serverId)).findMember(newcomer) != nullptr;
        };
        // The server's member list hears the join and reloads; the screen and the composer follow it.
        QTRY_VERIFY_WITH_TIMEOUT(known(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(chat->memberNames().names.value(newcomer), QStringLiteral("Shrike"), 10000);
        // Read once without a retry: when the chat has the name, the composer must already offer
        // the member.
        const QVariantList found = composerModel()->mentionCandidates(QStringLiteral("shrike"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toMap().value(QStringLiteral("id")).toString(), newcomer);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc file has to be included at the end.
QTEST_MAIN(ComposerTest)
#include "ComposerTest.moc"
