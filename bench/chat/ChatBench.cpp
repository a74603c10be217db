// The message list of the chat screen offscreen, over a conversation state of its own (no
// network): messages of mixed content (markup, mentions, emoji, code, replies, reactions and file
// attachments), newest at the bottom.
//   - first screenful: from handing a fresh list 200 rows to the first frame drawn;
//   - scrolling through every message, 160 px per frame: each frame's wall and processor time
//     (p50, p99, max);
//   - memory: per message held in the state and per row made as a view (apart from what the
//     taller window itself takes); the objects (QML and visual) of a group's first row and of a
//     grouped row, each of one text block (CH_BENCH_ROW_OBJECTS=1 prints them as a tree).
// Exits with 1 when the screenful's median or the scroll's p99 of work is 16 ms or more.
// The machine is shared: take the minimum and median of several runs.
// Under Xvfb with QT_QPA_PLATFORM=xcb (and QSG_RENDER_LOOP=basic) the frames are drawn with OpenGL.
// With a kind (mixed, plain, reply, code, file, reactions, embed) only the screenful is timed, over
// rows that are all of that kind, to tell what each part of a row costs.
//   build/bench/chat/bench_chat [messages [kind]]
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
using chbench::placeItem;
using chbench::showView;

long rssKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Message i with only one kind of content: the author changes every third message, as in the mix.
Message messageOfKind(int i, const QDateTime& start, const QString& kind)
{
    QJsonObject o = chbench::mixedMessageJson(i, start);
    o.remove("reply_to_id");
    o.remove("attachments");
    o.insert("content", "Plain words about the weather today, nothing special at all.");
    if (kind == "reply" && i >= 2)
        o.insert("reply_to_id", QStringLiteral("m%1").arg(i - 2));
    else if (kind == "code")
        o.insert("content", "```py\ndef perch(bird):\n    return bird + ' sits'\n```");
    else if (kind == "file")
        o.insert("attachments", chbench::mixedMessageJson(5, start).value("attachments"));
    else if (kind == "embed") {
        o.insert("content", "Reading https://example.org/corvids about clever birds");
        o.insert("embeds", QJsonArray{QJsonObject{{"embed_id", QStringLiteral("e%1").arg(i)},
                                                  {"url", "https://example.org/corvids"},
                                                  {"title", "Corvids are clever"},
                                                  {"description", "Crows, ravens and jays solve puzzles and use tools."},
                                                  {"site_name", "Example Birds"},
                                                  {"status", "available"}}});
    }
    return Message::fromJson(o);
}

QList<Message> messages(int n, const QString& kind)
{
    QList<Message> out;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
    for (int i = 0; i < n; ++i)
        out.append(kind.isEmpty() || kind == "mixed" ? chbench::mixedMessage(i, start) : messageOfKind(i, start, kind));
    return out;
}

// Two reactions on every message, one of them the user's own.
void addReactions(ConversationState& state)
{
    for (const Message& m : state.messages) {
        state.reactions.insert(m.messageId(), {{QStringLiteral("\U0001F44D"), 3}, {QStringLiteral("\U0001F525"), 1}});
        state.myReactions.insert(m.messageId(), {QStringLiteral("\U0001F44D")});
    }
}

// Where one frame's time goes, from handing the list its rows: the model change itself, the
// time until the window handles its update request (the platform starts a frame no sooner than
// 5 ms after it was asked for; rows the list makes before that fall in here), the polish (rows
// made and laid out in the frame), the scene graph's sync and the render.
struct FramePhases {
    double setState = 0, wait = 0, polish = 0, sync = 0, render = 0;
};

// Calls `f` when the window is about to handle an update request, that is when a frame starts.
class FrameStart : public QObject {
public:
    explicit FrameStart(std::function<void()> f) : f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            f_();
        return false;
    }

private:
    std::function<void()> f_;
};

} // namespace

