#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "MessageListWindow.h"
#include "support/QuickItems.h"

using namespace ch;
using namespace ch::test;

namespace {

// A long first message and a reply to it, which the reader can jump from; then two messages with
// a link each.
ConversationState conversation()
{
    ConversationState state;
    state.isLoading = false;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
    state.messages.append(Message::fromJson(QJsonObject{{"message_id", "m0"}, {"channel_id", "c"}, {"author_id", "u0"},
                                                        {"content", QString(300, QLatin1Char('w'))},
                                                        {"created_at", start.toString(Qt::ISODate)}}));
    state.messages.append(Message::fromJson(QJsonObject{{"message_id", "m1"}, {"channel_id", "c"}, {"author_id", "u1"},
                                                        {"content", "an answer"}, {"reply_to_id", "m0"},
                                                        {"created_at", start.addSecs(120).toString(Qt::ISODate)}}));
    for (int i : {2, 3})
        state.messages.append(Message::fromJson(QJsonObject{{"message_id", QStringLiteral("m%1").arg(i)}, {"channel_id", "c"},
                                                            {"author_id", "u1"},
                                                            {"content", QStringLiteral("see https://example.org/page%1 now").arg(i)},
                                                            {"created_at", start.addSecs(120 + i).toString(Qt::ISODate)}}));
    return state;
}

} // namespace

// The message row's pointer work, clicked as a reader clicks it.
class MessageRowViewTest : public QObject {
    Q_OBJECT

    MessageListWindow window;

    // The scene point over a text position of message m2 or m3 (its link runs from 4 on).
    QPoint overTextOf(const QString& messageId, int position)
    {
        QQuickItem* text = findVisibleQuickItem(rowOf(messageId), QStringLiteral("messageText"));
        if (!text)
            return {};
        QRectF at;
        QMetaObject::invokeMethod(text, "positionRect", Q_RETURN_ARG(QRectF, at), Q_ARG(int, position));
        return text->mapToScene(QPointF(at.x(), at.y() + at.height() / 2)).toPoint();
    }

