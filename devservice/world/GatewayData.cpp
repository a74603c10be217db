/*
 * Keeps gateway sessions apart from the connections that carry them, so that a client can lose its
 * connection and resume. install routes client commands to the handlers; IDENTIFY creates a
 * session and RESUME moves one to a new connection, both through bind, whose observer copies each
 * sequenced frame into the session's log. Events for a session pass through sendToSession, which
 * sends them or logs them for a later RESUME. A separate log per channel serves messages missed
 * before a subscription. Presence is stored per user as chosen, and what others are shown is
 * derived from it.
 */
#include "devservice/world/GatewayData.h"

#include "devservice/Gateway.h"
#include "devservice/World.h"
#include "devservice/world/DmData.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/SocialData.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace ch::devservice {

Q_LOGGING_CATEGORY(lcGatewaySessions, "devservice.gateway.sessions", QtInfoMsg)

namespace {

// Only events of exactly this name enter the channel logs and the delivered-message memory;
// DM_MESSAGE_CREATE is a different name and passes both by.
const QString messageCreate = QStringLiteral("MESSAGE_CREATE");

// A missing key or a value that is not a string reads as empty, so handlers check for empty text
// instead of for types.
QString textOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

bool isUserStatus(const QString& status)
{
    static const QStringList statuses{QStringLiteral("online"), QStringLiteral("idle"), QStringLiteral("dnd"),
                                      QStringLiteral("offline"), QStringLiteral("invisible")};
    return statuses.contains(status);
}

}  // namespace

GatewayData::GatewayData(World& world) : m_world(world) {}

