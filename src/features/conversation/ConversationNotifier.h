#pragma once

#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Subscription.h"
#include "features/conversation/ConversationEvent.h"
#include "features/common/ConversationRef.h"
#include "features/conversation/ConversationState.h"
#include "features/conversation/ConversationTransport.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>

namespace ch {

class MessageCacheRepository;

// Drives one open conversation: shows the cached messages at once, merges the newest page from
// the server, places the unread divider, applies live events through the reducers, pages older
// history, and sends, edits, deletes and reacts through its transport. Messages are matched by
// id wherever they arrive (cache, pages, answers, gateway events and their replays), so none is
// ever listed twice, and they stand in the conversation's order whatever order they arrive in.
//
// Nothing is lost when the live stream breaks: whenever the server says it cannot replay, or the
// gateway starts a session that was not resumed, the messages since the last one known to have
// arrived without a break are fetched from REST, page by page back to it, and merged in; the
// composer's targets and the pages already loaded stay. Sends wait in the cache database until
// the service has them, so that after a crash or restart they come back as failed, for a retry.
// A send the service stored whose answer was lost is known by its copy (the user's message with
// its text, reply target and attachments, from its time on) in its echo, in the newest page a
// retry fetches first, or in the page a restart loads, and is listed once and never sent again.
class ConversationNotifier final : public Notifier<ConversationState> {
    Q_OBJECT
public:
    // A typist stays listed this long after their last notice. Senders give one notice per 2 s
    // while typing on, so a shorter expiry would drop someone typing without a pause for half of
    // every interval; this one outlasts the interval with room for the network's delays.
    static constexpr std::chrono::milliseconds typingExpiry{3000};
    // At most one read acknowledgement per conversation in this time, for the newest message.
    static constexpr std::chrono::milliseconds ackInterval{1000};
    // Pages fetched at most to close one gap (the cache keeps as many messages per channel).
    static constexpr int maxGapPages = 20;
    // Pages of older history loaded at most so that the NEW divider stands above the first unread.
    static constexpr int maxUnreadPages = 10;
    // A direct message sent over the gateway counts as failed when its echo has not come by then.
    static constexpr std::chrono::milliseconds echoTimeout{10000};
    // While the reader follows the newest messages, arrivals keep at most windowSize messages
    // in memory (trimmed in steps of windowSlack, so that most arrivals only append): the older
    // ones come back as pages when the reader scrolls up to them.
    static constexpr int windowSize = 200;
    static constexpr int windowSlack = 50;

    using RollsCallback = std::function<void(const QList<EmojiRoll>&)>;

    ConversationNotifier(Ref& ref, ConversationRef key);
    ~ConversationNotifier() override;

    const ConversationRef& key() const { return key_; }
    ConversationTransport& transport() const { return *transport_; }

    // Sends the text (nothing when it is blank and there are no attachments). Until the server
    // has it, the message waits in `outgoing`; a failure stays there, with its text, attachments
    // and reply target, for retrySend. `onRolls` hears the rolled emoji above "standard".
    QCoro::Task<void> sendMessage(QString text, QStringList attachmentIds, RollsCallback onRolls, bool gamble = false);
    QCoro::Task<void> retrySend(QString localId);
    void discardFailedSend(const QString& localId);
    QCoro::Task<void> editMessage(QString messageId, QString text, QStringList removeAttachmentIds = {});
    // Deleted in the view at once; put back when the server refuses.
    QCoro::Task<void> deleteMessage(QString messageId);
    // The user's own mark flips at once; the counts follow the server's events.
    QCoro::Task<void> toggleReaction(QString messageId, QString emoji, std::optional<QString> emojiId = std::nullopt);
    QCoro::Task<void> loadOlderMessages();
    // Pages older history until the message is loaded (a jump to a reply's original); false
    // when the history ends, a page fails or `maxPages` pages did not reach it.
    QCoro::Task<bool> revealMessage(QString messageId, int maxPages = 40);

    void startReply(const Message& message);
    void startEdit(const Message& message);
    void cancelReply();
    void cancelEdit();
    void setTyping();
    // Whether the reader is at the newest messages (true until a view says otherwise).
    void setFollowingNewest(bool following) { followingNewest_ = following; }

signals:
    // A failure text shown to the user in a snack bar.
    void noticeShown(const QString& text);

private:
    void createTransport();
    QCoro::Task<void> load();
    QCoro::Task<bool> loadUnreadHistory(int unread);
    QCoro::Task<void> restoreUnsent();
    // Closes a gap in the live stream; a gap reported while one is being closed, or while the
    // first load runs, is closed again right after.
    void requestGapFill();
    QCoro::Task<void> fillGaps();
    QCoro::Task<void> fillGap();
    void markContinuous(const Message& message);
    QCoro::Task<void> deliver(QString localId, RollsCallback onRolls, bool allowGateway);
    void handle(const ConversationEvent& event);
    void onMessageCreated(const Message& message, const std::optional<QString>& nonce);
    void keepWindow(ConversationState& next) const;
    void seedReactions(const QList<Message>& messages);
    void startTypingTimer(const QString& userId);
    void placeDividerFor(int unread);
    void clearListUnread();
    // Acknowledges the newest message once the conversation is on screen in the active window,
    // at most once per ackInterval; one left waiting goes out when the reader returns.
    void acknowledgeNewest();
    void flushAck();
    bool seenByReader() const;
    void cacheStore(const Message& message);
    void cacheRemove(const QString& messageId);
    // Failed sends (or only the send `localId`, whatever its status) whose copy the service has
    // after all, in `candidates`, are taken as delivered: the copy is listed and the entry goes.
    // True when one was.
    bool adoptStoredCopies(const QList<Message>& candidates, const std::optional<QString>& localId = std::nullopt);
    void setOutgoing(const QString& localId, const std::function<void(OutgoingMessage&)>& change);
    // Removes it from the state and from the cache database.
    void removeOutgoing(const QString& localId);
    void showNotice(const QString& text);
    std::optional<QString> myId() const;
    std::shared_ptr<MessageCacheRepository> cache() const;

    Ref& ref_;
    ConversationRef key_;
    std::shared_ptr<ConversationTransport> transport_;
    Subscription events_;
    QHash<QString, QPointer<ClockTimer>> typingTimers_;
    QSet<QString> cachedIds_;  // messages the last load showed from the cache
    QSet<QString> claimedIds_;  // messages known as the copy of one of the user's sends
    int unreadAtOpen_ = 0;
    // The newest message up to which the list is known to have no gap; none before a page came.
    std::optional<Message> continuousUntil_;
    bool loading_ = false;
    bool gapRunning_ = false;
    bool gapPending_ = false;
    bool ackWanted_ = false;
    std::optional<qint64> lastAckMs_;
    std::optional<QString> lastAckedId_;
    QPointer<ClockTimer> ackTimer_;
    bool followingNewest_ = true;
};

// One notifier per open conversation, disposed when no view watches it any more.
inline const NotifierFamily<ConversationNotifier, ConversationRef> conversationProvider{
    "conversationProvider",
    [](Ref& ref, const ConversationRef& key) { return std::make_unique<ConversationNotifier>(ref, key); }};

} // namespace ch
