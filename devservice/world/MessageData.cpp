/*
 * Keeps the conversations of the world in memory and turns them into the JSON that clients read.
 * Messages sit in one list per channel, and a second table maps each message id to its channel, so
 * adding or removing a message has to change both. Mentions are resolved once, when a message is
 * added, and stored on it; the JSON form, the preview and the mention feed all read that stored
 * array instead of parsing the text again. Lookups hand out pointers and references into the
 * containers themselves, so callers edit the stored object directly and should finish with it
 * before the container changes.
 */
#include "devservice/world/MessageData.h"

#include "devservice/World.h"
#include "devservice/world/DmData.h"
#include "devservice/world/ServerData.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace ch::devservice {

// The conversion to UTC comes first, so the text ends in "Z" whatever zone the time was in: 14:00
// at +02:00 gives "12:00:00.000Z". An invalid time gives an empty text, which is why messageJson
// tests updatedAt before calling this.
QString isoText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Seeds during construction, so the world's accounts and servers have to exist by then. Without
// the demo account the object simply starts with no messages.
MessageData::MessageData(World& world)
    : m_world(world)
{
    // In the demo world every "general" channel opens with a welcome from the demo account.
    const User* demo = world.userByEmail(QStringLiteral("demo@corvidhall.test"));
    if (!demo)
        return;
    for (const CommunityServer& server : world.servers()) {
        for (const Channel& channel : server.channels) {
            // Both conditions count: a "general" channel on a server that someone else owns gets
            // no welcome.
            if (channel.name == QLatin1String("general") && server.ownerUserId == demo->userId)
                addMessage(channel.channelId, demo->userId, QStringLiteral("Welcome to %1!").arg(server.name));
        }
    }
    seedDirectMessages(*demo);
}

// A one-to-one channel with Rook and a group with Rook and Jay, each with a few messages a minute
// apart, when those accounts exist.
void MessageData::seedDirectMessages(const User& demo)
{
    const User* rook = m_world.userByEmail(QStringLiteral("chough@corvidhall.test"));
    const User* jay = m_world.userByEmail(QStringLiteral("jackdaw@corvidhall.test"));
    // The group needs both accounts, and the check comes before either channel is made, so one
    // missing account means no seeded direct messages at all.
    if (!rook || !jay)
        return;
    DmData& dms = m_world.part<DmData>();
    const auto seed = [&](DmChannelRecord& channel, const QList<QPair<const User*, QString>>& lines) {
        // Starts one minute further back than there are lines, which keeps all of them in the
        // past: three lines are stamped four, three and two minutes ago.
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * (lines.size() + 1));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // addMessage stamps the current time, so the intended time is written over it
            // afterwards. lastMessageAt follows each line and ends on the newest one.
            StoredMessage& m = addMessage(channel.dmChannelId, lines[i].first->userId, lines[i].second);
            m.createdAt = start.addSecs(60 * i);
            channel.lastMessageAt = m.createdAt;
        }
    };
    // This channel is filled before the group is added, so the reference is not used after the
    // second addChannel call.
    DmChannelRecord& pair = dms.addChannel({demo.userId, rook->userId}, false, QString(), QString());
    seed(pair, {{rook, QStringLiteral("Hey, did you see the new rookery builds?")},
                {&demo, QStringLiteral("Not yet. Are they any good?")},
                {rook, QStringLiteral("The crow feeder is **brilliant** :tada:")}});
    DmChannelRecord& group = dms.addChannel({demo.userId, rook->userId, jay->userId}, true,
                                            QStringLiteral("Nest builders"), demo.userId);
    seed(group, {{&demo, QStringLiteral("Welcome to the group!")},
                 {jay, QStringLiteral("Thanks :wave:")},
                 {rook, QStringLiteral("Meeting at the lounge tonight?")}});
}