void GatewayData::install(GatewayHub& hub)
{
    // Works once: a later call returns early, even with another hub, so commands are not
    // registered twice.
    if (m_hub)
        return;
    m_hub = &hub;
    // Serves as the context of the signal connection, which Qt cuts when m_context is destroyed.
    // The command handlers have no such tie and capture this, so the hub must not deliver commands
    // after this object is gone.
    m_context = std::make_unique<QObject>();
    QObject::connect(&hub, &GatewayHub::connectionClosed, m_context.get(), [this](int id) { connectionClosed(id); });

    hub.onCommand(Backend::Any, QStringLiteral("IDENTIFY"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { identify(c, d); });
    hub.onCommand(Backend::Any, QStringLiteral("RESUME"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject& f) { resume(c, d, f); });
    hub.onCommand(Backend::Any, QStringLiteral("HEARTBEAT"), [this](GatewayConnection& c, const QJsonObject&, const QJsonObject&) {
        if (m_answerHeartbeats)
            c.sendUnsequenced(QStringLiteral("HEARTBEAT_ACK"), {});
    });
    hub.onCommand(Backend::Community, QStringLiteral("SUBSCRIBE"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { subscribe(c, d); });
    hub.onCommand(Backend::Community, QStringLiteral("TYPING"), [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) {
        typing(c, d, QStringLiteral("TYPING_START"));
    });
    // Direct messages share subscribe and typing with server channels; maySubscribe tells the two
    // kinds of channel apart, and typing is given the event name to send.
    hub.onCommand(Backend::Global, QStringLiteral("DM_SUBSCRIBE"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { subscribe(c, d); });
    hub.onCommand(Backend::Global, QStringLiteral("DM_UNSUBSCRIBE"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { unsubscribe(c, d); });
    hub.onCommand(Backend::Global, QStringLiteral("DM_TYPING"), [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) {
        typing(c, d, QStringLiteral("DM_TYPING_START"));
    });
    hub.onCommand(Backend::Global, QStringLiteral("DM_MESSAGE_CREATE"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { dmMessageCreate(c, d); });
    hub.onCommand(Backend::Global, QStringLiteral("PRESENCE_UPDATE"),
                  [this](GatewayConnection& c, const QJsonObject& d, const QJsonObject&) { presenceUpdate(c, d); });
}

// ---- session commands ----

void GatewayData::identify(GatewayConnection& connection, const QJsonObject& data)
{
    forgetExpiredSessions();
    const TokenCheck check = m_world.checkAccessToken(textOf(data, "token"));
    if (check.status != TokenStatus::Valid) {
        qCDebug(lcGatewaySessions) << "IDENTIFY refused on connection" << connection.id();
        // Also ends a session that this connection already had. The frame has to go out before the
        // close, since nothing can be sent after it.
        invalid(connection, false);
        connection.close(4004, QStringLiteral("Authentication failed"));
        return;
    }
    // A second IDENTIFY on one connection starts over.
    if (const QString previous = m_sessionOfConnection.take(connection.id()); !previous.isEmpty())
        m_sessions.erase(previous);

    auto session = std::make_unique<GatewaySession>();
    session->sessionId = World::newId();
    session->userId = check.userId;
    session->listenerId = connection.listener().id;
    // The reference stays valid after the move below: only the unique_ptr changes place, not the
    // session it points to.
    GatewaySession& bound = *session;
    m_sessions[session->sessionId] = std::move(session);
    // A new session counts from zero, also on a connection that was used before. bind must come
    // before READY is sent, so that its observer logs READY as well.
    connection.setSeq(0);
    bind(bound, connection);

    QJsonObject ready{
        {QStringLiteral("session_id"), bound.sessionId},
        {QStringLiteral("heartbeat_interval_ms"), m_heartbeatIntervalMs},
        {QStringLiteral("user_id"), bound.userId},
    };
    if (const User* user = m_world.userById(bound.userId)) {
        ready.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("user_id"), user->userId},
                                                         {QStringLiteral("global_handle"), user->globalHandle},
                                                         {QStringLiteral("display_name"), user->displayName}});
    }
    const bool global = connection.listener().kind == Backend::Global;
    if (global) {
        QJsonArray friends;
        for (const QString& friendId : friendsOf(bound.userId))
            friends.append(QJsonObject{{QStringLiteral("user_id"), friendId},
                                       {QStringLiteral("status"), shownPresence(friendId, bound.listenerId)}});
        ready.insert(QStringLiteral("friends"), friends);
        QJsonArray calls;
        for (const DmChannelRecord& channel : m_world.part<DmData>().channels()) {
            if (channel.hasCall && channel.hasMember(bound.userId))
                calls.append(QJsonObject{{QStringLiteral("dm_channel_id"), channel.dmChannelId},
                                         {QStringLiteral("is_group"), channel.isGroup}});
        }
        ready.insert(QStringLiteral("active_calls"), calls);
    }
    qCDebug(lcGatewaySessions) << "session" << bound.sessionId << "identified on connection" << connection.id();
    sendToSession(bound, QStringLiteral("READY"), ready);
    // Signing in on the global gateway makes the user online for the people who see them
    // (unless they chose a status of their own on an earlier connection).
    if (global) {
        // A stored dnd survives a reconnect and is announced again, while nothing stored, or a
        // stored offline, turns into online.
        const QString previous = m_presence.value(bound.userId);
        if (previous.isEmpty() || previous == QLatin1String("offline"))
            setPresence(bound.userId, bound.listenerId, QStringLiteral("online"));
        else
            announcePresence(bound.userId, bound.listenerId);
    }
}

void GatewayData::resume(GatewayConnection& connection, const QJsonObject& data, const QJsonObject& frame)
{
    forgetExpiredSessions();
    const TokenCheck check = m_world.checkAccessToken(textOf(data, "token"));
    const auto it = m_sessions.find(textOf(data, "session_id"));
    const QJsonValue seqValue = frame.value(QLatin1String("s"));
    const qint64 seq = seqValue.isDouble() ? qint64(seqValue.toDouble()) : -1;
    GatewaySession* session = it == m_sessions.end() ? nullptr : it->second.get();
    // The token must be valid and belong to the session's user; the session must be this
    // listener's; and the client cannot claim more than was sent nor less than the log still holds.
    const bool resumable = check.status == TokenStatus::Valid && session && session->userId == check.userId
        && session->listenerId == connection.listener().id && seq >= 0 && seq <= session->seq
        && (session->log.empty() ? seq == session->seq : seq >= session->log.front().first - 1);
    // Say the log holds frames 41 to 50: a client that last saw any of 40 to 50 can resume, one
    // that stopped at 39 cannot, because frame 40 is gone. With an empty log only the exact
    // current number will do.
    if (!resumable) {
        qCDebug(lcGatewaySessions) << "RESUME refused on connection" << connection.id();
        // Ends whatever session this connection itself carried; a session asked for that belongs
        // to another connection is left alone. Unlike a refused IDENTIFY this does not close the
        // connection, so the client can identify on it.
        invalid(connection, false);
        return;
    }

    const int previous = session->connectionId;
    // A different session that this connection had is given up; the resumed one must not be
    // erased, as session points to it.
    if (const QString earlier = m_sessionOfConnection.take(connection.id()); !earlier.isEmpty() && earlier != session->sessionId)
        m_sessions.erase(earlier);
    // Numbering goes on where the session stopped, so that new frames do not reuse numbers the
    // client has seen.
    connection.setSeq(session->seq);
    bind(*session, connection);
    // A session still held by a connection that never noticed it was dead: that one is ended.
    if (previous != 0 && previous != connection.id() && m_hub) {
        // Unlinked before the drop, so that connectionClosed finds no session under the old id and
        // does not mark the resumed one as lost.
        m_sessionOfConnection.remove(previous);
        if (GatewayConnection* old = m_hub->connection(previous)) {
            old->setSequencedObserver({});
            old->drop();
        }
    }

    int replayed = 0;
    // Logged frames go out as the stored text with their old numbers, not as new events. With s =
    // 47 and a log up to 50, frames 48, 49 and 50 are sent.
    for (const auto& [logged, text] : session->log) {
        if (logged > seq) {
            connection.sendText(text);
            ++replayed;
        }
    }
    qCDebug(lcGatewaySessions) << "session" << session->sessionId << "resumed on connection" << connection.id()
                               << "replaying" << replayed;
    // Comes after the replay, so the client can take it as the end of the missed frames.
    sendToSession(*session, QStringLiteral("RESUMED"), QJsonObject{{QStringLiteral("session_id"), session->sessionId}});
}

void GatewayData::subscribe(GatewayConnection& connection, const QJsonObject& data)
{
    GatewaySession* session = sessionFor(connection.id());
    const QString channelId = textOf(data, "channel_id");
    if (!session || channelId.isEmpty())
        return;
    if (!maySubscribe(*session, channelId)) {
        qCDebug(lcGatewaySessions) << "subscription refused for session" << session->sessionId;
        return;
    }
    if (!session->channels.contains(channelId))
        session->channels.append(channelId);

    // Replays the messages after the one the client saw last, leaving out those this session has
    // been sent already (a RESUME may have replayed them a moment ago).
    const QJsonValue last = data.value(QLatin1String("last_message_id"));
    if (!last.isString())
        return;
    // An id the log does not hold (older than what it keeps, or one it never logged) cannot be
    // replayed from: the client hears so and fetches what it missed over REST.
    const auto logIt = m_channelLogs.constFind(logKey(session->listenerId, channelId));
    const auto gap = [&] {
        sendToSession(*session, QStringLiteral("MESSAGE_BACKFILL_GAP"), QJsonObject{{QStringLiteral("channel_id"), channelId}});
    };
    if (logIt == m_channelLogs.constEnd()) {
        gap();
        return;
    }
    const ChannelLog& log = *logIt;
    // Replay starts behind the last seen message: with messages 1, 2 and 3 logged and 1 seen, 2
    // and 3 are missed. If 3 was seen, the range is empty and no gap is reported.
    auto from = std::find_if(log.messages.begin(), log.messages.end(),
                             [&](const ChannelMessage& m) { return m.messageId == last.toString(); });
    if (from == log.messages.end()) {
        gap();
        return;
    }
    // Copied first: sending can reach code that adds to the log.
    const std::vector<ChannelMessage> missed(std::next(from), log.messages.end());
    for (const ChannelMessage& message : missed)
        if (!session->deliveredMessageIds.contains(message.messageId))
            sendToSession(*session, messageCreate, message.data);
}

void GatewayData::unsubscribe(GatewayConnection& connection, const QJsonObject& data)
{
    // Stops only what is routed by channel; events sent through publishToUser do not look at the
    // subscriptions.
    if (GatewaySession* session = sessionFor(connection.id()))
        session->channels.removeAll(textOf(data, "channel_id"));
}

void GatewayData::typing(GatewayConnection& connection, const QJsonObject& data, const QString& eventName)
{
    GatewaySession* session = sessionFor(connection.id());
    const QString channelId = textOf(data, "channel_id");
    if (!session || channelId.isEmpty() || !maySubscribe(*session, channelId))
        return;
    const QJsonObject event{{QStringLiteral("channel_id"), channelId}, {QStringLiteral("user_id"), session->userId}};
    // Typing goes to connected subscribers only, since a logged hint would be stale by the time
    // RESUME replays it. The sending session is skipped, but other sessions of the same user do
    // get it.
    for (auto& [id, other] : m_sessions) {
        Q_UNUSED(id);
        if (other.get() != session && other->listenerId == session->listenerId && other->connectionId != 0
            && other->channels.contains(channelId))
            sendToSession(*other, eventName, event);
    }
}

// A direct message sent as a command: stored like a REST send of plain text and echoed to every
// member as DM_MESSAGE_CREATE. Anything unsound (no session, not a member, no text, too long, a
// reply to another channel's message) is dropped, as the real gateway does.
void GatewayData::dmMessageCreate(GatewayConnection& connection, const QJsonObject& data)
{
    GatewaySession* session = sessionFor(connection.id());
    if (!session || !m_echoDmCommands)
        return;
    DmChannelRecord* channel = m_world.part<DmData>().channel(textOf(data, "channel_id"));
    // Trimmed before the checks, so blanks alone count as no text and outer blanks do not use up
    // the 4000. The limit counts UTF-16 units, in which a character such as U+1F600 takes two.
    const QString content = textOf(data, "content").trimmed();
    if (!channel || !channel->hasMember(session->userId) || content.isEmpty() || content.size() > 4000)
        return;
    MessageData& messages = m_world.part<MessageData>();
    if (messages.sendsFail())
        return;
    const QString replyToId = textOf(data, "reply_to_id");
    if (!replyToId.isEmpty()) {
        const StoredMessage* target = messages.message(replyToId);
        if (!target || target->channelId != channel->dmChannelId)
            return;
    }
    StoredMessage& message = messages.addMessage(channel->dmChannelId, session->userId, messages.storedText(content));
    message.replyToId = replyToId;
    channel->lastMessageAt = message.createdAt;
    const QJsonObject json = messages.messageJson(message, session->userId);
    // The sender's mark comes back to the sender alone, so that its client knows its own send.
    QJsonObject own = json;
    if (const QString nonce = textOf(data, "nonce"); !nonce.isEmpty() && nonce.size() <= 64)
        own.insert(QStringLiteral("nonce"), nonce);
    // The sender is a member too, so all of the sender's sessions on this listener get the copy
    // with the nonce. m_hub is set here, because install registers this handler after setting it.
    for (const QString& member : channel->memberIds)
        publishToUser(*m_hub, session->listenerId, member, QStringLiteral("DM_MESSAGE_CREATE"),
                      member == session->userId ? own : json);
}

void GatewayData::presenceUpdate(GatewayConnection& connection, const QJsonObject& data)
{
    GatewaySession* session = sessionFor(connection.id());
    const QString status = textOf(data, "status");
    if (session && isUserStatus(status))
        setPresence(session->userId, session->listenerId, status);
}

// ---- presence ----

QStringList GatewayData::friendsOf(const QString& userId) const
{
    QStringList out;
    for (const Relationship& r : m_world.part<SocialData>().relationshipsOf(userId))
        if (r.kind == Relationship::Kind::Friends)
            out.append(r.other(userId));
    return out;
}

QStringList GatewayData::presenceAudience(const QString& userId) const
{
    // Friends come first, then those who share a direct-message channel and are not in the list
    // yet. The user is left out, so the user's own other sessions hear nothing of a change.
    QStringList audience = friendsOf(userId);
    for (const DmChannelRecord* dm : m_world.part<DmData>().channelsOf(userId))
        for (const QString& member : dm->memberIds)
            if (member != userId && !audience.contains(member))
                audience.append(member);
    return audience;
}

bool GatewayData::hasLiveSession(const QString& userId, const QString& listenerId) const
{
    for (const auto& [id, session] : m_sessions) {
        Q_UNUSED(id);
        // A session waiting for RESUME has connection id 0 and does not count as live.
        if (session->userId == userId && session->listenerId == listenerId && session->connectionId != 0)
            return true;
    }
    return false;
}

QString GatewayData::shownPresence(const QString& userId, const QString& listenerId) const
{
    const QString status = m_presence.value(userId);
    // The world's people who never connect (the demo's friends) show the status the world gave
    // them, the one the member lists show, so that the global gateway and the lists agree.
    if (status.isEmpty())
        return m_world.part<ServerData>().presence(userId);
    // A stored dnd is shown as dnd while the user has a live session on this listener and as
    // offline after the last one closes; the stored value stays.
    if (status == QLatin1String("invisible") || !hasLiveSession(userId, listenerId))
        return QStringLiteral("offline");
    return status;
}

void GatewayData::setPresence(const QString& userId, const QString& listenerId, const QString& status)
{
    // Stored first, because announcePresence reads it back through shownPresence. The raw
    // invisible is kept here; the member lists get offline instead.
    m_presence.insert(userId, status);
    // The member lists of the community servers show the same status.
    m_world.part<ServerData>().setPresence(userId, status == QLatin1String("invisible") ? QStringLiteral("offline") : status);
    announcePresence(userId, listenerId);
}

void GatewayData::announcePresence(const QString& userId, const QString& listenerId)
{
    const QJsonObject event{{QStringLiteral("user_id"), userId},
                            {QStringLiteral("status"), shownPresence(userId, listenerId)}};
    const QStringList audience = presenceAudience(userId);
    for (auto& [id, session] : m_sessions) {
        Q_UNUSED(id);
        if (session->listenerId == listenerId && audience.contains(session->userId))
            sendToSession(*session, QStringLiteral("PRESENCE_UPDATE"), event);
    }
}

void GatewayData::setActedPresence(const QString& userId, const QString& status)
{
    m_presence.insert(userId, status);
    const QString shown = status == QLatin1String("invisible") ? QStringLiteral("offline") : status;
    m_world.part<ServerData>().setPresence(userId, shown);
    // Sends the given status itself rather than asking shownPresence, which would say offline for
    // someone without a live session. That lets a user who is not connected appear as idle, for
    // example.
    const QJsonObject event{{QStringLiteral("user_id"), userId}, {QStringLiteral("status"), shown}};
    const QStringList audience = presenceAudience(userId);
    for (auto& [id, session] : m_sessions) {
        Q_UNUSED(id);
        if (session->listenerId == ListenerInfo::globalId() && audience.contains(session->userId))
            sendToSession(*session, QStringLiteral("PRESENCE_UPDATE"), event);
    }
}

// ---- fan-out ----

int GatewayData::publishToChannel(GatewayHub& hub, const QString& listenerId, const QString& channelId, const QString& name,
                                  const QJsonObject& data)
{
    Q_UNUSED(hub);
    // Only messages with an id enter the channel's log, which subscribe replays from. Each
    // listener has its own log per channel, and the oldest entries go first once the capacity is
    // passed; a client whose last seen message was dropped gets MESSAGE_BACKFILL_GAP.
    if (name == messageCreate) {
        const QString messageId = textOf(data, "message_id");
        if (!messageId.isEmpty()) {
            ChannelLog& log = m_channelLogs[logKey(listenerId, channelId)];
            log.messages.push_back(ChannelMessage{messageId, data});
            while (log.messages.size() > std::size_t(channelLogCapacity)) {
                log.messages.pop_front();
                log.trimmed = true;
            }
        }
    }
    // Sessions whose connection is gone still log the event, so that RESUME replays it.
    int reached = 0;
    for (auto& [id, session] : m_sessions) {
        Q_UNUSED(id);
        // sendToSession comes last in the condition because it acts: it must run for matching
        // sessions only. It returns false for an event that was merely logged, so reached counts
        // live deliveries.
        if (session->listenerId == listenerId && session->channels.contains(channelId) && sendToSession(*session, name, data))
            ++reached;
    }
    return reached;
}

int GatewayData::publishToUser(GatewayHub& hub, const QString& listenerId, const QString& userId, const QString& name,
                               const QJsonObject& data)
{
    int reached = 0;
    QSet<int> sessionConnections;
    for (auto& [id, session] : m_sessions) {
        Q_UNUSED(id);
        if (session->listenerId == listenerId && session->userId == userId) {
            // Remembers the connections served through a session, so that the second loop does not
            // send them the event twice. A lost session adds 0, which stands for no connection.
            sessionConnections.insert(session->connectionId);
            if (sendToSession(*session, name, data))
                ++reached;
        }
    }
    // Connections bound to the user without a session of this service (set by tests directly).
    for (GatewayConnection* connection : hub.connections(GatewayTarget{listenerId, userId})) {
        if (!sessionConnections.contains(connection->id()) && connection->isOpen()) {
            connection->sendEvent(name, data);
            ++reached;
        }
    }
    return reached;
}

// ---- faults ----

int GatewayData::invalidateSessions(GatewayHub& hub, const GatewayTarget& target, bool resumable)
{
    int told = 0;
    for (GatewayConnection* connection : hub.connections(target)) {
        invalid(*connection, resumable);
        ++told;
    }
    return told;
}

int GatewayData::restart(GatewayHub& hub)
{
    // Observers are cut and sessions cleared before the hub drops the connections, so
    // connectionClosed finds nothing to mark as lost and no offline presence is announced. A later
    // RESUME finds no session and is refused, which leaves IDENTIFY as the client's way back.
    for (auto& [id, session] : m_sessions) {
        Q_UNUSED(id);
        if (GatewayConnection* connection = hub.connection(session->connectionId))
            connection->setSequencedObserver({});
    }
    m_sessions.clear();
    m_sessionOfConnection.clear();
    // The channel logs stay: they are the channels' history, which a restarted server still has.
    return hub.drop(GatewayTarget::all());
}

// ---- bookkeeping ----

const GatewaySession* GatewayData::session(const QString& sessionId) const
{
    const auto it = m_sessions.find(sessionId);
    // The pointer is good until the session is erased, which a later IDENTIFY or RESUME can do.
    return it == m_sessions.end() ? nullptr : it->second.get();
}

const GatewaySession* GatewayData::sessionOfConnection(int connectionId) const
{
    return session(m_sessionOfConnection.value(connectionId));
}

QStringList GatewayData::subscribers(const QString& listenerId, const QString& channelId) const
{
    QStringList ids;
    for (const auto& [id, session] : m_sessions)
        if (session->listenerId == listenerId && session->channels.contains(channelId))
            ids.append(id);
    return ids;
}

GatewaySession* GatewayData::sessionFor(int connectionId)
{
    // Null until the connection has identified or resumed, which is how the handlers ignore
    // commands sent too early.
    const auto it = m_sessions.find(m_sessionOfConnection.value(connectionId));
    return it == m_sessions.end() ? nullptr : it->second.get();
}

void GatewayData::bind(GatewaySession& session, GatewayConnection& connection)
{
    session.connectionId = connection.id();
    session.lostAt = {};
    m_sessionOfConnection.insert(connection.id(), session.sessionId);
    connection.setUserId(session.userId);
    // The observer keeps the id, not a reference, because a session can be erased while its
    // connection lives on; the lookup then fails and the frame goes unlogged.
    const QString sessionId = session.sessionId;
    // Every sequenced frame on this connection belongs to the session's log, whoever sends it.
    connection.setSequencedObserver([this, sessionId](qint64 seq, const QString& frame) {
        const auto it = m_sessions.find(sessionId);
        if (it == m_sessions.end())
            return;
        GatewaySession& owner = *it->second;
        // While connected, the connection does the counting and the session copies its number.
        // Trimming the log below raises the lowest number that resume still accepts.
        owner.seq = seq;
        owner.log.emplace_back(seq, frame);
        while (owner.log.size() > std::size_t(sessionLogCapacity))
            owner.log.pop_front();
    });
}

bool GatewayData::maySubscribe(const GatewaySession& session, const QString& channelId) const
{
    if (const Channel* channel = m_world.channel(channelId)) {
        const CommunityServer* server = m_world.server(channel->serverId);
        // The owner is checked separately, so the right does not hang on the owner being in
        // memberIds. A server behind another listener is refused even to its members.
        return server && m_world.listenerIdOf(server->serverId) == session.listenerId
            && (server->ownerUserId == session.userId || server->memberIds.contains(session.userId));
    }
    // Direct-message channels live on the global service and are open to their members only.
    if (session.listenerId != ListenerInfo::globalId())
        return false;
    const DmChannelRecord* dm = m_world.part<DmData>().channel(channelId);
    return dm && dm->hasMember(session.userId);
}

bool GatewayData::sendToSession(GatewaySession& session, const QString& name, const QJsonObject& data)
{
    if (name == messageCreate) {
        const QString messageId = textOf(data, "message_id");
        // The set answers lookups and the queue remembers the order, so that the oldest id can be
        // forgotten; both must change together. An id is noted even if the message is only logged,
        // since RESUME will replay it and a following SUBSCRIBE must not send it again.
        if (!session.deliveredMessageIds.contains(messageId)) {
            session.deliveredMessageIds.insert(messageId);
            session.deliveredOrder.push_back(messageId);
            while (session.deliveredOrder.size() > std::size_t(deliveredCapacity)) {
                session.deliveredMessageIds.remove(session.deliveredOrder.front());
                session.deliveredOrder.pop_front();
            }
        }
    }
    GatewayConnection* connection = m_hub && session.connectionId != 0 ? m_hub->connection(session.connectionId) : nullptr;
    if (connection && connection->isOpen()) {
        connection->sendEvent(name, data);  // logged by the connection's observer
        return true;
    }
    // No connection right now: keep the event for the RESUME that replays it.
    ++session.seq;
    session.log.emplace_back(session.seq, gatewayEventFrame(name, data, session.seq));
    while (session.log.size() > std::size_t(sessionLogCapacity))
        session.log.pop_front();
    return false;
}

void GatewayData::invalid(GatewayConnection& connection, bool resumable)
{
    // A session that cannot be resumed is removed along with the observer before the client is
    // told; a resumable one keeps its log and its link to the connection.
    if (!resumable) {
        if (const QString sessionId = m_sessionOfConnection.take(connection.id()); !sessionId.isEmpty()) {
            connection.setSequencedObserver({});
            m_sessions.erase(sessionId);
        }
    }
    connection.sendUnsequenced(QStringLiteral("INVALID_SESSION"), QJsonObject{{QStringLiteral("resumable"), resumable}});
}

void GatewayData::connectionClosed(int connectionId)
{
    const QString sessionId = m_sessionOfConnection.take(connectionId);
    const auto it = m_sessions.find(sessionId);
    // After a RESUME elsewhere the session names another connection, and the late close of the old
    // one must not mark it as lost.
    if (it == m_sessions.end() || it->second->connectionId != connectionId)
        return;
    // Set to 0 before the presence check below, or this session would still count as live.
    it->second->connectionId = 0;
    it->second->lostAt = QDateTime::currentDateTimeUtc();
    // The last live global connection of the user gone: the others see them offline (the status
    // they chose is kept for their next connection).
    const QString userId = it->second->userId;
    const QString listenerId = it->second->listenerId;
    if (listenerId == ListenerInfo::globalId() && !hasLiveSession(userId, listenerId) && m_presence.contains(userId))
        announcePresence(userId, listenerId);
}

void GatewayData::forgetExpiredSessions()
{
    // Runs only when a client identifies or resumes, not on a timer, so a lost session can go on
    // collecting events past the window until then.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-resumeWindowSeconds);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->second->connectionId == 0 && it->second->lostAt.isValid() && it->second->lostAt < cutoff)
            it = m_sessions.erase(it);
        else
            ++it;
    }
}

QString GatewayData::logKey(const QString& listenerId, const QString& channelId)
{
    // The newline keeps pairs apart that would otherwise run together, as ab with c and a with bc
    // would.
    return listenerId + QLatin1Char('\n') + channelId;
}

}  // namespace ch::devservice
