#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QtTest>

#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "MessageListWindow.h"
#include "support/QuickItems.h"

using namespace ch;
using namespace ch::test;

namespace {

// Every message reads the same (so that a reused row gets equal text blocks) and quotes the
// first, long one (so that each row has a reply that can be expanded).
ConversationState conversation(const QString& content, int count)
{
    ConversationState state;
    state.isLoading = false;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    for (int i = 0; i < count; ++i) {
        QJsonObject o{{"message_id", QStringLiteral("m%1").arg(i)},
                      {"channel_id", "c"},
                      {"author_id", QStringLiteral("u%1").arg(i % 2)},
                      {"content", i == 0 ? QString(300, QLatin1Char('w')) : content},
                      {"created_at", start.addSecs(i * 5).toString(Qt::ISODate)}};
        if (i > 0)
            o.insert("reply_to_id", "m0");
        state.messages.append(Message::fromJson(o));
    }
    return state;
}

QString messageIdOf(QQuickItem* row)
{
    return row->property("row").toMap().value(QStringLiteral("messageId")).toString();
}

} // namespace

// The message list hands rows that scroll out to the messages that scroll in: a reused row
// shows the new message and nothing the reader did to the one before.
class MessageListReuseTest : public QObject {
    Q_OBJECT

    MessageListWindow window;
    QQuickItem* listView = nullptr;

    // A message row wholly inside the list, nearest its vertical middle.
    QQuickItem* middleRow()
    {
        QQuickItem* best = nullptr;
        qreal bestDistance = 1e9;
        for (QQuickItem* row : visibleQuickItems(listView, QStringLiteral("messageItem"))) {
            const QRectF at = row->mapRectToItem(listView, QRectF(0, 0, row->width(), row->height()));
            if (at.top() < 0 || at.bottom() > listView->height())
                continue;
            const qreal distance = std::abs(at.center().y() - listView->height() / 2);
            if (distance < bestDistance) {
                best = row;
                bestDistance = distance;
            }
        }
        return best;
    }

private slots:
    void initTestCase()
    {
        // The pointer rests below the list between cases.
        window.open(QSizeF(900, 600));
        if (QTest::currentTestFailed())
            return;
        listView = findQuickItem(window.list, QStringLiteral("messageList"));
        QVERIFY(listView);
        // The list makes rows fresh today; this holds the rows to forgetting their state if
        // reuse is switched on.
        listView->setProperty("reuseItems", true);
    }

    void cleanupTestCase() { window.close(); }

