/*
 * Keeps the direct-message channels in one list and finds them by walking it. The pointers and
 * references handed out lead into that list, so changes through them are changes to the stored
 * record, and they hold until removeChannel drops it. channelJson combines a record with the
 * people and messages held in MessageData.
 */
#include "devservice/world/DmData.h"

#include "devservice/World.h"
#include "devservice/world/MessageData.h"

#include <algorithm>

namespace ch::devservice {

DmData::DmData(World& world)
    : m_world(world)
{
}

DmChannelRecord* DmData::channel(const QString& dmChannelId)
{
    for (DmChannelRecord& c : m_channels) {
        if (c.dmChannelId == dmChannelId)
            return &c;
    }
    return nullptr;
}

// The order of the two users does not matter. Groups are passed over even when they have just
// these two members.
DmChannelRecord* DmData::oneToOne(const QString& userA, const QString& userB)
{
    for (DmChannelRecord& c : m_channels) {
        if (!c.isGroup && c.memberIds.size() == 2 && c.hasMember(userA) && c.hasMember(userB))
            return &c;
    }
    return nullptr;
}

// Does not look for an existing channel; a caller wanting one per pair has to ask oneToOne first.
// The owner is dropped for one-to-one channels, so with the default manage mode canManage refuses
// both members.
DmChannelRecord& DmData::addChannel(const QStringList& memberIds, bool isGroup, const QString& name,
                                    const QString& ownerId)
{
    DmChannelRecord c;
    c.dmChannelId = World::newId();
    c.isGroup = isGroup;
    c.name = name;
    c.ownerId = isGroup ? ownerId : QString();
    c.createdAt = QDateTime::currentDateTimeUtc();
    c.memberIds = memberIds;
    m_channels.push_back(std::move(c));
    return m_channels.back();
}

// False when no channel has this id. Pointers to a removed record must not be used afterwards.
bool DmData::removeChannel(const QString& dmChannelId)
{
    const auto before = m_channels.size();
    m_channels.remove_if([&](const DmChannelRecord& c) { return c.dmChannelId == dmChannelId; });
    return m_channels.size() != before;
}

QList<DmChannelRecord*> DmData::channelsOf(const QString& userId)
{
    QList<DmChannelRecord*> out;
    for (DmChannelRecord& c : m_channels) {
        if (c.hasMember(userId))
            out.append(&c);
    }
    // A channel without messages counts from its creation: one created at 10:00 comes before one
    // last written to at 09:00. Ties keep the order in which the channels were added.
    std::stable_sort(out.begin(), out.end(), [](const DmChannelRecord* a, const DmChannelRecord* b) {
        const QDateTime ta = a->lastMessageAt.isNull() ? a->createdAt : a->lastMessageAt;
        const QDateTime tb = b->lastMessageAt.isNull() ? b->createdAt : b->lastMessageAt;
        return ta > tb;
    });
    return out;
}

DmChannelRecord* DmData::callOf(const QString& userId, const QString& except)
{
    for (DmChannelRecord& c : m_channels) {
        // `participants` counts only while `hasCall` is set.
        if (c.dmChannelId != except && c.hasCall && c.call.participants.contains(userId))
            return &c;
    }
    return nullptr;
}

QJsonObject DmData::channelJson(const DmChannelRecord& c, const MessageData& messages, const QString& viewerId) const
{
    QJsonArray members;
    for (const QString& id : c.memberIds) {
        // Members for whom userJson returns nothing are left out, so the array can be shorter than
        // `memberIds`.
        QJsonObject member = messages.userJson(id);
        if (member.isEmpty())
            continue;
        member.insert(QStringLiteral("role"), c.isGroup && id == c.ownerId ? QStringLiteral("owner") : QStringLiteral("member"));
        members.append(member);
    }
    // An empty name or owner and a missing date are written as JSON null, so these keys are
    // present in every channel.
    QJsonObject o{{QStringLiteral("dm_channel_id"), c.dmChannelId},
                  {QStringLiteral("is_group"), c.isGroup},
                  {QStringLiteral("name"), c.name.isEmpty() ? QJsonValue() : QJsonValue(c.name)},
                  {QStringLiteral("owner_id"), c.ownerId.isEmpty() ? QJsonValue() : QJsonValue(c.ownerId)},
                  {QStringLiteral("manage_mode"), c.manageMode},
                  {QStringLiteral("created_at"), isoText(c.createdAt)},
                  {QStringLiteral("last_message_at"), c.lastMessageAt.isNull() ? QJsonValue() : QJsonValue(isoText(c.lastMessageAt))},
                  {QStringLiteral("members"), members}};
    MessageData& data = const_cast<MessageData&>(messages);
    const QList<StoredMessage>& list = data.messages(c.dmChannelId);
    // Unlike the keys above, `last_message` is absent when the channel has no messages.
    if (!list.isEmpty())
        o.insert(QStringLiteral("last_message"), messages.messageJson(list.last(), viewerId));
    return o;
}

}  // namespace ch::devservice
