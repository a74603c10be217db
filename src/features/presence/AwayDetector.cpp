/*
 * Switches the own status between online and idle from three inputs: window events through
 * activity(), application state through lifecycleChanged(), and a 15 s timer through tick(). The
 * flag autoIdle_ records that the current idle was set here, and restoreOnline() acts only while
 * it is set. Where the system idle time is supported, window input alone does not end the idle;
 * the next tick or the application becoming active does. AfkDetectorItem owns a detector and feeds
 * it the events of one window.
 */
#include "features/presence/AwayDetector.h"

#include "core/auth/AuthNotifier.h"
#include "core/services/AppLifecycle.h"
#include "features/presence/PresenceNotifier.h"
#include "features/common/VoiceContract.h"
#include "platform/SystemIdle.h"

#include <QEvent>
#include <QGuiApplication>

namespace ch {

using namespace std::chrono_literals;

IdleSource IdleSource::system()
{
    return IdleSource{[] { return systemIdleSupported(); }, [] { return systemIdleDuration(); }};
}

AwayDetector::AwayDetector(ProviderContainer& container, IdleSource idle, Clock* clock, QObject* parent)
    : QObject(parent), container_(container), idle_(std::move(idle)), clock_(clock ? *clock : Clock::instance())
{
    lastActivityMs_ = clock_.nowMs();
    // Asked once, so the choice between system idle time and window input holds for the detector's
    // lifetime. A source without a supported function counts as unsupported.
    osIdleSupported_ = idle_.supported && idle_.supported();
    // The user picked a status by hand (idle too) while the automatic idle held.
    ownStatusWatch_ = container_.listen(presenceNotifierProvider, [this](const PresenceState* before, const PresenceState& now) {
        // Only chooseOwnStatus() raises ownChoices. The detector's own changes go through
        // applyPresence(), which leaves the count alone, so they do not clear the flag.
        if (before && before->ownChoices != now.ownChoices)
            autoIdle_ = false;
    });
    const std::shared_ptr<AppLifecycle> lifecycle = container_.read(appLifecycleProvider);
    QObject::connect(lifecycle.get(), &AppLifecycle::stateChanged, this,
                     [this](Qt::ApplicationState state) { lifecycleChanged(state); });
    timer_ = clock_.periodic(15s, this, [this] { tick(); });
}

AwayDetector::~AwayDetector() = default;

std::optional<QString> AwayDetector::ownId() const
{
    return container_.read(currentUserIdProvider);
}

// Signed out reads as offline, which matches neither the online nor the idle test below.
UserStatus AwayDetector::ownStatus() const
{
    const std::optional<QString> me = ownId();
    return me ? container_.read(presenceNotifierProvider).getPresence(*me) : UserStatus::offline;
}

void AwayDetector::setStatus(UserStatus status)
{
    const std::optional<QString> me = ownId();
    if (!me)
        return;
    PresenceNotifier& presence = container_.read(presenceNotifierProvider.notifier());
    // Two steps, because updatePresence() only sends and applyPresence() only changes the local
    // map. Using chooseOwnStatus() instead would count as a pick by hand and clear autoIdle_.
    presence.updatePresence(status);
    presence.applyPresence(*me, status);
}

bool AwayDetector::inServerVoice() const
{
    return container_.read(serverVoiceConnectedProvider)();
}

void AwayDetector::activity()
{
    lastActivityMs_ = clock_.nowMs();
    // With system idle time the return is left to tick(), which would otherwise compete with this
    // path.
    if (!osIdleSupported_ && autoIdle_)
        restoreOnline();
}

void AwayDetector::restoreOnline()
{
    if (!ownId())
        return;
    // The flag alone is not enough: if the status is no longer idle, going online would overwrite
    // a status set elsewhere.
    if (autoIdle_ && ownStatus() == UserStatus::idle) {
        autoIdle_ = false;
        setStatus(UserStatus::online);
    }
}

// Skips the ten-minute wait when the application is hidden, since a hidden window gets no input to
// measure. With system idle time, hiding says nothing about the user being away, so tick()
// decides.
void AwayDetector::idleAtOnce()
{
    if (osIdleSupported_ || !ownId() || autoIdle_ || inServerVoice()
        || ownStatus() != UserStatus::online)
        return;
    autoIdle_ = true;
    setStatus(UserStatus::idle);
}

void AwayDetector::lifecycleChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        lastActivityMs_ = clock_.nowMs();
        if (autoIdle_)
            restoreOnline();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        idleAtOnce();
        break;
    // Losing focus is not treated as leaving; the user may be working in another window.
    case Qt::ApplicationInactive:
        break;
    }
}

void AwayDetector::tick()
{
    ++ticks_;
    if (!ownId())
        return;
    // Voice comes before the idle time, so joining a server channel ends an automatic idle by the
    // next tick and blocks a new one.
    if (inServerVoice()) {
        if (autoIdle_)
            restoreOnline();
        return;
    }
    std::chrono::milliseconds idleFor(clock_.nowMs() - lastActivityMs_);
    // An empty system reading falls back to the time since the last window input.
    if (osIdleSupported_ && idle_.duration)
        if (const std::optional<std::chrono::milliseconds> os = idle_.duration())
            idleFor = *os;
    if (autoIdle_) {
        // The return is checked on every tick, so recent system input is noticed within about 15
        // s.
        if (idleFor < 60s)
            restoreOnline();
        return;
    }
    // Four ticks of 15 s make one check a minute. With the 600 s threshold, idle therefore starts
    // between 600 s and about 660 s after the last input.
    if (ticks_ % 4 != 0)
        return;
    if (policy_.idleTransition(ownStatus(), idleFor) == UserStatus::idle) {
        autoIdle_ = true;
        setStatus(UserStatus::idle);
    }
}

// ---- The view ------------------------------------------------------------------------------

AfkDetectorItem::AfkDetectorItem(QObject* parent) : QObject(parent)
{
    // Without an application container there is no detector, and autoIdle() stays false.
    if (ProviderContainer::hasApp())
        detector_ = std::make_unique<AwayDetector>(ProviderContainer::app());
}

AfkDetectorItem::~AfkDetectorItem()
{
    // window_ is a QPointer, so it is null here if the window was destroyed first.
    if (window_)
        window_->removeEventFilter(this);
}

void AfkDetectorItem::setWindow(QQuickWindow* window)
{
    if (window == window_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
    emit windowChanged();
}

bool AfkDetectorItem::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (detector_) {
            // Mouse moves arrive in great numbers; comparing the flag before and after emits the
            // signal only when the input really ended the idle.
            const bool before = detector_->autoIdle();
            detector_->activity();
            if (before != detector_->autoIdle())
                emit autoIdleChanged();
        }
        break;
    default:
        break;
    }
    // The base implementation returns false, so the event goes on to the window.
    return QObject::eventFilter(watched, event);
}

} // namespace ch
