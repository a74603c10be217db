#pragma once

#include "core/state/ProviderContainer.h"
#include "features/common/AttachmentUploadPipeline.h"

#include <QHashFunctions>

namespace ch {

// The conversation a pending list belongs to: a server channel (isDm false) or a direct message.
struct UploadTarget {
    QString channelId;
    bool isDm = false;
    bool operator==(const UploadTarget&) const = default;
};

inline size_t qHash(const UploadTarget& t, size_t seed = 0) noexcept
{
    return qHashMulti(seed, t.channelId, t.isDm);
}

// The pending attachments of one conversation as provider state; the pipeline (`core`) does the
// work and every list it publishes becomes the state. A new REST client or a new size limit of
// the user starts an empty list.
class AttachmentUploadStateNotifier final : public Notifier<QList<PendingAttachment>> {
    Q_OBJECT
public:
    AttachmentUploadStateNotifier(Ref& ref, const UploadTarget& target);

    AttachmentUploadPipeline& core() { return *core_; }

private:
    std::unique_ptr<AttachmentUploadPipeline> core_;
};

// Kept while nothing watches it: uploads go on while the user looks at another conversation.
inline const NotifierFamily<AttachmentUploadStateNotifier, UploadTarget> attachmentUploadProvider{
    "attachmentUploadProvider",
    [](Ref& ref, const UploadTarget& target) { return std::make_unique<AttachmentUploadStateNotifier>(ref, target); },
    KeepAlive};

} // namespace ch
