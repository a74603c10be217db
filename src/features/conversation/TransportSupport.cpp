/*
 * Turns gateway payloads into conversation events for both transports and limits how often typing
 * is announced. Message events are parsed first and then matched to the channel; reactions are
 * matched by id before any other field is read. The two patch builders make no channel test, so
 * their callers wrap them in onlyIf.
 */
#include "features/conversation/TransportSupport.h"

#include "features/conversation/ConversationLog.h"

namespace ch {

bool TypingThrottle::tryStamp()
{
    // After a stamp at 10000, a call at 11999 is refused (1999 < 2000) and one at 12000 passes. A
    // refusal leaves the stamp alone, so steady typing still sends a notice about every 2 s.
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

std::optional<ConversationEvent> messageEventFrom(const GatewayDataEvent& e, bool created, const QString& channelId,
                                                  const char* tag)
{
    // Read before the channel test, as the backends send them; a bad object yields nothing.
    std::optional<Message> m = readEventMessage(e.data, tag);
    if (!m || m->channelId() != channelId)
        return std::nullopt;
    // The nonce is taken only from a create event, where a sender may be waiting for its own
    // message.
    if (created)
        return MessageCreated{std::move(*m), e.textOf("nonce")};
    return MessageUpdated{std::move(*m)};
}

std::optional<ConversationEvent> reactionEventFrom(const ReactionDataEvent& e, bool added, const QString& channelId)
{
    // A missing channel id is compared as an empty string, and other missing fields are passed on
    // as empty strings.
    if (e.channelId().value_or(QString()) != channelId)
        return std::nullopt;
    return ReactionChanged{e.messageId().value_or(QString()), e.userId().value_or(QString()), e.emoji().value_or(QString()),
                           added};
}

ConversationEvent attachmentPatchedFrom(const AttachmentUpdateEvent& e)
{
    // Stays unset when the event has no peaks, which keeps "not sent" apart from an empty list.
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
    // The event is rebuilt as JSON so that MessageEmbed::fromJson stays the one place that makes
    // an embed. Optional keys are left out when unset, not written as null.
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
