/*
 * Keeps a table of running whisper sessions and turns changes to it into gateway events for the
 * people invited. Starting a session first ends the group's earlier one, then works out who is
 * reachable, stores the session and sends the invites. Every ending goes through end(), which
 * takes the session out of the table and tells the same invitees. Once install() has supplied the
 * hub, its signals end an owner's sessions; without a hub nobody counts as reachable and no event
 * is sent. The seed function at the end adds a ready-made group for the demo account.
 */
#include "devservice/world/WhisperSessions.h"

#include "devservice/Gateway.h"
#include "devservice/World.h"
#include "devservice/routes/MediaToken.h"
#include "devservice/world/SocialData.h"
#include "devservice/world/VoiceData.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ch::devservice {

namespace {

bool connectedTo(GatewayHub* hub, const QString& serverId, const QString& userId)
{
    return hub && !hub->connections(GatewayTarget{serverId, userId}).isEmpty();
}

}  // namespace

WhisperSessions::WhisperSessions(World& world) : m_world(world) {}

void WhisperSessions::install(GatewayHub& hub)
{
    // A second call must not connect the signals again, or each closing and each leave frame would
    // be handled twice.
    if (m_hub)
        return;
    m_hub = &hub;
    // This class is no QObject, so the context object bounds the lambdas' life: when it is
    // destroyed with this instance, the connections go too and no signal reaches a dangling
    // `this`.
    m_context = std::make_unique<QObject>();
    // The owner's connection closing, or the owner leaving voice, ends their sessions there.
    QObject::connect(&hub, &GatewayHub::connectionClosed, m_context.get(), [this](int) {
        // Iterates over a copy, since end() removes entries from the hash. An owner who still has
        // another connection to that server keeps the session.
        const QList<Session> all = m_sessions.values();
        for (const Session& s : all)
            if (!connectedTo(m_hub, s.serverId, s.ownerId))
                end(s.sessionId);
    });
    QObject::connect(&hub, &GatewayHub::frameReceived, m_context.get(), [this](int id, const QString& frame) {
        // Text that is not a JSON object gives an empty object here, so it fails the op test below
        // and is ignored.
        const QJsonObject message = QJsonDocument::fromJson(frame.toUtf8()).object();
        if (message.value(QLatin1String("op")).toString() != QLatin1String("VOICE_STATE_UPDATE")
            || message.value(QLatin1String("d")).toObject().value(QLatin1String("action")).toString() != QLatin1String("leave"))
            return;
        GatewayConnection* connection = m_hub->connection(id);
        if (connection && !connection->userId().isEmpty())
            endOwner(connection->listener().id, connection->userId());
    });
}

QStringList WhisperSessions::reachableTargets(const QString& groupId)
{
    QStringList out;
    for (const WhisperGroupData& g : m_world.part<SocialData>().whisperGroups()) {
        if (g.groupId != groupId)
            continue;
        QStringList candidates;
        if (g.targetType == QLatin1String("channel")) {
            for (const QString& channelId : g.targetChannelIds)
                for (const VoiceMember& m : m_world.part<VoiceData>().roster(channelId))
                    candidates.append(m.userId);
        } else {
            candidates = g.memberIds;
        }
        // The owner is skipped and each person is listed once. With the owner u1, and channels
        // holding u1, u2 and u2, u3, the result is u2, u3 if both are connected.
        for (const QString& id : std::as_const(candidates))
            if (id != g.ownerId && !out.contains(id) && connectedTo(m_hub, g.serverId, id))
                out.append(id);
    }
    return out;
}

WhisperSessions::Session WhisperSessions::start(const QString& serverId, const QString& groupId, const QString& ownerId,
                                                bool warm)
{
    // Must come before the insert: afterwards it would match the new session as well and end it at
    // once.
    endGroup(groupId);
    Session s{World::newId(), serverId, groupId, ownerId, QStringLiteral("whisper-") + World::newId(), reachableTargets(groupId)};
    m_sessions.insert(s.sessionId, s);

    const WhisperGroupData* group = m_world.part<SocialData>().whisperGroup(serverId, groupId);
    const CommunityServer* server = m_world.server(serverId);
    const User* owner = m_world.userById(ownerId);
    // The session is already stored at this point, so it is returned and can be ended later even
    // though no invite goes out.
    if (!m_hub || !group || !server)
        return s;
    QString media = server->csUrl;
    media.replace(0, 4, QStringLiteral("ws"));  // "http…" -> "ws…"
    const bool toChannel = group->targetType == QLatin1String("channel");
    for (const QString& target : std::as_const(s.invited)) {
        // A channel group names the channel the invitee is in.
        QJsonValue channelName = QJsonValue::Null;
        if (toChannel) {
            // Looked up per invitee, because a group can target several channels; the name stays
            // null if the person is in none.
            const std::optional<QString> in = m_world.part<VoiceData>().channelOf(serverId, target);
            if (const Channel* channel = in ? m_world.channel(*in) : nullptr)
                channelName = channel->name;
        }
        m_hub->emitEvent(GatewayTarget{serverId, target}, QStringLiteral("WHISPER_INVITE"),
                         QJsonObject{
                             {QStringLiteral("session_id"), s.sessionId},
                             {QStringLiteral("room_name"), s.roomName},
                             {QStringLiteral("token"), mediaToken(target, s.roomName)},
                             {QStringLiteral("url"), media + QStringLiteral("/media")},
                             {QStringLiteral("owner_id"), ownerId},
                             {QStringLiteral("owner_name"), owner ? owner->displayName : ownerId},
                             {QStringLiteral("channel_name"), channelName},
                             {QStringLiteral("warm"), warm},
                             {QStringLiteral("target_type"), group->targetType},
                         });
    }
    return s;
}

void WhisperSessions::end(const QString& sessionId)
{
    // take() gives a default Session for an unknown id, which the empty sessionId below catches.
    // The invitees are those stored at the start, so someone who has since changed channel is
    // still told.
    const Session s = m_sessions.take(sessionId);
    if (!m_hub || s.sessionId.isEmpty())
        return;
    for (const QString& target : s.invited)
        m_hub->emitEvent(GatewayTarget{s.serverId, target}, QStringLiteral("WHISPER_END"),
                         QJsonObject{{QStringLiteral("session_id"), s.sessionId}});
}

void WhisperSessions::endGroup(const QString& groupId)
{
    const QList<Session> all = m_sessions.values();
    for (const Session& s : all)
        if (s.groupId == groupId)
            end(s.sessionId);
}

void WhisperSessions::endOwner(const QString& serverId, const QString& ownerId)
{
    const QList<Session> all = m_sessions.values();
    for (const Session& s : all)
        if (s.serverId == serverId && s.ownerId == ownerId)
            end(s.sessionId);
}

}  // namespace ch::devservice

namespace ch::devservice {

void seedDemoWhisper(World& world)
{
    const User* demo = world.userByEmail(QStringLiteral("demo@corvidhall.test"));
    const User* jackdaw = world.userByEmail(QStringLiteral("jackdaw@corvidhall.test"));
    if (!demo || !jackdaw)
        return;
    // Each call appends a group with a fresh id, so seeding the same world twice would give two.
    // The "users" type makes reachableTargets() read the member list instead of voice rosters.
    for (CommunityServer& server : world.servers())
        if (server.handle == QLatin1String("corvid-commons"))
            world.part<SocialData>().whisperGroups().append(WhisperGroupData{World::newId(), server.serverId, demo->userId,
                                                                             QStringLiteral("Night shift"), QStringLiteral("users"),
                                                                             {}, {jackdaw->userId}, 0});
}

}  // namespace ch::devservice
