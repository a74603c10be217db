#pragma once

#include "features/common/ChannelLayout.h"
#include "features/common/ChannelState.h"

#include "core/api/ChannelApi.h"
#include "core/state/Clock.h"
#include "core/state/EventStream.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/ConversationUnread.h"
#include "features/common/UnreadCountMirror.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ch {

// The channels of the server in the sidebar, the selected channel, and the unread counts of the
// channels of every server, kept live from the events of every community-server gateway.
//
// Counting: a message (or forum post) raises its channel's count when the channel is subscribed,
// it was created no earlier than 1 s before the subscription, someone else wrote it, its channel
// is not on screen, and the gateway that delivered it serves the channel's server. It is then
// announced on the app event bus as a NewMessageNotification unless the channel or its server is
// muted (the user's mute lists).
//
// Local edits (add, update, remove, rename, reorder) change the state without requests: the
// views have already made them on the server.
class ChannelNotifier : public Notifier<ChannelState> {
    Q_OBJECT

public:
    explicit ChannelNotifier(Ref& ref);

    // Loads the server's channels and categories from the selected community server and
    // subscribes them on its gateway. Never fails: a failure only ends the loading state. An
    // answer for a server that a later call replaced is dropped.
    QCoro::Task<void> loadChannels(QString serverId);
    const ChannelState& selectChannel(const QString& channelId);
    // Subscribes one channel (a voice channel before a join) on the selected server's gateway;
    // the channel is recorded as the selected server's, so that its messages are counted.
    QCoro::Task<void> subscribeChannel(QString channelId);
    void clearUnread(const QString& channelId);

    void addChannel(const Channel& channel);
    void updateChannel(const Channel& channel);
    void removeChannel(const QString& channelId);
    void addCategory(const ChannelCategory& category);
    void renameCategory(const QString& categoryId, const QString& name);
    void removeCategory(const QString& categoryId);
    void toggleCategoryCollapse(const QString& categoryId);
    // Writes the positions the server settings have just sent; the next reload the server
    // announces within 3 s is skipped so that it does not undo the new order.
    void applyReorder(const QList<ChannelPositionUpdate>& channelUpdates,
                      const QList<CategoryPositionUpdate>& categoryUpdates);
    // Forgets every subscription and count and writes the initial state.
    void clear();

private:
    void attach(const CsGatewayClientsPtr& clients);
    void onEvent(const QString& csUrl, const GatewayEvent& event);
    void onMessage(const QString& csUrl, const QJsonObject& raw);
    void onForumPost(const QString& csUrl, const QJsonObject& raw);
    bool servesServer(const QString& csUrl, const QString& serverId) const;
    bool deliveredByOwnServer(const QString& csUrl, const QString& channelId) const;
    void raise(const QString& channelId);
    // The notice of a counted message or post, unless the channel or its server is muted.
    void announce(const QString& channelId, const std::optional<QString>& serverId, const QString& body);
    void writeCounts(QHash<QString, int> counts, QHash<QString, QString> channelServers);
    void reloadShown(const QString& serverId);
    void dropServers(const QSet<QString>& serverIds);
    void seedUnreadCounts(const CsGatewayClientsPtr& clients, quint64 attachment);
    QCoro::Task<void> seedFrom(QString url, CsGatewayClientsPtr clients, quint64 attachment);
    QCoro::Task<void> applySeed(QString url, UnreadCounts counts, std::shared_ptr<CsGatewayClient> client);
    QCoro::Task<void> subscribeAll(QList<Channel> channels, std::shared_ptr<CsGatewayClient> client);
    QCoro::Task<void> subscribeOn(std::shared_ptr<CsGatewayClient> client, QStringList channelIds, quint64 attachment);
    QCoro::Task<std::optional<QString>> lastKnownMessageId(QString channelId);
    // The server channel of the conversation on screen: its messages raise no count.
    std::optional<QString> onScreenChannel();
    // The conversation engine reads the counts and clears one when its conversation is opened
    // or seen: each change here is written there, and each clear there is made here.
    void mirrorCounts();
    void onEngineCounts(const ConversationUnreadCounts* previous, const ConversationUnreadCounts& next);

    Ref& ref_;
    Clock& clock_;
    std::vector<Subscription> eventSubscriptions_;
    CsGatewayClientsPtr clients_;
    quint64 attachment_ = 0;  // counts attachments: a seeding of an older one is dropped
    quint64 loadGeneration_ = 0;
    QSet<QString> subscribedChannelIds_;
    QHash<QString, qint64> subscribedAtMs_;
    std::optional<qint64> suppressReloadUntilMs_;
    UnreadCountMirror mirror_;  // of the counts in the engine
};

namespace detail {
std::unique_ptr<ChannelNotifier> buildChannelNotifier(Ref& ref);
}

// Kept for the life of the container; rebuilt for every signed-in user and by the per-user reset.
inline const NotifierProvider<ChannelNotifier> channelProvider{"channelProvider", &detail::buildChannelNotifier};

} // namespace ch
