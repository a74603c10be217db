#include "app/CorvidHallApp.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSslSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

#include <memory>

#include "core/diagnostics/ErrorLog.h"
#include "app/FirstViewFonts.h"
#include "app/RootServices.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/RouterBinding.h"
#include "core/auth/SessionHintProvider.h"
#include "core/router/RouterProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/theme/IconFont.h"

Q_LOGGING_CATEGORY(lcApp, "corvidhall.app")

namespace ch {

CorvidHallApp::CorvidHallApp(ProviderContainer& container, QStringList launchArguments, QObject* parent)
    : QObject(parent), container_(container), launchArguments_(std::move(launchArguments))
{
}

CorvidHallApp::~CorvidHallApp()
{
    // A start that ends early (a second copy handing over) must not take the application object,
    // and the font database with it, away under the worker.
    fontsAdded_.waitForFinished();
}

void CorvidHallApp::startLoading()
{
    if (engine_)
        return;
    // The font database is filled (fontconfig reads its configuration and caches) by a worker
    // while the loader thread reads the first imports, where the controls' style needs it; the
    // icon font is added with it, before there is a window (a font added later makes every window
    // drop its font caches and lay out all of its text again).
    fontsAdded_ = QtConcurrent::run([] { iconFontFamily(); });
    // The window's types are read and compiled on the engine's loader thread, the longest stretch
    // of start-up, so it begins before anything else and the rest of start-up overlaps it. A plain
    // engine: the application engine's file selector would look for a variant of every file the
    // loader reads.
    engine_ = std::make_unique<QQmlEngine>();
    attachEngine(engine_.get());
    engine_->addImportPath(QStringLiteral("qrc:/"));
    qCDebug(lcApp) << "[startup] engine made";
    // Whether a session is stored, as the preferences remember it: the token store (the Secret
    // Service over D-Bus) takes its time to say, and start-up need not wait for it to begin.
    const std::shared_ptr<PreferenceStore> preferences = container_.read(preferenceStoreProvider);
    hint_ = ResilientSecureStorage::sessionHint(*preferences);
    // A profile that remembers nothing at all is a first start: treated as one that remembers no
    // session, so the sign-in page is drawn first and the token store read right after it (a
    // session stored after all is still found then). Preferences without the hint (an update from
    // a build that kept none) still wait for the token store.
    if (hint_ == ResilientSecureStorage::SessionHint::Unknown && preferences->keys().isEmpty()) {
        hint_ = ResilientSecureStorage::SessionHint::NoSession;
        container_.read(authNoSessionExpectedProvider.notifier()).set(true);
    }
    // While a stored session is read this thread is idle; work the first view would otherwise do
    // while it is made is done then (see EnumTables.qml). Its file is tiny and goes first. Without
    // a stored session this thread does not wait; done beside the loader thread, such work (type
    // data, fonts) slows the loader more than it saves the first view.
    if (hint_ != ResilientSecureStorage::SessionHint::NoSession) {
        enumTables_ = prepareWhileIdle(QUrl(QStringLiteral("qrc:/CorvidHall/App/EnumTables.qml")));
        QTimer::singleShot(0, this, [] { loadFirstViewFonts(); });
    }
    windowAhead_ = std::make_unique<QQmlComponent>(engine_.get(), QUrl(QStringLiteral("qrc:/CorvidHall/App/Main.qml")),
                                                   QQmlComponent::Asynchronous);
}

bool CorvidHallApp::run()
{
    startLoading();
    router_ = container_.read(routerProvider);
    // With a stored session the shell's first pages compile meanwhile too, and the TLS backend
    // starts before the first request needs it; with none the sign-in page shows without waiting
    // for the token store.
    const auto hint = hint_;
    QList<QUrl> urls;
    if (hint == ResilientSecureStorage::SessionHint::Session) {
        urls += pageUrlsAt(QStringLiteral("/"));
        startTlsBackend();
    } else if (hint == ResilientSecureStorage::SessionHint::NoSession) {
        urls += pageUrlsAt(QStringLiteral("/login"));
    }
    const std::vector<std::unique_ptr<QQmlComponent>> ahead = compileAhead(urls);

    // The router follows the sign-in state from here on; binding it builds the authentication
    // notifier, whose restore of the stored session starts right after this event, or, with none
    // expected, after the first frame.
    const auto releaseStoredSessionRead = [this] {
        container_.read(authStoredSessionReadHeldProvider.notifier()).set(false);
    };
    if (hint == ResilientSecureStorage::SessionHint::NoSession) {
        container_.read(authStoredSessionReadHeldProvider.notifier()).set(true);
        // A window that is never exposed (started minimised by the desktop) draws no frame: the
        // read waits for it no longer than this.
        QTimer::singleShot(1000, this, releaseStoredSessionRead);
    }
    keptAlive_.push_back(bindRouterToAuthState(container_));
    for (Subscription& kept : startRootServices(container_))
        keptAlive_.push_back(std::move(kept));
    language_.follow(container_);
    language_.registerEngine(engine_.get());
    if (hint != ResilientSecureStorage::SessionHint::NoSession)
        awaitStoredSession();
    // Added by now (see startLoading()).
    iconFontFamily();
    qCDebug(lcApp) << "[startup] stored session read";
    // The first location is resolved now, so that the first page's types compile on the loader
    // thread while this one makes the window.
    router_->start();
    const std::vector<std::unique_ptr<QQmlComponent>> pagesAhead = compileAhead(pageUrlsAt(router_->location()));

    const bool made = makeWindow();
    enumTables_.reset();
    if (!made)
        return false;
    qCDebug(lcApp) << "[startup] window made";
    QQuickWindow* shown = window_.get();
    connect(shown, &QQuickWindow::frameSwapped, this, [this, releaseStoredSessionRead] {
        qCDebug(lcApp).noquote() << QStringLiteral("[startup] first frame: ") + router_->location();
        releaseStoredSessionRead();
        emit firstFrameShown();
    }, Qt::SingleShotConnection);
    // The first frame of a page a person can use (sign-in, or the shell), not the splash:
    // start-up is measured to this line.
    auto usable = std::make_shared<QMetaObject::Connection>();
    *usable = connect(shown, &QQuickWindow::frameSwapped, this, [this, usable] {
        // Frames already queued from the render thread still arrive after the disconnect.
        if (!*usable)
            return;
        const QString path = router_->path();
        if (path.isEmpty() || path == QLatin1String("/splash"))
            return;
        qCDebug(lcApp).noquote() << QStringLiteral("[startup] first usable frame: ") + router_->location();
        disconnect(*usable);
        *usable = QMetaObject::Connection();
    });
    return true;
}

bool CorvidHallApp::makeWindow()
{
    // A component made now waits for the loader thread if it is still compiling the window's
    // types, handling only the loader's messages: the event queue (a signed-in session's first
    // requests, its gateways) waits until the window is there.
    QQmlComponent component(engine_.get(), windowAhead_->url());
    if (!component.isReady()) {
        qCWarning(lcApp).noquote() << "[startup] the window cannot be made:" << component.errorString();
        return false;
    }
    QObject* made = component.createWithInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router_.get())}});
    window_.reset(qobject_cast<QQuickWindow*>(made));
    if (!window_) {
        delete made;
        return false;
    }
    return true;
}

