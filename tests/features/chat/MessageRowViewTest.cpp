#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "features/chat/ChatScreenModel.h"
#include "support/QuickItems.h"

using namespace ch;
using namespace ch::test;

namespace {

// A long first message and a reply to it, which the reader can jump from.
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
    return state;
}

bool frame(QQuickWindow* window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(2000);
}

} // namespace

// The message row's pointer work, clicked as a reader clicks it.
class MessageRowViewTest : public QObject {
    Q_OBJECT

    ProviderContainer container;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<ChatScreenModel> chat;
    QQuickItem* list = nullptr;

    QQuickItem* rowOf(const QString& messageId)
    {
        for (QQuickItem* row : visibleQuickItems(list, QStringLiteral("messageItem")))
            if (row->property("row").toMap().value(QStringLiteral("messageId")).toString() == messageId)
                return row;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        ProviderContainer::setApp(&container);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->resize(900, 700);
        chat = std::make_unique<ChatScreenModel>();
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.Chat\nMessageList { }", QUrl());
        list = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"chat", QVariant::fromValue(chat.get())}}));
        QVERIFY2(list, qPrintable(component.errorString()));
        list->setParentItem(view->contentItem());
        list->setSize(QSizeF(900, 700));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        chat->messages()->setState(conversation());
        drainMicrotasks();
        QVERIFY(frame(view.get()));
    }

    void cleanupTestCase()
    {
        delete list;
        chat.reset();
        view.reset();
        ProviderContainer::setApp(nullptr);
    }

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
        QVERIFY(frame(view.get()));
        QSignalSpy jumped(row, SIGNAL(jumpToReply(QString)));
        QQuickItem* item = findVisibleQuickItem(row, target);
        QVERIFY(item);
        // The toggle's middle; the quote's first line, away from the toggle.
        const QPoint at = target == "replyToggle" ? centreOf(item) : item->mapToScene(QPointF(40, 24)).toPoint();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
        QCOMPARE(row->property("replyExpanded").toBool(), expands);
        QCOMPARE(jumped.size(), jumps ? 1 : 0);
        if (jumps)
            QCOMPARE(jumped.first().first().toString(), QStringLiteral("m0"));
        QQuickItem* toggle = findVisibleQuickItem(row, QStringLiteral("replyToggle"));
        QCOMPARE(toggle->property("text").toString(), expands ? QStringLiteral("Show less ▲") : QStringLiteral("Show more ▼"));
    }
};

QTEST_MAIN(MessageRowViewTest)
#include "MessageRowViewTest.moc"
