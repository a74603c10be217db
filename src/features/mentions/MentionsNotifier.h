#pragma once

#include "features/mentions/MentionsState.h"

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace ch {

// The mentions inbox across the feeds of the community servers the user is on (channels and
// forum threads; one feed per server address, whichever server is selected) and the global
// service's feed (direct messages), with the unread count of the rail. It
// watches every community-server gateway and the global gateway for new messages, posts and
// comments that mention the user, and puts a notification of each server mention on the app
// event bus. Operations never fail; their effects reach the caller through the state.
//
// An event of a community-server gateway, or an item of a community-server feed, counts only when
// its server is one of the user's on that very backend: one backend cannot raise the count,
// notify or list mentions for another's servers.
// Changes of the held roles refresh the count but keep the list, so an open inbox is not
// emptied by a role update.
class MentionsNotifier final : public Notifier<MentionsState> {
    Q_OBJECT
public:
    static constexpr int pageSize = 30;

    explicit MentionsNotifier(Ref& ref);

    QCoro::Task<void> load();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> markAllRead();
    QCoro::Task<void> deleteMention(MentionInboxItem item);
    QCoro::Task<void> refreshUnreadCount();

    // Applies an event as if it came from the community-server gateway at `csUrl`, or from the
    // global gateway (tests).
    void handleCsEvent(const GatewayEvent& event, const QString& csUrl);
    void handleQorEvent(const GatewayEvent& event);

private:
    struct Mention {
        QList<MentionEntity> mentions;
        QString channelId;
        QString serverId;
        QString authorId;
        std::optional<QString> authorName;
        QString text;
        bool isDm = false;
    };

    void attachCsGateways();
    void cancelCsGateways();
    void attachQorGateway();
    void maybeFlag(const Mention& m);
    // A page of the community-server feed at `csUrl`, or of the global feed when it is empty;
    // a failure is logged and gives an empty page.
    QCoro::Task<MentionInboxPage> safePage(QString csUrl, int limit, std::optional<QString> before);
    // One page of every server feed at once (after its cursor, where one is given), with the
    // cursors of the feeds that have more.
    struct ServerPages {
        QList<MentionInboxItem> items;
        QHash<QString, QString> cursors;
    };
    QCoro::Task<ServerPages> serverPages(QStringList feeds, QHash<QString, QString> after);
    // The addresses of the user's community servers, each once.
    QStringList serverFeeds() const;
    // The address of the listed server, or none.
    std::optional<QString> feedOf(const std::optional<QString>& serverId) const;

    Ref& ref_;
    std::vector<Subscription> csEvents_;
    Subscription qorEvents_;
    // Raised by every change of the count; a count request answers only its own generation.
    int countGeneration_ = 0;
    // Marks of everything read still on their way, and whether a count was set aside meanwhile:
    // the services answer a count asked then with the unread mentions from before the mark.
    int marksInFlight_ = 0;
    bool recountAfterMarks_ = false;
};

namespace detail {
std::unique_ptr<MentionsNotifier> buildMentions(Ref& ref);
} // namespace detail

inline const NotifierProvider<MentionsNotifier> mentionsProvider{"mentionsProvider", &detail::buildMentions};

// The unread count alone: its watchers hear only when the number changes.
inline const Provider<int> mentionsUnreadCountProvider{
    "mentionsUnreadCountProvider",
    [](Ref& ref) { return ref.watch(mentionsProvider.select([](const MentionsState& s) { return s.globalUnread; })); }};

} // namespace ch