std::vector<std::unique_ptr<QQmlComponent>> CorvidHallApp::compileAhead(const QList<QUrl>& urls)
{
    // A component holds its compiled type in the engine's cache until it goes; the window's own
    // synchronous load then finds it there (or waits for the loader thread to finish it).
    std::vector<std::unique_ptr<QQmlComponent>> components;
    for (const QUrl& url : urls)
        components.push_back(std::make_unique<QQmlComponent>(engine_.get(), url, QQmlComponent::Asynchronous));
    return components;
}

std::unique_ptr<QQmlComponent> CorvidHallApp::prepareWhileIdle(const QUrl& url)
{
    // Made and dropped as soon as the loader thread has it ready, when this thread next runs its
    // event loop; a start that never waits never makes it.
    auto component = std::make_unique<QQmlComponent>(engine_.get(), url, QQmlComponent::Asynchronous);
    connect(component.get(), &QQmlComponent::statusChanged, this, [component = component.get()](QQmlComponent::Status status) {
        if (status == QQmlComponent::Ready)
            delete component->create();
    });
    return component;
}

QList<QUrl> CorvidHallApp::pageUrlsAt(const QString& location) const
{
    const RouteMatch match = matchLocation(location);
    QList<QUrl> urls{router_->pageUrl(match.page.name)};
    for (const PageSpec& page : match.shellPages) {
        if (const QUrl url = router_->pageUrl(page.name); !urls.contains(url))
            urls.append(url);
    }
    return urls;
}

void CorvidHallApp::startTlsBackend()
{
    // Loading the TLS backend and starting OpenSSL costs the first request over a dozen
    // milliseconds, even over plain HTTP. Loading is guarded inside Qt, so a worker can do it while
    // this thread waits. Only with a stored session: a signed-out start makes no request that needs
    // it before the sign-in.
    QThreadPool::globalInstance()->start([] { QSslSocket::supportsSsl(); });
}

void CorvidHallApp::awaitStoredSession()
{
    // The window is made once the stored session has been read and checked, so that its first
    // page is the one a person can use (the sign-in page, or the shell) instead of the splash. A
    // slow token store or service does not keep the window away: after this long the splash shows.
    constexpr int maxWaitMs = 250;
    const auto decided = [](const AuthState& state) { return !std::holds_alternative<AuthInitial>(state); };
    if (decided(container_.read(authNotifierProvider)))
        return;
    QEventLoop loop;
    const Subscription watch = container_.listen(authNotifierProvider, [&](const AuthState*, const AuthState& next) {
        if (decided(next))
            loop.quit();
    });
    QTimer::singleShot(maxWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickWindow* CorvidHallApp::window() const
{
    return window_.get();
}

} // namespace ch
