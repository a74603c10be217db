/*
 * Puts 300 messages into an empty list that has already been drawn once and checks which message
 * rows exist afterwards. Both tests set the state, drain the microtasks and wait for a frame, then
 * count rows by their position against the list's edges. One counts right after that frame, the
 * other keeps drawing until rows above appear. Window and list are made anew for each test, so
 * neither sees rows left by the other.
 */
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "MessageListWindow.h"
#include "support/QuickItems.h"

using namespace ch;
using namespace ch::test;

namespace {

ConversationState conversation(int count)
{
    ConversationState state;
    state.isLoading = false;
    // Two hours back keeps every message in the past: the last of 300 comes 299 * 20 = 5980
    // seconds after the start.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    // The author changes every three messages: m0 to m2 are by u0, m3 to m5 by u1, m6 by u0 again.
    for (int i = 0; i < count; ++i)
        state.messages.append(Message::fromJson(QJsonObject{{"message_id", QStringLiteral("m%1").arg(i)},
                                                            {"channel_id", "c"},
                                                            {"author_id", QStringLiteral("u%1").arg(i / 3 % 2)},
                                                            {"content", "Words of a message that fit on one line"},
                                                            {"created_at", start.addSecs(i * 20).toString(Qt::ISODate)}}));
    return state;
}

} // namespace

// Opening a conversation: its first frame makes the rows it shows and no more, and the rows
// kept ready above them for scrolling come after that frame.
class MessageListFirstFrameTest : public QObject {
    Q_OBJECT

    MessageListWindow window;
    QQuickItem* listView = nullptr;

    // Message rows made, split into those inside the list's visible part and those above it.
    std::pair<int, int> rowsShownAndAbove()
    {
        // A row cut by an edge counts as shown; one starting at or below the bottom edge counts as
        // neither.
        int shown = 0, above = 0;
        for (QQuickItem* row : visibleQuickItems(listView, QStringLiteral("messageItem"))) {
            const QRectF at = row->mapRectToItem(listView, QRectF(0, 0, row->width(), row->height()));
            if (at.bottom() <= 0)
                ++above;
            else if (at.top() < listView->height())
                ++shown;
        }
        return {shown, above};
    }

private slots:
    void init()
    {
        window.open(QSizeF(900, 600));
        // A failed check in open() returns only from open(), so the failure has to be asked for
        // here before the list is used.
        if (QTest::currentTestFailed())
            return;
        listView = findQuickItem(window.list, QStringLiteral("messageList"));
        QVERIFY(listView);
        QVERIFY(window.frame());
    }

    void cleanup() { window.close(); }

    void firstFrameMakesOnlyTheRowsItShows()
    {
        window.chat->messages()->setState(conversation(300));
        drainMicrotasks();
        QVERIFY(window.frame());
        const auto [shown, above] = rowsShownAndAbove();
        QVERIFY2(shown >= 10, qPrintable(QString::number(shown)));
        QCOMPARE(above, 0);
        // The newest message is at the bottom, wholly on screen.
        QVERIFY(listView->property("atYEnd").toBool());
    }

    void rowsAboveAreMadeAfterTheFirstFrame()
    {
        window.chat->messages()->setState(conversation(300));
        drainMicrotasks();
        QVERIFY(window.frame());
        // Each poll requests a frame of its own, as the wait itself requests none.
        QVERIFY(QTest::qWaitFor([&] {
            window.frame();
            return rowsShownAndAbove().second > 0;
        }, 2000));
        QVERIFY(rowsShownAndAbove().first >= 10);
    }
};

QTEST_MAIN(MessageListFirstFrameTest)
#include "MessageListFirstFrameTest.moc"
