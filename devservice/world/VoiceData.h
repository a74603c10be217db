#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace ch::devservice {

class GatewayHub;
class World;
struct CommunityServer;
struct Channel;

// One person in a voice channel as the community server reports them.
struct VoiceMember {
    QString userId;
    bool muted = false;
    bool deafened = false;
    bool serverMuted = false;
    bool serverDeafened = false;
    int connectionId = 0;  // the gateway connection that announced the join; 0: put there by the service
    bool camera = false;   // someone the service put there shows a camera picture in the media room
};

// Who is in which voice channel. Filled by the VOICE_STATE_UPDATE command of the community
// gateways ("join", "leave", "update"), by moderation and by the control interface; every change
// of a channel's roster goes to every member of its server connected to that server's gateway as
// VOICE_STATE_UPDATE {channel_id, participants}. A gateway connection that closes takes its
// user out of voice. A newly identified session gets the rosters of its server's voice channels.
class VoiceData {
public:
    explicit VoiceData(World& world);

    void install(GatewayHub& hub);

    // Puts the user into the voice channel (leaving any other voice channel of that server).
    // Refused (false) for a channel that is not a voice channel, a user who is not a member or
    // lacks Connect, and a full channel.
    bool join(const QString& channelId, const QString& userId, bool muted, bool deafened, int connectionId = 0);
    // Takes the user out of the channel; false when they were not in it.
    bool leave(const QString& channelId, const QString& userId);
    bool update(const QString& channelId, const QString& userId, bool muted, bool deafened);
    // Moderation: the server-side flags of someone in the channel.
    bool setServerFlags(const QString& channelId, const QString& userId, std::optional<bool> muted, std::optional<bool> deafened);
    // Tells the user's connections to move to the target channel ("move_user"); their client joins there.
    int requestMove(const QString& fromChannelId, const QString& targetChannelId, const QString& userId);
    // Someone the service put into the channel turns their camera on or off.
    bool setCamera(const QString& channelId, const QString& userId, bool on);
    // Everyone leaves a channel that is deleted.
    void channelDeleted(const QString& channelId);

    QList<VoiceMember> roster(const QString& channelId) const { return m_rosters.value(channelId); }
    // Whether the user may join: a voice channel the user may connect to, with room for them.
    bool mayJoin(const QString& channelId, const QString& userId) const;
    // The channel's voice channel id the user is in on that server, if any.
    std::optional<QString> channelOf(const QString& serverId, const QString& userId) const;

    QJsonObject rosterEvent(const QString& channelId) const;

private:
    void publish(const QString& channelId);
    void playEntrance(const QString& channelId, const QString& serverId, const QString& userId);
    void sendRostersTo(int connectionId);
    void connectionClosed(int connectionId);
    void command(int connectionId, const QJsonObject& data);
    const Channel* voiceChannel(const QString& channelId) const;

    World& m_world;
    GatewayHub* m_hub = nullptr;
    QHash<QString, QList<VoiceMember>> m_rosters;  // voice channel id -> members in join order
    std::unique_ptr<QObject> m_context;
};

// The run of scripts/run: two more demo accounts sit in the "Lounge" voice channel of "Corvid
// Commons", Chough with a camera picture and Jackdaw without, so the demo account meets someone
// when it joins.
void seedDemoVoice(World& world);

}  // namespace ch::devservice
