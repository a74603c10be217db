// A new message arriving in an open channel while the reader is at its newest messages: the
// message list of the chat screen offscreen over a channel of 500, and then of 10,000, messages
// of mixed content (the first 50 from the message cache, the rest from earlier live events),
// scrolled to the bottom; the arrival must cost the same whatever the length. Each arrival is a gateway message-create event given to the conversation's
// transport, the way the gateway client delivers it; timed from the event to the frame in which
// the new message's row is wholly on screen:
//   - wall time;
//   - work: the processor time of the threads that bring the row on screen, the GUI thread and
//     the scene graph's render thread when the render loop has one, read at the frame; the
//     waiting in between sleeps in an event loop, so it costs nothing;
//   - the whole process's processor time over the same span, for comparison: it adds the
//     other threads (the message cache's database writer among them).
// The pointer rests over the list unless CH_ARRIVAL_POINTER=away. Each figure as min, median and
// p99; with CH_ARRIVAL_PHASES=1 the slowest arrivals are broken down into the event's own
// handling (the conversation's apply, the row model, the list's bookkeeping), the wait for the
// frame, polish (row creation, bindings, layout), sync and render.
// Exits with 1 when, at either length, the p99 of work or the median wall time is 16 ms or more,
// or the median work at 10,000 is over 1.25x that at 500.
//   build/bench/chat/bench_chat_arrival [arrivals]
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <pthread.h>
#include <vector>

#include "OpenChannel.h"
#include "QmlModules.h"

using namespace ch;
using chbench::percentile;

namespace {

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

// The processor time of one thread, readable from any thread.
clockid_t threadClock()
{
    clockid_t id{};
    pthread_getcpuclockid(pthread_self(), &id);
    return id;
}

double clockMs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The frames after an arrival, as the render loop reports them (perhaps on its own thread):
// the moments of the frame being drawn, and those of the first frame that shows the row. Whether
// a frame shows the row is judged when its scene is synchronized, while the GUI thread stands
// still, so the frame is known exactly whatever the render loop.
struct FrameWatch {
    std::atomic<qint64> started{0}, syncStart{0}, syncEnd{0};
    std::atomic<bool> looking{false}, showsRow{false};
    std::atomic<int> frames{0};
    // The frame that showed the row, and how many frames were drawn up to it.
    int shownFrames = 0;
    qint64 shownStarted = 0, shownSyncStart = 0, shownSyncEnd = 0, shownSwapped = 0;
    double guiCpu = 0, renderCpu = 0, processCpu = 0;
};

// Notes when the window starts a frame it was asked for (its update request): what lies before
// is the wait for the frame.
class FrameStart : public QObject {
public:
    FrameStart(std::atomic<qint64>& at, const QElapsedTimer& clock) : at_(at), clock_(clock) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            at_ = clock_.nsecsElapsed();
        return false;
    }

private:
    std::atomic<qint64>& at_;
    const QElapsedTimer& clock_;
};

struct Arrival {
    double wall = 0, work = 0, process = 0;
    double handled = 0, waited = 0, polished = 0, synced = 0, rendered = 0;
    int frames = 0;  // drawn up to the one that showed the row
};

} // namespace

