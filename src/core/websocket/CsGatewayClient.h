#pragma once

#include "core/state/Clock.h"
#include "core/state/EventStream.h"
#include "core/websocket/GatewayEvent.h"
#include "core/websocket/GatewayLinkAccess.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

// The realtime session with one community server: identifies or resumes, keeps the heartbeat,
// reconnects with back-off, remembers the subscribed channels with the last message id seen in
// each and subscribes them again after every READY and RESUMED, so the server replays what a
// channel missed. Every frame becomes a GatewayEvent on `events()`, except a message a
// subscribed channel has delivered already (a replay that starts at the last id instead of after
// it, or a live message sent again by the next session's replay): listeners hear each message of
// a subscribed channel once. Made by csGatewayClientsProvider; features only listen and send.
class CsGatewayClient final : public QObject, public GatewayLinkAccess {
    Q_OBJECT

public:
    // How many of the latest message ids each subscribed channel remembers to drop repeats.
    static constexpr int recentIdsPerChannel = 500;

    // Builds the client disconnected; opens nothing. `clock` defaults to Clock::instance().
    CsGatewayClient(QString url, TokenProvider tokenProvider, InvalidSessionHandler onInvalidSession,
                    Clock* clock = nullptr, QObject* parent = nullptr);
    ~CsGatewayClient() override;

    // Opens a connection; nothing when disposed, connecting or connected.
    void connect();
    // Closes the connection and forgets the session; no reconnect follows.
    void disconnect();
    // Ends the client for good: no further state, send or reconnect.
    void dispose();

    // Remembers the channel (a channel keeps its first place) and writes SUBSCRIBE at once when
    // connected. There is no unsubscribe.
    void subscribe(const QString& channelId, const std::optional<QString>& lastMessageId);
    void sendTyping(const QString& channelId);
    void sendVoiceState(const QString& channelId, const QString& action, bool muted, bool deafened);
    void sendScreenshareThumbnail(const QString& channelId, const QString& imageB64);

    // Every VOICE_STATE_UPDATE, besides its place on events().
    EventStream<VoiceStateUpdateEvent>& voiceStates() { return *m_voiceStates; }

    // The remembered channels in the order of their first subscribe.
    QList<QPair<QString, std::optional<QString>>> subscriptions() const { return m_subscriptions; }

private:
    bool applySessionEvent(const GatewayEvent& event);
    // False for a message the channel delivered already.
    bool rememberMessage(const MessageCreateEvent& event);
    void noteDelivered(const QString& channelId, const QString& messageId);
    void resubscribeAll();

    // The latest ids a subscribed channel delivered, oldest first, with a set to look them up.
    struct RecentIds {
        QSet<QString> ids;
        QQueue<QString> order;
    };

    InvalidSessionHandler m_onInvalidSession;
    QList<QPair<QString, std::optional<QString>>> m_subscriptions;
    QHash<QString, qsizetype> m_subscriptionIndex;
    QHash<QString, RecentIds> m_recentIds;
    std::unique_ptr<EventStream<VoiceStateUpdateEvent>> m_voiceStates;
};

} // namespace ch
