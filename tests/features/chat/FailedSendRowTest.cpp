#include <QQuickItem>
#include <QtTest>

#include "QmlModules.h"
#include "devservice/world/MessageData.h"
#include "features/chat/ChatScreenModel.h"
#include "support/ChatScreenFixture.h"

using namespace ch;
using namespace ch::test;

// The user's own messages on their way and failed, as rows at the bottom of the chat screen's
// list, driven through the composer and the row's own actions against the local service.
class FailedSendRowTest : public QObject, ChatScreenFixture {
    Q_OBJECT

    devservice::MessageData& data() { return fixture->world().part<devservice::MessageData>(); }
    ChatScreenModel* model() { return screen->property("model").value<ChatScreenModel*>(); }
    MessageListModel* rows() { return model()->messages(); }
    QQuickItem* input() { return findVisibleQuickItem(screen, QStringLiteral("message_input")); }
    bool stored(const QString& text)
    {
        for (const devservice::StoredMessage& m : data().messages(channelId))
            if (m.content == text)
                return true;
        return false;
    }
    QString kindAt(int row) { return rows()->data(rows()->index(row), MessageListModel::KindRole).toString(); }
    QVariantMap rowAt(int row) { return rows()->data(rows()->index(row), MessageListModel::RowRole).toMap(); }
    // The delegate of the newest row.
    QQuickItem* newestItem()
    {
        for (QQuickItem* item : visibleQuickItems(screen, QStringLiteral("messageItem")))
            if (item->property("row").toMap() == rowAt(0))
                return item;
        return nullptr;
    }

    // Types the text into the composer and sends it with Enter; true when the row of the text
    // was there as soon as the composer showed empty.
    bool send(const QString& text)
    {
        input()->forceActiveFocus();
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        if (input()->property("text").toString() != text)
            return false;
        QTest::keyClick(view.get(), Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return input()->property("text").toString().isEmpty(); }, 5000))
            return false;
        return kindAt(0) == QLatin1String("outgoing") && rowAt(0).value(QStringLiteral("content")).toString() == text;
    }

    void failNextSend(int delayMs)
    {
        fixture->control().injectFault(devservice::Fault{"POST", QStringLiteral("/api/v1/channels/*/messages"), {}, 1, delayMs, false,
                                                         devservice::Reply::error(503, QStringLiteral("down"), QStringLiteral("down"))});
    }

    void click(QQuickItem* item)
    {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openScreen(QStringLiteral("general"), QSize(1000, 800)));
        QVERIFY(QTest::qWaitFor([&] { return model() && !model()->isLoading() && input(); }, 10000));
        QTest::qWait(300);
    }

    void cleanupTestCase() { closeScreen(); }

    // Dimmed while on its way, then marked failed with the engine's text; a retry sends it and
    // the server's copy takes the row's place.
    void aFailedSendStaysAndIsSentByRetry()
    {
        const QString text = QStringLiteral("words that must not be lost");
        failNextSend(600);
        QVERIFY(send(text));
        QTRY_VERIFY(newestItem());
        QCOMPARE(newestItem()->opacity(), 0.5);
        QVERIFY(!findVisibleQuickItem(newestItem(), QStringLiteral("failedSend")));

        QTRY_VERIFY_WITH_TIMEOUT(rowAt(0).value(QStringLiteral("outgoing")).toMap().value(QStringLiteral("failed")).toBool(), 5000);
        QTRY_VERIFY(findVisibleQuickItem(newestItem(), QStringLiteral("failedSend")));
        QCOMPARE(newestItem()->opacity(), 1.0);
        // The failure's own text (here the service's), as the engine keeps it.
        const QString error = rowAt(0).value(QStringLiteral("outgoing")).toMap().value(QStringLiteral("error")).toString();
        QCOMPARE(error, QStringLiteral("down"));
        QCOMPARE(findVisibleQuickItem(newestItem(), QStringLiteral("failedSendText"))->property("text").toString(), error);
        QVERIFY(!stored(text));

        click(findVisibleQuickItem(newestItem(), QStringLiteral("retrySend")));
        QTRY_VERIFY(stored(text));
        QTRY_COMPARE(kindAt(0), QStringLiteral("message"));
        QCOMPARE(rowAt(0).value(QStringLiteral("content")).toString(), text);
        QVERIFY(rows()->outgoing().isEmpty());
    }

    // The reader scrolled up to older messages and sends: the list shows the newest end, where
    // the new row is (and would say it failed).
    void aSendShowsTheNewestEnd()
    {
        const QSizeF full = screen->size();
        screen->setHeight(320);
        QQuickItem* list = findVisibleQuickItem(screen, QStringLiteral("messageList"));
        QVERIFY(list);
        for (int i = 0; list->property("contentHeight").toReal() < list->height() + 100 && i < 20; ++i) {
            QVERIFY(send(QStringLiteral("filler %1").arg(i)));
            QTRY_VERIFY(stored(QStringLiteral("filler %1").arg(i)));
        }
        list->setProperty("contentY", list->property("originY").toReal());
        QTRY_VERIFY(!list->property("atYEnd").toBool());
        QVERIFY(send(QStringLiteral("look down here")));
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(stored(QStringLiteral("look down here")));
        screen->setSize(full);
    }

    void aDiscardedSendGoes()
    {
        const QString text = QStringLiteral("second thoughts");
        const int before = rows()->rowCount();
        failNextSend(0);
        QVERIFY(send(text));
        QTRY_VERIFY(newestItem() && findVisibleQuickItem(newestItem(), QStringLiteral("discardSend")));
        QCOMPARE(rows()->rowCount(), before + 1);
        click(findVisibleQuickItem(newestItem(), QStringLiteral("discardSend")));
        QTRY_COMPARE(rows()->rowCount(), before);
        QVERIFY(kindAt(0) != QLatin1String("outgoing"));
        QTest::qWait(200);
        QVERIFY(!stored(text));
    }

    // Two failed sends keep their order (the newest at the bottom) below the server's messages,
    // and one of them retried leaves the other where it was.
    void outgoingRowsKeepTheirOrder()
    {
        failNextSend(0);
        QVERIFY(send(QStringLiteral("first")));
        QTRY_VERIFY(rows()->outgoing().size() == 1 && rows()->outgoing().first().status == OutgoingMessage::Status::Failed);
        failNextSend(0);
        QVERIFY(send(QStringLiteral("second")));
        QTRY_VERIFY(rows()->outgoing().size() == 2 && rows()->outgoing().last().status == OutgoingMessage::Status::Failed);
        QCOMPARE(rowAt(0).value(QStringLiteral("content")).toString(), QStringLiteral("second"));
        QCOMPARE(rowAt(1).value(QStringLiteral("content")).toString(), QStringLiteral("first"));
        QCOMPARE(kindAt(2), QStringLiteral("message"));

        model()->retrySend(rows()->outgoing().first().localId);
        QTRY_VERIFY(stored(QStringLiteral("first")));
        QTRY_COMPARE(rows()->outgoing().size(), 1);
        QCOMPARE(rowAt(0).value(QStringLiteral("content")).toString(), QStringLiteral("second"));
        QCOMPARE(kindAt(1), QStringLiteral("message"));
        QCOMPARE(rowAt(1).value(QStringLiteral("content")).toString(), QStringLiteral("first"));
        model()->discardSend(rows()->outgoing().first().localId);
        QTRY_VERIFY(rows()->outgoing().isEmpty());
    }
};

QTEST_MAIN(FailedSendRowTest)
#include "FailedSendRowTest.moc"
