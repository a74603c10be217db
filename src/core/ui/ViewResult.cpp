#include "core/ui/ViewResult.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>

#include "core/ui/UiLog.h"

namespace ch {

// Waits for finish(). Always a named local in the coroutine: GCC 12 may destroy a temporary
// awaiter of a co_await expression twice.
struct ViewResult::Awaiter {
    ViewResult* owner;
    QVariant value;
    bool suspended = false;

    bool await_ready() const noexcept { return owner->m_done; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        suspended = true;
        owner->m_waiters.push_back({handle, &value});
    }
    // Once resumed the owner may be gone; the value was handed over before.
    QVariant await_resume() { return suspended ? value : owner->m_value; }
};

ViewResult::ViewResult(const QString& kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
{
    // Returned to QML from the routines; it deletes itself, never the garbage collector.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ViewResult::~ViewResult()
{
    // Whoever waits hears "none" rather than waiting forever.
    finish({});
    if (!m_delivered)
        deliver();
}

void ViewResult::then(const QJSValue& callback)
{
    if (!callback.isCallable()) {
        qCWarning(lcUi) << "ViewResult.then() needs a function";
        return;
    }
    m_callbacks.push_back({callback, qjsEngine(this)});
    if (m_done && m_delivered) {
        // Already delivered: run this one on its own, later, as a promise would.
        m_delivered = false;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void ViewResult::close(const QVariant& value)
{
    if (!m_done)
        emit closeRequested(value);
}

void ViewResult::attachView(QObject* view)
{
    m_view = view;
    emit viewChanged();
}

void ViewResult::finish(const QVariant& value)
{
    if (m_done)
        return;
    m_done = true;
    m_value = value;
    m_view = nullptr;
    emit viewChanged();
    emit finished(m_value);
    QMetaObject::invokeMethod(this, [this] {
        deliver();
        deleteLater();
    }, Qt::QueuedConnection);
}

void ViewResult::deliver()
{
    if (m_delivered)
        return;
    m_delivered = true;
    auto callbacks = std::exchange(m_callbacks, {});
    auto waiters = std::exchange(m_waiters, {});
    const QVariant value = m_value;
    for (auto& callback : callbacks) {
        if (!callback.engine)
            continue;
        const QJSValue outcome = callback.function.call({callback.engine->toScriptValue(value)});
        if (outcome.isError())
            qCWarning(lcUi).noquote() << "A view result callback failed:" << outcome.toString();
    }
    for (const auto& waiter : waiters) {
        *waiter.slot = value;
        waiter.handle.resume();
    }
}

QCoro::Task<QVariant> ViewResult::result()
{
    Awaiter awaiter{this, {}, false};
    QVariant value = co_await awaiter;
    co_return value;
}

} // namespace ch
