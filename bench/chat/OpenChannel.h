#pragma once

// One channel open in the chat screen's message list offscreen, for the arrival benchmarks: the
// provider container with a service that never answers, the first messages from the cache, the
// list in a window, and live messages handed to the conversation's transport the way the gateway
// client delivers them.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include "ChatBenchSupport.h"
#include "../OfflineContainer.h"
#include "core/database/MessageCacheRepository.h"
#include "core/state/Microtask.h"
#include "features/chat/ChatScreenModel.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/conversation/CsChannelTransport.h"

#include <memory>

namespace chbench {

class OpenChannel {
public:
    const QString channel = QStringLiteral("bench-channel");
    const QString server = QStringLiteral("bench-server");
    QTemporaryDir dir;
    std::unique_ptr<ch::ProviderContainer> container;
    QQuickView view;
    ch::ChatScreenModel* chat = nullptr;
    QQuickItem* list = nullptr;
    QQuickItem* listView = nullptr;
    ch::ConversationNotifier* notifier = nullptr;

    // The first `cached` messages of `start` come from the cache.
    OpenChannel(int cached, const QDateTime& start, QSize size)
    {
        using namespace ch;
        container = offlineContainer(dir);
        ProviderContainer::setApp(container.get());
        QList<Message> page;
        for (int i = 0; i < cached; ++i)
            page.append(Message::fromJson(mixedMessageJson(i, start, channel)));
        bool stored = false;
        [](std::shared_ptr<MessageCacheRepository> cache, QList<Message> messages, bool& done) -> QCoro::Task<void> {
            co_await cache->syncFromApi(std::move(messages));
            done = true;
        }(container->read(messageCacheProvider), page, stored);
        if (!QTest::qWaitFor([&] { return stored; }, 30000))
            qFatal("the cache was not written");

        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.resize(size);
        chat = new ChatScreenModel;
        chat->setServerId(server);
        chat->setChannelId(channel);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport CorvidHall.Chat\nMessageList { }", QUrl());
        list = placeItem(component, {{"chat", QVariant::fromValue(chat)}}, view);
        showView(view);
        listView = list->findChild<QQuickItem*>(QStringLiteral("messageList"));
        notifier = &container->read(conversationProvider(ConversationRef{CsChannelRef{channel, server}}).notifier());
        if (!QTest::qWaitFor([&] { return !chat->isLoading() && chat->messages()->rowCount() > 0; }, 30000))
            qFatal("the cached messages did not show");
    }

    ~OpenChannel()
    {
        delete list;
        delete chat;
        ch::ProviderContainer::setApp(nullptr);
    }

    // A gateway message-create event for the channel, applied with its microtasks.
    void deliver(const QJsonObject& message)
    {
        using namespace ch;
        MessageCreateEvent event;
        event.data = message;
        event.data.insert(QStringLiteral("server_id"), server);
        if (auto mapped = CsChannelTransport::map(GatewayEvent{event}, channel))
            notifier->transport().events().add(std::move(*mapped));
        drainMicrotasks();
    }
};

} // namespace chbench
