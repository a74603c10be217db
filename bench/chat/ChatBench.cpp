// The message list of the chat screen offscreen, over a conversation state of its own (no
// network): messages of mixed content (markup, mentions, emoji, code, replies, reactions and file
// attachments), newest at the bottom.
//   - first screenful: from handing the list 200 rows to the first frame drawn;
//   - scrolling through every message, 160 px per frame: the work of each frame (p50, p99, max);
//   - memory: per message held in the state and per row made as a view.
// The machine is shared: take the minimum and median of several runs.
//   build/bench/chat/bench_chat [messages]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "features/chat/ChatScreenModel.h"

using namespace ch;

namespace {

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

long rssKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

bool frame(QQuickWindow* window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(2000);
}

QList<Message> messages(int n)
{
    static const char* texts[] = {
        "Plain words about the weather today, nothing special at all.",
        "**Bold** and *italic* with `code` and a link https://example.org/path?q=1 :smile:",
        "Hey @00000000-0000-4000-8000-000000000002 look at this \U0001F525\U0001F389 ||spoiler text||",
        "```py\ndef perch(bird):\n    return bird + ' sits'\n```",
        "A longer message that wraps over several lines in the list, because people do write paragraphs "
        "now and then, with ~~mistakes~~ and __emphasis__ and a shortcode :tada: in the middle of it all.",
        "\U0001F44D"};
    QList<Message> out;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
    for (int i = 0; i < n; ++i) {
        QJsonObject o{{"message_id", QStringLiteral("m%1").arg(i)},
                      {"channel_id", "c"},
                      {"author_id", QStringLiteral("u%1").arg(i / 3 % 4)},
                      {"content", QString::fromUtf8(texts[i % 6])},
                      {"created_at", start.addSecs(i * 40).toString(Qt::ISODate)}};
        if (i % 7 == 3)
            o.insert("reply_to_id", QStringLiteral("m%1").arg(i - 2));
        if (i % 11 == 5)
            o.insert("attachments", QJsonArray{QJsonObject{{"attachment_id", QStringLiteral("a%1").arg(i)},
                                                          {"filename", "report.pdf"},
                                                          {"content_type", "application/pdf"},
                                                          {"size_bytes", 48213},
                                                          {"status", "ready"},
                                                          {"created_at", start.toString(Qt::ISODate)}}});
        out.append(Message::fromJson(o));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    ProviderContainer container;
    ProviderContainer::setApp(&container);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(1000, 900);
    ChatScreenModel chat;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport CorvidHall.Chat\nMessageList { }", QUrl());
    auto* list = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"chat", QVariant::fromValue(&chat)}}));
    if (!list)
        qFatal("%s", qPrintable(component.errorString()));
    list->setParentItem(view.contentItem());
    list->setSize(QSizeF(1000, 900));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("no window");
    frame(&view);

    ConversationState state;
    state.isLoading = false;
    const long beforeState = rssKb();
    state.messages = messages(count);
    const long afterState = rssKb();
    ConversationState first = state;
    first.messages = state.messages.mid(count - 200);

    // A screenful from 200 rows: hand the rows over, then the first frame.
    std::vector<double> screenful;
    for (int round = 0; round < 7; ++round) {
        chat.messages()->setState(ConversationState{});
        frame(&view);
        QElapsedTimer t;
        t.start();
        chat.messages()->setState(first);
        frame(&view);
        screenful.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("first screenful of 200 rows                 min %8.3f  median %8.3f ms\n",
                *std::min_element(screenful.begin(), screenful.end()), percentile(screenful, 0.5));

    // Rows made as views: memory per row over a tall window.
    chat.messages()->setState(ConversationState{});
    frame(&view);
    const long beforeRows = rssKb();
    view.resize(1000, 9000);
    list->setSize(QSizeF(1000, 9000));
    chat.messages()->setState(first);
    frame(&view);
    frame(&view);
    const auto* listView = list->findChild<QQuickItem*>(QStringLiteral("messageList"));
    int made = 0;
    std::function<void(QQuickItem*)> countRows = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("messageItem"))
            ++made;
        for (QQuickItem* child : item->childItems())
            countRows(child);
    };
    countRows(list);
    const long afterRows = rssKb();
    view.resize(1000, 900);
    list->setSize(QSizeF(1000, 900));

    // Scrolling from the newest message to the oldest, one step per frame.
    chat.messages()->setState(state);
    frame(&view);
    QQuickItem* flick = const_cast<QQuickItem*>(listView);
    std::vector<double> frames;
    const double step = 160;
    double y = flick->property("contentY").toDouble();
    for (int i = 0; i < 200000 && !flick->property("atYBeginning").toBool(); ++i) {
        QElapsedTimer t;
        t.start();
        y -= step;
        flick->setProperty("contentY", y);
        drainMicrotasks();
        frame(&view);
        frames.push_back(double(t.nsecsElapsed()) / 1e6);
        y = flick->property("contentY").toDouble();
    }
    const long over16 = std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16.0; });
    std::printf("scroll %d messages, %zu frames             p50 %8.3f  p99 %8.3f  max %8.3f ms  (%ld over 16 ms)\n",
                count, frames.size(), percentile(frames, 0.5), percentile(frames, 0.99),
                frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()), over16);
    std::printf("memory per message in the state             %8.2f KB\n", double(afterState - beforeState) / count);
    std::printf("memory per row made as a view (%d rows)     %8.2f KB\n", made,
                made > 0 ? double(afterRows - beforeRows) / made : 0.0);
    delete list;
    ProviderContainer::setApp(nullptr);
    return 0;
}
