/*
 * Runs snack bars through the phases Hidden, Showing and Hiding with two single-shot timers.
 * enqueue() starts a bar itself only when nothing is visible. Otherwise the entry waits until the
 * display timer or a tap calls hideCurrent() and the exit timer then empties the current entry and
 * calls showNext().
 */
#include "core/ui/SnackBarQueue.h"

#include "core/theme/AppTheme.h"

#include <algorithm>

namespace ch {

SnackBarOptions SnackBarOptions::success(std::chrono::milliseconds duration)
{
    SnackBarOptions options;
    options.color = QColor::fromRgba(AppTheme::success);
    options.duration = duration;
    return options;
}

SnackBarOptions SnackBarOptions::error(std::chrono::milliseconds duration)
{
    SnackBarOptions options;
    options.color = QColor::fromRgba(AppTheme::error);
    options.duration = duration;
    return options;
}

SnackBarQueue::SnackBarQueue(QObject* parent)
    : QObject(parent)
{
    m_displayTimer.setSingleShot(true);
    m_exitTimer.setSingleShot(true);
    m_exitTimer.setInterval(kExitDuration);
    connect(&m_displayTimer, &QTimer::timeout, this, &SnackBarQueue::hideCurrent);
    connect(&m_exitTimer, &QTimer::timeout, this, [this] {
        m_phase = Phase::Hidden;
        m_current = {};
        emit currentChanged();
        showNext();
    });
}

void SnackBarQueue::enqueue(const QString& text, SnackBarOptions options)
{
    // One failure reported twice (or the same notice again before the first left) shows once.
    const auto same = [&](const Entry& e) { return e.text == text && e.options.color == options.color; };
    // A bar that is already leaving does not count, so its text can be queued again. Action and
    // duration are not compared: the entry that came first keeps its own.
    if ((m_phase == Phase::Showing && same(m_current)) || std::any_of(m_queue.cbegin(), m_queue.cend(), same))
        return;
    m_queue.push_back({text, std::move(options)});
    emit waitingChanged();
    if (m_phase == Phase::Hidden)
        showNext();
}

void SnackBarQueue::clear()
{
    // Both timers stop first, so that no late timeout acts on the emptied state; the signals wait
    // until all of it is reset.
    m_displayTimer.stop();
    m_exitTimer.stop();
    const bool hadWaiting = !m_queue.empty();
    m_queue.clear();
    const bool hadCurrent = m_phase != Phase::Hidden;
    m_phase = Phase::Hidden;
    m_current = {};
    if (hadWaiting)
        emit waitingChanged();
    if (hadCurrent)
        emit currentChanged();
}

QColor SnackBarQueue::color() const
{
    return m_current.options.color.isValid() ? m_current.options.color
                                             : QColor::fromRgba(AppTheme::snackBarBackground);
}

QColor SnackBarQueue::textColor() const
{
    if (!m_current.options.color.isValid())
        return QColor::fromRgba(AppTheme::snackBarForeground);
    // Dark text on light backgrounds (success green), white on the others.
    const QColor c = m_current.options.color.toRgb();
    // Pure green gives 0.7152 and gets the dark text; pure red gives 0.2126 and gets white.
    const qreal luminance = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    return luminance > 0.6 ? QColor::fromRgba(AppTheme::appBar) : QColor(Qt::white);
}

void SnackBarQueue::tap()
{
    if (!isTappable())
        return;
    // Copied before hiding, because a slot of currentChanged() may call clear() and empty
    // m_current. Hiding first also means that a second tap finds the bar no longer tappable.
    const auto action = m_current.options.onTap;
    hideCurrent();
    action();
}

void SnackBarQueue::hideCurrent()
{
    // A repeated call during the exit must not restart the exit timer, which would hold up the
    // next bar.
    if (m_phase != Phase::Showing)
        return;
    m_displayTimer.stop();
    m_phase = Phase::Hiding;
    emit currentChanged();
    m_exitTimer.start();
}

void SnackBarQueue::showNext()
{
    if (m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_phase = Phase::Showing;
    // Zero and negative durations both mean the standard time.
    const auto duration = m_current.options.duration.count() > 0 ? m_current.options.duration : kDisplayDuration;
    m_displayTimer.start(duration);
    emit waitingChanged();
    emit currentChanged();
}

} // namespace ch
