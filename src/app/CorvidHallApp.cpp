#include "app/CorvidHallApp.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "core/diagnostics/ErrorLog.h"
#include "core/router/RouterProvider.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

Q_LOGGING_CATEGORY(lcApp, "corvidhall.app")

namespace ch {

CorvidHallApp::CorvidHallApp(ProviderContainer& container, QStringList launchArguments, QObject* parent)
    : QObject(parent), container_(container), launchArguments_(std::move(launchArguments))
{
}

CorvidHallApp::~CorvidHallApp() = default;

bool CorvidHallApp::run()
{
    router_ = container_.read(routerProvider);
    language_.follow(container_);

    engine_ = std::make_unique<QQmlApplicationEngine>();
    attachEngine(engine_.get());
    language_.registerEngine(engine_.get());
    engine_->addImportPath(QStringLiteral("qrc:/"));
    engine_->setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router_.get())}});
    engine_->load(QUrl(QStringLiteral("qrc:/CorvidHall/App/Main.qml")));
    QQuickWindow* shown = window();
    if (!shown)
        return false;
    // No session layer stands behind the sign-in state yet, so once the window is up the client
    // counts as signed out and the router moves from the splash page to sign-in.
    scheduleMicrotask([this] {
        container_.read(routerAuthViewProvider.notifier())
            .set(RouterAuthView{QStringLiteral("AuthUnauthenticated"), false, false});
    });
    connect(shown, &QQuickWindow::frameSwapped, this, [this] {
        qCDebug(lcApp).noquote() << QStringLiteral("[startup] first frame: ") + router_->location();
        emit firstFrameShown();
    }, Qt::SingleShotConnection);
    return true;
}

QQuickWindow* CorvidHallApp::window() const
{
    if (!engine_ || engine_->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
}

} // namespace ch
