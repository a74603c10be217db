#pragma once

// The chat screen of one channel of Corvid Commons as the app shows it, against the local service
// with the demo world's communities: the demo account signed in on the server with its gateways
// up and the channel subscribed, the screen made in a real window in the Material style. Tests
// of the screen inherit it beside QObject and call openScreen in initTestCase and closeScreen in
// cleanupTestCase.

#include "support/DevServiceFixture.h"
#include "support/QuickItems.h"

#include "features/conversation/ConversationHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace ch::test {

class ChatScreenFixture {
protected:
    std::unique_ptr<DevServiceFixture> fixture;
    std::unique_ptr<Client> demo;
    QString serverId;
    QString channelId;
    std::unique_ptr<QQuickView> view;
    QQuickItem* screen = nullptr;

    // False, with a warning, when the channel is missing, the gateways do not come up or the
    // screen cannot be made.
    bool openScreen(const QString& channelName, QSize size)
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        fixture = std::make_unique<DevServiceFixture>(DevServiceFixture::Seed::Communities);
        serverId = fixture->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        channelId = fixture->channelOf(QStringLiteral("Corvid Commons"), channelName);
        if (channelId.isEmpty()) {
            qWarning() << "no channel" << channelName;
            return false;
        }
        demo = std::make_unique<Client>(*fixture, QStringLiteral("demo"), serverId);
        if (!demo->connect(channelId, QString()))
            return false;
        ProviderContainer::setApp(demo->container.get());

        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.Chat\nChatScreen { }", QUrl());
        screen = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"serverId", serverId}, {"channelId", channelId}, {"channelName", channelName}}));
        if (!screen) {
            qWarning() << component.errorString();
            return false;
        }
        screen->setParentItem(view->contentItem());
        view->resize(size);
        screen->setSize(QSizeF(size));
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    void closeScreen()
    {
        view.reset();
        ProviderContainer::setApp(nullptr);
        demo.reset();
        fixture.reset();
    }
};

} // namespace ch::test