// Finds the channel first and then scans only that channel's list. The pointer leads into the
// list, so it can go stale as soon as a message is added to or removed from the same channel. An
// unknown id gives null.
StoredMessage* MessageData::message(const QString& messageId)
{
    const auto channel = m_channelOfMessage.constFind(messageId);
    if (channel == m_channelOfMessage.constEnd())
        return nullptr;
    for (StoredMessage& m : m_messages[*channel]) {
        if (m.messageId == messageId)
            return &m;
    }
    return nullptr;
}

// With the switch on, simplified() trims the ends and turns each run of whitespace, line breaks
// included, into one space: "a  b" becomes "a b (as stored)". addMessage does not call this, so a
// sender that wants the rewrite has to pass the result in.
QString MessageData::storedText(const QString& content) const
{
    if (!m_rewriteSentText)
        return content;
    return content.simplified() + QStringLiteral(" (as stored)");
}

// Appends without sorting, so a list keeps the order of the calls even when a caller changes
// createdAt afterwards, as the seeding does. The returned reference is meant for such finishing
// touches and can go stale with the next message in the same channel.
StoredMessage& MessageData::addMessage(const QString& channelId, const QString& authorId, const QString& content)
{
    StoredMessage m;
    m.messageId = World::newId();
    m.channelId = channelId;
    m.authorId = authorId;
    m.content = content;
    m.createdAt = QDateTime::currentDateTimeUtc();
    // Names are resolved at this moment and stored, so a user, role or channel renamed later keeps
    // its old name in this message's mentions.
    m.mentions = mentionsIn(content, channelId);
    // Must come before the move below, because the id is read out of m.
    m_channelOfMessage.insert(m.messageId, channelId);
    QList<StoredMessage>& list = m_messages[channelId];
    list.append(std::move(m));
    return list.last();
}

bool MessageData::removeMessage(const QString& messageId)
{
    // take() looks up and erases in one step, so a second removal of the same id finds nothing and
    // returns false. Feed entries, embeds and attachments that refer to the message are not
    // touched.
    const QString channelId = m_channelOfMessage.take(messageId);
    if (channelId.isEmpty())
        return false;
    QList<StoredMessage>& list = m_messages[channelId];
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].messageId == messageId) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

// An unknown user gives an empty object, which messageJson takes as the sign to leave "author"
// out.
QJsonObject MessageData::userJson(const QString& userId) const
{
    const User* user = m_world.userById(userId);
    if (!user)
        return {};
    QJsonObject o{{QStringLiteral("user_id"), user->userId},
                  {QStringLiteral("global_handle"), user->globalHandle},
                  {QStringLiteral("display_name"), user->displayName}};
    // One image is stored per user, so the full size and the thumbnail share an address. Without
    // an avatar the three keys are absent rather than null.
    if (const auto avatar = m_avatars.constFind(userId); avatar != m_avatars.constEnd()) {
        o.insert(QStringLiteral("avatar_url"), QStringLiteral("/_avatars/") + avatar->hash);
        o.insert(QStringLiteral("avatar_thumb_url"), QStringLiteral("/_avatars/") + avatar->hash);
        o.insert(QStringLiteral("avatar_hash"), avatar->hash);
    }
    return o;
}

// Carries only what a client may show; the owner, the upload secret and the bytes stay out.
QJsonObject MessageData::attachmentJson(const StoredAttachment& a) const
{
    QJsonObject o{{QStringLiteral("attachment_id"), a.attachmentId},
                  {QStringLiteral("filename"), a.filename},
                  {QStringLiteral("content_type"), a.contentType},
                  {QStringLiteral("size_bytes"), a.sizeBytes},
                  {QStringLiteral("status"), a.status},
                  {QStringLiteral("created_at"), isoText(a.createdAt)},
                  {QStringLiteral("kind"), a.kind}};
    // Tests whether a duration is set, not its value, so a duration of 0 is still written.
    if (a.durationMs)
        o.insert(QStringLiteral("duration_ms"), *a.durationMs);
    return o;
}

