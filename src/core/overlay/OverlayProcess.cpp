/*
 * Runs the overlay as a process of its own: a Qt Quick window driven by lines on standard input.
 * Launch arguments give the first placement and size, then the input lines go through the line
 * splitter into the OverlayProcessState, whose signals move the window, start the media engine and
 * feed the view. The view reports its content size back through the same state object, and the
 * window is resized to fit. After the first frame the process announces itself on standard output,
 * and the end of the input ends the event loop.
 */
#include "core/overlay/OverlayProcess.h"

#include "core/audio/NativeAudio.h"
#include "core/overlay/OverlayLog.h"
#include "core/overlay/OverlayProcessState.h"
#include "core/overlay/OverlayProtocol.h"
#include "core/state/Clock.h"
#include "core/theme/AppTheme.h"
#include "platform/OverlayWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace ch {

namespace {

// Flushed line by line, because standard output into a pipe is block buffered and the reader would
// otherwise wait for the line.
void emitLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int roundedHalfAway(double v)
{
    // 24.5 gives 25 and -24.5 gives -25. Infinite, NaN or huge values give 0, since converting a
    // real outside the int range is undefined.
    const double r = std::round(v); // halves away from zero
    return std::isfinite(r) && std::abs(r) < 1e9 ? int(r) : 0;
}

// The first placement and size, from the launch arguments.
struct LaunchPlacement {
    double left = 24, top = 24;
    int monitor = 0;
    QSize size{400, 64};
};

// An argument that does not parse leaves its default in place, and a pair counts only as a whole:
// "--pos=10,x" keeps 24,24. If an argument is repeated, the last valid one wins.
LaunchPlacement readLaunchArguments(const QStringList& args)
{
    LaunchPlacement p;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--pos="))) {
            // The number given to mid() is the length of the prefix just matched, so the two must
            // change together.
            const QStringList xy = a.mid(6).split(QLatin1Char(','));
            bool okX = false, okY = false;
            if (xy.size() == 2) {
                const double x = xy[0].toDouble(&okX), y = xy[1].toDouble(&okY);
                if (okX && okY)
                    p.left = x, p.top = y;
            }
        } else if (a.startsWith(QLatin1String("--monitor="))) {
            bool ok = false;
            const int m = a.mid(10).toInt(&ok);
            if (ok)
                p.monitor = m;
        } else if (a.startsWith(QLatin1String("--size="))) {
            const QStringList wh = a.mid(7).split(QLatin1Char(','));
            bool okW = false, okH = false;
            if (wh.size() == 2) {
                const int w = wh[0].toInt(&okW), h = wh[1].toInt(&okH);
                if (okW && okH)
                    p.size = QSize(std::clamp(w, 16, 4096), std::clamp(h, 16, 4096));
            }
        }
    }
    return p;
}

// The process's parts, all on the one event loop.
class OverlayChild {
public:
    // Applies the launch placement and size first, so they are in force before the caller shows
    // the window. The connections use the window as their context object and end with it.
    OverlayChild(QQuickWindow* window, OverlayProcessState* state, const LaunchPlacement& launch)
        : window_(window), state_(state), native_(window)
    {
        native_.setMonitor(launch.monitor);
        native_.setMargin(roundedHalfAway(launch.left), roundedHalfAway(launch.top));
        window->resize(launch.size);
        readInput();
        QObject::connect(state, &OverlayProcessState::configChanged, window, [this] { applyPositionMonitor(); });
        // A monitor unplugged: placed again on what is left (the last monitor for an index past it).
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, window, [this] {
            // The zero timer puts the new placement off until control is back in the event loop,
            // after the other handlers of this signal have run.
            QTimer::singleShot(0, window_, [this] {
                const GameOverlayConfig& c = state_->config();
                native_.setMonitor(c.monitor);
                native_.applyFlags();
            });
        });
        // The media engine costs the idle overlay a third of its memory and most of its start:
        // it is made for the first clip, not before the first frame.
        QObject::connect(state, &OverlayProcessState::videoCueChanged, window, [this] {
            if (state_->videoCue() && !mediaReady_) {
                mediaReady_ = true;
                ensureNativeAudio();
            }
        });
        QObject::connect(state, &OverlayProcessState::contentSizeReported, window, [this](double w, double h) { onContentSize(w, h); });
        // With a threaded render loop frameSwapped comes from the render thread. The queued
        // connection brings the call to the window's own thread, where the window and timers may
        // be touched.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { firstFrame(); }, Qt::QueuedConnection);
        // Every frame on the error output, for the benchmark's line-to-repaint figure.
        if (qEnvironmentVariableIsSet("CORVIDHALL_OVERLAY_TRACE_FRAMES"))
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
                std::fputs("[overlay] frame\n", stderr);
                std::fflush(stderr);
            });
    }

    // Rounds the reported size up and adds 28 pixels to each side length: 200.2 by 50 makes a
    // window of 229 by 78. A repeated report of the same size is ignored.
    void onContentSize(double w, double h)
    {
        const QSizeF size(w, h);
        if (lastSize_ && *lastSize_ == size)
            return;
        lastSize_ = size;
        if (w < 16 || h < 16)
            return; // an empty overlay keeps the window's last size
        window_->resize(std::clamp(int(std::ceil(w)) + 28, 16, 4096), std::clamp(int(std::ceil(h)) + 28, 16, 4096));
    }

