#include "core/websocket/CsGatewayClient.h"

#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayLog.h"

namespace ch {

namespace {

// A key of the data that must be text when present: none when absent or null; throws when it has
// another kind (the frame is then dropped).
std::optional<QString> optionalText(const QJsonObject& data, const char* key)
{
    const QJsonValue value = data.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::runtime_error(std::string("\"") + key + "\" is not text");
    return value.toString();
}

} // namespace

CsGatewayClient::CsGatewayClient(QString url, TokenProvider tokenProvider, InvalidSessionHandler onInvalidSession,
                                 Clock* clock, QObject* parent)
    : QObject(parent),
      GatewayLinkAccess(new GatewayLink(std::move(url), std::move(tokenProvider), &lcCsGateway, "[cs-gateway]",
                                        clock ? *clock : Clock::instance(), this)),
      m_onInvalidSession(std::move(onInvalidSession)),
      m_voiceStates(std::make_unique<EventStream<VoiceStateUpdateEvent>>())
{
    m_link->setSessionHandler([this](const GatewayEvent& event) { return applySessionEvent(event); });
    m_link->setSessionStartedHandler([this] { resubscribeAll(); });
}

CsGatewayClient::~CsGatewayClient()
{
    dispose();
}

void CsGatewayClient::connect()
{
    m_link->open();
}

void CsGatewayClient::disconnect()
{
    m_link->close();
}

void CsGatewayClient::dispose()
{
    if (m_link->isDisposed())
        return;
    m_link->dispose();
    m_voiceStates = std::make_unique<EventStream<VoiceStateUpdateEvent>>();
}

void CsGatewayClient::subscribe(const QString& channelId, const std::optional<QString>& lastMessageId)
{
    if (m_link->isDisposed())
        return;
    if (const auto it = m_subscriptionIndex.constFind(channelId); it != m_subscriptionIndex.constEnd()) {
        m_subscriptions[*it].second = lastMessageId;
    } else {
        m_subscriptionIndex.insert(channelId, m_subscriptions.size());
        m_subscriptions.append({channelId, lastMessageId});
    }
    // The client has that message: a replay that starts with it repeats it.
    if (lastMessageId)
        noteDelivered(channelId, *lastMessageId);
    if (m_link->state() == GatewayConnectionState::connected)
        m_link->send(SubscribeCommand{channelId, lastMessageId});
}

void CsGatewayClient::sendTyping(const QString& channelId)
{
    m_link->send(TypingCommand{channelId});
}

void CsGatewayClient::sendVoiceState(const QString& channelId, const QString& action, bool muted, bool deafened)
{
    m_link->send(VoiceStateUpdateCommand{channelId, action, muted, deafened});
}

void CsGatewayClient::sendScreenshareThumbnail(const QString& channelId, const QString& imageB64)
{
    m_link->send(ScreenshareThumbnailCommand{channelId, imageB64});
}

void CsGatewayClient::resubscribeAll()
{
    for (const auto& [channelId, lastMessageId] : std::as_const(m_subscriptions)) {
        if (!m_link->hasSocket())
            return;  // a write failed: the next READY or RESUMED sends them again
        m_link->send(SubscribeCommand{channelId, lastMessageId});
    }
}

bool CsGatewayClient::rememberMessage(const MessageCreateEvent& event)
{
    const std::optional<QString> channelId = optionalText(event.data, "channel_id");
    const std::optional<QString> messageId = optionalText(event.data, "message_id");
    if (!channelId || !messageId)
        return true;
    const auto it = m_subscriptionIndex.constFind(*channelId);
    if (it == m_subscriptionIndex.constEnd())
        return true;
    if (m_recentIds.value(*channelId).ids.contains(*messageId))
        return false;
    noteDelivered(*channelId, *messageId);
    std::optional<QString>& remembered = m_subscriptions[*it].second;
    if (!remembered || *messageId > *remembered)
        remembered = *messageId;
    return true;
}

void CsGatewayClient::noteDelivered(const QString& channelId, const QString& messageId)
{
    RecentIds& recent = m_recentIds[channelId];
    if (recent.ids.contains(messageId))
        return;
    recent.ids.insert(messageId);
    recent.order.enqueue(messageId);
    if (recent.order.size() > recentIdsPerChannel)
        recent.ids.remove(recent.order.dequeue());
}

bool CsGatewayClient::applySessionEvent(const GatewayEvent& event)
{
    return std::visit(
        Overloaded{
            [this](const InvalidSessionEvent& e) {
                if (!e.resumable) {
                    m_link->forgetSession();
                    if (m_onInvalidSession) {
                        qCInfo(lcCsGateway).noquote() << "[cs-gateway] session invalidated - refreshing the token";
                        runDetached(m_onInvalidSession);
                    }
                }
                m_link->handleConnectionLoss();
                return true;
            },
            [this](const DisconnectEvent& e) {
                if (e.reason && (*e.reason == QLatin1String("kicked") || *e.reason == QLatin1String("banned"))) {
                    qCInfo(lcCsGateway).noquote() << "[cs-gateway] removed from the server:" << *e.reason;
                    m_link->closeSocket();
                    m_link->setState(GatewayConnectionState::disconnected);
                } else {
                    m_link->handleConnectionLoss();
                }
                return true;
            },
            [this](const MessageCreateEvent& e) { return rememberMessage(e); },
            [this](const VoiceStateUpdateEvent& e) {
                m_voiceStates->add(e);
                return true;
            },
            [](const auto&) { return true; },
        },
        event);
}

} // namespace ch
