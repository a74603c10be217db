/*
 * Looks up the image address for an embed id and publishes it through `url_` and `pending_`. A
 * change of either request property runs ask, which takes a new generation number, clears the old
 * address and queues a microtask that starts fetch. Answers of an older generation are dropped.
 */
#include "shared/widgets/message_views/EmbedImageSource.h"

#include "core/api/real/RealApiClient.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

namespace ch {

void EmbedImageSource::setEmbedId(const QString& id)
{
    if (id == embedId_)
        return;
    embedId_ = id;
    emit requestChanged();
    ask();
}

void EmbedImageSource::setIsDm(bool isDm)
{
    if (isDm == isDm_)
        return;
    isDm_ = isDm;
    emit requestChanged();
    ask();
}

void EmbedImageSource::ask()
{
    const quint64 generation = ++generation_;
    pending_ = true;
    url_.clear();
    emit urlChanged();
    // Once both properties of a new card are set.
    scheduleMicrotask([this, alive = alive_.token(), generation] {
        // Setting both properties calls ask twice, with generations 1 and 2. The first task finds
        // 2 in `generation_` and returns, so one request goes out, with both values set.
        if (!alive || generation != generation_)
            return;
        if (embedId_.isEmpty() || !ProviderContainer::hasApp()) {
            pending_ = false;
            emit urlChanged();
            return;
        }
        fetch(embedId_, isDm_, generation);
    });
}

QCoro::Task<void> EmbedImageSource::fetch(QString embedId, bool isDm, quint64 generation)
{
    const AliveToken alive = alive_.token();
    QString url;
    try {
        url = co_await ProviderContainer::app().read(apiClientProvider)->embedImageUrl(embedId, isDm);
    } catch (...) {
        // No image: the card keeps its text.
    }
    // The object may have gone during the await, so `alive` is tested before any member is read.
    if (!alive || generation != generation_)
        co_return;
    pending_ = false;
    url_ = url;
    emit urlChanged();
}

} // namespace ch
