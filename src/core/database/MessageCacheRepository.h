#pragma once

// The local message cache: the most recent messages of every conversation the user opened, so
// that a conversation shows its last messages at once while the live page loads, and the id of
// the message last written per channel, from which a community server replays what came after.
// Server channels and direct-message channels share the tables, keyed by their channel id.
//
// Writes never report a failure and reads of messages give an empty list on failure: a cache that
// cannot be opened makes conversations start empty and load from the service as usual.

#include "core/database/AppDatabase.h"
#include "models/Message.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

class MessageCacheRepository {
public:
    static constexpr int defaultChannelLimit = 1000;
    static constexpr int pageSize = 50;

    explicit MessageCacheRepository(std::shared_ptr<AppDatabase> db, int channelLimit = defaultChannelLimit);

    int channelLimit() const { return channelLimit_; }
    const std::shared_ptr<AppDatabase>& database() const { return db_; }

    // The 50 newest rows of the channel, oldest first; empty on any failure.
    QCoro::Task<QList<CachedMessage>> getMessages(QString channelId);
    // Upserts the row (a JSON column the row leaves empty keeps its stored value), records it as
    // the channel's last known message and prunes the channel. Failures end it silently.
    QCoro::Task<void> insertMessage(CachedMessage row);
    // One batch with every row, then the last known id of each row's channel in list order, then
    // one pruning per channel in order of first occurrence. Failures end it silently.
    QCoro::Task<void> insertMessages(QList<CachedMessage> rows);
    // Deletes the row; the channel's last known id stays. Failures are swallowed.
    QCoro::Task<void> deleteMessage(QString messageId);
    // Applies one page as the service returned it: messages marked deleted are removed, the others
    // written. A page message is complete, so its row replaces the cached one whole: an edit that
    // removed all attachments or mentions does not get them back from the cache.
    QCoro::Task<void> syncFromApi(QList<Message> messages);
    // The last known message id of the channel, none when the channel has no row or no value.
    // Failures reach the caller.
    QCoro::Task<std::optional<QString>> getLastKnownMessageId(QString channelId);

    // The sends the service has not confirmed, per channel, oldest first: written before a send
    // goes out and removed when the service has it, so that a crash or restart loses none. Writes
    // and removals log their failure; the read gives an empty list on failure.
    QCoro::Task<void> savePendingSend(PendingSend row);
    QCoro::Task<void> removePendingSend(QString localId);
    QCoro::Task<QList<PendingSend>> pendingSends(QString channelId);

    static CachedMessage messageToCached(const Message& message);
    static Message cachedToMessage(const CachedMessage& row);

    // The readers of the stored JSON columns: anything unreadable is an empty list or no value.
    static QList<MessageAttachment> parseAttachments(const std::optional<QString>& text);
    static QList<MentionEntity> parseMentions(const std::optional<QString>& text);
    static std::optional<QJsonObject> parseCallMeta(const std::optional<QString>& text);

private:
    std::shared_ptr<AppDatabase> db_;
    int channelLimit_;
};

// The one message cache, over the cache database, for the life of the container.
inline const Provider<std::shared_ptr<MessageCacheRepository>> messageCacheProvider{
    "messageCacheProvider", [](Ref& ref) {
        return std::make_shared<MessageCacheRepository>(ref.watch(appDatabaseProvider),
                                                        MessageCacheRepository::defaultChannelLimit);
    }};

} // namespace ch
