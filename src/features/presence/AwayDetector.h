#pragma once

#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Subscription.h"
#include "models/User.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace ch {

// The rule: idle when the status is online and the user has been idle for at least
// the threshold; otherwise nothing.
struct AfkPolicy {
    std::chrono::milliseconds threshold{std::chrono::seconds(600)};
    std::optional<UserStatus> idleTransition(UserStatus status, std::chrono::milliseconds idleFor) const
    {
        if (status == UserStatus::online && idleFor >= threshold)
            return UserStatus::idle;
        return std::nullopt;
    }
};

// Where the system idle time comes from (the platform's SystemIdle by default; tests fake it).
struct IdleSource {
    std::function<bool()> supported;
    std::function<std::optional<std::chrono::milliseconds>()> duration;
    static IdleSource system();
};

// The away detector without its view: sets the own status to idle after ten minutes
// without input and back to online when the user returns, only where the status was online and
// only for an idle it set itself; never while connected to server voice. A 15 s tick; the idle
// check on every fourth tick; with the system idle time available that time decides, otherwise
// the last input seen in the window.
//
// When the user picks a status by hand while the automatic idle is in force, the detector forgets
// that it set idle: the picked status stays as picked, and idle can come again later.
class AwayDetector : public QObject {
    Q_OBJECT
public:
    AwayDetector(ProviderContainer& container, IdleSource idle = IdleSource::system(), Clock* clock = nullptr,
                 QObject* parent = nullptr);
    ~AwayDetector() override;

    // Pointer or key input in the window.
    void activity();
    void lifecycleChanged(Qt::ApplicationState state);
    void tick();

    bool autoIdle() const { return autoIdle_; }
    bool osIdleSupported() const { return osIdleSupported_; }
    int ticks() const { return ticks_; }

private:
    std::optional<QString> ownId() const;
    UserStatus ownStatus() const;
    void setStatus(UserStatus status);
    void restoreOnline();
    void idleAtOnce();
    // Connected to server voice (a direct-message call does not count).
    bool inServerVoice() const;

    ProviderContainer& container_;
    IdleSource idle_;
    Clock& clock_;
    AfkPolicy policy_;
    bool autoIdle_ = false;
    bool osIdleSupported_ = false;
    int ticks_ = 0;
    qint64 lastActivityMs_ = 0;
    ClockTimer* timer_ = nullptr;
    Subscription ownStatusWatch_;
    Subscription lifecycleWatch_;
};

// The away detector for QML: follows every pointer and key event of `window` without taking any,
// and the application's lifecycle; runs on the app's provider container.
//
//   AfkDetector { window: wrapper.Window.window }
class AfkDetectorItem : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AfkDetector)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool autoIdle READ autoIdle NOTIFY autoIdleChanged)
public:
    explicit AfkDetectorItem(QObject* parent = nullptr);
    ~AfkDetectorItem() override;

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    bool autoIdle() const { return detector_ && detector_->autoIdle(); }

signals:
    void windowChanged();
    void autoIdleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> window_;
    std::unique_ptr<AwayDetector> detector_;
};

} // namespace ch
