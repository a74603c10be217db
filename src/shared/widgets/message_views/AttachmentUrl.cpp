/*
 * Looks up the download address of one attachment in a coroutine and reports the outcome through
 * state and signals. resolve() guards and marks the start, run() does the waiting and settles the
 * state.
 */
#include "shared/widgets/message_views/AttachmentUrl.h"

#include "core/api/real/RealApiClient.h"
#include "core/state/ProviderContainer.h"
#include "shared/widgets/message_views/MessageHtml.h"

namespace ch {

void AttachmentUrl::setAttachmentId(const QString& id)
{
    if (id == attachmentId_)
        return;
    attachmentId_ = id;
    emit attachmentIdChanged();
}

void AttachmentUrl::setIsDm(bool isDm)
{
    if (isDm == isDm_)
        return;
    isDm_ = isDm;
    emit attachmentIdChanged();
}

void AttachmentUrl::resolve()
{
    if (busy_ || attachmentId_.isEmpty())
        return;
    // Set before run(), which executes at once up to its first suspension and may already clear it
    // again.
    busy_ = true;
    failed_ = false;
    emit stateChanged();
    run();
}

QCoro::Task<void> AttachmentUrl::run()
{
    // The object can be destroyed during the await, so after it no member may be touched before
    // `alive` is checked; until then the results stay in locals.
    const AliveToken alive = alive_.token();
    const QString id = attachmentId_;
    QString url;
    QString error;
    try {
        std::shared_ptr<AttachmentApi> api = ProviderContainer::app().read(attachmentApiProvider);
        // One awaited task per branch: GCC 12 gets a co_await in each arm of ?: wrong and
        // sends a channel attachment's lookup to the global service.
        auto lookup = isDm_ ? api->dmDownloadUrl(id) : api->downloadUrl(id);
        url = co_await std::move(lookup);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    if (!alive)
        co_return;
    // The state is settled before the signals go out, so a handler that calls resolve() again is
    // not turned away as busy.
    busy_ = false;
    if (isLaunchableUrl(url)) {
        url_ = url;
        emit stateChanged();
        emit resolved(url_);
    } else {
        failed_ = true;
        emit stateChanged();
        emit failedToResolve(error);
    }
}

} // namespace ch