int main(int argc, char** argv)
{
    // Offscreen (the software renderer) unless a platform is asked for: QT_QPA_PLATFORM=xcb under
    // Xvfb renders with OpenGL, as the client does.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ProviderContainer container;
    ProviderContainer::setApp(&container);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(1000, 900);
    ChatScreenModel chat;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport CorvidHall.Chat\nMessageList { }", QUrl());
    // A fresh list, as the screen makes one per conversation.
    const auto makeList = [&] { return placeItem(component, {{"chat", QVariant::fromValue(&chat)}}, view); };
    QQuickItem* list = makeList();
    showView(view);
    frame(&view);

    ConversationState state;
    state.isLoading = false;
    const long beforeState = rssKb();
    state.messages = messages(count, kind);
    if (kind == "reactions")
        addReactions(state);
    const long afterState = rssKb();
    ConversationState first = state;
    first.messages = state.messages.mid(count - 200);

    // A screenful from 200 rows: hand a fresh list the rows, then the first frame.
    std::vector<double> screenful, screenfulWork;
    std::vector<FramePhases> phases;
    QElapsedTimer t;
    FramePhases* timing = nullptr;
    double mark = 0;
    const auto lap = [&](double FramePhases::*phase) {
        if (!timing)
            return;
        const double now = double(t.nsecsElapsed()) / 1e6;
        timing->*phase = now - mark;
        mark = now;
    };
    FrameStart frameStart([&] { lap(&FramePhases::wait); });
    view.installEventFilter(&frameStart);
    QObject::connect(&view, &QQuickWindow::afterAnimating, [&] { lap(&FramePhases::polish); });
    QObject::connect(&view, &QQuickWindow::afterSynchronizing, [&] { lap(&FramePhases::sync); });
    QObject::connect(&view, &QQuickWindow::afterRendering, [&] { lap(&FramePhases::render); });
    for (int round = 0; round < 7; ++round) {
        chat.messages()->setState(ConversationState{});
        delete list;
        list = makeList();
        frame(&view);
        phases.emplace_back();
        t.start();
        mark = 0;
        timing = &phases.back();
        const double cpu = chbench::cpuMs();
        chat.messages()->setState(first);
        lap(&FramePhases::setState);
        frame(&view);
        timing = nullptr;
        screenful.push_back(double(t.nsecsElapsed()) / 1e6);
        screenfulWork.push_back(chbench::cpuMs() - cpu);
    }
    const auto medianOf = [&](double FramePhases::*phase) {
        std::vector<double> v;
        for (const FramePhases& p : phases)
            v.push_back(p.*phase);
        return percentile(v, 0.5);
    };
    const auto* listView = list->findChild<QQuickItem*>(QStringLiteral("messageList"));
    // Message rows made, and those of them the frame shows.
    int rowsMade = 0, rowsShown = 0;
    for (QQuickItem* item : listView->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (item->property("kind").toString() != QLatin1String("message"))
            continue;
        ++rowsMade;
        const QRectF at = item->mapRectToItem(listView, item->boundingRect());
        rowsShown += at.bottom() > 0 && at.top() < listView->height();
    }
    std::printf("first screenful of 200 rows%-10s         min %8.3f  median %8.3f ms  (%d message rows made, %d shown)\n",
                kind.isEmpty() ? "" : qPrintable(" (" + kind + ")"), *std::min_element(screenful.begin(), screenful.end()),
                percentile(screenful, 0.5), rowsMade, rowsShown);
    std::printf("  processor time                                min %8.3f  median %8.3f ms\n",
                *std::min_element(screenfulWork.begin(), screenfulWork.end()), percentile(screenfulWork, 0.5));
    std::printf("  its medians: model change %.3f, until the frame starts %.3f, polish (rows made and laid out) %.3f,"
                " sync %.3f, render %.3f ms\n",
                medianOf(&FramePhases::setState), medianOf(&FramePhases::wait), medianOf(&FramePhases::polish),
                medianOf(&FramePhases::sync), medianOf(&FramePhases::render));
    if (!kind.isEmpty()) {
        delete list;
        ProviderContainer::setApp(nullptr);
        return percentile(screenful, 0.5) < 16.0 ? 0 : 1;
    }

    // Rows made as views: memory per row over a tall window. The window is made tall first, so
    // that its larger frame buffer is not counted as the rows'.
    chat.messages()->setState(ConversationState{});
    frame(&view);
    const long beforeTall = rssKb();
    view.resize(1000, 9000);
    list->setSize(QSizeF(1000, 9000));
    frame(&view);
    const long beforeRows = rssKb();
    chat.messages()->setState(first);
    frame(&view);
    frame(&view);
    listView = list->findChild<QQuickItem*>(QStringLiteral("messageList"));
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
    const auto childrenOf = [](QObject* o) {
        QList<QObject*> children = o->children();
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems())
                if (!children.contains(child))
                    children.append(child);
        return children;
    };
    const auto objectsOf = [&](QObject* row) {
        QSet<QObject*> objects;
        std::function<void(QObject*)> collect = [&](QObject* o) {
            if (objects.contains(o))
                return;
            objects.insert(o);
            for (QObject* child : childrenOf(o))
                collect(child);
        };
        collect(row);
        return objects.size();
    };
    const qsizetype firstObjects = objectsOf(firstRow);
    const qsizetype groupedObjects = objectsOf(groupedRow);
    // With CH_BENCH_ROW_OBJECTS set, the two rows' objects by type and name, as a tree.
    if (qEnvironmentVariableIsSet("CH_BENCH_ROW_OBJECTS")) {
        std::function<void(QObject*, int)> print = [&](QObject* o, int depth) {
            std::printf("%*s%s %s\n", depth * 2, "", o->metaObject()->className(), qPrintable(o->objectName()));
            for (QObject* child : childrenOf(o))
                print(child, depth + 1);
        };
        for (const auto& [name, row] : {std::pair{"a group's first row", firstRow}, std::pair{"a grouped row", groupedRow}}) {
            std::printf("%s:\n", name);
            print(row, 1);
        }
    }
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
    std::printf("  (the tall window itself, not counted in it    %8ld KB)\n", beforeRows - beforeTall);
    delete list;
    ProviderContainer::setApp(nullptr);

    // Goals: the screenful within one 16 ms frame, and scrolling with no frame over 16 ms of work.
    const bool screenfulMet = percentile(screenful, 0.5) < 16.0;
    const bool scrollMet = percentile(work, 0.99) < 16.0;
    std::printf("goal: screenful median < 16 ms %s, scroll p99 of work < 16 ms %s\n", screenfulMet ? "met" : "MISSED",
                scrollMet ? "met" : "MISSED");
    return screenfulMet && scrollMet ? 0 : 1;
}
