/*
 * Folds state replacements into one deferred changed() signal and carries out a notifier's
 * one-time disposal. The hook hears each replacement synchronously, while signalPending_ keeps at
 * most one emission waiting.
 */
#include "core/state/Notifier.h"

#include "core/state/Clock.h"
#include "core/state/Microtask.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace ch {
namespace {
Q_LOGGING_CATEGORY(lcNotifier, "ch.state.notifier")
}

NotifierBase::NotifierBase(QObject* parent) : QObject(parent) {}

NotifierBase::~NotifierBase()
{
    // A notifier outside a container ends here; inside one it was disposed before.
    alive_.kill();
}

void NotifierBase::own(Subscription subscription)
{
    if (disposed_) {
        subscription.cancel();
        return;
    }
    owned_.push_back(std::move(subscription));
}

void NotifierBase::stateReplaced()
{
    if (hook_)
        hook_->notifierReplaced();
    if (signalPending_)
        return;
    signalPending_ = true;
    scheduleMicrotask([self = QPointer<NotifierBase>(this), token = alive_.token()] {
        if (!token || !self)
            return;
        // Cleared before emitting, so a slot that replaces the state again gets a further
        // changed() instead of losing it.
        self->signalPending_ = false;
        emit self->changed();
    });
}

void NotifierBase::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    hook_ = nullptr;
    alive_.kill();
    // Moved to a local because cancelling may reach back into this notifier; with disposed_
    // already set, own() then cancels at once and leaves the list being walked alone.
    auto owned = std::move(owned_);
    owned_.clear();
    for (auto& s : owned)
        s.cancel();
    for (auto* t : findChildren<ClockTimer*>(Qt::FindDirectChildrenOnly))
        t->stop();
    for (auto* t : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        t->stop();
    emit disposed();
}

namespace detail {
void warnNotifierSetStateAfterDispose(const QObject* notifier)
{
    qCDebug(lcNotifier).noquote() << "[state] setState after dispose ignored on"
                                  << notifier->metaObject()->className();
}
} // namespace detail

} // namespace ch
