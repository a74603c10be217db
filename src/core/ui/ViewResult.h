#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <coroutine>
#include <vector>

class QJSEngine;

namespace ch {

// The result of a view opened through the view routines: it finishes once, with the value the
// view was closed with (none when it was dismissed, or when there was nowhere to open it).
//
// QML:  Ui.showAppDialog(confirm).then(function(value) { … })
// C++:  const QVariant value = co_await Ui->showAppDialog(url)->result();
//
// Callbacks and awaiting coroutines run after the view has closed, from the event loop. The
// object deletes itself once they have run; keep a QPointer to hold on to it.
class ViewResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened views return their result")
    // "dialog", "sheet", "menu", "fullscreen" or "settings".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool done READ isDone NOTIFY finished)
    Q_PROPERTY(QVariant value READ value NOTIFY finished)
    // The popup that shows the view while it is open.
    Q_PROPERTY(QObject* view READ view NOTIFY viewChanged)
public:
    explicit ViewResult(const QString& kind, QObject* parent = nullptr);
    ~ViewResult() override;

    QString kind() const { return m_kind; }
    bool isDone() const { return m_done; }
    QVariant value() const { return m_value; }
    QObject* view() const { return m_view; }

    // Calls `callback(value)` when the view has closed (also when it already has).
    Q_INVOKABLE void then(const QJSValue& callback);
    // Asks the view to close with `value`.
    Q_INVOKABLE void close(const QVariant& value = {});

    // For the host that shows the view.
    Q_INVOKABLE void attachView(QObject* view);
    Q_INVOKABLE void finish(const QVariant& value = {});

    // The value, once the view has closed.
    QCoro::Task<QVariant> result();

signals:
    // Emitted at once when the view has closed (before callbacks and coroutines run).
    void finished(const QVariant& value);
    void closeRequested(const QVariant& value);
    void viewChanged();

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        QVariant* slot;
    };
    struct Callback {
        QJSValue function;
        QPointer<QJSEngine> engine;
    };
    struct Awaiter;

    void deliver();

    QString m_kind;
    bool m_done = false;
    bool m_delivered = false;
    QVariant m_value;
    QPointer<QObject> m_view;
    std::vector<Callback> m_callbacks;
    std::vector<Waiter> m_waiters;
};

} // namespace ch
