#pragma once

#include "features/common/DmListState.h"

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"
#include "features/common/UnreadCountMirror.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace ch {

class QorGatewayClient;
class Message;

// The direct-message list store: the signed-in user's direct messages on the global
// service, the selected one and the unread count of each. It keeps every known direct message
// subscribed on the global gateway client (again on every new client), follows the channel,
// member and message events, puts direct messages written by others and call events on the app
// event bus, and finds or creates the one-to-one direct message with a user.
//
// Counting: the first message of a direct message not yet listed is counted once the reload has
// listed it; the user's own messages (from another device) raise no count; a server count of 0
// clears a local one; a created direct message whose id is listed already replaces that record
// instead of standing twice.
//
// The counts are mirrored into the conversation engine's unreadCountsProvider, and an entry the
// engine clears there (its conversation opened or seen) is cleared here too.
class DmListNotifier final : public Notifier<DmListState> {
    Q_OBJECT
public:
    static constexpr qsizetype kAwaitingMax = 50;
    static constexpr std::chrono::minutes kAwaitingMaxAge{2};

    explicit DmListNotifier(Ref& ref);
    ~DmListNotifier() override;

    QCoro::Task<void> loadDms();
    // The one-to-one direct message's id, or none on failure (the caller shows its own text).
    QCoro::Task<std::optional<QString>> openOrCreateDm(QString userId);
    // A new group with the members (and the name when given), selected; none on failure.
    QCoro::Task<std::optional<QString>> createGroup(QStringList memberIds, std::optional<QString> name = std::nullopt);
    void selectDm(const QString& dmId);
    void deselectDm();
    void clearUnread(const QString& dmId);

    // Applies a gateway event as if it came from the global client (tests and benchmarks).
    void handleEvent(const GatewayEvent& event);
    // The ids subscribed so far, in insertion order.
    QStringList subscribedIds() const { return subscribedOrder_; }
    // Steps 3–5 of a reload with the service's answer: the list sorted, new ids subscribed, the
    // unread counts fetched (when `fetchCounts`).
    void applyDmList(const QList<DmChannel>& answer, bool fetchCounts = true);
    // A listed record replaced by a local change (a group renamed or its manage mode switched).
    void replaceDm(const DmChannel& dm);

private:
    void attach(std::shared_ptr<QorGatewayClient> client, bool resubscribe);
    void subscribe(const QString& id);
    void forget(const QString& id);
    void onMessageCreate(const QJsonObject& data);
    void onChannelUpdate(const QJsonObject& raw);
    void onMemberAdd(const QString& dmId, const QJsonObject& raw);
    void onMemberRemove(const QString& dmId, const QString& userId);
    void scheduleReload();
    QCoro::Task<void> fetchUnreadCounts(QStringList ids);
    std::optional<QString> activeDmId() const;
    std::optional<QString> ownId() const;
    // The display name of the member in the listed direct message; none when not found.
    std::optional<QString> memberName(const QString& dmId, const QString& userId) const;
    void setCounts(QHash<QString, int> counts);
    void mirrorCounts();
    void onEngineCounts();

    Ref& ref_;
    std::shared_ptr<QorGatewayClient> client_;
    Subscription events_;
    QSet<QString> subscribed_;
    QStringList subscribedOrder_;
    // Messages of direct messages that were not listed, counted once a reload lists them: the
    // newest kAwaitingMax, each for kAwaitingMaxAge (a reload that keeps failing must not grow
    // it without end, nor replay a burst of old news once it succeeds).
    struct Awaiting {
        QJsonObject data;
        qint64 arrivedMs = 0;
    };
    QList<Awaiting> awaitingListing_;
    UnreadCountMirror mirror_;  // of the counts in the engine
};

namespace detail {
std::unique_ptr<DmListNotifier> buildDmListNotifier(Ref& ref);
}

// Kept for the life of the container; the per-user session reset invalidates it.
inline const NotifierProvider<DmListNotifier> dmListProvider{"dmListProvider", &detail::buildDmListNotifier};

} // namespace ch
