#pragma once

#include "core/state/Providers.h"
#include "core/state/Subscription.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace ch {

class ApiClient;
class QorGatewayClient;
struct DmMessageCreateEvent;

// Puts the notification events of the global gateway on the app event bus: direct messages
// written by others in the user's direct-message channels (titled with the author's name), friend
// requests received and accepted, incoming calls and call starts by others, and the end of a
// ringing call (answered, declined, cancelled or ended anywhere). It knows the channels and their
// members from the direct-message list of the global service, loaded when it starts and again when
// an event names a channel it does not know. It stands in for the emitting side of the
// direct-message list and friends stores, which take this over when they exist.
class GatewayNotificationSource final : public QObject {
    Q_OBJECT
public:
    GatewayNotificationSource(std::shared_ptr<QorGatewayClient> client, std::shared_ptr<ApiClient> api, QString userId);

private:
    struct Channel {
        QHash<QString, QString> memberNames;  // user id to display name
    };

    QCoro::Task<void> reloadChannels();
    QCoro::Task<void> onDirectMessage(QJsonObject data);
    QCoro::Task<void> onCall(QString dmChannelId, QString from, bool ringing);
    QCoro::Task<bool> knows(QString dmChannelId);

    std::shared_ptr<QorGatewayClient> m_client;
    std::shared_ptr<ApiClient> m_api;
    QString m_userId;
    QHash<QString, Channel> m_channels;
    Subscription m_events;
};

namespace detail {
std::shared_ptr<GatewayNotificationSource> buildGatewayNotificationSource(Ref& ref);
}

// None while nobody is signed in; made anew with the global gateway client.
inline const Provider<std::shared_ptr<GatewayNotificationSource>> gatewayNotificationSourceProvider{
    "gatewayNotificationSourceProvider", &detail::buildGatewayNotificationSource};

} // namespace ch