    void reusedRowForgetsThePreviousMessage_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("change");
        const QString plain = QStringLiteral("Same words with a ||hidden|| part for everyone");
        const QString code = QStringLiteral("Same words with a ||hidden|| part\n```py\nprint('same')\n```");
        for (const QString& content : {plain, code}) {
            const char* kind = content == plain ? "one block" : "with code";
            QTest::addRow("%s: reply expanded", kind) << content << "replyExpanded";
            QTest::addRow("%s: quick reactions open", kind) << content << "reactionsOpen";
            QTest::addRow("%s: spoiler revealed", kind) << content << "spoiler";
            QTest::addRow("%s: text selected", kind) << content << "selection";
            QTest::addRow("%s: hovered", kind) << content << "hover";
            QTest::addRow("%s: menu open", kind) << content << "menu";
        }
        QTest::addRow("with code: code copied") << code << "copied";
    }

    void reusedRowForgetsThePreviousMessage()
    {
        QFETCH(QString, content);
        QFETCH(QString, change);
        // The pointer rests outside the window unless the case hovers: a row that ends up under
        // a resting pointer is rightly hovered.
        QTest::mouseMove(window.view.get(), QPoint(-20, -20));
        window.chat->messages()->setState(ConversationState{});
        drainMicrotasks();
        QVERIFY(window.frame());
        window.chat->messages()->setState(conversation(content, 400));
        drainMicrotasks();
        QVERIFY(window.frame());
        QMetaObject::invokeMethod(listView, "positionViewAtIndex", Q_ARG(int, 200), Q_ARG(int, 1 /* ListView.Center */));
        QVERIFY(window.frame());

        QPoint pointer(-20, -20);
        QPointer<QQuickItem> row = middleRow();
        QVERIFY(row);
        const QString before = messageIdOf(row);
        QQuickItem* content0 = findQuickItem(row, QStringLiteral("messageContent"));
        QVERIFY(content0);
        QQuickItem* text = findVisibleQuickItem(row, QStringLiteral("messageText"));
        QVERIFY(text);

        if (change == "replyExpanded") {
            QVERIFY(findVisibleQuickItem(row, QStringLiteral("replyToggle")));
            row->setProperty("replyExpanded", true);
        } else if (change == "reactionsOpen") {
            row->setProperty("reactionsOpen", true);
        } else if (change == "spoiler") {
            content0->setProperty("revealedSpoilers", QVariantList{0});
        } else if (change == "selection") {
            QMetaObject::invokeMethod(text, "select", Q_ARG(int, 0), Q_ARG(int, 9));
            QCOMPARE(text->property("selectedText").toString(), QStringLiteral("Same word"));
        } else if (change == "hover") {
            pointer = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
            QTest::mouseMove(window.view.get(), pointer);
            QVERIFY(QTest::qWaitFor([&] { return row->property("hovered").toBool(); }, 2000));
        } else if (change == "menu") {
            QMetaObject::invokeMethod(row, "openMenu", Q_ARG(QVariant, QVariant(row->mapToScene(QPointF(20, 20)))));
            QVERIFY(!row->property("menu").isNull());
        } else if (change == "copied") {
            QQuickItem* copy = findVisibleQuickItem(row, QStringLiteral("copyCode"));
            QVERIFY(copy);
            QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, copy->mapToScene(QPointF(8, 8)).toPoint());
            QVERIFY(QTest::qWaitFor([&] { return findVisibleQuickItem(row, QStringLiteral("codeBlock"))->property("copied").toBool(); }, 2000));
        }
        QVERIFY(window.frame());

        // Scroll away screen by screen until the row shows another message.
        for (int step = 0; step < 40 && row && messageIdOf(row) == before; ++step) {
            listView->setProperty("contentY", listView->property("contentY").toDouble() - 400);
            drainMicrotasks();
            QVERIFY(window.frame());
        }
        QVERIFY2(row, "the row was destroyed instead of reused");
        QVERIFY(messageIdOf(row) != before);
        // Bring it on screen if it is still only in the cache buffer.
        QVERIFY(window.frame());

        QCOMPARE(row->property("replyExpanded").toBool(), false);
        QCOMPARE(row->property("reactionsOpen").toBool(), false);
        // Hovered again only when the reused row now lies under the pointer that hovered it.
        const bool underPointer = change == "hover"
                                  && QRectF(row->mapToScene(QPointF(0, 0)), row->size()).contains(QPointF(pointer));
        QCOMPARE(row->property("hovered").toBool(), underPointer);
        QVERIFY(row->property("menu").isNull());
        if (!underPointer)
            QVERIFY(!findQuickItem(row, QStringLiteral("hoverActions")));
        QQuickItem* content1 = findQuickItem(row, QStringLiteral("messageContent"));
        QVERIFY(content1);
        QCOMPARE(content1->property("revealedSpoilers").toList().size(), 0);
        for (QQuickItem* block : visibleQuickItems(row, QStringLiteral("messageText")))
            QCOMPARE(block->property("selectedText").toString(), QString());
        for (QQuickItem* block : visibleQuickItems(row, QStringLiteral("codeBlock")))
            QCOMPARE(block->property("copied").toBool(), false);
        QQuickItem* toggle = findVisibleQuickItem(row, QStringLiteral("replyToggle"));
        QVERIFY(toggle);
        QCOMPARE(toggle->property("text").toString(), QStringLiteral("Show more ▼"));
    }

    // A message continuing the newest group narrows the gap under the row above it, in place:
    // the row keeps its item and is not given all its values again.
    void arrivalContinuingTheGroupNarrowsTheGapAbove()
    {
        window.chat->messages()->setState(ConversationState{});
        drainMicrotasks();
        QVERIFY(window.frame());
        ConversationState state;
        state.isLoading = false;
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
        const auto message = [&](const char* id, const char* author, int secs) {
            return Message::fromJson(QJsonObject{{"message_id", id}, {"channel_id", "c"}, {"author_id", author},
                                                 {"content", "words"},
                                                 {"created_at", start.addSecs(secs).toString(Qt::ISODate)}});
        };
        state.messages = {message("a", "u1", 0), message("b", "u2", 10)};
        window.chat->messages()->setState(state);
        QVERIFY(window.frame());
        const auto rowOf = [&](const QString& id) -> QQuickItem* {
            for (QQuickItem* row : visibleQuickItems(listView, QStringLiteral("messageItem")))
                if (messageIdOf(row) == id)
                    return row;
            return nullptr;
        };
        QPointer<QQuickItem> above = rowOf(QStringLiteral("b"));
        QVERIFY(above);
        const qreal ending = above->height();
        QSignalSpy rebound(above.data(), SIGNAL(rowChanged()));
        state.messages.append(message("c", "u2", 20));
        window.chat->messages()->setState(state);
        QVERIFY(window.frame());
        QVERIFY(rowOf(QStringLiteral("c")));
        QCOMPARE(rowOf(QStringLiteral("b")), above.data());
        QCOMPARE(above->height(), ending - 9);
        QCOMPARE(rebound.size(), 0);
    }
    // The author line and avatar belong to a group's first row alone: a row that comes to open
    // its group (the one above it deleted) shows them over its text, with the avatar in the
    // gutter, and a row that comes to continue a group loses them.
    void theHeaderFollowsTheGroup()
    {
        window.chat->messages()->setState(ConversationState{});
        drainMicrotasks();
        QVERIFY(window.frame());
        ConversationState state;
        state.isLoading = false;
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
        const auto message = [&](const char* id, int secs) {
            return Message::fromJson(QJsonObject{{"message_id", id}, {"channel_id", "c"}, {"author_id", "u1"},
                                                 {"content", "words"},
                                                 {"created_at", start.addSecs(secs).toString(Qt::ISODate)}});
        };
        const auto rowOf = [&](const QString& id) -> QQuickItem* {
            for (QQuickItem* row : visibleQuickItems(listView, QStringLiteral("messageItem")))
                if (messageIdOf(row) == id)
                    return row;
            return nullptr;
        };
        // Where a row's header and text are, in the row; a null header when it has none.
        struct Places {
            QRectF header, avatar, text;
        };
        const auto placesOf = [&](QQuickItem* row) {
            Places p;
            const auto at = [&](const char* name) {
                QQuickItem* item = findVisibleQuickItem(row, QString::fromLatin1(name));
                return item ? item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height())) : QRectF();
            };
            p.header = at("authorName");
            p.avatar = at("authorAvatar");
            p.text = at("messageText");
            return p;
        };
        const auto checkOpensGroup = [&](QQuickItem* row, bool opens) {
            QVERIFY(row);
            const Places p = placesOf(row);
            QCOMPARE(!p.header.isNull(), opens);
            QCOMPARE(!p.avatar.isNull(), opens);
            QVERIFY(!p.text.isNull());
            if (opens) {
                QCOMPARE(p.avatar.topLeft(), QPointF(16, 6));
                QCOMPARE(p.avatar.size(), QSizeF(40, 40));
                QCOMPARE(p.header.top(), 6.0);
                QCOMPARE(p.text.top(), p.header.bottom());
            } else {
                QCOMPARE(p.text.top(), 1.0);
            }
        };

        state.messages = {message("first", 0), message("second", 10)};
        window.chat->messages()->setState(state);
        QVERIFY(window.frame());
        checkOpensGroup(rowOf(QStringLiteral("first")), true);
        checkOpensGroup(rowOf(QStringLiteral("second")), false);

        state.messages.removeFirst();
        window.chat->messages()->setState(state);
        QVERIFY(window.frame());
        checkOpensGroup(rowOf(QStringLiteral("second")), true);

        state.messages.prepend(message("first", 0));
        window.chat->messages()->setState(state);
        QVERIFY(window.frame());
        checkOpensGroup(rowOf(QStringLiteral("first")), true);
        checkOpensGroup(rowOf(QStringLiteral("second")), false);
    }
};

QTEST_MAIN(MessageListReuseTest)
#include "MessageListReuseTest.moc"
