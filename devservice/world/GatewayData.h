#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace ch::devservice {

class GatewayConnection;
class GatewayHub;
class World;
struct GatewayTarget;

// One gateway session: made by IDENTIFY, bound to one connection at a time, and taken over by a
// later connection through RESUME. It keeps the sequenced frames it sent so that RESUME can replay
// what the lost connection missed.
struct GatewaySession {
    QString sessionId;
    QString userId;
    QString listenerId;
    int connectionId = 0;  // 0 while no connection holds the session
    qint64 seq = 0;  // last sequence number sent
    QDateTime lostAt;  // when its connection went away; invalid while one holds it
    std::deque<QPair<qint64, QString>> log;  // (seq, frame), oldest first
    QStringList channels;  // subscribed channels (community servers) or direct-message channels
    QSet<QString> deliveredMessageIds;  // MESSAGE_CREATE ids this session has been sent …
    std::deque<QString> deliveredOrder;  // … oldest first, so that the set stays bounded
};

// The gateway side of the local service: sessions, subscriptions, the replay logs, and the fault
// switches tests use. Kept with the world's other area data; `install` hooks it into the gateway hub.
class GatewayData {
public:
    explicit GatewayData(World& world);

    // Registers the session commands on the hub and follows its connections. Called once per
    // service.
    void install(GatewayHub& hub);

    // Fan-out of REST changes (see GatewayFanout.h). Return how many live connections were reached;
    // sessions between two connections keep the event for their RESUME.
    int publishToChannel(GatewayHub& hub, const QString& listenerId, const QString& channelId, const QString& name,
                         const QJsonObject& data);
    int publishToUser(GatewayHub& hub, const QString& listenerId, const QString& userId, const QString& name,
                      const QJsonObject& data);

    // Sessions and subscriptions as the gateway sees them.
    const GatewaySession* session(const QString& sessionId) const;
    const GatewaySession* sessionOfConnection(int connectionId) const;
    QStringList subscribers(const QString& listenerId, const QString& channelId) const;  // session ids
    QString presence(const QString& userId) const { return m_presence.value(userId); }

    // Fault switches.
    void setHeartbeatAcks(bool answer) { m_answerHeartbeats = answer; }
    bool answersHeartbeats() const { return m_answerHeartbeats; }
    // Whether a DM_MESSAGE_CREATE command is stored and echoed to the channel's members (off:
    // the command is swallowed, as by a half-open socket).
    void setDmCommandEcho(bool echo) { m_echoDmCommands = echo; }
    // The interval READY announces, in milliseconds.
    void setHeartbeatIntervalMs(int ms) { m_heartbeatIntervalMs = ms; }
    int heartbeatIntervalMs() const { return m_heartbeatIntervalMs; }
    // Sends INVALID_SESSION to the matching connections; a non-resumable one also ends their
    // sessions. Returns how many connections were told.
    int invalidateSessions(GatewayHub& hub, const GatewayTarget& target, bool resumable);
    // Plays a restart: every connection dropped and every session forgotten; the channels' replay
    // logs stay, as a real server's history does.
    int restart(GatewayHub& hub);

    // How many frames a session keeps for RESUME and how many messages a channel keeps for a
    // SUBSCRIBE with a last message id.
    static constexpr int sessionLogCapacity = 5000;
    static constexpr int channelLogCapacity = 1000;
    // Ids older than this many are no longer in any channel log a SUBSCRIBE could replay from.
    static constexpr int deliveredCapacity = 10 * channelLogCapacity;
    // How long a session whose connection went away can still be resumed.
    static constexpr int resumeWindowSeconds = 300;

    // What a restart of the standalone service keeps (see WorldFile): the channels' replay logs.
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_channelLogs);
    }

    // The status an account acting through the control interface shows, as if its client were
    // connected: kept, shown in the member lists and announced to those who see its presence.
    void setActedPresence(const QString& userId, const QString& status);

private:
    struct ChannelMessage {
        QString messageId;
        QJsonObject data;
    };
    struct ChannelLog {
        std::deque<ChannelMessage> messages;
        bool trimmed = false;  // older messages have been dropped
    };

    void identify(GatewayConnection& connection, const QJsonObject& data);
    void resume(GatewayConnection& connection, const QJsonObject& data, const QJsonObject& frame);
    void subscribe(GatewayConnection& connection, const QJsonObject& data);
    void unsubscribe(GatewayConnection& connection, const QJsonObject& data);
    void typing(GatewayConnection& connection, const QJsonObject& data, const QString& eventName);
    void presenceUpdate(GatewayConnection& connection, const QJsonObject& data);
    void dmMessageCreate(GatewayConnection& connection, const QJsonObject& data);
    void connectionClosed(int connectionId);
    // Presence: the accepted friends of a user, who sees their status (friends and the members of
    // their direct messages), the status shown to others ("offline" without a live connection or
    // while invisible), and setting and announcing it with PRESENCE_UPDATE.
    QStringList friendsOf(const QString& userId) const;
    QStringList presenceAudience(const QString& userId) const;
    bool hasLiveSession(const QString& userId, const QString& listenerId) const;
    QString shownPresence(const QString& userId, const QString& listenerId) const;
    void setPresence(const QString& userId, const QString& listenerId, const QString& status);
    void announcePresence(const QString& userId, const QString& listenerId);

    GatewaySession* sessionFor(int connectionId);
    void bind(GatewaySession& session, GatewayConnection& connection);
    bool maySubscribe(const GatewaySession& session, const QString& channelId) const;
    // True when a live connection got it; otherwise it is only kept for a later RESUME.
    bool sendToSession(GatewaySession& session, const QString& name, const QJsonObject& data);
    void invalid(GatewayConnection& connection, bool resumable);
    void forgetExpiredSessions();
    static QString logKey(const QString& listenerId, const QString& channelId);

    World& m_world;
    GatewayHub* m_hub = nullptr;
    std::map<QString, std::unique_ptr<GatewaySession>> m_sessions;
    QHash<int, QString> m_sessionOfConnection;
    QHash<QString, ChannelLog> m_channelLogs;  // by listener and channel
    QHash<QString, QString> m_presence;
    bool m_echoDmCommands = true;
    bool m_answerHeartbeats = true;
    int m_heartbeatIntervalMs = 30000;
    std::unique_ptr<QObject> m_context;  // owns the hub connections
};

}  // namespace ch::devservice
