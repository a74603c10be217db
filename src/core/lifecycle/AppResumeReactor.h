#pragma once

#include "core/auth/AuthState.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <vector>

namespace ch {

class ProviderContainer;

// What a return to the foreground reconnects: the global gateway client (none when there is
// none) and every community-server client, in the order given.
struct ResumeTargets {
    std::function<void()> reconnectGlobal;
    std::vector<std::function<void()>> reconnectCommunity;
};

// Placed by the shell wrapper around the signed-in frame. When the application comes back to
// the foreground it revalidates the sign-in and then makes every gateway client reconnect at
// once instead of waiting for its reconnect timer.
//
// A return is the window being shown again after it was hidden (to the tray) or minimised, the
// application becoming active after it was hidden or suspended, and the machine waking from
// sleep. Mere focus changes between windows are not returns: each reaction refreshes the token
// and reconnects every gateway, which on every alt-tab would make presence flap and load the
// services for nothing. Returns less than 2 s after the last handled one are dropped (a show and
// a resume that arrive together are handled once).
class AppResumeReactor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The window whose showing counts as a return (QML: `window: Window.window`).
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
public:
    static constexpr qint64 throttleMs = 2000;

    explicit AppResumeReactor(QObject* parent = nullptr);
    // Tests give their own container (QML uses the application's), and may replace the reaction
    // that reads the state and the clients from it.
    explicit AppResumeReactor(ProviderContainer& container, std::function<void()> reaction = {},
                              QObject* parent = nullptr);

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);

    // One return to the foreground: throttled, then the reaction with the current state and
    // clients, not awaited. Public for tests and for platform signals of their own.
    Q_INVOKABLE void returnedToForeground();

    // The reaction itself: nothing unless signed in; otherwise await `revalidate` (which swallows
    // its failures), then reconnect the global client and each community-server client.
    static QCoro::Task<void> handleResumeWith(AuthState state, ResumeTargets targets,
                                              std::function<QCoro::Task<void>()> revalidate);

signals:
    void windowChanged();

private slots:
    void onPrepareForSleep(bool sleeping);

private:
    ProviderContainer& container() const;
    void onApplicationState(Qt::ApplicationState state);
    void onVisibility(QWindow::Visibility visibility);
    void react();

    std::function<void()> reaction_;
    ProviderContainer* container_ = nullptr;
    QPointer<QQuickWindow> window_;
    QWindow::Visibility lastVisibility_ = QWindow::Hidden;
    Qt::ApplicationState lastState_ = Qt::ApplicationActive;
    qint64 lastHandledMs_ = 0;
};

} // namespace ch
