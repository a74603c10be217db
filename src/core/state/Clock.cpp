/*
 * Runs timers either on Qt's event loop or in virtual time. A timer keeps its own active flag and
 * callback, and asks its clock to arm or disarm it; the clock decides when fire() is called. The
 * real clock gives each timer a QTimer, while the fake one keeps a list of armed timers that
 * advance() works through by due time. Both end in the same fire(), so callbacks and the
 * microtasks they queue run in the same order under either clock.
 */
#include "core/state/Clock.h"

#include "core/state/Microtask.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace ch {
namespace {
Q_LOGGING_CATEGORY(lcClock, "ch.state.clock")

Clock& systemClock()
{
    static Clock clock;
    return clock;
}

Clock* installedClock = nullptr;
} // namespace

// ---- ClockTimer -------------------------------------------------------------------------------

ClockTimer::ClockTimer(Clock* clock, std::chrono::milliseconds interval, TimerMode mode, QObject* context,
                       std::function<void()> fn, bool deleteAfterFiring)
    : QObject(context), clock_(clock), interval_(interval), mode_(mode), fn_(std::move(fn)),
      deleteAfterFiring_(deleteAfterFiring)
{
}

ClockTimer::~ClockTimer()
{
    // The clock pointer is null once a fake clock has been destroyed before its timers.
    if (active_ && clock_)
        clock_->disarm(*this);
}

void ClockTimer::start()
{
    if (!clock_) {
        qCWarning(lcClock) << "[clock] start() on a timer whose clock is gone";
        return;
    }
    // Disarming first makes a restart count the full interval from now, including one changed by
    // setInterval().
    if (active_)
        clock_->disarm(*this);
    active_ = true;
    clock_->arm(*this);
}

void ClockTimer::stop()
{
    if (!active_)
        return;
    active_ = false;
    if (clock_)
        clock_->disarm(*this);
}

void ClockTimer::fire()
{
    // Cleared before the callback runs, so that the callback can call start() again and have the
    // timer stay active.
    if (mode_ == TimerMode::SingleShot)
        active_ = false;
    QPointer<ClockTimer> self(this);
    // Copied: the callback may delete this timer (directly or through its context).
    const std::function<void()> fn = fn_;
    if (fn)
        fn();
    // Whatever the callback scheduled runs before the next timer.
    drainMicrotasks();
    // A single-shot timer that its callback restarted is active again and must survive for its
    // next firing.
    if (self && self->deleteAfterFiring_ && !self->active_)
        self->deleteLater();
}

// ---- Clock ------------------------------------------------------------------------------------

Clock::~Clock() = default;

qint64 Clock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC);
}

ClockTimer* Clock::createTimer(std::chrono::milliseconds interval, TimerMode mode, QObject* context,
                               std::function<void()> fn)
{
    Q_ASSERT_X(context, "Clock::createTimer", "a timer needs a context object that owns it");
    return new ClockTimer(this, interval, mode, context, std::move(fn), false);
}

ClockTimer* Clock::periodic(std::chrono::milliseconds interval, QObject* context, std::function<void()> fn)
{
    auto* t = createTimer(interval, TimerMode::Periodic, context, std::move(fn));
    t->start();
    return t;
}

bool ClockDelay::await_suspend(std::coroutine_handle<> waiter) const
{
    // The application object outlives every wait; without one nothing would ever resume it.
    QCoreApplication* app = QCoreApplication::instance();
    // Returning false resumes the coroutine at once, so without an application the delay is
    // skipped.
    if (!app)
        return false;
    Clock::instance().singleShot(delay, app, [waiter] { waiter.resume(); });
    return true;
}

ClockTimer* Clock::singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    Q_ASSERT_X(context, "Clock::singleShot", "a timer needs a context object that owns it");
    auto* t = new ClockTimer(this, delay, TimerMode::SingleShot, context, std::move(fn), true);
    t->start();
    return t;
}

void Clock::arm(ClockTimer& timer)
{
    // The QTimer is made on first arming and reused later; as a child of the timer it is deleted
    // with it.
    if (!timer.qtimer_) {
        timer.qtimer_ = new QTimer(&timer);
        timer.qtimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.qtimer_, &QTimer::timeout, &timer, [t = &timer] { t->fire(); });
    }
    timer.qtimer_->setSingleShot(timer.mode_ == TimerMode::SingleShot);
    timer.qtimer_->start(timer.interval_);
}

