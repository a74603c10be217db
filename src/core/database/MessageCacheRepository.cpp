/*
 * Keeps a bounded number of recent messages per channel in the local database, and turns service
 * messages into rows and back. Message writes go upsert first, then the last known id of the
 * channel, then pruning to the limit; these are separate database calls, so an earlier one stands
 * when a later one fails. Unconfirmed sends take their own path and are not pruned here. Database
 * failures are logged and absorbed, with reads giving an empty list, except in
 * getLastKnownMessageId, where they reach the caller.
 */
#include "core/database/MessageCacheRepository.h"

#include "core/database/DatabaseLog.h"
#include "core/diagnostics/StackTrace.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace ch {

namespace {

// C++ division truncates toward zero, which would round times before 1970 up. For -1500 / 1000 the
// quotient is -1 with a remainder, and the signs differ, so the result is lowered to -2.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Whole milliseconds since the epoch, rounded down.
qint64 epochMilliseconds(const DateTime& time)
{
    if (time.isUtc())
        return floorDiv(time.microseconds(), 1000);
    // A wall-clock time: the zone rules decide the instant.
    const qint64 wallMs = floorDiv(time.microseconds(), 1000);
    // The wall-clock value goes back to microseconds for DateTime::local, its sub-millisecond part
    // already dropped; QDateTime then applies the local zone's offset for that date.
    return DateTime::local(wallMs * 1000).toQDateTime().toMSecsSinceEpoch();
}

QString jsonText(const OrderedJson& value)
{
    return QString::fromStdString(value.dump());
}

// Sets ok only when the text parsed to an array, which tells a stored "[]" apart from absent,
// empty or malformed text; the returned array is empty in all of these cases.
QJsonArray jsonArray(const std::optional<QString>& text, bool& ok)
{
    ok = false;
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    ok = true;
    return doc.array();
}

// Every element read as a T, or the empty list when one of them cannot be.
template <class T>
QList<T> readElements(const std::optional<QString>& text)
{
    bool ok = false;
    const QJsonArray array = jsonArray(text, ok);
    if (!ok)
        return {};
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return {};
        // An element that fromJson rejects must not make the whole message unreadable. With three
        // elements of which the second is bad, the result is empty, not the other two.
        try {
            out.append(T::fromJson(element.toObject()));
        } catch (...) {
            return {};
        }
    }
    return out;
}

// Trims one channel to about limit rows by timestamp. With limit 3 and timestamps 40, 30, 20, 20,
// 10, the boundary at offset 2 is 20; only the row at 10 goes and four rows remain.
QCoro::Task<void> pruneChannel(std::shared_ptr<AppDatabase> db, int limit, QString channelId)
{
    const int count = co_await db->countMessages(channelId);
    if (count <= limit)
        co_return;
    const std::optional<qint64> boundary = co_await db->messageTimestampFromNewest(channelId, limit - 1);
    // Counting and finding the boundary are separate statements, so rows may have gone in between;
    // without a boundary nothing is deleted.
    if (!boundary)
        co_return;
    // Rows sharing the boundary's timestamp all stay.
    co_await db->deleteMessagesOlderThan(channelId, *boundary);
}

// Shared by insertMessages and syncFromApi. The order of rows matters: the last row of a channel
// in the list supplies its last known message id, whatever the timestamps say.
QCoro::Task<void> writeAll(std::shared_ptr<AppDatabase> db, int limit, QList<CachedMessage> rows,
                           AppDatabase::JsonColumns json)
{
    if (rows.isEmpty())
        co_return;
    // Both lists are built before the upsert, because rows is moved into it and can't be read
    // afterwards. Channels are kept without duplicates so that each is pruned once.
    QList<QPair<QString, QString>> lastKnown;
    QStringList channels;
    lastKnown.reserve(rows.size());
    for (const CachedMessage& row : std::as_const(rows)) {
        lastKnown.append({row.channelId(), row.id()});
        if (!channels.contains(row.channelId()))
            channels.append(row.channelId());
    }
    try {
        co_await db->upsertMessages(std::move(rows), json);
        co_await db->setLastKnownMessageIds(std::move(lastKnown));
        for (const QString& channelId : std::as_const(channels))
            co_await pruneChannel(db, limit, channelId);
    } catch (...) {
        qCDebug(lcCache).noquote() << "[cache] writing messages failed:" << describeException(std::current_exception()).text();
    }
}

} // namespace

