// A new message arriving in an open channel while the reader is at its newest messages: the
// message list of the chat screen offscreen over a channel of 500 loaded messages of mixed
// content (the first 50 from the message cache, the rest from earlier live events), scrolled to
// the bottom. Each arrival is a gateway message-create event given to the conversation's
// transport, the way the gateway client delivers it; timed from the event to the frame in which
// the new message's row is wholly on screen, in wall and processor time (min, median, p99).
// Exits with 1 when the p99 of processor time or the median wall time is 16 ms or more.
//   build/bench/chat/bench_chat_arrival [arrivals]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <vector>

#include "ChatBenchSupport.h"
#include "../OfflineContainer.h"
#include "QmlModules.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/AppDatabase.h"
#include "core/database/MessageCacheRepository.h"
#include "core/state/Microtask.h"
#include "features/chat/ChatScreenModel.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/conversation/CsChannelTransport.h"

using namespace ch;
using chbench::percentile;
using chbench::offlineContainer;

namespace {

const QString channel = QStringLiteral("bench-channel");
const QString server = QStringLiteral("bench-server");


template <class Pred>
bool waitFor(Pred pred, int timeoutMs = 30000)
{
    return QTest::qWaitFor(pred, timeoutMs);
}

void deliver(ConversationNotifier& notifier, const QJsonObject& message)
{
    MessageCreateEvent event;
    event.data = message;
    event.data.insert(QStringLiteral("server_id"), server);
    if (auto mapped = CsChannelTransport::map(GatewayEvent{event}, channel))
        notifier.transport().events().add(std::move(*mapped));
    drainMicrotasks();
}

// The delegate of the newest row when it shows the message and lies wholly inside the list.
bool newestRowShown(QQuickItem* listView, const QString& messageId)
{
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 0));
    if (!row || row->property("key").toString() != messageId || row->height() <= 0 || !row->isVisible())
        return false;
    const QRectF at = row->mapRectToItem(listView, QRectF(0, 0, row->width(), row->height()));
    return at.top() >= -0.5 && at.bottom() <= listView->height() + 0.5;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int arrivals = argc > 1 ? std::atoi(argv[1]) : 200;
    constexpr int cached = 50;
    constexpr int history = 500;

    QTemporaryDir dir;
    const auto owned = offlineContainer(dir);
    ProviderContainer& container = *owned;
    ProviderContainer::setApp(&container);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        QList<Message> page;
        for (int i = 0; i < cached; ++i)
            page.append(Message::fromJson(chbench::mixedMessageJson(i, start, channel)));
        bool stored = false;
        [](std::shared_ptr<MessageCacheRepository> cache, QList<Message> messages, bool& done) -> QCoro::Task<void> {
            co_await cache->syncFromApi(std::move(messages));
            done = true;
        }(container.read(messageCacheProvider), page, stored);
        if (!waitFor([&] { return stored; }))
            qFatal("the cache was not written");
    }

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(1000, 900);
    auto* chat = new ChatScreenModel;
    chat->setServerId(server);
    chat->setChannelId(channel);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport CorvidHall.Chat\nMessageList { }", QUrl());
    auto* list = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"chat", QVariant::fromValue(chat)}}));
    if (!list)
        qFatal("%s", qPrintable(component.errorString()));
    list->setParentItem(view.contentItem());
    list->setSize(QSizeF(1000, 900));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("no window");
    auto* listView = list->findChild<QQuickItem*>(QStringLiteral("messageList"));
    const ConversationRef key = CsChannelRef{channel, server};
    ConversationNotifier& notifier = container.read(conversationProvider(key).notifier());
    if (!waitFor([&] { return !chat->isLoading() && chat->messages()->rowCount() > 0; }))
        qFatal("the cached messages did not show");
    for (int i = cached; i < history; ++i)
        deliver(notifier, chbench::mixedMessageJson(i, start, channel));
    chbench::frame(&view);
    QMetaObject::invokeMethod(listView, "positionViewAtBeginning");
    chbench::frame(&view);

    // The time of the last drawn frame, taken where the frame is reported (perhaps the render
    // thread), so that looking for the row afterwards is not counted.
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> swappedNs{0};
    std::atomic<double> swappedCpu{0};
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        swappedNs = clock.nsecsElapsed();
        swappedCpu = chbench::cpuMs();
    }, Qt::DirectConnection);

    std::vector<double> wall, work;
    int missed = 0, awayFromNewest = 0;
    for (int r = 0; r < arrivals; ++r) {
        chbench::frame(&view);
        QTest::qWait(5);
        if (!listView->property("atYEnd").toBool())
            ++awayFromNewest;
        const int i = history + r;
        const QString id = QStringLiteral("m%1").arg(i);
        const QJsonObject message = chbench::mixedMessageJson(i, start, channel);
        const qint64 t0 = clock.nsecsElapsed();
        const double cpu0 = chbench::cpuMs();
        swappedNs = 0;
        deliver(notifier, message);
        // The list asks for its frame by itself; wait until a drawn frame shows the row.
        bool shown = false;
        QElapsedTimer limit;
        limit.start();
        while (!shown && limit.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (swappedNs > t0)
                shown = newestRowShown(listView, id);
        }
        if (!shown) {
            ++missed;
            continue;
        }
        wall.push_back(double(swappedNs - t0) / 1e6);
        work.push_back(swappedCpu - cpu0);
    }

    std::printf("arrivals %d (list of %d to %d messages), %d never shown, %d with the list away from its newest end\n",
                arrivals, history, history + arrivals, missed, awayFromNewest);
    if (wall.empty())
        return 1;
    std::printf("event to the frame showing the row, wall       min %8.3f  median %8.3f  p99 %8.3f ms\n",
                percentile(wall, 0), percentile(wall, 0.5), percentile(wall, 0.99));
    std::printf("event to the frame showing the row, processor  min %8.3f  median %8.3f  p99 %8.3f ms\n",
                percentile(work, 0), percentile(work, 0.5), percentile(work, 0.99));
    const bool met = missed == 0 && percentile(wall, 0.5) < 16.0 && percentile(work, 0.99) < 16.0;
    std::printf("goal: the row on screen within 16 ms %s\n", met ? "met" : "MISSED");
    delete list;
    delete chat;
    ProviderContainer::setApp(nullptr);
    return met ? 0 : 1;
}
