#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include "app/FeatureWiring.h"
#include "core/state/ProviderContainer.h"
#include "features/chat/ChatScreenModel.h"

#include <memory>

namespace ch::test {

// The chat's message list alone in a shown window, over a chat model the test fills: for tests
// that press and hover rows as a reader does.
struct MessageListWindow {
    ProviderContainer container{featureWiring()};
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<ChatScreenModel> chat;
    QQuickItem* list = nullptr;

    // Makes the window (900×700) with the list at `listSize`; a failure is reported through QtTest.
    void open(QSizeF listSize)
    {
        ProviderContainer::setApp(&container);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->resize(900, 700);
        chat = std::make_unique<ChatScreenModel>();
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.Chat\nMessageList { }", QUrl());
        list = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"chat", QVariant::fromValue(chat.get())}}));
        QVERIFY2(list, qPrintable(component.errorString()));
        list->setParentItem(view->contentItem());
        list->setSize(listSize);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    void close()
    {
        delete list;
        list = nullptr;
        chat.reset();
        view.reset();
        ProviderContainer::setApp(nullptr);
    }

    // Asks for a frame and waits until it has been drawn.
    bool frame()
    {
        QSignalSpy swapped(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        return swapped.wait(2000);
    }
};

} // namespace ch::test
