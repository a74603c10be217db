/*
 * Keeps one subscription to the avatar bytes in step with url and cacheKey. A setter stores its
 * value, signals it at once and asks resubscribe() to replace the subscription in a microtask. The
 * provider's values then reach take(), which publishes bytes and loading together.
 */
#include "shared/widgets/AvatarSource.h"

#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

namespace ch {

namespace {

std::optional<QString> textOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QString text = v.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

AvatarSource::AvatarSource(QObject* parent) : QObject(parent) {}

void AvatarSource::setUrl(const QVariant& url)
{
    if (url == url_)
        return;
    url_ = url;
    emit requestChanged();
    resubscribe();
}

void AvatarSource::setCacheKey(const QVariant& key)
{
    if (key == key_)
        return;
    key_ = key;
    emit requestChanged();
    resubscribe();
}

void AvatarSource::resubscribe()
{
    // Both properties usually change in one binding pass: subscribe once, after it.
    if (pending_)
        return;
    pending_ = true;
    QPointer<AvatarSource> self(this);
    scheduleMicrotask([self] {
        if (!self)
            return;
        // Cleared first, so a property changed by a handler of bytesChanged below schedules a new
        // round.
        self->pending_ = false;
        self->subscription_ = {};
        const AvatarRequest request{textOf(self->url_), textOf(self->key_)};
        if (!request.url || !request.key || !ProviderContainer::hasApp()) {
            // Goes through take() so that the bytes of an earlier avatar are cleared and loading
            // ends.
            self->take(AsyncValue<AvatarBytes>::data(std::nullopt));
            return;
        }
        AvatarSource* raw = self.data();
        self->subscription_ = ProviderContainer::app().listen(
            avatarBytesProvider(request),
            [raw](const AsyncValue<AvatarBytes>*, const AsyncValue<AvatarBytes>& next) { raw->take(next); },
            ListenMode::FireImmediately);
    });
}

void AvatarSource::take(const AsyncValue<AvatarBytes>& value)
{
    const bool loading = value.isLoading();
    const AvatarBytes* bytes = value.valueOrNull();
    const QByteArray next = bytes && *bytes ? **bytes : QByteArray();
    // A value that changes neither part stays silent, so bindings are not evaluated again for it.
    if (next == bytes_ && loading == loading_)
        return;
    bytes_ = next;
    loading_ = loading;
    emit bytesChanged();
}

} // namespace ch
