#pragma once

#include <QFuture>
#include <QLoggingCategory>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

#include "core/locale/LanguageController.h"
#include "core/state/Subscription.h"
#include "core/storage/ResilientSecureStorage.h"

class QQmlEngine;
class QQmlComponent;
class QQuickWindow;

Q_DECLARE_LOGGING_CATEGORY(lcApp)

namespace ch {

class ProviderContainer;
class Router;

// The root view: keeps the long-lived services alive for the life of the window, holds the one
// router, follows the chosen language (switching every text in place, without rebuilding the
// router or the kept services) and shows the routed application with its page overlays, the
// build badge and the update banner.
class CorvidHallApp : public QObject {
    Q_OBJECT
public:
    CorvidHallApp(ProviderContainer& container, QStringList launchArguments, QObject* parent = nullptr);
    ~CorvidHallApp() override;

    // Starts compiling the window's types in the background (run() does it when not done yet).
    void startLoading();
    // Makes the window; false when its QML could not be loaded.
    bool run();

    QQuickWindow* window() const;
    QQmlEngine& engine() const { return *engine_; }
    LanguageController& language() { return language_; }
    Router& router() const { return *router_; }

signals:
    // The first frame of the first page has been drawn.
    void firstFrameShown();

private:
    void awaitStoredSession();
    // Makes the window; false when it cannot be made.
    bool makeWindow();
    // Starts reading and compiling the components at `urls` on the engine's loader thread.
    std::vector<std::unique_ptr<QQmlComponent>> compileAhead(const QList<QUrl>& urls);
    // Starts loading the component at `url` and makes (and drops) one object of it once it is
    // ready, when this thread is idle; nothing is made if the component goes first.
    std::unique_ptr<QQmlComponent> prepareWhileIdle(const QUrl& url);
    // The components of the pages `location` shows (without redirects).
    QList<QUrl> pageUrlsAt(const QString& location) const;
    void startTlsBackend();

    ProviderContainer& container_;
    QStringList launchArguments_;
    LanguageController language_;
    std::shared_ptr<Router> router_;
    std::unique_ptr<QQmlEngine> engine_;
    ResilientSecureStorage::SessionHint hint_ = ResilientSecureStorage::SessionHint::Unknown;
    // The font database filling on a worker (see startLoading()).
    QFuture<void> fontsAdded_;
    // Made once while a stored session is read (see EnumTables.qml).
    std::unique_ptr<QQmlComponent> enumTables_;
    // Holds the window's type while it compiles ahead.
    std::unique_ptr<QQmlComponent> windowAhead_;
    // Goes before the engine.
    std::unique_ptr<QQuickWindow> window_;
    std::vector<Subscription> keptAlive_;
};

} // namespace ch
