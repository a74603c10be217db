/*
 * Keeps the roster of each occupied voice channel and sends it to gateway connections when it
 * changes. Client commands arrive in command, which checks session and listener and hands them to
 * join, leave or update; other callers use the same methods directly. A change edits m_rosters
 * first and then calls publish, which sends the whole roster and not a difference. Until install
 * has run, rosters can change but nothing is sent. After that, the hub's signals also bring in
 * closed connections and new sessions.
 */
#include "devservice/world/VoiceData.h"

#include "devservice/Gateway.h"
#include "devservice/World.h"
#include "devservice/world/GatewayData.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/SoundboardData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace ch::devservice {

namespace {

// The microphone counts as live only when neither the user nor the server has muted it. Speaking
// and screenshare are not tracked here and are reported as false.
QJsonObject participantJson(const VoiceMember& m)
{
    return QJsonObject{
        {QStringLiteral("user_id"), m.userId},
        {QStringLiteral("muted"), m.muted},
        {QStringLiteral("deafened"), m.deafened},
        {QStringLiteral("speaking"), false},
        {QStringLiteral("video"), m.camera},
        {QStringLiteral("screenshare"), false},
        {QStringLiteral("micLive"), !m.muted && !m.serverMuted},
        {QStringLiteral("server_muted"), m.serverMuted},
        {QStringLiteral("server_deafened"), m.serverDeafened},
    };
}

// The same name serves the command that clients send and the event that goes back to them.
const QString voiceStateUpdate = QStringLiteral("VOICE_STATE_UPDATE");

}  // namespace

VoiceData::VoiceData(World& world) : m_world(world) {}

void VoiceData::install(GatewayHub& hub)
{
    // A second call is ignored, so the handlers are not connected twice and the first hub stays in
    // use. The hub is not owned.
    if (m_hub)
        return;
    m_hub = &hub;
    // The signal handlers below capture this. Tying them to an object owned by VoiceData
    // disconnects them when it is destroyed, so no later signal reaches a dead object.
    m_context = std::make_unique<QObject>();
    hub.onCommand(Backend::Community, voiceStateUpdate,
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { command(c.id(), d); });
    QObject::connect(&hub, &GatewayHub::connectionClosed, m_context.get(), [this](int id) { connectionClosed(id); });
    // After the session command has been handled: a new session learns who is in voice.
    QObject::connect(
        &hub, &GatewayHub::frameReceived, m_context.get(),
        [this](int id, const QString& frame) {
            // A frame that is not a JSON object gives an empty op and is passed over.
            const QString op = QJsonDocument::fromJson(frame.toUtf8()).object().value(QLatin1String("op")).toString();
            if (op == QLatin1String("IDENTIFY") || op == QLatin1String("RESUME"))
                sendRostersTo(id);
        },
        Qt::QueuedConnection);
}

// Gives null for an unknown channel as well as for one of another type, so callers need only one
// test.
const Channel* VoiceData::voiceChannel(const QString& channelId) const
{
    const Channel* channel = m_world.channel(channelId);
    return channel && channel->type == QLatin1String("voice") ? channel : nullptr;
}

bool VoiceData::mayJoin(const QString& channelId, const QString& userId) const
{
    const Channel* channel = voiceChannel(channelId);
    CommunityServer* server = channel ? m_world.server(channel->serverId) : nullptr;
    if (!server)
        return false;
    ServerData& servers = m_world.part<ServerData>();
    if (!servers.isMember(*server, userId) || !servers.can(*server, userId, perm::connect))
        return false;
    // Someone already inside may join again even when the channel is full, for example to change
    // flags or connection. With a limit of 2 and two members, a third user is refused but either
    // of the two passes. A limit of 0 or less means no limit.
    const QList<VoiceMember> members = m_rosters.value(channelId);
    const bool inside = std::any_of(members.cbegin(), members.cend(), [&](const VoiceMember& m) { return m.userId == userId; });
    return inside || channel->userLimit <= 0 || members.size() < channel->userLimit;
}