MessageCacheRepository::MessageCacheRepository(std::shared_ptr<AppDatabase> db, int channelLimit)
    : db_(std::move(db)), channelLimit_(channelLimit)
{
}

// The operations copy what they need before their first suspension: the repository may be
// replaced while they run.

QCoro::Task<QList<CachedMessage>> MessageCacheRepository::getMessages(QString channelId)
{
    const std::shared_ptr<AppDatabase> db = db_;
    QList<CachedMessage> rows;
    try {
        rows = co_await db->latestMessages(std::move(channelId), pageSize);
    } catch (...) {
        // The caller gets an empty list, the same as for a channel with nothing cached.
        qCDebug(lcCache).noquote() << "[cache] reading messages failed:" << describeException(std::current_exception()).text();
        rows.clear();
    }
    co_return rows;
}

QCoro::Task<void> MessageCacheRepository::insertMessage(CachedMessage row)
{
    const std::shared_ptr<AppDatabase> db = db_;
    const int limit = channelLimit_;
    try {
        // Copied out first, since row is moved into the upsert while pruning still needs the
        // channel. The row's id becomes the last known one even if a newer message is already
        // stored.
        const QString channelId = row.channelId();
        QList<QPair<QString, QString>> lastKnown;
        lastKnown.append(qMakePair(channelId, row.id()));
        co_await db->upsertMessage(std::move(row));
        co_await db->setLastKnownMessageIds(std::move(lastKnown));
        co_await pruneChannel(db, limit, channelId);
    } catch (...) {
        qCDebug(lcCache).noquote() << "[cache] writing a message failed:" << describeException(std::current_exception()).text();
    }
}

QCoro::Task<void> MessageCacheRepository::insertMessages(QList<CachedMessage> rows)
{
    // KeepStored means that a row without attachments, mentions or call data leaves those already
    // stored for its id untouched.
    co_await writeAll(db_, channelLimit_, std::move(rows), AppDatabase::JsonColumns::KeepStored);
}

QCoro::Task<void> MessageCacheRepository::deleteMessage(QString messageId)
{
    const std::shared_ptr<AppDatabase> db = db_;
    try {
        co_await db->deleteMessage(std::move(messageId));
    } catch (...) {
        qCDebug(lcCache).noquote() << "[cache] deleting a message failed:" << describeException(std::current_exception()).text();
    }
}

QCoro::Task<void> MessageCacheRepository::syncFromApi(QList<Message> messages)
{
    const std::shared_ptr<AppDatabase> db = db_;
    const int limit = channelLimit_;
    QStringList deleted;
    QList<CachedMessage> rows;
    for (const Message& message : std::as_const(messages)) {
        if (message.isDeleted())
            deleted.append(message.messageId());
        else
            rows.append(messageToCached(message));
    }
    // Each delete has its own try, so one failure stops neither the remaining deletes nor the
    // writes below.
    for (const QString& id : std::as_const(deleted)) {
        try {
            co_await db->deleteMessage(id);
        } catch (...) {
            qCDebug(lcCache).noquote() << "[cache] deleting a message failed:" << describeException(std::current_exception()).text();
        }
    }
    // Replace lets the service's copy win whole: a message that no longer has attachments loses
    // the stored ones. If every message was deleted, rows is empty and the last known id stays as
    // it was.
    co_await writeAll(db, limit, std::move(rows), AppDatabase::JsonColumns::Replace);
}

QCoro::Task<std::optional<QString>> MessageCacheRepository::getLastKnownMessageId(QString channelId)
{
    const std::shared_ptr<AppDatabase> db = db_;
    const std::optional<ChannelCacheState> state = co_await db->channelState(std::move(channelId));
    if (!state)
        co_return std::nullopt;
    // No value means that the channel has no row or that its row holds no id.
    co_return std::optional<QString>(state->lastKnownMessageId());
}

