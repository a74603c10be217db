#include "features/conversation/TransportSupport.h"

#include "features/conversation/ConversationLog.h"

namespace ch {

bool TypingThrottle::tryStamp()
{
    const qint64 now = Clock::instance().nowMs();
    if (lastMs_ && now - *lastMs_ < intervalMs)
        return false;
    lastMs_ = now;
    return true;
}

std::optional<Message> readEventMessage(const QJsonObject& data, const char* tag)
{
    try {
        return Message::fromJson(data);
    } catch (...) {
        logConversationFailure(tag, "event message", std::current_exception(), false);
        return std::nullopt;
    }
}

ConversationEvent attachmentPatchedFrom(const AttachmentUpdateEvent& e)
{
    std::optional<QList<qint64>> peaks;
    if (e.waveformPeaks)
        peaks = QList<qint64>(e.waveformPeaks->begin(), e.waveformPeaks->end());
    std::optional<qint64> duration;
    if (e.durationMs)
        duration = qint64(*e.durationMs);
    return AttachmentPatched{e.messageId, e.attachmentId, e.status, e.thumbnailKey, e.contentType,
                             duration,    std::move(peaks), e.kind};
}

ConversationEvent embedPatchedFrom(const MessageEmbedUpdateEvent& e)
{
    QJsonObject o{{QStringLiteral("embed_id"), e.embedId},
                  {QStringLiteral("url"), e.url},
                  {QStringLiteral("status"), e.status}};
    if (e.title)
        o.insert(QStringLiteral("title"), *e.title);
    if (e.description)
        o.insert(QStringLiteral("description"), *e.description);
    if (e.imageKey)
        o.insert(QStringLiteral("image_key"), *e.imageKey);
    if (e.siteName)
        o.insert(QStringLiteral("site_name"), *e.siteName);
    return EmbedPatched{e.messageId, MessageEmbed::fromJson(o)};
}

} // namespace ch
