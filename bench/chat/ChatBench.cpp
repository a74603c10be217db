// The message list of the chat screen offscreen, over a conversation state of its own (no
// network): messages of mixed content (markup, mentions, emoji, code, replies, reactions and file
// attachments), newest at the bottom.
//   - first screenful: from handing a fresh list 200 rows to the first frame drawn;
//   - scrolling through every message, 160 px per frame: each frame's wall and processor time
//     (p50, p99, max);
//   - memory: per message held in the state and per row made as a view; the objects (QML and
//     visual) of a group's first row and of a grouped row, each of one text block.
// Exits with 1 when the screenful's median or the scroll's p99 of work is 16 ms or more.
// The machine is shared: take the minimum and median of several runs.
//   build/bench/chat/bench_chat [messages]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "ChatBenchSupport.h"
#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "features/chat/ChatScreenModel.h"

using namespace ch;

namespace {

using chbench::frame;
using chbench::percentile;

long rssKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

QList<Message> messages(int n)
{
    QList<Message> out;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
    for (int i = 0; i < n; ++i)
        out.append(chbench::mixedMessage(i, start));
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
    // A fresh list, as the screen makes one per conversation.
    const auto makeList = [&] {
        auto* made = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"chat", QVariant::fromValue(&chat)}}));
        if (!made)
            qFatal("%s", qPrintable(component.errorString()));
        made->setParentItem(view.contentItem());
        made->setSize(QSizeF(1000, 900));
        return made;
    };
    QQuickItem* list = makeList();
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

    // A screenful from 200 rows: hand a fresh list the rows, then the first frame.
    std::vector<double> screenful;
    for (int round = 0; round < 7; ++round) {
        chat.messages()->setState(ConversationState{});
        delete list;
        list = makeList();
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
    // Rows of one text block, neither a reply nor with a file: a group's first row (avatar and
    // header) of plain words, and a grouped row (the gutter only) of the long paragraph. The mix
    // has no grouped row of plain words: those open every other group.
    QQuickItem* firstRow = nullptr;
    QQuickItem* groupedRow = nullptr;
    std::function<void(QQuickItem*)> countRows = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("messageItem")) {
            ++made;
            const QVariantMap row = item->property("row").toMap();
            const QString content = row.value("content").toString();
            const bool plain = !row.contains("reply") && row.value("attachments").toList().isEmpty();
            const bool grouped = row.value("isGrouped").toBool();
            if (!firstRow && plain && !grouped && content.startsWith("Plain words"))
                firstRow = item->parentItem();
            if (!groupedRow && plain && grouped && content.startsWith("A longer message"))
                groupedRow = item->parentItem();
        }
        for (QQuickItem* child : item->childItems())
            countRows(child);
    };
    countRows(list);
    if (!firstRow || !groupedRow)
        qFatal("the rows to count were not made");
    // Objects of a row, its delegate included: QObject children and visual children.
    const auto objectsOf = [](QObject* row) {
        QSet<QObject*> objects;
        std::function<void(QObject*)> collect = [&](QObject* o) {
            if (!o || objects.contains(o))
                return;
            objects.insert(o);
            for (QObject* child : o->children())
                collect(child);
            if (auto* item = qobject_cast<QQuickItem*>(o))
                for (QQuickItem* child : item->childItems())
                    collect(child);
        };
        collect(row);
        return objects.size();
    };
    const qsizetype firstObjects = objectsOf(firstRow);
    const qsizetype groupedObjects = objectsOf(groupedRow);
    const long afterRows = rssKb();
    view.resize(1000, 900);
    list->setSize(QSizeF(1000, 900));

    // Scrolling from the newest message to the oldest, one step per frame.
    chat.messages()->setState(state);
    frame(&view);
    QQuickItem* flick = const_cast<QQuickItem*>(listView);
    std::vector<double> frames, work;
    const double step = 160;
    double y = flick->property("contentY").toDouble();
    for (int i = 0; i < 200000 && !flick->property("atYBeginning").toBool(); ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu = chbench::cpuMs();
        y -= step;
        flick->setProperty("contentY", y);
        drainMicrotasks();
        frame(&view);
        frames.push_back(double(t.nsecsElapsed()) / 1e6);
        work.push_back(chbench::cpuMs() - cpu);
        y = flick->property("contentY").toDouble();
    }
    const auto over16 = [](const std::vector<double>& v) {
        return std::count_if(v.begin(), v.end(), [](double f) { return f > 16.0; });
    };
    const auto maxOf = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    std::printf("scroll %d messages, %zu frames, wall       p50 %8.3f  p99 %8.3f  max %8.3f ms  (%ld over 16 ms)\n",
                count, frames.size(), percentile(frames, 0.5), percentile(frames, 0.99), maxOf(frames), long(over16(frames)));
    std::printf("scroll %d messages, %zu frames, processor  p50 %8.3f  p99 %8.3f  max %8.3f ms  (%ld over 16 ms)\n",
                count, work.size(), percentile(work, 0.5), percentile(work, 0.99), maxOf(work), long(over16(work)));
    std::printf("memory per message in the state             %8.2f KB\n", double(afterState - beforeState) / count);
    std::printf("objects of a group's first row of plain words %6lld\n", static_cast<long long>(firstObjects));
    std::printf("objects of a grouped row of one paragraph   %8lld\n", static_cast<long long>(groupedObjects));
    std::printf("memory per row made as a view (%d rows)     %8.2f KB\n", made,
                made > 0 ? double(afterRows - beforeRows) / made : 0.0);
    delete list;
    ProviderContainer::setApp(nullptr);

    // Goals: the screenful within one 16 ms frame, and scrolling with no frame over 16 ms of work.
    const bool screenfulMet = percentile(screenful, 0.5) < 16.0;
    const bool scrollMet = percentile(work, 0.99) < 16.0;
    std::printf("goal: screenful median < 16 ms %s, scroll p99 of work < 16 ms %s\n", screenfulMet ? "met" : "MISSED",
                scrollMet ? "met" : "MISSED");
    return screenfulMet && scrollMet ? 0 : 1;
}
