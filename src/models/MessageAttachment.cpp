/*
 * Answers what state a composer upload is in and edits attachment lists by copying them. The three
 * state tests read the status and, where it matters, whether the service's id has arrived, and
 * store nothing themselves.
 */
#include "models/MessageAttachment.h"

namespace ch {

PendingAttachment::PendingAttachment(QString localId, QString filename, QString contentType, qint64 sizeBytes,
                                     std::optional<QByteArray> localBytes)
    : m_localId(std::move(localId)), m_filename(std::move(filename)), m_contentType(std::move(contentType)),
      m_sizeBytes(sizeBytes), m_localBytes(std::move(localBytes)) {}

bool PendingAttachment::isFailed() const noexcept {
    return m_status == PendingStatus::rejected || m_status == PendingStatus::blocked;
}

bool PendingAttachment::isBusy() const noexcept {
    // With an id, scanning stops counting as busy and becomes sendable, so a message need not wait
    // for the scan to end.
    return m_status == PendingStatus::uploading || m_status == PendingStatus::picking
           || (m_status == PendingStatus::scanning && !m_attachmentId);
}

bool PendingAttachment::isSendable() const noexcept {
    return m_attachmentId && (m_status == PendingStatus::available || m_status == PendingStatus::scanning);
}

std::optional<QList<MessageAttachment>> withAttachmentChanged(const QList<MessageAttachment>& attachments,
                                                              const QString& attachmentId,
                                                              const MessageAttachment::Changes& changes)
{
    bool found = false;
    QList<MessageAttachment> out;
    out.reserve(attachments.size());
    for (const MessageAttachment& a : attachments) {
        const bool match = a.attachmentId() == attachmentId;
        // No early exit: the entries after a match must still be copied, and a repeated id changes
        // each of its entries.
        found = found || match;
        out.append(match ? a.copyWith(changes) : a);
    }
    return found ? std::optional(std::move(out)) : std::nullopt;
}

} // namespace ch