void Clock::disarm(ClockTimer& timer)
{
    if (timer.qtimer_)
        timer.qtimer_->stop();
}

Clock& Clock::instance()
{
    return installedClock ? *installedClock : systemClock();
}

void Clock::setInstance(Clock* clock)
{
    installedClock = clock;
}

// ---- FakeClock --------------------------------------------------------------------------------

FakeClock::FakeClock(QDateTime start) : previous_(installedClock), wallBaseMs_(start.toMSecsSinceEpoch())
{
    setInstance(this);
}

FakeClock::~FakeClock()
{
    // Timers belong to their contexts and may outlive this clock. With the pointer cleared, their
    // destructors and stop() no longer call into it, and start() only logs a warning.
    for (const auto& t : timers_) {
        if (t)
            t->clock_ = nullptr;
    }
    if (installedClock == this)
        setInstance(previous_);
}

qint64 FakeClock::nowMs() const
{
    return wallBaseMs_ + elapsedMs_;
}

void FakeClock::setNow(const QDateTime& wallTime)
{
    // Elapsed time is subtracted because nowMs() adds it back: with 5000 ms elapsed, setting
    // 100000 stores 95000 and nowMs() gives 100000. Due times are measured in elapsed time, so
    // they do not shift.
    wallBaseMs_ = wallTime.toMSecsSinceEpoch() - elapsedMs_;
}

void FakeClock::arm(ClockTimer& timer)
{
    timer.dueMs_ = elapsedMs_ + std::max<qint64>(0, timer.interval_.count());
    // A growing number for each arming breaks ties between timers due at the same millisecond.
    timer.armSeq_ = ++seq_;
    const auto it = std::find(timers_.begin(), timers_.end(), &timer);
    if (it == timers_.end())
        timers_.push_back(&timer);
}

void FakeClock::disarm(ClockTimer& timer)
{
    // Entries whose timer has been deleted are swept out in the same pass.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const QPointer<ClockTimer>& t) { return !t || t == &timer; }),
                  timers_.end());
}

ClockTimer* FakeClock::nextDue(qint64 limit) const
{
    ClockTimer* best = nullptr;
    for (const auto& t : timers_) {
        if (!t || !t->active_ || t->dueMs_ > limit)
            continue;
        if (!best || t->dueMs_ < best->dueMs_ || (t->dueMs_ == best->dueMs_ && t->armSeq_ < best->armSeq_))
            best = t;
    }
    return best;
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    // The end is fixed up front and a negative step counts as zero. A periodic timer of 40 ms
    // started at 0 fires at 40 and 80 during advance(100); its next due time, 120, lies past the
    // target, and elapsed time ends at 100.
    const qint64 target = elapsedMs_ + std::max<qint64>(0, by.count());
    // Work already queued runs before time moves, so timers it arms count from the current time.
    drainMicrotasks();
    // The search is repeated after each firing because a callback may add, stop or delete timers;
    // one it arms within the target still fires in this call.
    while (ClockTimer* t = nextDue(target)) {
        elapsedMs_ = std::max(elapsedMs_, t->dueMs_);
        // Rescheduling or removal comes before fire(), so that a stop() or start() in the callback
        // has the last word.
        if (t->mode_ == TimerMode::Periodic) {
            // A zero period would fire forever within one advance; let it fire once per millisecond.
            t->dueMs_ += std::max<qint64>(1, t->interval_.count());
            t->armSeq_ = ++seq_;
        } else {
            disarm(*t);
        }
        t->fire();
    }
    elapsedMs_ = target;
    drainMicrotasks();
}

int FakeClock::activeTimerCount() const
{
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(),
                                          [](const QPointer<ClockTimer>& t) { return t && t->active_; }));
}

std::chrono::milliseconds FakeClock::timeToNextTimer() const
{
    // The largest limit lets every active timer qualify, however far off it is.
    const ClockTimer* t = nextDue(std::numeric_limits<qint64>::max());
    return std::chrono::milliseconds(t ? t->dueMs_ - elapsedMs_ : -1);
}

} // namespace ch
