/*
 * Turns gateway events into notifications on the app event bus. Friend events and the end of a
 * call are passed on inside the listener, while direct messages and call starts run as coroutines
 * that first look their channel up in m_channels. That map is filled from the API at construction
 * and again when a lookup misses. Since the object can be destroyed during any such request, the
 * coroutines test a QPointer to it before they touch a member again.
 */
#include "core/notifications/GatewayNotificationSource.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/notifications/AppEventBus.h"
#include "core/notifications/NotificationsLog.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"

#include <QJsonObject>
#include <QPointer>

namespace ch {

GatewayNotificationSource::GatewayNotificationSource(std::shared_ptr<QorGatewayClient> client,
                                                     std::shared_ptr<ApiClient> api, QString userId)
    : m_client(std::move(client)), m_api(std::move(api)), m_userId(std::move(userId))
{
    // The last, generic lambda accepts every event type without its own lambda and does nothing
    // with it. The flag given to onCall() separates a call that rings here (true) from one that
    // was merely started (false).
    m_events = m_client->events().listen([this](const GatewayEvent& event) {
        std::visit(Overloaded{
                       [this](const DmMessageCreateEvent& e) { startGuarded(onDirectMessage(e.data)); },
                       [](const FriendRequestReceivedEvent& e) {
                           AppEventBus::instance().add(FriendRequestNotification{e.displayName});
                       },
                       [](const FriendRequestAcceptedEvent& e) {
                           AppEventBus::instance().add(FriendAcceptedNotification{e.displayName});
                       },
                       [this](const IncomingCallEvent& e) { startGuarded(onCall(e.dmChannelId, e.from, true)); },
                       [this](const CallStartedEvent& e) { startGuarded(onCall(e.dmChannelId, e.from, false)); },
                       [](const CallAnsweredEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                       [](const CallDeclinedEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                       [](const CallCancelEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                       [](const CallEndedEvent& e) { AppEventBus::instance().add(CallDismissNotification{e.dmChannelId}); },
                       [](const auto&) {},
                   },
                   event);
    });
    // Runs in the background. An event that comes in before the reply finds no channel in the map
    // and starts a load of its own through knows().
    startGuarded(reloadChannels());
}

QCoro::Task<void> GatewayNotificationSource::reloadChannels()
{
    QPointer<GatewayNotificationSource> self(this);
    // This copy keeps the client alive for the request even if the object, and m_api with it, goes
    // away meanwhile.
    std::shared_ptr<ApiClient> api = m_api;
    QList<DmChannel> channels;
    try {
        channels = co_await api->dms()->getDms();
    } catch (const std::exception& e) {
        // Returning here leaves the channels of the last successful load in place, and the
        // coroutines awaiting this one carry on with them.
        qCDebug(lcNotifications).noquote() << "[NotificationService] the direct-message channels could not be loaded:"
                                           << e.what();
        co_return;
    }
    if (!self)
        co_return;
    // Cleared only once the new list has arrived, so events handled during the request still find
    // the old channels. Channels no longer in the list drop out.
    m_channels.clear();
    for (const DmChannel& channel : channels) {
        Channel known;
        for (const DmChannelMember& member : channel.members())
            known.memberNames.insert(member.userId(), member.displayName());
        m_channels.insert(channel.dmChannelId(), known);
    }
}

QCoro::Task<bool> GatewayNotificationSource::knows(QString dmChannelId)
{
    // A known channel costs no request. An unknown one costs a reload for each event that names
    // it, so a channel created after the last load is found on its first message.
    if (m_channels.contains(dmChannelId))
        co_return true;
    QPointer<GatewayNotificationSource> self(this);
    co_await reloadChannels();
    // The pointer must be tested first, because m_channels is gone when the object is.
    co_return self && m_channels.contains(dmChannelId);
}

QCoro::Task<void> GatewayNotificationSource::onDirectMessage(QJsonObject data)
{
    // A missing field or one that is not a string reads as empty, so the check below also drops
    // malformed data, along with the user's own messages.
    const QString authorId = data.value(QLatin1String("author_id")).toString();
    const QString channelId = data.value(QLatin1String("channel_id")).toString();
    if (authorId.isEmpty() || channelId.isEmpty() || authorId == m_userId)
        co_return;
    QPointer<GatewayNotificationSource> self(this);
    if (!co_await knows(channelId) || !self)
        co_return;
    const QJsonObject author = data.value(QLatin1String("author")).toObject();
    // The member list comes first, then the display name sent with the message. If both are empty
    // the event carries no title, and the notification service uses its general one.
    QString name = m_channels.value(channelId).memberNames.value(authorId);
    if (name.isEmpty())
        name = author.value(QLatin1String("display_name")).toString();
    AppEventBus::instance().add(NewMessageNotification{
        channelId, name.isEmpty() ? std::nullopt : std::optional<QString>(name),
        data.value(QLatin1String("content")).toString(), true});
}

QCoro::Task<void> GatewayNotificationSource::onCall(QString dmChannelId, QString from, bool ringing)
{
    if (dmChannelId.isEmpty() || from == m_userId)
        co_return;
    QPointer<GatewayNotificationSource> self(this);
    // Unlike a direct message, a call in a channel that is still unknown after the reload is
    // announced all the same, only without a name.
    const bool known = co_await knows(dmChannelId);
    if (!self)
        co_return;
    const QString name = known ? m_channels.value(dmChannelId).memberNames.value(from) : QString();
    const std::optional<QString> resolved = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    if (ringing)
        AppEventBus::instance().add(IncomingCallNotification{dmChannelId, resolved});
    else
        AppEventBus::instance().add(CallStartedNotification{dmChannelId, resolved});
}

namespace detail {
std::shared_ptr<GatewayNotificationSource> buildGatewayNotificationSource(Ref& ref)
{
    // Watching the user id and the gateway client rebuilds the source when either changes; the API
    // client is only read, so a change of it alone does not.
    const std::optional<QString> userId = ref.watch(currentUserIdProvider);
    if (!userId)
        return nullptr;
    return std::make_shared<GatewayNotificationSource>(ref.watch(qorGatewayClientProvider), ref.read(apiClientProvider),
                                                       *userId);
}
} // namespace detail

} // namespace ch
