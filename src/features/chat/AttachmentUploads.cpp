/*
 * Lets an AttachmentUploadNotifier do the upload work for one target and publishes each item list
 * it reports as this notifier's state.
 */
#include "features/chat/AttachmentUploads.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"

namespace ch {

AttachmentUploadStateNotifier::AttachmentUploadStateNotifier(Ref& ref, const UploadTarget& target)
    : Notifier(QList<PendingAttachment>{})
{
    const std::shared_ptr<AttachmentApi> api = ref.watch(attachmentApiProvider);
    // Only the limit is selected, not the whole user; with nobody signed in the direct-message
    // default applies.
    const qint64 limit = ref.watch(currentUserProvider.select([](const std::optional<User>& user) {
        return user ? user->maxUploadBytes() : AttachmentUploadNotifier::dmDefaultLimit;
    }));
    core_ = std::make_unique<AttachmentUploadNotifier>(api, target.isDm, target.channelId, limit);
    core_->onChanged = [this](const QList<PendingAttachment>& items) { setState(items); };
}

} // namespace ch
