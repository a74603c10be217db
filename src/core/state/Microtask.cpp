/*
 * Keeps one queue of callables per thread and drains it from a custom event that the queue posts
 * to itself. The posted_ flag stays set until that event arrives, so a burst of pushes costs a
 * single event. A manual drain leaves the event in flight; it later finds an empty queue or
 * whatever was pushed since.
 */
#include "core/state/Microtask.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QObject>

#include <deque>
#include <exception>
#include <memory>

namespace ch {
namespace {

Q_LOGGING_CATEGORY(lcMicrotask, "ch.state.microtask")

QEvent::Type drainEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// One per thread. The posted event carries no data; handling it drains whatever is queued then.
class MicrotaskQueue final : public QObject {
public:
    void push(std::function<void()> task)
    {
        tasks_.push_back(std::move(task));
        if (!posted_) {
            posted_ = true;
            QCoreApplication::postEvent(this, new QEvent(drainEventType()), Qt::HighEventPriority);
        }
    }

    void drain()
    {
        while (!tasks_.empty()) {
            // Taken off the queue before it runs, because a task may push more tasks or drain
            // again; a nested drain then goes on with the next task instead of repeating this one.
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            try {
                task();
            } catch (const std::exception& e) {
                qCWarning(lcMicrotask).noquote() << "[microtask] a task threw:" << e.what();
            } catch (...) {
                qCWarning(lcMicrotask) << "[microtask] a task threw a non-standard exception";
            }
        }
    }

    int size() const { return static_cast<int>(tasks_.size()); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == drainEventType()) {
            // Cleared before draining, so a task pushed during the drain posts another event,
            // which usually finds the queue already emptied by this loop.
            posted_ = false;
            drain();
            return true;
        }
        return QObject::event(e);
    }

private:
    std::deque<std::function<void()>> tasks_;
    bool posted_ = false;
};

MicrotaskQueue& queue()
{
    thread_local std::unique_ptr<MicrotaskQueue> q = std::make_unique<MicrotaskQueue>();
    return *q;
}

} // namespace

void scheduleMicrotask(std::function<void()> task)
{
    if (task)
        queue().push(std::move(task));
}

void drainMicrotasks()
{
    queue().drain();
}

int pendingMicrotasks()
{
    return queue().size();
}

} // namespace ch
