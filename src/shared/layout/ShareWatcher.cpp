/*
 * Turns incoming shared payloads into openShare signals, or holds one back until sign-in. Both
 * constructors end in start(), which subscribes to the payload stream and to the auth state. The
 * stream feeds arrived(), the auth state releases pending_, and both paths meet in open().
 */
#include "shared/layout/ShareWatcher.h"

#include "core/auth/AuthNotifier.h"

namespace ch {

ShareWatcher::ShareWatcher(QObject* parent) : ShareWatcher(ProviderContainer::app(), parent) {}

ShareWatcher::ShareWatcher(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container)
{
    start();
}

void ShareWatcher::setWindow(QQuickWindow* window)
{
    if (window == window_)
        return;
    window_ = window;
    emit windowChanged();
}

void ShareWatcher::start()
{
    stream_ = container_->read(sharedPayloadStreamProvider);
    payloads_ = stream_->stream().listen([this](const SharedPayload& payload) { arrived(payload); });
    auth_ = container_->listen(authNotifierProvider, [this](const AuthState*, const AuthState& next) {
        if (pending_ && std::holds_alternative<AuthAuthenticated>(next)) {
            // Copied before the reset, and reset before opening, so hasPending is already false
            // when openShare fires.
            const SharedPayload payload = *pending_;
            pending_.reset();
            emit pendingChanged();
            open(payload);
        }
    });
}

bool ShareWatcher::signedIn() const
{
    return std::holds_alternative<AuthAuthenticated>(container_->read(authNotifierProvider));
}

void ShareWatcher::arrived(const SharedPayload& payload)
{
    if (payload.isEmpty())
        return;
    if (signedIn()) {
        open(payload);
        return;
    }
    pending_ = payload;
    emit pendingChanged();
}

void ShareWatcher::open(const SharedPayload& payload)
{
    // The payload is captured by value because the caller's reference may end before the frame
    // comes.
    const auto fire = [self = QPointer<ShareWatcher>(this), payload] {
        if (self)
            emit self->openShare(payload.text.value_or(QString()), payload.files);
    };
    if (window_) {
        connect(window_, &QQuickWindow::frameSwapped, this, fire, Qt::SingleShotConnection);
        // Requests a frame, since an idle window might otherwise swap none and the share would
        // keep waiting.
        window_->update();
    } else {
        fire();
    }
}

} // namespace ch
