#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <deque>
#include <functional>

namespace ch {

// How a snack bar looks and behaves beyond its text.
struct SnackBarOptions {
    // With an action the whole content is tappable: a tap hides the snack bar, then calls it.
    std::function<void()> onTap;
    // The background; invalid for the standard snack bar.
    QColor color;
    // How long it stays; zero for the standard time.
    std::chrono::milliseconds duration{0};

    static SnackBarOptions success(std::chrono::milliseconds duration = {});
    static SnackBarOptions error(std::chrono::milliseconds duration = {});
};

// The root messenger: shows one snack bar at a time, the others wait in order; a bar whose text
// and colour equal the one showing or one waiting is dropped. The root view's host draws
// `current*` and forwards taps to tap().
class SnackBarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use Ui.showAppSnackBar")
    Q_PROPERTY(Phase phase READ phase NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QColor color READ color NOTIFY currentChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY currentChanged)
    Q_PROPERTY(bool tappable READ isTappable NOTIFY currentChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)
public:
    // The standard display time and the time the bar takes to leave.
    static constexpr std::chrono::milliseconds kDisplayDuration{4000};
    static constexpr std::chrono::milliseconds kExitDuration{250};

    enum class Phase { Hidden, Showing, Hiding };
    Q_ENUM(Phase)

    explicit SnackBarQueue(QObject* parent = nullptr);

    void enqueue(const QString& text, SnackBarOptions options);
    // Drops the visible bar and every waiting one at once (the messenger went away).
    void clear();

    Phase phase() const { return m_phase; }
    QString text() const { return m_phase == Phase::Hidden ? QString() : m_current.text; }
    QColor color() const;
    QColor textColor() const;
    bool isTappable() const { return m_phase == Phase::Showing && bool(m_current.options.onTap); }
    int waiting() const { return int(m_queue.size()); }

    // A tap on the visible bar: with an action, hides the bar and then runs the action; without
    // one, nothing.
    Q_INVOKABLE void tap();
    // Starts hiding the visible bar; the next one follows once it has left.
    Q_INVOKABLE void hideCurrent();

signals:
    void currentChanged();
    void waitingChanged();

private:
    struct Entry {
        QString text;
        SnackBarOptions options;
    };

    void showNext();

    std::deque<Entry> m_queue;
    Entry m_current;
    Phase m_phase = Phase::Hidden;
    QTimer m_displayTimer;
    QTimer m_exitTimer;
};

} // namespace ch
