#pragma once

#include "core/state/AliveToken.h"
#include "core/state/Subscription.h"

#include <QObject>

#include <utility>
#include <vector>

namespace ch {

namespace detail {
class NotifierHook;
} // namespace detail

// The untyped half of a notifier: the changed() signal, the disposed flag and the alive token.
//
// changed() is emitted once after the operation that replaced the state has finished (as a
// microtask), however many replacements it made; several replacements within one synchronous step
// therefore reach Qt connections as the last one. The provider container learns of every
// replacement at once, so reads through it are never stale.
//
// Disposal (by the provider container, when the provider is invalidated, rebuilt or no longer
// used) happens before the object is deleted: isDisposed() turns true, alive tokens expire,
// subscriptions handed to own() are cancelled and the direct child QTimers and ClockTimers are
// stopped. The object itself is deleted later, from the event loop, so a method of it that is
// still running (or a coroutine of it that resumes late and checks its token) stays safe.
class NotifierBase : public QObject {
    Q_OBJECT
public:
    ~NotifierBase() override;

    bool isDisposed() const { return disposed_; }
    // Copy before every co_await; test after it. False once this notifier has been disposed.
    AliveToken aliveToken() const { return alive_.token(); }

    // Keeps a subscription until disposal. Prefer this to a Subscription member: a member would
    // keep delivering to a disposed notifier until it is deleted.
    void own(Subscription subscription);

signals:
    void changed();
    void disposed();

protected:
    explicit NotifierBase(QObject* parent = nullptr);

    // Called by Notifier<State>::setState after the state was replaced.
    void stateReplaced();

private:
    friend class detail::NotifierHook;
    void dispose();

    AliveFlag alive_;
    detail::NotifierHook* hook_ = nullptr;
    std::vector<Subscription> owned_;
    bool disposed_ = false;
    bool signalPending_ = false;
};

// A notifier owning one immutable State that it replaces whole. Every replacement counts as a
// change, even by an equal value: listeners that must hear "one signed-in state replaced another"
// rely on it. (Computed providers and selections, by contrast, notify only when their value
// differs.)
//
//   class LocaleNotifier : public ch::Notifier<LocaleState> {
//       Q_OBJECT
//   public:
//       explicit LocaleNotifier(ch::Ref& ref);
//       void setLocale(QString code) { setState(state().copyWith(code)); }
//   };
template <class State>
class Notifier : public NotifierBase {
public:
    using StateType = State;

    const State& state() const { return state_; }

protected:
    explicit Notifier(State initial, QObject* parent = nullptr) : NotifierBase(parent), state_(std::move(initial)) {}

    // Replaces the state (ignored, with a warning, after disposal).
    void setState(State next)
    {
        if (isDisposed()) {
            warnSetStateAfterDispose();
            return;
        }
        state_ = std::move(next);
        stateReplaced();
    }

    template <class F>
    void updateState(F&& f)
    {
        setState(std::forward<F>(f)(std::as_const(state_)));
    }

private:
    void warnSetStateAfterDispose() const;
    State state_;
};

// A notifier whose state is set from outside (the state of a StateProvider).
template <class T>
class StateController final : public Notifier<T> {
public:
    explicit StateController(T initial) : Notifier<T>(std::move(initial)) {}
    void set(T value) { this->setState(std::move(value)); }
    template <class F>
    void update(F&& f)
    {
        this->updateState(std::forward<F>(f));
    }
};

namespace detail {
void warnNotifierSetStateAfterDispose(const QObject* notifier);

// The provider container's ear on a notifier it owns.
class NotifierHook {
public:
    virtual void notifierReplaced() = 0;

protected:
    ~NotifierHook() = default;
    static void attach(NotifierBase& n, NotifierHook* hook) { n.hook_ = hook; }
    static void dispose(NotifierBase& n) { n.dispose(); }
};
} // namespace detail

template <class State>
void Notifier<State>::warnSetStateAfterDispose() const
{
    detail::warnNotifierSetStateAfterDispose(this);
}

} // namespace ch
