#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <vector>

class QTimer;

namespace ch {

class Clock;

enum class TimerMode { SingleShot, Periodic };

// A timer made by a Clock. It is a child of its context object and dies with it; stop() or
// deleting it cancels it. start() (re)arms it from the current time, which makes it a debounce
// when called again before it fired.
class ClockTimer final : public QObject {
    Q_OBJECT
public:
    ~ClockTimer() override;

    void start();
    void stop();
    bool isActive() const { return active_; }
    std::chrono::milliseconds interval() const { return interval_; }
    void setInterval(std::chrono::milliseconds interval) { interval_ = interval; }
    TimerMode mode() const { return mode_; }

private:
    friend class Clock;
    friend class FakeClock;
    ClockTimer(Clock* clock, std::chrono::milliseconds interval, TimerMode mode, QObject* context,
               std::function<void()> fn, bool deleteAfterFiring);
    void fire();

    Clock* clock_;
    std::chrono::milliseconds interval_;
    TimerMode mode_;
    std::function<void()> fn_;
    bool deleteAfterFiring_;
    bool active_ = false;
    QTimer* qtimer_ = nullptr;  // real clock only
    qint64 dueMs_ = 0;          // fake clock only: virtual time at which it fires
    quint64 armSeq_ = 0;        // fake clock only: order among timers due at the same time
};

// The source of wall time and timers for every service. Code takes Clock::instance() (or a Clock&
// handed to it) instead of QDateTime::currentDateTime() and QTimer, so that tests can install a
// FakeClock and run the 600 s periods in virtual time.
class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock();

    // UTC milliseconds since the epoch.
    virtual qint64 nowMs() const;
    // The same instant as a UTC QDateTime.
    QDateTime now() const;

    // A stopped timer, a child of `context` (which must not be null).
    ClockTimer* createTimer(std::chrono::milliseconds interval, TimerMode mode, QObject* context,
                            std::function<void()> fn);
    // A started periodic timer.
    ClockTimer* periodic(std::chrono::milliseconds interval, QObject* context, std::function<void()> fn);
    // A started single-shot timer that deletes itself after firing; cancelled when `context` dies.
    // Keep the result in a QPointer if you may want to stop it.
    ClockTimer* singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn);

    // The installed clock: a FakeClock while one exists, else the system clock.
    static Clock& instance();

protected:
    friend class ClockTimer;
    virtual void arm(ClockTimer& timer);
    virtual void disarm(ClockTimer& timer);
    static void setInstance(Clock* clock);
};

// `co_await ClockDelay{d}` suspends a coroutine for `d` on the installed clock, so that a
// FakeClock runs the wait in virtual time. The wait always ends, also when what awaited it is
// gone by then: check the owner's alive token after it.
struct ClockDelay {
    std::chrono::milliseconds delay;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}
};

// Virtual time for tests. Constructing one installs it as Clock::instance(); destroying it puts
// the previous clock back. advance() moves time forward and fires every timer that falls due, in
// order of due time (then of arming), setting now() to each timer's due time as it fires and
// draining microtasks after each callback, the way the event loop would.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    ~FakeClock() override;

    qint64 nowMs() const override;

    void advance(std::chrono::milliseconds by);
    // Moves wall time (as a change of the system clock would) without firing or moving timers.
    void setNow(const QDateTime& wallTime);
    int activeTimerCount() const;
    // Virtual time until the next active timer fires, or -1 ms when none is armed.
    std::chrono::milliseconds timeToNextTimer() const;

protected:
    void arm(ClockTimer& timer) override;
    void disarm(ClockTimer& timer) override;

private:
    ClockTimer* nextDue(qint64 limit) const;

    Clock* previous_;
    qint64 elapsedMs_ = 0;   // virtual monotonic time since construction
    qint64 wallBaseMs_;      // wall time at elapsed 0
    quint64 seq_ = 0;
    std::vector<QPointer<ClockTimer>> timers_;
};

} // namespace ch