// Searches all rosters, since they are keyed by channel and not by user. Rosters whose channel no
// longer exists as a voice channel are passed over.
std::optional<QString> VoiceData::channelOf(const QString& serverId, const QString& userId) const
{
    for (auto it = m_rosters.cbegin(); it != m_rosters.cend(); ++it) {
        const Channel* channel = voiceChannel(it.key());
        if (!channel || channel->serverId != serverId)
            continue;
        for (const VoiceMember& m : it.value())
            if (m.userId == userId)
                return it.key();
    }
    return std::nullopt;
}

bool VoiceData::join(const QString& channelId, const QString& userId, bool muted, bool deafened, int connectionId)
{
    if (!mayJoin(channelId, userId))
        return false;
    // The lookup cannot give null here, because mayJoin has just found the same voice channel.
    const QString serverId = voiceChannel(channelId)->serverId;
    // Leaving comes before the reference into m_rosters is taken below, because leave may erase an
    // entry of the hash and so make such a reference invalid. It also publishes the old channel's
    // roster before the new one's.
    if (const auto previous = channelOf(serverId, userId); previous && *previous != channelId)
        leave(*previous, userId);
    QList<VoiceMember>& members = m_rosters[channelId];
    auto it = std::find_if(members.begin(), members.end(), [&](const VoiceMember& m) { return m.userId == userId; });
    const bool arrived = it == members.end();
    if (arrived) {
        members.append(VoiceMember{userId, muted, deafened, false, false, connectionId});
    } else {
        // Joining again keeps the place in the list, the server flags and the camera. Taking over
        // the connection id matters: when the earlier connection closes, connectionClosed no
        // longer finds this user under it.
        it->muted = muted;
        it->deafened = deafened;
        it->connectionId = connectionId;
    }
    publish(channelId);
    // Comes after publish, so clients are sent the roster with the new member before the sound
    // event. A repeated join plays nothing.
    if (arrived)
        playEntrance(channelId, serverId, userId);
    return true;
}

// Everyone in the channel, the arriving user included, hears the arriving user's join sound.
void VoiceData::playEntrance(const QString& channelId, const QString& serverId, const QString& userId)
{
    const SoundRecord* sound = m_world.part<SoundboardData>().entranceSound(serverId, userId);
    if (!sound || !m_hub)
        return;
    // Read from the roster, so join has to add the arriving user before this runs, or that user
    // would not hear the sound.
    QSet<QString> inChannel;
    for (const VoiceMember& m : m_rosters.value(channelId))
        inChannel.insert(m.userId);
    GatewayData& gateway = m_world.part<GatewayData>();
    // The sound goes to each open connection with a session on this server's gateway whose user is
    // in the channel, so someone with two such connections gets it on both.
    for (GatewayConnection* connection : m_hub->connections()) {
        if (connection->listener().kind != Backend::Community || !connection->isOpen()
            || connection->listener().id != m_world.listenerIdOf(serverId) || !inChannel.contains(connection->userId())
            || !gateway.sessionOfConnection(connection->id()))
            continue;
        connection->sendEvent(QStringLiteral("SOUNDBOARD_ENTRANCE_PLAY"),
                              SoundboardData::entranceEvent(*sound, channelId, userId, connection->listener().baseUrl));
    }
}

bool VoiceData::leave(const QString& channelId, const QString& userId)
{
    auto found = m_rosters.find(channelId);
    if (found == m_rosters.end())
        return false;
    const qsizetype removed = found->removeIf([&](const VoiceMember& m) { return m.userId == userId; });
    // An empty list is erased, so the hash holds only occupied channels. The publish below still
    // works, because rosterEvent gives an empty participants list for a missing entry.
    if (found->isEmpty())
        m_rosters.erase(found);
    if (removed == 0)
        return false;
    publish(channelId);
    return true;
}

// Changes only the flags users set for themselves; the server's flags stay as they are. Returns
// false, and publishes nothing, when the user is not in this channel.
bool VoiceData::update(const QString& channelId, const QString& userId, bool muted, bool deafened)
{
    const auto found = m_rosters.find(channelId);
    if (found == m_rosters.end())
        return false;
    for (VoiceMember& m : *found) {
        if (m.userId == userId) {
            m.muted = muted;
            m.deafened = deafened;
            publish(channelId);
            return true;
        }
    }
    return false;
}