// The arrivals into a channel of `history` messages; false when a goal is missed. `work` gets the
// median work.
bool arrivalsInto(int history, int arrivals, double& medianWork)
{
    constexpr int cached = 50;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1).addSecs(-qint64(history) * 40);
    chbench::OpenChannel open(cached, start, QSize(1000, 900));
    QQuickView& view = open.view;
    QQuickItem* listView = open.listView;
    for (int i = cached; i < history; ++i)
        open.deliver(chbench::mixedMessageJson(i, start, open.channel));
    chbench::frame(&view);
    QMetaObject::invokeMethod(listView, "positionViewAtBeginning");
    chbench::frame(&view);
    // The pointer rests over the list, as a reader's does: every arrival moves the rows under it,
    // so the row it hovers changes. CH_ARRIVAL_POINTER=away takes it out of the window.
    const bool pointerAway = qgetenv("CH_ARRIVAL_POINTER") == "away";
    if (pointerAway) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&view, &leave);
    } else
        QTest::mouseMove(&view, QPoint(500, 300));
    chbench::frame(&view);

    QElapsedTimer clock;
    clock.start();
    const clockid_t guiClock = threadClock();
    std::atomic<clockid_t> renderClock{guiClock};
    FrameWatch watch;
    QString wanted;
    QEventLoop* waiting = nullptr;
    FrameStart frameStart(watch.started, clock);
    view.installEventFilter(&frameStart);
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] {
        renderClock = threadClock();
        watch.syncStart = clock.nsecsElapsed();
    }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::afterSynchronizing, &view, [&] {
        watch.syncEnd = clock.nsecsElapsed();
        if (watch.looking && newestRowShown(listView, wanted)) {
            watch.looking = false;
            watch.showsRow = true;
        }
    }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        const qint64 now = clock.nsecsElapsed();
        ++watch.frames;
        if (!watch.showsRow.exchange(false))
            return;
        watch.shownSwapped = now;
        watch.shownFrames = watch.frames;
        watch.guiCpu = clockMs(guiClock);
        watch.renderCpu = renderClock.load() == guiClock ? 0.0 : clockMs(renderClock);
        watch.processCpu = chbench::cpuMs();
        watch.shownStarted = watch.started;
        watch.shownSyncStart = watch.syncStart;
        watch.shownSyncEnd = watch.syncEnd;
        QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    chbench::frame(&view);
    const bool renderThread = renderClock.load() != guiClock;

    std::vector<Arrival> done;
    int missed = 0, awayFromNewest = 0;
    for (int r = 0; r < arrivals; ++r) {
        chbench::frame(&view);
        QTest::qWait(5);
        if (!listView->property("atYEnd").toBool())
            ++awayFromNewest;
        const int i = history + r;
        wanted = QStringLiteral("m%1").arg(i);
        const QJsonObject message = chbench::mixedMessageJson(i, start, open.channel);
        QEventLoop wait;
        waiting = &wait;
        watch.shownSwapped = 0;
        watch.frames = 0;
        watch.looking = true;
        const double gui0 = clockMs(guiClock);
        const double render0 = renderThread ? clockMs(renderClock) : 0.0;
        const double process0 = chbench::cpuMs();
        const qint64 t0 = clock.nsecsElapsed();
        open.deliver(message);
        const qint64 t1 = clock.nsecsElapsed();
        // The list asks for its frame by itself; sleep until the frame that shows the row is drawn.
        QTimer::singleShot(2000, &wait, &QEventLoop::quit);
        wait.exec();
        watch.looking = false;
        if (!watch.shownSwapped) {
            ++missed;
            continue;
        }
        Arrival a;
        const auto ms = [](qint64 from, qint64 to) { return double(to - from) / 1e6; };
        a.wall = ms(t0, watch.shownSwapped);
        a.work = (watch.guiCpu - gui0) + (renderThread ? watch.renderCpu - render0 : 0.0);
        a.process = watch.processCpu - process0;
        a.handled = ms(t0, t1);
        const qint64 started = std::max(t1, watch.shownStarted);
        a.waited = ms(t1, started);
        a.polished = ms(started, watch.shownSyncStart);
        a.synced = ms(watch.shownSyncStart, watch.shownSyncEnd);
        a.rendered = ms(watch.shownSyncEnd, watch.shownSwapped);
        a.frames = watch.shownFrames;
        done.push_back(a);
    }

    const auto column = [&](double Arrival::*field) {
        std::vector<double> v;
        for (const Arrival& a : done)
            v.push_back(a.*field);
        return v;
    };
    const std::vector<double> wall = column(&Arrival::wall), work = column(&Arrival::work),
                              process = column(&Arrival::process);
    const auto laterFrames = std::count_if(done.cbegin(), done.cend(), [](const Arrival& a) { return a.frames > 1; });
    std::printf("pointer %s\n", pointerAway ? "away from the window" : "over the list");
    std::printf("\narrivals %d (list of %d to %d messages), %d never shown, %d with the list away from its newest end, "
                "%d shown only after more than one frame\n",
                arrivals, history, history + arrivals, missed, awayFromNewest, int(laterFrames));
    if (wall.empty())
        return false;
    std::printf("event to the frame showing the row, wall       min %8.3f  median %8.3f  p99 %8.3f ms\n",
                percentile(wall, 0), percentile(wall, 0.5), percentile(wall, 0.99));
    std::printf("event to the frame showing the row, work       min %8.3f  median %8.3f  p99 %8.3f ms  (%s)\n",
                percentile(work, 0), percentile(work, 0.5), percentile(work, 0.99),
                renderThread ? "GUI and render thread" : "GUI thread, which also renders");
    std::printf("event to the frame showing the row, process    min %8.3f  median %8.3f  p99 %8.3f ms  (all threads)\n",
                percentile(process, 0), percentile(process, 0.5), percentile(process, 0.99));
    for (const auto& [name, field] : {std::pair{"event handled", &Arrival::handled}, std::pair{"wait for the frame", &Arrival::waited},
                                      std::pair{"animate and polish", &Arrival::polished}, std::pair{"sync", &Arrival::synced},
                                      std::pair{"render", &Arrival::rendered}}) {
        const std::vector<double> v = column(field);
        std::printf("  %-20s median %8.3f  p99 %8.3f ms\n", name, percentile(v, 0.5), percentile(v, 0.99));
    }
    if (qEnvironmentVariableIntValue("CH_ARRIVAL_PHASES")) {
        std::vector<int> order(done.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return done[a].work > done[b].work; });
        std::printf("slowest arrivals: work  wall | handled  waited  polish  sync  render (ms), frames\n");
        for (int k = 0; k < std::min<int>(10, int(order.size())); ++k) {
            const Arrival& a = done[order[k]];
            std::printf("  #%-4d %7.3f %7.3f | %7.3f %7.3f %7.3f %5.3f %7.3f  %d\n", order[k], a.work, a.wall, a.handled,
                        a.waited, a.polished, a.synced, a.rendered, a.frames);
        }
    }
    const bool met = missed == 0 && percentile(wall, 0.5) < 16.0 && percentile(work, 0.99) < 16.0;
    std::printf("goal: the row on screen within 16 ms %s\n", met ? "met" : "MISSED");
    medianWork = percentile(work, 0.5);
    return met;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int arrivals = argc > 1 ? std::atoi(argv[1]) : 200;
    double shortWork = 0, longWork = 0;
    const bool shortMet = arrivalsInto(500, arrivals, shortWork);
    const bool longMet = arrivalsInto(10000, arrivals, longWork);
    const bool flat = longWork <= 1.25 * shortWork;
    std::printf("\nmedian work at 10,000 messages %.3f ms, at 500 %.3f ms: ratio %.2f (goal <= 1.25) %s\n", longWork,
                shortWork, shortWork > 0 ? longWork / shortWork : 0.0, flat ? "met" : "MISSED");
    return shortMet && longMet && flat ? 0 : 1;
}
