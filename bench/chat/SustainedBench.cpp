// Messages arriving without pause: 1,000 a second into one open channel while the reader stays at
// its newest messages, through the whole client path (gateway event, conversation, message cache,
// row model, the chat screen's list offscreen), 2,000 messages of warm-up and then 10,000
// measured. Side by side with a floor: the same messages' rows appended at the same pace to a
// plain list model, shown by a ListView with the same row view.
//   - processor time of the whole process per message, the client path against the floor;
//   - the backlog: messages due by the clock but not yet handed over, at each tick of the pace;
//   - resident memory and the heap in use after warm-up and after the 10,000 (each read after
//     a garbage collection of the QML engine).
// Both sides run in turn for several rounds; min and median of each figure are printed with the
// load average. Exits with 1 when, at the median, the client path costs more than 1.5x the floor
// per message, falls behind (the largest backlog of the measured part above 250 messages, or the
// part taking 5% longer than its pace), or resident memory or the heap grow by more than 1 MB
// over the measured messages.
//   build/bench/chat/bench_chat_sustained [messages] [rounds]
#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

#include "OpenChannel.h"
#include "QmlModules.h"
#include "../SideBySide.h"

using namespace ch;

namespace {

constexpr int rate = 1000;  // messages a second
constexpr int warmUp = 2000;
constexpr double memoryGoalMb = 1.0;

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double heapMb()
{
    return double(mallinfo2().uordblks) / 1e6;
}

// The floor's model: rows put in front, newest first, as the message list has them.
class FloorModel : public QAbstractListModel {
public:
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, RowRole, EndsGroupRole };
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariantMap& row = rows_[index.row()];
        switch (role) {
        case KindRole:
            return QStringLiteral("message");
        case KeyRole:
            return row.value(QStringLiteral("messageId"));
        case RowRole:
            return row;
        case EndsGroupRole:
            return row.value(QStringLiteral("isLastInGroup"));
        default:
            return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{KindRole, "kind"}, {KeyRole, "key"}, {RowRole, "row"}, {EndsGroupRole, "endsGroup"}};
    }
    void add(const QVariantMap& row)
    {
        beginInsertRows({}, 0, 0);
        rows_.prepend(row);
        endInsertRows();
    }

private:
    QList<QVariantMap> rows_;
};

struct Run {
    double cpuPerMessageMs = 0;
    double seconds = 0;
    int maxBacklog = 0;
    double residentStart = 0, residentEnd = 0, heapStart = 0, heapEnd = 0;
};

// Hands `count` messages over at the pace, `first` to `first + count - 1`, through `add`.
template <class Add>
void paced(int first, int count, Add add, int& maxBacklog, double& seconds)
{
    QElapsedTimer clock;
    clock.start();
    int handed = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const int due = std::min<int>(count, int(clock.nsecsElapsed() * rate / 1000000000));
        maxBacklog = std::max(maxBacklog, due - handed);
        for (; handed < due; ++handed)
            add(first + handed);
        if (handed == count)
            loop.quit();
    });
    tick.start();
    loop.exec();
    seconds = double(clock.nsecsElapsed()) / 1e9;
}

void settle(QQuickView& view)
{
    chbench::frame(&view);
    QCoreApplication::processEvents();
    view.engine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    chbench::frame(&view);
}

template <class Add>
Run measure(QQuickView& view, int measured, Add add)
{
    Run run;
    int ignored = 0;
    double warmSeconds = 0;
    paced(0, warmUp, add, ignored, warmSeconds);
    settle(view);
    run.residentStart = residentMb();
    run.heapStart = heapMb();
    const double cpu0 = chbench::cpuMs();
    paced(warmUp, measured, add, run.maxBacklog, run.seconds);
    run.cpuPerMessageMs = (chbench::cpuMs() - cpu0) / measured;
    settle(view);
    run.residentEnd = residentMb();
    run.heapEnd = heapMb();
    return run;
}

void print(const char* name, const Run& r)
{
    std::printf("  %-8s %.4f ms of processor per message; %.2f s for the measured part; largest backlog %d; "
                "resident %.1f -> %.1f MB (%+.2f MB); heap in use %.1f -> %.1f MB (%+.2f MB)\n",
                name, r.cpuPerMessageMs, r.seconds, r.maxBacklog, r.residentStart, r.residentEnd,
                r.residentEnd - r.residentStart, r.heapStart, r.heapEnd, r.heapEnd - r.heapStart);
    std::fflush(stdout);
}

