#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace ch::devservice {

class GatewayHub;
class World;

// The whisper sessions the community servers hand out. A session belongs to its owner and one of
// the owner's groups; starting it invites the group's reachable targets over their gateway
// (WHISPER_INVITE with credentials of their own for the session's media room), and ending it
// tells the same people (WHISPER_END). A session ends when its owner starts another for the same
// group, when the group is deleted or changed, when the owner leaves voice on that server and
// when the owner's gateway connection closes.
class WhisperSessions {
public:
    struct Session {
        QString sessionId;
        QString serverId;
        QString groupId;
        QString ownerId;
        QString roomName;
        QStringList invited;
    };

    explicit WhisperSessions(World& world);

    void install(GatewayHub& hub);

    // A new session of the owner's group (ending the group's previous one), with the invites
    // sent; `warm` is passed on to the invitees.
    Session start(const QString& serverId, const QString& groupId, const QString& ownerId, bool warm);
    void endGroup(const QString& groupId);
    void endOwner(const QString& serverId, const QString& ownerId);

    // Who the group reaches now: users groups their members, channel groups the people in those
    // voice channels; never the owner, only people connected to that server's gateway.
    QStringList reachableTargets(const QString& groupId);

    const QHash<QString, Session>& sessions() const { return m_sessions; }

private:
    void end(const QString& sessionId);

    World& m_world;
    GatewayHub* m_hub = nullptr;
    QHash<QString, Session> m_sessions;
    std::unique_ptr<QObject> m_context;
};

}  // namespace ch::devservice

namespace ch::devservice {

// The run of scripts/run: the demo account has one whisper group on "Corvid Commons" ("Night
// shift", with Jackdaw), so the "Whisper" page shows a group and a second one (with Chough, who
// sits in the Lounge) can be made next to it.
void seedDemoWhisper(World& world);

}  // namespace ch::devservice
