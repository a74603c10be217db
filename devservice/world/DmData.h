#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <list>

namespace ch::devservice {

class World;
class MessageData;

// A direct-message call in one channel: who started it and who is in the media room.
struct DmCall {
    QString callerId;
    QString room;
    QSet<QString> participants;
    bool answered = false;
};

// A direct-message channel of the global service: one-to-one, or a group with a name, an owner
// and a manage mode ("owner": only the owner manages members and settings; "open": every member).
struct DmChannelRecord {
    QString dmChannelId;
    bool isGroup = false;
    QString name;
    QString ownerId;
    QString manageMode = QStringLiteral("owner");
    QDateTime createdAt;
    QDateTime lastMessageAt;
    QStringList memberIds;
    bool hasCall = false;
    DmCall call;

    bool hasMember(const QString& userId) const { return memberIds.contains(userId); }
    // Whether the user may rename the group and add or remove members.
    bool canManage(const QString& userId) const
    {
        return hasMember(userId) && (manageMode == QLatin1String("open") || ownerId == userId);
    }
};

class DmData {
public:
    explicit DmData(World& world);

    DmChannelRecord* channel(const QString& dmChannelId);
    DmChannelRecord* oneToOne(const QString& userA, const QString& userB);
    DmChannelRecord& addChannel(const QStringList& memberIds, bool isGroup, const QString& name, const QString& ownerId);
    bool removeChannel(const QString& dmChannelId);
    std::list<DmChannelRecord>& channels() { return m_channels; }
    // The channels of one user, most recent activity first.
    QList<DmChannelRecord*> channelsOf(const QString& userId);

    // The user's active call in any channel other than `except`, or null.
    DmChannelRecord* callOf(const QString& userId, const QString& except = {});

    // When the user last marked the channel read; null when never.
    QDateTime readAt(const QString& userId, const QString& dmChannelId) const
    {
        return m_readAt.value(userId + QLatin1Char('/') + dmChannelId);
    }
    void setReadAt(const QString& userId, const QString& dmChannelId, const QDateTime& at)
    {
        m_readAt.insert(userId + QLatin1Char('/') + dmChannelId, at);
    }

    QJsonObject channelJson(const DmChannelRecord& channel, const MessageData& messages, const QString& viewerId) const;

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_channels, m_readAt);
    }

private:
    World& m_world;
    std::list<DmChannelRecord> m_channels;  // a list: references stay valid as channels are added
    QHash<QString, QDateTime> m_readAt;
};

}  // namespace ch::devservice
