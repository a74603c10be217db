#include "core/services/LinkPreviews.h"

#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QPointer>

namespace ch {

LinkPreviewsEnabledNotifier::LinkPreviewsEnabledNotifier(Ref& ref, std::optional<QString> userId)
    : Notifier<bool>(true), ref_(ref), store_(ref.read(preferenceStoreProvider)), userId_(std::move(userId))
{
    scheduleMicrotask([self = QPointer<LinkPreviewsEnabledNotifier>(this)] {
        if (self && !self->isDisposed())
            self->load();
    });
}

QString LinkPreviewsEnabledNotifier::scopedKey(const std::optional<QString>& userId)
{
    return userId ? *userId + u':' + kKey : kKey;
}

void LinkPreviewsEnabledNotifier::load()
{
    std::optional<bool> value = store_->getBool(scopedKey(userId_));
    if (!value)
        value = store_->getBool(kKey);
    setState(value.value_or(true));
}

QCoro::Task<void> LinkPreviewsEnabledNotifier::setEnabled(bool value)
{
    setState(value);
    // The user signed in at this moment, which is the one this notifier was built for unless a
    // rebuild is still pending.
    store_->setBool(scopedKey(ref_.read(currentUserIdProvider)), value);
    co_return;
}

} // namespace ch
