#pragma once

// The rows of the cache database's three tables, and the partial value sets used to write the
// two tables whose rows are not written whole.

#include "models/Record.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// A message the user sent that the service has not confirmed (table pending_sends): what is
// needed to send it again. createdAtMs orders the rows of a channel.
struct PendingSend {
    QString localId;
    QString channelId;
    qint64 createdAtMs = 0;
    QString content;
    QStringList attachmentIds;
    bool gamble = false;
    std::optional<QString> replyToId;
    bool operator==(const PendingSend&) const = default;
};

// One cached message (table messages). timestamp is in milliseconds since the Unix epoch; the
// three JSON columns hold no value when the message has none of that kind.
#define CH_CACHED_MESSAGE_FIELDS(F)                                                             \
    F(QString, id, "id", required)                                                              \
    F(QString, channelId, "channelId", required)                                                \
    F(QString, senderId, "senderId", required)                                                  \
    F(QString, content, "content", required)                                                    \
    F(qint64, timestamp, "timestamp", required)                                                 \
    F(QString, type, "type", required)                                                          \
    F(std::optional<QString>, attachmentsJson, "attachmentsJson", nullable)                     \
    F(std::optional<QString>, mentionsJson, "mentionsJson", nullable)                           \
    F(std::optional<QString>, callMetaJson, "callMetaJson", nullable)

class CachedMessage {
    CH_VALUE_RECORD(CachedMessage, CH_CACHED_MESSAGE_FIELDS)
    CH_RECORD_WRITER(CachedMessage)
    CH_RECORD_COPY(CachedMessage, CH_CACHED_MESSAGE_FIELDS)

    CachedMessage() = default;
    CachedMessage(QString id, QString channelId, QString senderId, QString content, qint64 timestamp,
                  QString type, std::optional<QString> attachmentsJson = std::nullopt,
                  std::optional<QString> mentionsJson = std::nullopt,
                  std::optional<QString> callMetaJson = std::nullopt)
        : m_id(std::move(id)), m_channelId(std::move(channelId)), m_senderId(std::move(senderId)),
          m_content(std::move(content)), m_timestamp(timestamp), m_type(std::move(type)),
          m_attachmentsJson(std::move(attachmentsJson)), m_mentionsJson(std::move(mentionsJson)),
          m_callMetaJson(std::move(callMetaJson))
    {
    }
};

// The last known message id of one channel (table channel_cache_states).
#define CH_CHANNEL_CACHE_STATE_FIELDS(F)                                                        \
    F(QString, channelId, "channelId", required)                                                \
    F(std::optional<QString>, lastKnownMessageId, "lastKnownMessageId", nullable)

class ChannelCacheState {
    CH_VALUE_RECORD(ChannelCacheState, CH_CHANNEL_CACHE_STATE_FIELDS)
    CH_RECORD_WRITER(ChannelCacheState)

    ChannelCacheState() = default;
    ChannelCacheState(QString channelId, std::optional<QString> lastKnownMessageId)
        : m_channelId(std::move(channelId)), m_lastKnownMessageId(std::move(lastKnownMessageId))
    {
    }
};

// One error report waiting to be sent (table client_error_queue). createdAt is in microseconds
// since the Unix epoch; payload is the report's JSON text.
#define CH_CLIENT_ERROR_QUEUE_DATA_FIELDS(F)                                                    \
    F(qint64, id, "id", required)                                                               \
    F(qint64, createdAt, "createdAt", required)                                                 \
    F(QString, fingerprint, "fingerprint", required)                                            \
    F(QString, payload, "payload", required)

class ClientErrorQueueData {
    CH_VALUE_RECORD(ClientErrorQueueData, CH_CLIENT_ERROR_QUEUE_DATA_FIELDS)
    CH_RECORD_WRITER(ClientErrorQueueData)

    ClientErrorQueueData() = default;
    ClientErrorQueueData(qint64 id, qint64 createdAt, QString fingerprint, QString payload)
        : m_id(id), m_createdAt(createdAt), m_fingerprint(std::move(fingerprint)), m_payload(std::move(payload))
    {
    }
};

// A value that is either given (possibly as "no value", for a nullable column) or absent from
// the statement altogether.
template <class T>
using Given = std::optional<T>;

// The columns of a channel_cache_states write; only the given ones are written. rowId is SQLite's
// own row id.
struct ChannelCacheStatesCompanion {
    Given<QString> channelId;
    Given<std::optional<QString>> lastKnownMessageId;
    Given<qint64> rowId;

    bool operator==(const ChannelCacheStatesCompanion&) const = default;

    static ChannelCacheStatesCompanion insert(QString channelId, std::optional<QString> lastKnownMessageId)
    {
        return {std::move(channelId), std::move(lastKnownMessageId), std::nullopt};
    }
};

// The columns of a client_error_queue write; only the given ones are written.
struct ClientErrorQueueCompanion {
    Given<qint64> id;
    Given<qint64> createdAt;
    Given<QString> fingerprint;
    Given<QString> payload;

    bool operator==(const ClientErrorQueueCompanion&) const = default;

    // A new row: the id is left to SQLite.
    static ClientErrorQueueCompanion insert(qint64 createdAt, QString fingerprint, QString payload)
    {
        return {std::nullopt, createdAt, std::move(fingerprint), std::move(payload)};
    }
};

} // namespace ch