    // The addresses that link tips show under a row.
    static QStringList tipsOf(QQuickItem* row)
    {
        QStringList out;
        for (QQuickItem* tip : visibleQuickItems(row, QStringLiteral("linkTip"))) {
            const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
                if (item->inherits("QQuickText"))
                    out.append(item->property("text").toString());
                for (QQuickItem* child : item->childItems())
                    collect(child);
            };
            collect(tip);
        }
        return out;
    }

    QQuickItem* rowOf(const QString& messageId)
    {
        for (QQuickItem* row : visibleQuickItems(window.list, QStringLiteral("messageItem")))
            if (row->property("row").toMap().value(QStringLiteral("messageId")).toString() == messageId)
                return row;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        window.open(QSizeF(900, 700));
        if (QTest::currentTestFailed())
            return;
        window.chat->messages()->setState(conversation());
        drainMicrotasks();
        QVERIFY(window.frame());
    }

    void cleanupTestCase() { window.close(); }

    // A tap on the toggle of a long quote only flips it; a tap elsewhere on the quote jumps.
    void replyPreviewTaps_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("expands");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("show more") << "replyToggle" << true << false;
        QTest::newRow("quoted text") << "replyPreview" << false << true;
    }
    void replyPreviewTaps()
    {
        QFETCH(QString, target);
        QFETCH(bool, expands);
        QFETCH(bool, jumps);
        QQuickItem* row = rowOf(QStringLiteral("m1"));
        QVERIFY(row);
        row->setProperty("replyExpanded", false);
        QVERIFY(window.frame());
        QSignalSpy jumped(row, SIGNAL(jumpToReply(QString)));
        QQuickItem* item = findVisibleQuickItem(row, target);
        QVERIFY(item);
        // The toggle's middle; the quote's first line, away from the toggle.
        const QPoint at = target == "replyToggle" ? centreOf(item) : item->mapToScene(QPointF(40, 24)).toPoint();
        QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, at);
        QCOMPARE(row->property("replyExpanded").toBool(), expands);
        QCOMPARE(jumped.size(), jumps ? 1 : 0);
        if (jumps)
            QCOMPARE(jumped.first().first().toString(), QStringLiteral("m0"));
        QQuickItem* toggle = findVisibleQuickItem(row, QStringLiteral("replyToggle"));
        QCOMPARE(toggle->property("text").toString(), expands ? QStringLiteral("Show less ▲") : QStringLiteral("Show more ▼"));
    }
    // The quick reactions are made once the reader opens them from the hover bar, not with the
    // bar itself; a press outside closes them and the row knows it.
    void quickReactionsOpenFromTheHoverBar()
    {
        QQuickItem* row = rowOf(QStringLiteral("m1"));
        QVERIFY(row);
        QQuickItem* root = window.view->contentItem();
        QTest::mouseMove(window.view.get(), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QVERIFY(QTest::qWaitFor([&] { return findVisibleQuickItem(row, QStringLiteral("hoverActions")) != nullptr; }, 2000));
        const auto popups = [&] {
            const QList<QObject*> all = row->findChildren<QObject*>();
            return std::count_if(all.begin(), all.end(), [](QObject* o) { return o->inherits("QQuickPopup"); });
        };
        QCOMPARE(popups(), 0);

        QQuickItem* react = findVisibleQuickItem(row, QStringLiteral("reactAction"));
        QVERIFY(react);
        QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, centreOf(react));
        QVERIFY(row->property("reactionsOpen").toBool());
        QVERIFY(QTest::qWaitFor([&] { return findVisibleQuickItem(root, QStringLiteral("moreReactions")) != nullptr; }, 2000));
        QCOMPARE(popups(), 1);

        QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, QPoint(450, 690));
        QVERIFY(QTest::qWaitFor([&] { return !row->property("reactionsOpen").toBool(); }, 2000));
    }

    // The hover bar is made for the row under the pointer alone and goes with the pointer; the
    // tooltip is the one of the button under the pointer.
    void hoverBarFollowsThePointer()
    {
        QQuickItem* first = rowOf(QStringLiteral("m0"));
        QQuickItem* second = rowOf(QStringLiteral("m1"));
        QVERIFY(first && second);
        const auto bars = [&] {
            return QList<bool>{findVisibleQuickItem(first, QStringLiteral("hoverActions")) != nullptr,
                               findVisibleQuickItem(second, QStringLiteral("hoverActions")) != nullptr};
        };
        QTest::mouseMove(window.view.get(), centreOf(first));
        QTRY_COMPARE(bars(), (QList<bool>{true, false}));
        QTest::mouseMove(window.view.get(), centreOf(second));
        QTRY_COMPARE(bars(), (QList<bool>{false, true}));

        QQuickItem* reply = findVisibleQuickItem(second, QStringLiteral("replyAction"));
        QVERIFY(reply);
        QTest::mouseMove(window.view.get(), centreOf(reply));
        QTRY_VERIFY(popupTexts(window.view->contentItem()).contains(QStringLiteral("Reply")));
        QQuickItem* react = findVisibleQuickItem(second, QStringLiteral("reactAction"));
        QVERIFY(react);
        QTest::mouseMove(window.view.get(), centreOf(react));
        QTRY_VERIFY(popupTexts(window.view->contentItem()).contains(QStringLiteral("React")));
        QVERIFY(!popupTexts(window.view->contentItem()).contains(QStringLiteral("Reply")));

        // Above the rows, where the list is empty.
        const QPointF above = first->mapToScene(QPointF(first->width() / 2, -20));
        QVERIFY(above.y() > 0);
        QTest::mouseMove(window.view.get(), above.toPoint());
        QTRY_COMPARE(bars(), (QList<bool>{false, false}));
        QTRY_VERIFY(!popupTexts(window.view->contentItem()).contains(QStringLiteral("React")));
    }

    // A hovered link shows the address it opens above its text; one tip shows at a time, and it
    // goes when the pointer leaves the link.
    void hoveredLinkShowsItsAddress()
    {
        QQuickItem* second = rowOf(QStringLiteral("m2"));
        QQuickItem* third = rowOf(QStringLiteral("m3"));
        QVERIFY(second && third);
        const QPoint overSecond = overTextOf(QStringLiteral("m2"), 10);
        QTest::mouseMove(window.view.get(), overSecond);
        QTRY_COMPARE(tipsOf(second), QStringList{QStringLiteral("https://example.org/page2")});
        QCOMPARE(tipsOf(third), QStringList());
        QQuickItem* tip = findVisibleQuickItem(second, QStringLiteral("linkTip"));
        QVERIFY(tip->mapRectToScene(tip->childrenRect()).bottom() < overSecond.y());

        QTest::mouseMove(window.view.get(), overTextOf(QStringLiteral("m3"), 10));
        QTRY_COMPARE(tipsOf(third), QStringList{QStringLiteral("https://example.org/page3")});
        QCOMPARE(tipsOf(second), QStringList());

        // The word before the link.
        QTest::mouseMove(window.view.get(), overTextOf(QStringLiteral("m3"), 1));
        QTRY_COMPARE(tipsOf(third), QStringList());
    }

    // In a direct message, the read mark sits at the bottom right of the text it marks, in the
    // room the text leaves for it, whether or not an edited mark follows the text. (Last: it
    // gives the list a conversation of its own.)
    // A text's blocks and cards show top to bottom in the order of the text, each once: the
    // leading text block is drawn apart from what follows it.
    void blocksShowInTheOrderOfTheText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("withCard");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one text block") << "just words" << false << QStringList{"messageText"};
        QTest::newRow("code first") << "```py\nx = 1\n```\nafter it" << false << QStringList{"codeBlock", "messageText"};
        QTest::newRow("text around code") << "before it\n```py\nx = 1\n```\nafter it" << false
                                          << QStringList{"messageText", "codeBlock", "messageText"};
        QTest::newRow("code alone") << "```py\nx = 1\n```" << false << QStringList{"codeBlock"};
        QTest::newRow("text and a link card") << "see https://example.org/page" << true
                                              << QStringList{"messageText", "linkCard"};
    }
    void blocksShowInTheOrderOfTheText()
    {
        QFETCH(QString, content);
        QFETCH(bool, withCard);
        QFETCH(QStringList, shown);
        ConversationState state;
        state.isLoading = false;
        QJsonObject message{{"message_id", "b0"}, {"channel_id", "c"}, {"author_id", "u0"}, {"content", content},
                            {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
        if (withCard)
            message.insert("embeds", QJsonArray{QJsonObject{{"embed_id", "e0"}, {"url", "https://example.org/page"},
                                                            {"title", "A page"}, {"status", "available"}}});
        state.messages.append(Message::fromJson(message));
        window.chat->messages()->setState(state);
        drainMicrotasks();
        QVERIFY(window.frame());
        QQuickItem* row = rowOf(QStringLiteral("b0"));
        QVERIFY(row);
        QList<std::pair<qreal, QString>> found;
        for (const QString& name : {QStringLiteral("messageText"), QStringLiteral("codeBlock"), QStringLiteral("linkCard")})
            for (QQuickItem* item : visibleQuickItems(row, name))
                if (item->height() > 0)
                    found.append({item->mapToItem(row, QPointF(0, 0)).y(), name});
        std::sort(found.begin(), found.end());
        QStringList order;
        for (const auto& [y, name] : found)
            order.append(name);
        QCOMPARE(order, shown);
    }

    void readMarkSitsAtTheTextsBottomRight_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("alone") << false;
        QTest::newRow("above the edited mark") << true;
    }
    void readMarkSitsAtTheTextsBottomRight()
    {
        QFETCH(bool, edited);
        MessageRowContext context;
        context.isDm = true;
        context.currentUserId = QStringLiteral("me");
        window.chat->messages()->setContext(context);
        ConversationState state;
        state.isLoading = false;
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        QJsonObject message{{"message_id", "r0"}, {"channel_id", "c"}, {"author_id", "me"}, {"content", "read by now"},
                            {"created_at", now}};
        if (edited)
            message.insert("updated_at", now);
        state.messages.append(Message::fromJson(message));
        state.partnerLastReadMessageId = QStringLiteral("r0");
        window.chat->messages()->setState(state);
        drainMicrotasks();
        QVERIFY(window.frame());
        QQuickItem* row = rowOf(QStringLiteral("r0"));
        QVERIFY(row);
        QQuickItem* mark = findVisibleQuickItem(row, QStringLiteral("readMark"));
        QQuickItem* content = findVisibleQuickItem(row, QStringLiteral("messageContent"));
        QVERIFY(mark && content);
        const QRectF markAt = mark->mapRectToItem(row, QRectF(0, 0, mark->width(), mark->height()));
        const QRectF contentAt = content->mapRectToItem(row, QRectF(0, 0, content->width(), content->height()));
        QCOMPARE(markAt.bottom(), contentAt.bottom());
        QCOMPARE(markAt.right(), contentAt.right() + 45);
    }
};

QTEST_MAIN(MessageRowViewTest)
#include "MessageRowViewTest.moc"
