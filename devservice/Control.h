#pragma once

#include "devservice/Gateway.h"
#include "devservice/Router.h"
#include "devservice/World.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace ch::devservice {

// A fault for the next `count` requests that match `method` (empty: any) and the path pattern
// `path` (as PathPattern, matched against the still-encoded path) on `listener` (empty: any;
// otherwise "global" or a community server id). The request waits `delayMs` first; then the
// connection is dropped (`drop`), or `reply` is sent instead of the route's answer, or, with
// neither, the request is handled as usual.
struct Fault {
    QByteArray method;
    QString path;
    QString listener;
    int count = 1;  // -1: every matching request until the faults are cleared
    int delayMs = 0;
    bool drop = false;
    std::optional<Reply> reply;
    // Answers 200 with a chunked JSON body that never ends on its own: `streamChunkBytes` every
    // `streamIntervalMs` (0: as fast as the client takes them), until the client goes. A huge
    // answer, or with a long interval a trickle.
    qint64 streamChunkBytes = 0;
    int streamIntervalMs = 0;
    // With `drop`: the request is carried out first and only its answer is lost, as when the
    // connection breaks after the server stored a message.
    bool dropAfterHandling = false;
};

// One received request as the journal keeps it. The Authorization header is never kept: only
// whether a bearer token came and which user it resolved to.
struct JournalEntry {
    QDateTime receivedAt;
    QString listener;  // "global" or a community server id
    QByteArray method;
    QString path;  // still percent-encoded
    QString query;  // still percent-encoded, without "?"
    HeaderList headers;  // as received, without Authorization
    bool bearer = false;
    QString userId;  // the user of a valid bearer; empty otherwise
    QByteArray body;
    bool faulted = false;  // a fault was applied to it

    QByteArray header(const QByteArray& name) const;
    QJsonObject toJson() const;
};

// What tests control: gateway pushes and drops, injected faults, the request journal and tokens.
// The same is reachable over HTTP under "/_control/" on the global listener.
class Control {
public:
    Control(World& world, GatewayHub& gateway);

    int pushFrame(const QString& frame, const GatewayTarget& target = GatewayTarget::all());
    int dropGatewayConnections(const GatewayTarget& target = GatewayTarget::all());
    // Gateway faults: stop (or resume) answering HEARTBEAT; write frames no client can read;
    // tell connections their session is invalid (a non-resumable one is forgotten); play a
    // restart that drops every connection and forgets every session. Each returns how many
    // connections it reached (setHeartbeatAcks applies to all).
    void setHeartbeatAcks(bool answer);
    int pushMalformedFrames(const GatewayTarget& target = GatewayTarget::all());
    int invalidateGatewaySessions(const GatewayTarget& target = GatewayTarget::all(), bool resumable = false);
    int restartGateway();

    // Sends refused, or stored with their text rewritten (see MessageData); cleared with the faults.
    void setSendsFail(bool fail);
    void setRewriteSentText(bool rewrite);

    // Returns an id for `removeFault` (0 when `count` is 0 and so nothing was added).
    int injectFault(Fault fault);
    void removeFault(int id);
    void clearFaults();
    // Finds the first active fault for a request and uses up one of its counts.
    std::optional<Fault> takeFault(const QString& listener, const QByteArray& method, const QString& path);

    QList<JournalEntry> journal() const { return m_journal; }
    QList<JournalEntry> takeJournal();
    void clearJournal() { m_journal.clear(); }
    void record(JournalEntry entry);
    // The journal keeps the most recent entries only.
    static constexpr int journalCapacity = 10000;

    // Tokens for a user without going through sign-in (in-process tests only).
    TokenPair issueTokens(const QString& userId) { return m_world.issueTokens(userId); }
    int expireAccessTokens(const QString& userId = {}) { return m_world.expireAccessTokens(userId); }
    int expireRefreshTokens(const QString& userId = {}) { return m_world.expireRefreshTokens(userId); }
    void setTokenLifetimes(std::chrono::seconds access, std::chrono::seconds refresh)
    {
        m_world.setTokenLifetimes(access, refresh);
    }

private:
    struct ActiveFault {
        int id;
        Fault fault;
        PathPattern pattern;
    };

    World& m_world;
    GatewayHub& m_gateway;
    QList<ActiveFault> m_faults;
    int m_nextFaultId = 1;
    QList<JournalEntry> m_journal;
};

}  // namespace ch::devservice