private:
    void readInput()
    {
        input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window_);
        QObject::connect(input_, &QSocketNotifier::activated, window_, [this] {
            char buffer[16384];
            // Takes what one read delivers, at most 16 KiB. A line cut off at the end of the
            // buffer stays in the splitter until the next activation completes it.
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                // The end of the input (or a broken pipe): the host is gone or let go of us.
                if (auto last = splitter_.finish(); last && !last->malformed)
                    state_->applyLine(last->text);
                // A descriptor at its end stays readable, so the notifier would keep firing until
                // the loop has really stopped.
                input_->setEnabled(false);
                QCoreApplication::exit(0);
                return;
            }
            for (const OverlayLineSplitter::Line& line : splitter_.feed(QByteArrayView(buffer, n))) {
                if (line.malformed)
                    qCDebug(lcOverlayProcess).noquote() << "[overlay] malformed stdin line dropped: not UTF-8 or too long";
                else
                    state_->applyLine(line.text);
            }
        });
    }

    void firstFrame()
    {
        // frameSwapped comes with each frame, but the announcement and the flag timer belong to
        // the first one only.
        if (framed_)
            return;
        framed_ = true;
        // The flags once more 400 ms and 800 ms after the first frame: some window managers
        // reset them while they map the window.
        flagTimer_ = Clock::instance().periodic(std::chrono::milliseconds(400), window_, [this] {
            native_.applyFlags();
            if (++flagTicks_ >= 2 && flagTimer_)
                flagTimer_->stop();
        });
        // The ready line goes out before the capability line, and both wait for the first frame,
        // so "ready" means that the window has drawn something.
        emitLine(overlayReadyLine());
        emitCapability();
        applyPositionMonitor();
    }

    void emitCapability()
    {
        const OverlayWindowCapability c = OverlayWindow::capability();
        emitLine(overlayCapabilityLine(c.supported, c.reason, std::max(1, c.monitorCount)));
    }

    void applyPositionMonitor()
    {
        // Compares only the placement fields, so a changed font scale does not move the window or
        // set its flags again. Until the first call applied_ is empty, so that call goes through
        // even when the configuration equals the defaults.
        const GameOverlayConfig& c = state_->config();
        if (applied_ && applied_->posLeft == c.posLeft && applied_->posTop == c.posTop && applied_->monitor == c.monitor)
            return;
        applied_ = c;
        native_.setMonitor(c.monitor);
        native_.setMargin(roundedHalfAway(c.posLeft), roundedHalfAway(c.posTop));
        native_.applyFlags();
    }

    QQuickWindow* window_;
    OverlayProcessState* state_;
    OverlayWindow native_;
    QSocketNotifier* input_ = nullptr;
    // Carries an unfinished line from one read to the next.
    OverlayLineSplitter splitter_;
    // The configuration last used to place the window; the launch placement is not recorded here.
    std::optional<GameOverlayConfig> applied_;
    std::optional<QSizeF> lastSize_;
    QPointer<ClockTimer> flagTimer_;
    int flagTicks_ = 0;
    bool framed_ = false;
    bool mediaReady_ = false;
};

} // namespace

int runOverlayProcess(int& argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CorvidHall"));
    AppTheme::applyDark();
    const LaunchPlacement launch = readLaunchArguments(QCoreApplication::arguments());

    // Owned by the application object, which is declared before the engine and so outlives it. The
    // view can rely on the state for as long as the engine exists.
    auto* state = new OverlayProcessState(&app);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Must be set before load(), so that the root object has its "overlay" property while its
    // bindings are first evaluated.
    engine.setInitialProperties({{QStringLiteral("overlay"), QVariant::fromValue(state)}});
    engine.load(QUrl(QStringLiteral("qrc:/CorvidHall/Overlay/OverlayWindow.qml")));
    // A QML file that fails to load leaves no root object, and a root that is not a window casts
    // to null. Both end the process with code 1 before the event loop starts.
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        qCWarning(lcOverlayProcess) << "[overlay] the overlay window could not be made";
        return 1;
    }
    window->setTitle(QString::fromUtf16(kOverlayWindowTitle));
    OverlayChild child(window, state, launch);
    window->show();
    return app.exec();
}

} // namespace ch
