#include "features/auth/AuthScreenModel.h"

#include <QQuickItem>
#include <QQuickWindow>

#include "core/auth/AuthNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/auth/AuthScreensLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcAuthScreens, "corvidhall.auth.screens")

namespace {
const AuthState& initialState()
{
    static const AuthState state{AuthInitial{}};
    return state;
}
} // namespace

AuthScreenModel::AuthScreenModel(QObject* parent) : QObject(parent) {}

AuthScreenModel::~AuthScreenModel() = default;

void AuthScreenModel::setRouter(Router* router)
{
    if (router_ == router)
        return;
    router_ = router;
    emit routerChanged();
}

void AuthScreenModel::attach()
{
    if (attached_)
        return;
    attached_ = true;
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    if (!container_) {
        qCWarning(lcAuthScreens) << "[AUTH] screen without a provider container: the form does nothing";
        return;
    }
    QPointer<AuthScreenModel> self(this);
    stateSubscription_ = container_->listen(authNotifierProvider, [self](const AuthState* previous, const AuthState& next) {
        if (!self)
            return;
        self->onAuthState(previous, next);
        if (self)
            emit self->authStateChanged();
    });
    emit attachedChanged();
    emit authStateChanged();
    attached();
}

const AuthState& AuthScreenModel::authState() const
{
    return container_ ? container_->read(authNotifierProvider) : initialState();
}

AuthNotifier& AuthScreenModel::notifier() const
{
    return container_->read(authNotifierProvider.notifier());
}

QString AuthScreenModel::stateKind() const
{
    return authStateName(authState());
}

bool AuthScreenModel::isLoading() const
{
    return std::holds_alternative<AuthLoading>(authState());
}

QString AuthScreenModel::errorMessage() const
{
    const auto* error = std::get_if<AuthError>(&authState());
    return error ? error->message : QString();
}

QVariantMap AuthScreenModel::fieldErrors() const
{
    QVariantMap map;
    if (const auto* refused = std::get_if<AuthValidationError>(&authState())) {
        for (auto it = refused->fieldErrors.cbegin(); it != refused->fieldErrors.cend(); ++it)
            map.insert(it.key(), it.value());
    }
    return map;
}

void AuthScreenModel::onAuthState(const AuthState*, const AuthState&) {}

void AuthScreenModel::go(const QString& location)
{
    if (router_)
        router_->go(location);
    else
        qCWarning(lcAuthScreens) << "[AUTH] screen without a router cannot move on";
}

void AuthScreenModel::pageReady(QQuickItem* page)
{
    if (!page || pageShown_)
        return;
    if (page->window()) {
        afterFirstFrame(page);
        return;
    }
    QPointer<AuthScreenModel> self(this);
    QPointer<QQuickItem> item(page);
    connect(page, &QQuickItem::windowChanged, this, [self, item](QQuickWindow* window) {
        if (self && item && window)
            self->afterFirstFrame(item);
    }, Qt::SingleShotConnection);
}

void AuthScreenModel::afterFirstFrame(QQuickItem* page)
{
    QQuickWindow* window = page->window();
    if (pageShown_ || !window)
        return;
    pageShown_ = true;
    QPointer<AuthScreenModel> self(this);
    connect(window, &QQuickWindow::frameSwapped, this, [self] {
        if (self)
            self->pageShown();
    }, Qt::SingleShotConnection);
    window->update();
}

} // namespace ch
