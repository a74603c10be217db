/*
 * Builds the pipeline for one conversation and copies each list it publishes into the notifier's
 * state.
 */
#include "features/common/AttachmentUploads.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"

namespace ch {

AttachmentUploadStateNotifier::AttachmentUploadStateNotifier(Ref& ref, const UploadTarget& target)
    : Notifier(QList<PendingAttachment>{})
{
    const std::shared_ptr<AttachmentApi> api = ref.watch(attachmentApiProvider);
    // Selects only the limit, so other changes to the user keep the list. Without a user, the
    // direct message default applies to channels too.
    const qint64 limit = ref.watch(currentUserProvider.select([](const std::optional<User>& user) {
        return user ? user->maxUploadBytes() : AttachmentUploadPipeline::dmDefaultLimit;
    }));
    core_ = std::make_unique<AttachmentUploadPipeline>(api, target.isDm, target.channelId, limit);
    connect(core_.get(), &AttachmentUploadPipeline::itemsChanged, this, [this] { setState(core_->items()); });
}

} // namespace ch
