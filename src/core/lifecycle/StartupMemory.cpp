#include "core/lifecycle/StartupMemory.h"

#include "core/state/Clock.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcStartupMemory, "corvidhall.memory")

namespace ch {

void releaseIdleMemory(QJSEngine* engine)
{
    if (engine)
        engine->collectGarbage();
#if defined(__GLIBC__)
    // Every arena, not just the main one: the engine's loader thread compiles the pages and the
    // cache has its own thread, and each keeps the pages it freed.
    malloc_trim(0);
#endif
}

StartupMemorySettler::StartupMemorySettler(QQuickWindow* window, std::function<void()> release)
    : QObject(window), window_(window), release_(std::move(release))
{
    if (!release_) {
        release_ = [this] { releaseIdleMemory(window_ ? qmlEngine(window_.data()) : nullptr); };
    }
    Clock& clock = Clock::instance();
    quiet_ = clock.createTimer(quietTime, TimerMode::SingleShot, this, [this] { settle(); });
    deadline_ = clock.createTimer(longestWait, TimerMode::SingleShot, this, [this] { settle(); });
    deadline_->start();
    if (window) {
        // Each frame puts the release off again; with a threaded render loop the signal comes
        // from the render thread and is queued here.
        frames_ = connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (!settled_)
                quiet_->start();
        });
    }
}

void StartupMemorySettler::settle()
{
    if (settled_)
        return;
    settled_ = true;
    disconnect(frames_);
    quiet_->stop();
    deadline_->stop();
    release_();
    qCDebug(lcStartupMemory) << "[memory] idle memory released after start-up";
}

void settleMemoryAfterStartup(QQuickWindow* window)
{
    if (window)
        new StartupMemorySettler(window);
}

} // namespace ch