bool VoiceData::setServerFlags(const QString& channelId, const QString& userId, std::optional<bool> muted,
                               std::optional<bool> deafened)
{
    const auto found = m_rosters.find(channelId);
    if (found == m_rosters.end())
        return false;
    for (VoiceMember& m : *found) {
        if (m.userId != userId)
            continue;
        // A flag without a value is left alone, so a server mute can change without touching the
        // server deafen.
        if (muted)
            m.serverMuted = *muted;
        if (deafened)
            m.serverDeafened = *deafened;
        publish(channelId);
        return true;
    }
    return false;
}

// The roster is not changed here: the user stays in the old channel until their client joins the
// target, and that join goes through mayJoin. The result is 0 when the target is not a voice
// channel, the user is not in the source channel or no hub is installed, and otherwise what
// publishToUser returns.
int VoiceData::requestMove(const QString& fromChannelId, const QString& targetChannelId, const QString& userId)
{
    const Channel* target = voiceChannel(targetChannelId);
    const QList<VoiceMember> members = m_rosters.value(fromChannelId);
    const bool inside = std::any_of(members.cbegin(), members.cend(), [&](const VoiceMember& m) { return m.userId == userId; });
    if (!target || !inside || !m_hub)
        return 0;
    // The event carries the target's current roster, with move_user added to name the person who
    // is to move.
    QJsonObject event = rosterEvent(targetChannelId);
    event.insert(QStringLiteral("move_user"), userId);
    return m_world.part<GatewayData>().publishToUser(*m_hub, m_world.listenerIdOf(target->serverId), userId, voiceStateUpdate,
                                                      event);
}

// Works only on someone already in the roster, so join has to come first.
bool VoiceData::setCamera(const QString& channelId, const QString& userId, bool on)
{
    auto found = m_rosters.find(channelId);
    if (found == m_rosters.end())
        return false;
    for (VoiceMember& m : *found) {
        if (m.userId == userId) {
            m.camera = on;
            publish(channelId);
            return true;
        }
    }
    return false;
}

void VoiceData::channelDeleted(const QString& channelId)
{
    // Only a channel that had a roster is announced; with the entry removed, the event carries an
    // empty participants list.
    if (m_rosters.remove(channelId) > 0)
        publish(channelId);
}

// A channel without a roster gives an empty list and not an error. That is how clients learn that
// the last person has left.
QJsonObject VoiceData::rosterEvent(const QString& channelId) const
{
    QJsonArray participants;
    for (const VoiceMember& m : m_rosters.value(channelId))
        participants.append(participantJson(m));
    return QJsonObject{{QStringLiteral("channel_id"), channelId}, {QStringLiteral("participants"), participants}};
}

// To every member of the channel's server on that server's gateway (a deleted channel is sent
// with its last server's members: the channel record is gone, so everyone on the listener).
void VoiceData::publish(const QString& channelId)
{
    if (!m_hub)
        return;
    const QJsonObject event = rosterEvent(channelId);
    const Channel* channel = m_world.channel(channelId);
    GatewayData& gateway = m_world.part<GatewayData>();
    for (GatewayConnection* connection : m_hub->connections()) {
        if (connection->listener().kind != Backend::Community || connection->userId().isEmpty() || !connection->isOpen())
            continue;
        if (channel) {
            const CommunityServer* server = m_world.server(channel->serverId);
            if (!server || connection->listener().id != m_world.listenerIdOf(server->serverId)
                || !m_world.part<ServerData>().isMember(*server, connection->userId()))
                continue;
        }
        // An open connection that has no session yet is left out; it gets the rosters from
        // sendRostersTo after it has identified.
        if (gateway.sessionOfConnection(connection->id()))
            connection->sendEvent(voiceStateUpdate, event);
    }
}