// Min and median of one figure over the rounds.
template <class F>
void printSpread(const char* what, const std::vector<Run>& runs, F figure)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(figure(r));
    std::printf("  %-52s min %9.4f   median %9.4f\n", what, chbench::minOf(v), chbench::medianOf(v));
}

template <class F>
double medianOf(const std::vector<Run>& runs, F figure)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(figure(r));
    return chbench::medianOf(v);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int measured = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The first messages come from the cache when the channel opens; the paced ones follow them.
    constexpr int cached = 50;
    const int total = cached + warmUp + measured;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-qint64(total) * 40);
    const QSize size(1000, 900);

    // The floor: the rows the message list would show, made beforehand; only appending them and
    // showing them is timed.
    QList<QVariantMap> rows(total);
    {
        QList<Message> messages;
        for (int i = 0; i < total; ++i)
            messages.append(Message::fromJson(chbench::mixedMessageJson(i, start)));
        MessageListModel rowsOf;
        ConversationState state;
        state.messages = messages;
        state.isLoading = false;
        rowsOf.setState(state);
        for (const MessageRow& row : rowsOf.rows())
            if (row.kind == MessageRow::Kind::Message)
                rows[row.index] = rowsOf.rowValues(row);
    }
    const auto runFloor = [&] {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.resize(size);
        FloorModel model;
        ChatScreenModel chat;
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\n"
                          "import CorvidHall.Chat\n"
                          "ListView {\n"
                          "    id: floorList\n"
                          "    property ChatScreenModel chat\n"
                          "    verticalLayoutDirection: ListView.BottomToTop\n"
                          "    clip: true\n"
                          "    delegate: Loader {\n"
                          "        width: ListView.view.width\n"
                          "        required property var row\n"
                          "        required property bool endsGroup\n"
                          "        sourceComponent: MessageItem { row: parent.row; lastInGroup: parent.endsGroup; chat: floorList.chat }\n"
                          "    }\n"
                          "}\n",
                          QUrl());
        const std::unique_ptr<QQuickItem> list(chbench::placeItem(
            component, {{"chat", QVariant::fromValue(&chat)}, {"model", QVariant::fromValue(&model)}}, view));
        chbench::showView(view);
        return measure(view, measured, [&](int i) { model.add(rows[cached + i]); });
    };
    const auto runClient = [&] {
        chbench::OpenChannel open(cached, start, size);
        const Run run = measure(open.view, measured,
                                [&](int i) { open.deliver(chbench::mixedMessageJson(cached + i, start, open.channel)); });
        std::printf("  client rows held at the end: %d\n", int(open.chat->messages()->rowCount()));
        return run;
    };

    // Each round runs both sides in turn, so that a busy machine weighs on both alike.
    std::vector<Run> floors, clients;
    const std::string loadBefore = chbench::loadAverages();
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d\n", round + 1);
        floors.push_back(runFloor());
        print("floor", floors.back());
        clients.push_back(runClient());
        print("client", clients.back());
    }

    std::printf("%d messages at %d a second after %d of warm-up: %d rounds, load %s -> %s\n", measured, rate, warmUp,
                rounds, loadBefore.c_str(), chbench::loadAverages().c_str());
    const auto cpu = [](const Run& r) { return r.cpuPerMessageMs; };
    const auto backlog = [](const Run& r) { return double(r.maxBacklog); };
    const auto seconds = [](const Run& r) { return r.seconds; };
    const auto resident = [](const Run& r) { return r.residentEnd - r.residentStart; };
    const auto heap = [](const Run& r) { return r.heapEnd - r.heapStart; };
    printSpread("floor: ms of processor per message", floors, cpu);
    printSpread("client: ms of processor per message", clients, cpu);
    printSpread("client: largest backlog (messages)", clients, backlog);
    printSpread("client: seconds for the measured part", clients, seconds);
    printSpread("client: resident growth over the measured part (MB)", clients, resident);
    printSpread("client: heap growth over the measured part (MB)", clients, heap);
    chbench::Goals goals;
    goals.atMost("processor per message / the floor's (medians)", medianOf(clients, cpu) / medianOf(floors, cpu), 1.5);
    goals.atMost("largest backlog (median)", medianOf(clients, backlog), 250);
    goals.atMost("measured part / its paced time (median)", medianOf(clients, seconds) / (double(measured) / rate), 1.05);
    goals.atMost("resident growth MB (median)", medianOf(clients, resident), memoryGoalMb);
    goals.atMost("heap growth MB (median)", medianOf(clients, heap), memoryGoalMb);
    return goals.exitCode();
}