// Builds the fixed fields first, then the parts that depend on the message, and lays extraJson
// over the result at the end. viewerId affects nothing but the "me" flag of the reactions.
QJsonObject MessageData::messageJson(const StoredMessage& m, const QString& viewerId) const
{
    QJsonObject o{{QStringLiteral("message_id"), m.messageId},
                  {QStringLiteral("channel_id"), m.channelId},
                  {QStringLiteral("author_id"), m.authorId},
                  {QStringLiteral("content"), m.content},
                  {QStringLiteral("created_at"), isoText(m.createdAt)},
                  {QStringLiteral("updated_at"), m.updatedAt.isNull() ? QJsonValue() : QJsonValue(isoText(m.updatedAt))},
                  {QStringLiteral("is_deleted"), false},
                  {QStringLiteral("type"), QStringLiteral("user")},
                  {QStringLiteral("mentions"), m.mentions}};
    const QJsonObject author = userJson(m.authorId);
    if (!author.isEmpty())
        o.insert(QStringLiteral("author"), author);
    if (!m.replyToId.isEmpty()) {
        o.insert(QStringLiteral("reply_to_id"), m.replyToId);
        // message() is not const, hence the cast; the target is only read. When the target has
        // been removed, reply_to_id remains and reply_to is missing. The quoted message is written
        // with three fields and no reply of its own, so long reply chains do not nest.
        if (const StoredMessage* target = const_cast<MessageData*>(this)->message(m.replyToId)) {
            o.insert(QStringLiteral("reply_to"), QJsonObject{{QStringLiteral("message_id"), target->messageId},
                                                             {QStringLiteral("author_id"), target->authorId},
                                                             {QStringLiteral("content"), target->content}});
        }
    }
    // The snapshot comes from copies held by this message, so a forward still shows its content
    // after the original is removed.
    if (!m.forwardedFrom.isEmpty()) {
        o.insert(QStringLiteral("forwarded_from"), m.forwardedFrom);
        o.insert(QStringLiteral("forwarded_snapshot"),
                 QJsonObject{{QStringLiteral("original_author_id"), m.forwardedAuthorId},
                             {QStringLiteral("original_content"), m.forwardedContent},
                             {QStringLiteral("original_created_at"), isoText(m.forwardedCreatedAt)}});
    }
    QJsonArray attachments;
    // Ids without a stored attachment are skipped, so the array can be shorter than attachmentIds.
    // The order is kept.
    for (const QString& id : m.attachmentIds) {
        if (const auto a = m_attachments.constFind(id); a != m_attachments.constEnd())
            attachments.append(attachmentJson(*a));
    }
    o.insert(QStringLiteral("attachments"), attachments);
    QJsonArray reactions;
    for (const StoredReaction& r : m.reactions) {
        QJsonObject reaction{{QStringLiteral("emoji"), r.emoji},
                             {QStringLiteral("count"), r.userIds.size()},
                             {QStringLiteral("me"), r.userIds.contains(viewerId)}};
        if (!r.emojiId.isEmpty())
            reaction.insert(QStringLiteral("emoji_id"), r.emojiId);
        // Who reacted, for the client's who-reacted sentence.
        QJsonArray reactors;
        for (const QString& userId : r.userIds) {
            // A reactor whose account is not found is still listed, with an empty name, so the
            // length of "reactors" always equals "count".
            const User* user = m_world.userById(userId);
            reactors.append(QJsonObject{{QStringLiteral("user_id"), userId},
                                        {QStringLiteral("name"), user ? user->displayName : QString()}});
        }
        reaction.insert(QStringLiteral("reactors"), reactors);
        reactions.append(reaction);
    }
    o.insert(QStringLiteral("reactions"), reactions);
    // Has to stay last: insert replaces an existing key, and that is how an extra "is_deleted" of
    // true wins over the false set above.
    for (auto it = m.extraJson.constBegin(); it != m.extraJson.constEnd(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QJsonArray MessageData::mentionsIn(const QString& content, const QString& channelId) const
{
    // As the text writes them: "@&" + role id, "@" + user id, "#" + channel id. Roles and channels
    // are named only when they belong to the server of the message's channel.
    static const QRegularExpression token(QStringLiteral("(@&|@|#)([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                                                         "[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})"));
    // If the world knows no such channel, serverId stays empty. Role and channel tokens are then
    // dropped, while user tokens still resolve.
    const Channel* channel = m_world.channel(channelId);
    const QString serverId = channel ? channel->serverId : QString();
    QJsonArray out;
    QSet<QString> seen;
    for (auto it = token.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString sigil = match.captured(1);
        const QString id = match.captured(2);
        const QString type = sigil == QLatin1String("@&") ? QStringLiteral("role")
                           : sigil == QLatin1String("#") ? QStringLiteral("channel")
                                                         : QStringLiteral("user");
        // The key joins type and id, so a repeated token is listed once, but the same id may
        // appear both as a user and as a role.
        if (seen.contains(type + id))
            continue;
        QJsonObject mention{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}};
        if (type == QLatin1String("user")) {
            const User* user = m_world.userById(id);
            if (!user)
                continue;
            mention.insert(QStringLiteral("name"), user->displayName);
        } else if (type == QLatin1String("role")) {
            const ServerRole* role = serverId.isEmpty() ? nullptr : m_world.part<ServerData>().role(id);
            // A role of another server is treated like one that does not exist, so a pasted id
            // does not reveal its name here.
            if (!role || role->serverId != serverId)
                continue;
            mention.insert(QStringLiteral("name"), role->name);
            // Zero means no colour, and the key is left out. Otherwise the low 24 bits become six
            // padded hex digits: 0xFF gives "#0000FF".
            if (role->color != 0)
                mention.insert(QStringLiteral("color"),
                               QStringLiteral("#%1").arg(role->color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
        } else {
            const Channel* target = serverId.isEmpty() ? nullptr : m_world.channel(id);
            if (!target || target->serverId != serverId)
                continue;
            mention.insert(QStringLiteral("name"), target->name);
        }
        seen.insert(type + id);
        out.append(mention);
    }
    return out;
}

// The feed's preview is plain text the client shows as it is: mention tokens in the message's
// wire form ("@<user id>", "@&<role id>") read as "@" and the name the message's mentions carry.
QString MessageData::readablePreview(const StoredMessage& message)
{
    QString text = message.content;
    // Each mention is listed once, but replace() changes every occurrence, so repeated tokens are
    // covered. A role token has "&" after the "@", so replacing a user id cannot touch it.
    for (const QJsonValue& v : message.mentions) {
        const QJsonObject mention = v.toObject();
        const QString id = mention.value(QStringLiteral("id")).toString();
        const QString name = mention.value(QStringLiteral("name")).toString();
        // Without a name the token stays as written, since replacing it would leave a bare "@" or
        // "#".
        if (id.isEmpty() || name.isEmpty())
            continue;
        const QString type = mention.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("role"))
            text.replace(QStringLiteral("@&") + id, QLatin1Char('@') + name);
        else if (type == QLatin1String("user"))
            text.replace(QLatin1Char('@') + id, QLatin1Char('@') + name);
        else if (type == QLatin1String("channel"))
            text.replace(QLatin1Char('#') + id, QLatin1Char('#') + name);
    }
    // Cut only after the replacement, so the limit applies to the text as shown. Cutting first
    // could split a 36-character id, and its remains would no longer match.
    return text.left(120);
}

// Works from the mentions stored on the message, where a user appears at most once, so one message
// gives a user at most one entry per call. Role and channel mentions create none.
void MessageData::recordMentions(const StoredMessage& message, const QString& listener, const QString& sourceKind,
                                 const QString& serverId, const QString& channelName)
{
    const User* author = m_world.userById(message.authorId);
    for (const QJsonValue& v : message.mentions) {
        if (v.toObject().value(QStringLiteral("type")).toString() != QLatin1String("user"))
            continue;
        const QString userId = v.toObject().value(QStringLiteral("id")).toString();
        if (userId == message.authorId)
            continue;
        StoredMention mention;
        mention.mentionId = World::newId();
        mention.listener = listener;
        mention.userId = userId;
        mention.sourceKind = sourceKind;
        mention.messageId = message.messageId;
        mention.channelId = message.channelId;
        mention.channelName = channelName;
        mention.serverId = serverId;
        mention.authorId = message.authorId;
        mention.authorName = author ? author->displayName : QString();
        mention.preview = readablePreview(message);
        mention.createdAt = message.createdAt;
        m_mentions.push_front(std::move(mention));  // newest first
    }
}

// An entry is matched by emoji and custom id together, which keeps at most one entry for each
// pair.
bool MessageData::toggleReaction(StoredMessage& message, const QString& userId, const QString& emoji,
                                 const QString& emojiId)
{
    for (qsizetype i = 0; i < message.reactions.size(); ++i) {
        StoredReaction& r = message.reactions[i];
        if (r.emoji != emoji || r.emojiId != emojiId)
            continue;
        // removeOne both tests and removes: true means the user had reacted, so this call takes
        // the reaction back. An entry with no users left is dropped, so no count of 0 is sent, and
        // the return follows at once because r no longer refers to it.
        if (r.userIds.removeOne(userId)) {
            if (r.userIds.isEmpty())
                message.reactions.removeAt(i);
            return false;
        }
        r.userIds.append(userId);
        return true;
    }
    // New entries go to the end, so an emoji that was dropped and then added again moves behind
    // the others.
    message.reactions.append(StoredReaction{emoji, emojiId, {userId}});
    return true;
}

// Only the identity, the place and the secret are set; the caller fills in the file's details
// through the reference. It leads into a hash, as does the pointer from attachment(), so it can go
// stale when another attachment is added.
StoredAttachment& MessageData::addAttachment(const QString& space, const QString& channelId, const QString& ownerId)
{
    StoredAttachment a;
    a.attachmentId = World::newId();
    a.space = space;
    a.channelId = channelId;
    a.ownerId = ownerId;
    a.createdAt = QDateTime::currentDateTimeUtc();
    // The buffer may start uninitialized because fillRange writes all of it: 16 bytes are four
    // 32-bit words, shown as 32 hex digits. A size that is not a multiple of 4 would leave the
    // tail unset.
    QByteArray secret(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), secret.size() / 4);
    a.uploadSecret = secret.toHex();
    // The key is copied out first, so that it does not live inside the object being moved from in
    // the same call.
    const QString id = a.attachmentId;
    return *m_attachments.insert(id, std::move(a));
}

StoredAttachment* MessageData::attachment(const QString& attachmentId)
{
    const auto it = m_attachments.find(attachmentId);
    return it == m_attachments.end() ? nullptr : &*it;
}

// The feed is a std::list, so this pointer stays valid while new entries are pushed in front of
// it.
StoredMention* MessageData::mention(const QString& mentionId)
{
    for (StoredMention& m : m_mentions) {
        if (m.mentionId == mentionId)
            return &m;
    }
    return nullptr;
}

QString MessageData::lastRead(const QString& userId, const QString& channelId) const
{
    return m_lastRead.value(userId + QLatin1Char('/') + channelId);
}

// Stores the id as given, without checking that the message exists or is newer than the old mark,
// so a mark can also move back.
void MessageData::setLastRead(const QString& userId, const QString& channelId, const QString& messageId)
{
    m_lastRead.insert(userId + QLatin1Char('/') + channelId, messageId);
}

int MessageData::countSince(const QDateTime& since) const
{
    int n = 0;
    // Scans every message, because seeded times mean that list order need not be time order. Each
    // comparison adds 1 or 0, and a message posted exactly at `since` counts.
    for (const QList<StoredMessage>& list : m_messages)
        for (const StoredMessage& m : list)
            n += m.createdAt >= since;
    return n;
}

}  // namespace ch::devservice