void VoiceData::sendRostersTo(int connectionId)
{
    // The call arrives queued, so the connection may have closed since the frame came in, or the
    // session may not have been accepted. It is looked up again, and nothing is sent in either
    // case.
    GatewayConnection* connection = m_hub ? m_hub->connection(connectionId) : nullptr;
    if (!connection || !connection->isOpen() || connection->listener().kind != Backend::Community
        || !m_world.part<GatewayData>().sessionOfConnection(connectionId))
        return;
    // Sends one event per occupied channel. Empty channels have no entry, so a new session hears
    // nothing about them.
    for (auto it = m_rosters.cbegin(); it != m_rosters.cend(); ++it) {
        const Channel* channel = voiceChannel(it.key());
        const CommunityServer* server = channel ? m_world.server(channel->serverId) : nullptr;
        if (server && connection->listener().id == m_world.listenerIdOf(server->serverId)
            && m_world.part<ServerData>().isMember(*server, connection->userId()))
            connection->sendEvent(voiceStateUpdate, rosterEvent(it.key()));
    }
}

void VoiceData::connectionClosed(int connectionId)
{
    // The pairs are copied out first because leave changes m_rosters, which must not happen while
    // the loop walks through it. Members the service put there carry connection id 0, so the
    // closing of a client's connection does not take them out.
    QList<QPair<QString, QString>> gone;
    for (auto it = m_rosters.cbegin(); it != m_rosters.cend(); ++it)
        for (const VoiceMember& m : it.value())
            if (m.connectionId == connectionId)
                gone.append({it.key(), m.userId});
    for (const auto& [channelId, userId] : gone)
        leave(channelId, userId);
}

// {"channel_id", "action": "join" | "leave" | "update", "muted", "deafened"} from a session.
void VoiceData::command(int connectionId, const QJsonObject& data)
{
    const GatewaySession* session = m_world.part<GatewayData>().sessionOfConnection(connectionId);
    // m_hub needs no null test, since this handler is registered only in install, after the
    // pointer is set.
    GatewayConnection* connection = m_hub->connection(connectionId);
    const QString channelId = data.value(QLatin1String("channel_id")).toString();
    const Channel* channel = voiceChannel(channelId);
    // The channel has to belong to the server behind the connection's own gateway, so a command on
    // one server's gateway cannot change voice on another's.
    if (!session || !connection || !channel || m_world.listenerIdOf(channel->serverId) != connection->listener().id)
        return;
    const QString action = data.value(QLatin1String("action")).toString();
    const bool muted = data.value(QLatin1String("muted")).toBool();
    const bool deafened = data.value(QLatin1String("deafened")).toBool();
    // The user comes from the session and not from the data, so clients act only for themselves.
    // Missing flags read as false, an unknown action does nothing, and a refused join is dropped
    // without an answer from here.
    if (action == QLatin1String("join"))
        join(channelId, session->userId, muted, deafened, connectionId);
    else if (action == QLatin1String("leave"))
        leave(channelId, session->userId);
    else if (action == QLatin1String("update"))
        update(channelId, session->userId, muted, deafened);
}

void seedDemoVoice(World& world)
{
    const User* chough = world.userByEmail(QStringLiteral("chough@corvidhall.test"));
    const User* jackdaw = world.userByEmail(QStringLiteral("jackdaw@corvidhall.test"));
    VoiceData& voice = world.part<VoiceData>();
    for (CommunityServer& server : world.servers()) {
        // Without Chough nothing is seeded at all, while a missing Jackdaw only leaves that one
        // place empty.
        if (server.handle != QLatin1String("corvid-commons") || !chough)
            continue;
        for (const Channel& channel : server.channels) {
            if (channel.type != QLatin1String("voice") || channel.name != QLatin1String("Lounge"))
                continue;
            // The order matters, because setCamera finds only people already in the roster. No
            // connection id is passed, so the default 0 marks both as placed by the service. A
            // join that mayJoin refuses is ignored, and the camera call then has no effect.
            voice.join(channel.channelId, chough->userId, false, false);
            voice.setCamera(channel.channelId, chough->userId, true);
            if (jackdaw)
                voice.join(channel.channelId, jackdaw->userId, false, false);
        }
    }
}

}  // namespace ch::devservice