QCoro::Task<void> MessageCacheRepository::savePendingSend(PendingSend row)
{
    const std::shared_ptr<AppDatabase> db = db_;
    try {
        co_await db->upsertPendingSend(std::move(row));
    } catch (...) {
        // Logged as a warning, unlike the message operations, because an unconfirmed send can't be
        // fetched again. The caller isn't told of the failure.
        qCWarning(lcCache).noquote() << "[cache] keeping an unsent message failed:" << describeException(std::current_exception()).text();
    }
}

QCoro::Task<void> MessageCacheRepository::removePendingSend(QString localId)
{
    const std::shared_ptr<AppDatabase> db = db_;
    try {
        co_await db->deletePendingSend(std::move(localId));
    } catch (...) {
        qCWarning(lcCache).noquote() << "[cache] removing a sent message failed:" << describeException(std::current_exception()).text();
    }
}

QCoro::Task<QList<PendingSend>> MessageCacheRepository::pendingSends(QString channelId)
{
    const std::shared_ptr<AppDatabase> db = db_;
    QList<PendingSend> rows;
    try {
        rows = co_await db->pendingSends(std::move(channelId));
    } catch (...) {
        qCWarning(lcCache).noquote() << "[cache] reading unsent messages failed:" << describeException(std::current_exception()).text();
        rows.clear();
    }
    co_return rows;
}

CachedMessage MessageCacheRepository::messageToCached(const Message& message)
{
    // A kind that the message lacks stays without value instead of becoming "[]", so that the
    // JsonColumns choice decides whether a stored value is kept or cleared.
    std::optional<QString> attachments;
    if (!message.attachments().isEmpty()) {
        OrderedJson array = OrderedJson::array();
        for (const MessageAttachment& a : message.attachments())
            array.push_back(a.toJson());
        attachments = jsonText(array);
    }
    std::optional<QString> mentions;
    if (!message.mentions().isEmpty())
        mentions = jsonText(mentionsToJson(message.mentions()));
    std::optional<QString> callMeta;
    if (message.callMeta())
        callMeta = QString::fromUtf8(QJsonDocument(*message.callMeta()).toJson(QJsonDocument::Compact));
    // Time is kept in whole milliseconds, so 1,999 microseconds is stored as 1 and reads back as
    // 1,000.
    return CachedMessage(message.messageId(), message.channelId(), message.authorId(), message.content(),
                         epochMilliseconds(message.createdAt()), message.type(), std::move(attachments),
                         std::move(mentions), std::move(callMeta));
}

Message MessageCacheRepository::cachedToMessage(const CachedMessage& row)
{
    // The row holds an instant; it is read as UTC and then shown in the local zone, without
    // changing the instant.
    const DateTime createdAt =
        DateTime::fromQDateTime(QDateTime::fromMSecsSinceEpoch(row.timestamp(), Qt::UTC).toLocalTime());
    // Any stored type other than "call" is read as "user".
    const QString type = row.type() == QLatin1String("call") ? QStringLiteral("call") : QStringLiteral("user");
    return Message(row.id(), row.channelId(), row.senderId(), createdAt)
        .copyWith({.content = row.content(),
                   .attachments = parseAttachments(row.attachmentsJson()),
                   .mentions = parseMentions(row.mentionsJson()),
                   .type = type,
                   .callMeta = parseCallMeta(row.callMetaJson())});
}

QList<MessageAttachment> MessageCacheRepository::parseAttachments(const std::optional<QString>& text)
{
    return readElements<MessageAttachment>(text);
}

QList<MentionEntity> MessageCacheRepository::parseMentions(const std::optional<QString>& text)
{
    return readElements<MentionEntity>(text);
}

// Absent, empty or malformed text and JSON that isn't an object all give no value, while "{}"
// gives an empty object.
std::optional<QJsonObject> MessageCacheRepository::parseCallMeta(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace ch
