/*
 * Runs one conversation: it lists cached messages first, merges the newest page over them, and
 * then applies the transport's live events to the state through the reducers. A send is an
 * outgoing row until an answer, an echo or a stored copy claims it; its local id ties the row, the
 * cache entry and the echo together. Page loads and gap fills are kept apart by loading_,
 * gapPending_ and gapRunning_. Coroutines here take an alive token before they wait and test it
 * before they use the notifier again, and they hold the transport and cache they started with.
 */
#include "features/conversation/ConversationNotifier.h"

#include "core/api/ApiError.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/MessageCacheRepository.h"
#include "core/services/AppLifecycle.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/ui/ErrorText.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/conversation/ConversationLog.h"
#include "features/conversation/ConversationReducers.h"
#include "features/common/ConversationUnread.h"
#include "features/conversation/CsChannelTransport.h"
#include "features/conversation/DmTransport.h"

#include <QUuid>

namespace ch {

namespace {

constexpr const char* tag = "[ConversationNotifier]";

// The request got no answer (connection refused, dropped or timed out).
bool noAnswer(const std::exception_ptr& error)
{
    // An exception_ptr can only be looked into by throwing it again. A failure that carries a
    // status was answered by the service and gives false, as does any other kind of exception.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.is<ApiNetworkError>();
    } catch (const TransportFailure& e) {
        return !e.hasStatus();
    } catch (...) {
    }
    return false;
}

// Fire-and-forget helpers that hold what they use, so that they outlive the notifier safely.
QCoro::Task<void> ackVia(std::shared_ptr<ConversationTransport> transport, QString messageId)
{
    co_await transport->sendAck(messageId);
}

QCoro::Task<void> cacheInsert(std::shared_ptr<MessageCacheRepository> cache, CachedMessage row)
{
    co_await cache->insertMessage(row);
}

QCoro::Task<void> cacheDelete(std::shared_ptr<MessageCacheRepository> cache, QString messageId)
{
    co_await cache->deleteMessage(messageId);
}

DateTime now()
{
    return DateTime::fromQDateTime(Clock::instance().now());
}

QCoro::Task<void> pendingSave(std::shared_ptr<MessageCacheRepository> cache, PendingSend row)
{
    co_await cache->savePendingSend(std::move(row));
}

QCoro::Task<void> pendingRemove(std::shared_ptr<MessageCacheRepository> cache, QString localId)
{
    co_await cache->removePendingSend(std::move(localId));
}

// The sends this process is delivering right now: a conversation opened again meanwhile does not
// list them as failed from the cache database.
QSet<QString>& sendsInFlight()
{
    // One set for the whole process and not a member, because a delivery can outlive the notifier
    // that started it.
    static QSet<QString> ids;
    return ids;
}

} // namespace

ConversationNotifier::ConversationNotifier(Ref& ref, ConversationRef key)
    : Notifier(ConversationState{}), ref_(ref), key_(std::move(key))
{
    createTransport();
    // The event handler captures this, so the subscription ends at disposal. A timer that is
    // already destroyed reads as null through its QPointer and is skipped.
    ref_.onDispose([this] {
        events_.cancel();
        for (const QPointer<ClockTimer>& timer : std::as_const(typingTimers_)) {
            if (timer)
                timer->stop();
        }
        typingTimers_.clear();
    });
    // The divider is placed when the count leaves zero and then stays: 0 to 3 sets it, 3 to 4 does
    // not move it. During the first load nothing happens here, as load() places its own.
    ref_.listen(conversationUnreadProvider(key_), [this](const int* previous, const int& next) {
        if ((!previous || *previous == 0) && next > 0 && !state().messages.isEmpty() && !state().isLoading)
            placeDividerFor(next);
    });
    // A conversation follows its backend's gateway client: a new client (also the first one,
    // when the conversation opened before it existed) gets a new transport. Nothing is reloaded.
    const auto onClient = [this](const auto* previous, const auto& next) {
        // The same client reported again keeps the transport, and with it the running
        // subscription.
        if (previous && *previous == next)
            return;
        createTransport();
    };
    if (isDm(key_))
        ref_.listen(qorGatewayClientProvider, onClient);
    else
        ref_.listen(activeCsGatewayClientProvider, onClient);
    // Must be read before the queued clearListUnread() below sets the count to zero; load() falls
    // back on it to place the divider.
    unreadAtOpen_ = ref_.read(conversationUnreadProvider(key_));
    // An acknowledgement held back while the reader was away goes out when they are back.
    ref_.listen(activeConversationProvider, [this](const auto*, const auto&) { flushAck(); });
    connect(ref_.read(appLifecycleProvider).get(), &AppLifecycle::stateChanged, this, [this] { flushAck(); });

    // Both jobs are queued and run after the constructor has returned. The notifier may be gone by
    // then, which the token tells.
    const AliveToken token = aliveToken();
    scheduleMicrotask([this, token] {
        if (token)
            clearListUnread();
    });
    scheduleMicrotask([this, token] {
        if (token)
            startGuarded(load());
    });
}

ConversationNotifier::~ConversationNotifier() = default;

void ConversationNotifier::createTransport()
{
    // The old subscription ends first, so that two transports do not deliver side by side.
    // Coroutines still running on the old transport hold a reference to it and finish there.
    events_.cancel();
    if (const auto* dm = std::get_if<DmRef>(&key_))
        transport_ = std::make_shared<DmTransport>(ref_, *dm);
    else
        transport_ = std::make_shared<CsChannelTransport>(ref_, std::get<CsChannelRef>(key_));
    events_ = transport_->events().listen([this](const ConversationEvent& event) {
        if (!isDisposed())
            handle(event);
    });
}

std::optional<QString> ConversationNotifier::myId() const
{
    return ref_.read(currentUserIdProvider);
}

std::shared_ptr<MessageCacheRepository> ConversationNotifier::cache() const
{
    return ref_.read(messageCacheProvider);
}

// ---- loading ----

QCoro::Task<void> ConversationNotifier::load()
{
    // Works in two stages. Cached rows are shown as soon as they are read, then the newest page is
    // merged in, the divider placed and the conversation acknowledged. A failure in the second
    // stage leaves the cached messages listed and sets the error text.
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const std::shared_ptr<MessageCacheRepository> repo = cache();
    const QString conversationId = transport->conversationId();
    // Holds gap fills back: a gap reported from here on only sets gapPending_, which the end of
    // this method looks at.
    loading_ = true;

    const QList<CachedMessage> rows = co_await repo->getMessages(conversationId);
    if (!token)
        co_return;
    QList<Message> cached;
    cached.reserve(rows.size());
    // These ids let the merge tell messages that came from the cache from those that arrived live
    // while the page was loading.
    cachedIds_.clear();
    for (const CachedMessage& row : rows) {
        cached.append(MessageCacheRepository::cachedToMessage(row));
        cachedIds_.insert(cached.last().messageId());
    }
    const bool none = cached.isEmpty();
    // isLoading stays on only when the cache had nothing to show. hasMore starts as true, since
    // only an empty page proves that the history has ended.
    setState(state().copyWith({.messages = std::move(cached),
                               .isLoading = none,
                               .hasMore = true,
                               .reactions = ReactionCounts{},
                               .myReactions = OwnReactions{},
                               .clearFirstUnread = true,
                               .clearPartnerRead = true,
                               .clearEditing = true,
                               .clearReplying = true}));
    // Taken once and zeroed, so that the count found at opening is not used for a second divider.
    const int atOpen = std::exchange(unreadAtOpen_, 0);
    co_await restoreUnsent();
    if (!token)
        co_return;

    try {
        MessagePage page = co_await transport->loadMessages(std::nullopt);
        if (!token)
            co_return;
        co_await repo->syncFromApi(page.messages);
        if (!token)
            co_return;
        const bool full = page.messages.size() >= ConversationTransport::pageSize;
        // The state is read again after the waits, so messages that arrived during them take part
        // in the merge.
        QList<Message> merged = reducers::mergeNewestPage(state().messages, page.messages, cachedIds_, full);
        ConversationState next = state().copyWith({.messages = merged, .isLoading = false});
        // The page's read marker replaces the old one; without a marker both fields are cleared.
        next.partnerLastReadMessageId = page.partnerLastReadMessageId;
        next.partnerReadAt = page.partnerLastReadMessageId ? page.partnerReadAt : std::nullopt;
        setState(std::move(next));
        seedReactions(merged);
        // A send a crash interrupted after the service had stored it is listed once, not failed.
        adoptStoredCopies(page.messages);
        if (!page.messages.isEmpty())
            markContinuous(page.messages.last());
        // Opening usually clears the count before the page is here. With 7 unread at opening and 0
        // now, 7 is used; a count that is still above zero goes first.
        int unread = ref_.read(conversationUnreadProvider(key_));
        if (unread < 1)
            unread = atOpen;
        // More unread than loaded: older pages first, so that the divider stands above the
        // first unread message and not at the edge of what happens to be loaded.
        if (!co_await loadUnreadHistory(unread))
            co_return;
        if (const std::optional<QString> divider = reducers::unreadDividerId(state().messages, unread))
            setState(state().copyWith({.firstUnreadMessageId = *divider}));
        acknowledgeNewest();
        clearListUnread();
    } catch (...) {
        // Without the notifier, loading_ is gone as well, so this returns before the flag is
        // reset.
        if (!token)
            co_return;
        const QString text = errorTextFor(std::current_exception(), tr("Could not load messages — please try again"));
        setState(state().copyWith({.isLoading = false, .error = text}));
    }
    // Lowered before fillGaps() starts, because its loop does not run while loading_ is set.
    loading_ = false;
    if (gapPending_)
        startGuarded(fillGaps());
}

QCoro::Task<bool> ConversationNotifier::loadUnreadHistory(int unread)
{
    // Pages back until at least as many messages are listed as are unread, the history ends, or
    // maxUnreadPages have been asked for. With 50 listed and 120 unread it goes on until 120 or
    // more are there. False means only that the notifier is gone; too few messages still give
    // true.
    const AliveToken token = aliveToken();
    for (int page = 0; page < maxUnreadPages && state().messages.size() < unread && state().hasMore; ++page) {
        // loadOlderMessages() reports no failure, so a list that did not grow is the sign to stop.
        const qsizetype before = state().messages.size();
        co_await loadOlderMessages();
        if (!token)
            co_return false;
        if (state().messages.size() == before)
            break;  // the page failed, or the history ended
    }
    co_return true;
}

// The sends a crash or an earlier run left unconfirmed come back as failed, for a retry.
QCoro::Task<void> ConversationNotifier::restoreUnsent()
{
    const AliveToken token = aliveToken();
    const QList<PendingSend> rows = co_await cache()->pendingSends(transport_->conversationId());
    if (!token || rows.isEmpty())
        co_return;
    QList<OutgoingMessage> outgoing = state().outgoing;
    for (const PendingSend& row : rows) {
        // A message sent while the cache was being read has its row already, and adding it again
        // would list it twice.
        const bool listed = std::any_of(outgoing.begin(), outgoing.end(),
                                        [&](const OutgoingMessage& o) { return o.localId == row.localId; });
        if (listed || sendsInFlight().contains(row.localId))
            continue;
        outgoing.append(OutgoingMessage{row.localId, row.content, row.attachmentIds, row.gamble, row.replyToId,
                                        OutgoingMessage::Status::Failed,
                                        tr("Could not send the message — please try again"), row.createdAtMs});
    }
    // Publishes only when a row was added, which spares the listeners an empty change.
    if (outgoing != state().outgoing)
        setState(state().copyWith({.outgoing = std::move(outgoing)}));
}

void ConversationNotifier::markContinuous(const Message& message)
{
    // The mark only moves forward: a message older than it leaves it alone, so a late arrival
    // cannot push the anchor of the next gap fill back.
    if (!continuousUntil_ || reducers::comesBefore(*continuousUntil_, message))
        continuousUntil_ = message;
}

void ConversationNotifier::requestGapFill()
{
    // The flag is set before the test, so a gap reported during a load or another fill is kept for
    // later. Several reports that come meanwhile lead to one more round.
    gapPending_ = true;
    if (!loading_ && !gapRunning_)
        startGuarded(fillGaps());
}

QCoro::Task<void> ConversationNotifier::fillGaps()
{
    if (gapRunning_)
        co_return;
    const AliveToken token = aliveToken();
    gapRunning_ = true;
    while (token && gapPending_ && !loading_) {
        // Lowered before the wait: a gap reported while this round runs raises it again, and the
        // loop goes round once more. Lowering it afterwards would lose that report.
        gapPending_ = false;
        co_await fillGap();
    }
    if (token)
        gapRunning_ = false;
}

QCoro::Task<void> ConversationNotifier::fillGap()
{
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const std::shared_ptr<MessageCacheRepository> repo = cache();
    // Back to the last message known to have come without a break (without one: the newest
    // listed, so that cached messages shown before a failed first page are joined up too).
    std::optional<Message> anchor = continuousUntil_;
    // The last listed message stands in when no continuous mark exists. With nothing listed
    // either, there is nothing to join up to and the first page is enough.
    if (!anchor && !state().messages.isEmpty())
        anchor = state().messages.last();
    QList<Message> fetched;
    bool joined = !anchor;
    try {
        std::optional<QString> before;
        // Walks back from the newest page, each time asking for what comes before the oldest
        // message fetched so far, for at most maxGapPages pages.
        for (int i = 0; i < maxGapPages; ++i) {
            MessagePage page = co_await transport->loadMessages(before);
            if (!token)
                co_return;
            // Nothing older exists, so no hole can be left below what was fetched.
            if (page.messages.isEmpty()) {
                joined = true;
                break;
            }
            // Pages come newest first while each is in rising order, so every further page goes in
            // front.
            fetched = page.messages + fetched;
            // The gap is closed once the page begins at or before the anchor. With the anchor at
            // message 100, a page of 101 to 150 leads to another request, and one of 51 to 100
            // ends the walk.
            if (!anchor || !reducers::comesBefore(*anchor, page.messages.first())) {
                joined = true;
                break;
            }
            before = page.messages.first().messageId();
        }
        co_await repo->syncFromApi(fetched);
        if (!token)
            co_return;
    } catch (...) {
        // The next session or gap notice tries again.
        if (token)
            logConversationFailure(tag, "fillGap", std::current_exception(), false);
        // Pages fetched before the failure are dropped and the continuous mark stays, so the next
        // attempt starts from the same anchor.
        co_return;
    }
    QList<Message> current = state().messages;
    if (!joined && !fetched.isEmpty()) {
        // Too much was missed to join up: what is listed before the fetched pages would stand
        // across a hole, so it goes, and paging older history loads it again in order.
        const Message oldest = fetched.first();
        // If 1 to 100 are listed and the fetched pages begin at 301, the first hundred go.
        // Messages that arrived live after 301 stay.
        current.removeIf([&](const Message& m) { return reducers::comesBefore(m, oldest); });
    }
    const QList<Message> merged = reducers::mergeFetched(current, fetched);
    // After an unjoined fill the list begins in the middle of the history, so hasMore has to be
    // true for the removed part to be paged in again.
    setState(state().copyWith({.messages = merged, .hasMore = joined ? state().hasMore : true}));
    seedReactions(fetched);
    adoptStoredCopies(fetched);
    if (!fetched.isEmpty())
        markContinuous(fetched.last());
    acknowledgeNewest();
}

QCoro::Task<void> ConversationNotifier::loadOlderMessages()
{
    // This refers to the live state, so it is not used after the first setState below.
    const ConversationState& s = state();
    // A second call during a running load returns at once without waiting for it. Callers that
    // need progress compare the size of the list before and after.
    if (s.isLoadingOlder || !s.hasMore || s.messages.isEmpty())
        co_return;
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const std::shared_ptr<MessageCacheRepository> repo = cache();
    const QString before = s.messages.first().messageId();
    setState(s.copyWith({.isLoadingOlder = true}));
    try {
        MessagePage page = co_await transport->loadMessages(before);
        if (!token)
            co_return;
        // An empty page is what ends the history here; a short one still leaves hasMore as it is.
        if (page.messages.isEmpty()) {
            setState(state().copyWith({.isLoadingOlder = false, .hasMore = false}));
            co_return;
        }
        // Prepended to the state as it is now and not to the one from before the request, which
        // keeps live messages that came in between.
        setState(state().copyWith(
            {.messages = reducers::prependOlder(page.messages, state().messages), .isLoadingOlder = false}));
        seedReactions(page.messages);
        // The page is shown before it is cached. If the cache write fails, the messages stay
        // listed and the failure is only logged.
        co_await repo->syncFromApi(page.messages);
    } catch (...) {
        if (!token)
            co_return;
        setState(state().copyWith({.isLoadingOlder = false}));
        logConversationFailure(tag, "loadOlderMessages", std::current_exception(), false);
    }
}

QCoro::Task<bool> ConversationNotifier::revealMessage(QString messageId, int maxPages)
{
    const AliveToken token = aliveToken();
    // Looks once more than it loads. With maxPages at 2 the order is look, load, look, load, look,
    // and then false; with 0 only the listed messages are searched.
    for (int page = 0; token && page <= maxPages; ++page) {
        if (state().findMessage(messageId))
            co_return true;
        if (!state().hasMore || state().messages.isEmpty() || page == maxPages)
            co_return false;
        const qsizetype before = state().messages.size();
        co_await loadOlderMessages();
        // When the load found the end of the history, hasMore is false and the loop goes round
        // again to give its answer at the top.
        if (token && state().messages.size() == before && state().hasMore)
            co_return false;  // the page failed, or another load is running
    }
    co_return false;
}

void ConversationNotifier::seedReactions(const QList<Message>& messages)
{
    // Copies both maps, changes them for every message in the list and publishes once, so a whole
    // page costs one state change.
    ReactionCounts reactions = state().reactions;
    OwnReactions mine = state().myReactions;
    const bool signedIn = myId().has_value();
    for (const Message& m : messages) {
        // A message that brings no reactions leaves the counts already held for it untouched.
        if (m.reactions().isEmpty())
            continue;
        EmojiCounts counts;
        QSet<QString> own;
        for (const MessageReaction& r : m.reactions()) {
            // An emoji listed twice does not add up: the later entry wins, so counts of 2 and then
            // 3 give 3. The own mark follows the later entry too.
            auto it = std::find_if(counts.begin(), counts.end(), [&](const EmojiCount& c) { return c.emoji == r.emoji(); });
            if (it == counts.end())
                counts.append({r.emoji(), r.count()});
            else
                it->count = r.count();
            if (signedIn && r.me())
                own.insert(r.emoji());
            else
                own.remove(r.emoji());
        }
        reactions.insert(m.messageId(), counts);
        // Messages without an own reaction have no entry, so the map holds no empty sets.
        if (own.isEmpty())
            mine.remove(m.messageId());
        else
            mine.insert(m.messageId(), own);
    }
    setState(state().copyWith({.reactions = std::move(reactions), .myReactions = std::move(mine)}));
}

void ConversationNotifier::placeDividerFor(int unread)
{
    // No id means that no divider can be placed for this count, and the present one stays.
    if (const std::optional<QString> id = reducers::unreadDividerId(state().messages, unread))
        setState(state().copyWith({.firstUnreadMessageId = *id}));
}

// Opening and each load mark the conversation read only while it is the one on screen: a page
// kept out of sight, or hidden while its first page was still loading, keeps the count of what
// came meanwhile until the reader sees it (its screen clears the count then).
void ConversationNotifier::clearListUnread()
{
    // The comparison with the active conversation is what keeps a hidden page from clearing its
    // count.
    if (ref_.read(activeConversationProvider) == key_)
        ref_.read(unreadCountsProvider.notifier()).clearUnread(key_);
}

// ---- live events ----

void ConversationNotifier::handle(const ConversationEvent& event)
{
    // The visitor has one branch for each kind of event, so a kind added to the variant does not
    // compile until it is handled here.
    const std::optional<QString> me = myId();
    std::visit(Overloaded{
                   [&](const MessageCreated& e) { onMessageCreated(e.message, e.nonce); },
                   [&](const MessageUpdated& e) {
                       setState(state().copyWith({.messages = reducers::updateMessage(state().messages, e.message)}));
                       // A copy marked deleted still goes to the list, but its row leaves the
                       // cache.
                       if (e.message.isDeleted())
                           cacheRemove(e.message.messageId());
                       else
                           cacheStore(e.message);
                   },
                   [&](const MessageDeleted& e) {
                       setState(state().copyWith(
                           {.messages = reducers::softDeleteMessage(state().messages, e.messageId, now())}));
                       cacheRemove(e.messageId);
                   },
                   [&](const ReactionChanged& e) {
                       // This is where live reaction counts change. toggleReaction() sets only the
                       // user's own mark in advance and leaves the number to this event.
                       const bool isMe = me && *me == e.userId;
                       reducers::ReactionResult r = reducers::applyReaction(state().reactions, state().myReactions,
                                                                            e.messageId, e.emoji, e.added, isMe);
                       setState(state().copyWith({.reactions = std::move(r.reactions), .myReactions = std::move(r.myReactions)}));
                   },
                   [&](const TypingStarted& e) {
                       // Typing on another of the user's own devices comes back as an event too
                       // and must not be shown.
                       if (me && *me == e.userId)
                           return;
                       setState(state().copyWith({.typingUserIds = reducers::setTyping(state().typingUserIds, e.userId)}));
                       startTypingTimer(e.userId);
                   },
                   [&](const ReadReceiptUpdated& e) {
                       // Both fields describe the partner, so the user's own receipt is left out.
                       if (me && *me == e.userId)
                           return;
                       // A receipt without a time is taken as read at this moment.
                       setState(state().copyWith(
                           {.partnerLastReadMessageId = e.messageId, .partnerReadAt = e.readAt.value_or(now())}));
                   },
                   [&](const AttachmentPatched& e) {
                       // A patch for a message that is not listed is dropped, since there is
                       // nothing to apply it to.
                       if (!state().findMessage(e.messageId))
                           return;
                       const reducers::AttachmentPatch patch{e.messageId,   e.attachmentId,  e.status, e.thumbnailKey,
                                                             e.contentType, e.durationMs,    e.waveformPeaks, e.kind};
                       setState(state().copyWith({.messages = reducers::patchAttachment(state().messages, patch)}));
                       // Looked up again, because the state now holds a new list and the cache
                       // needs the patched copy.
                       if (const Message* patched = state().findMessage(e.messageId))
                           cacheStore(*patched);
                   },
                   [&](const EmbedPatched& e) {
                       if (!state().findMessage(e.messageId))
                           return;
                       setState(state().copyWith({.messages = reducers::patchEmbed(state().messages, e.embed, e.messageId)}));
                   },
                   [&](const BackfillGap&) { requestGapFill(); },
               },
               event);
}

void ConversationNotifier::onMessageCreated(const Message& message, const std::optional<QString>& nonce)
{
    // Inserts the message, settles the outgoing row it may belong to, stores it, and moves the
    // continuous mark and the acknowledgement forward if they are due.
    const std::optional<QString> me = myId();
    ConversationState next = state().copyWith({.messages = reducers::insertMessage(state().messages, message)});
    // Trimmed before the state is set, so listeners see the arrival and the cut as one change.
    keepWindow(next);
    setState(std::move(next));
    // The echo of one of the user's sends, known by the mark it went out with (never by its
    // text, which the service may have changed): it is no longer on its way.
    const bool mine = me && message.authorId() == *me;
    if (mine && nonce && !nonce->isEmpty()) {
        // Claimed so that a failed send with the same text does not later take this message for
        // its own copy. A mark from another device fits no row here, and removing it changes
        // nothing in the list.
        claimedIds_.insert(message.messageId());
        removeOutgoing(*nonce);
    } else if (mine) {
        // Another device's message, or the copy of a send that failed when its answer was lost.
        adoptStoredCopies({message});
    }
    cacheStore(message);
    // While a gap is being closed, a live message says nothing about what came before it.
    if (!gapPending_ && !gapRunning_ && !loading_)
        markContinuous(message);
    // Only messages from others ask for an acknowledgement. When the user is not known, every
    // message counts as one from others.
    if (!me || message.authorId() != *me)
        acknowledgeNewest();
}

// The oldest messages beyond the window leave memory with their reaction counts; the history
// is there again to be paged in.
void ConversationNotifier::keepWindow(ConversationState& next) const
{
    // The slack lets cuts happen in batches and not at each arrival. Were windowSize 200 and
    // windowSlack 50, then 250 messages would stay and the 251st would cut the list to 200.
    const qsizetype over = next.messages.size() - windowSize;
    if (!followingNewest_ || over <= windowSlack)
        return;
    for (qsizetype i = 0; i < over; ++i) {
        // The reference points into the list, which is not replaced until after this loop;
        // as_const keeps the access from detaching a copy.
        const QString& id = std::as_const(next.messages)[i].messageId();
        next.reactions.remove(id);
        next.myReactions.remove(id);
    }
    // A new list of its own size: removing from the front would leave the room in front of the
    // list's block, and the copy each arrival makes keeps that room, so the block would grow by a
    // message for every message ever received.
    next.messages = std::as_const(next.messages).sliced(over);
    // Even when the history had been loaded to its start, there are now older messages outside the
    // list.
    next.hasMore = true;
}

void ConversationNotifier::startTypingTimer(const QString& userId)
{
    // Each new typing event restarts the time. Without stopping the earlier timer, it would end
    // the display while the user is still typing.
    if (QPointer<ClockTimer> running = typingTimers_.take(userId))
        running->stop();
    typingTimers_.insert(userId, Clock::instance().singleShot(typingExpiry, this, [this, userId] {
        // The timer forgets itself first, and the state changes only if the user is still listed
        // as typing.
        typingTimers_.remove(userId);
        QStringList ids = state().typingUserIds;
        if (ids.removeAll(userId) > 0)
            setState(state().copyWith({.typingUserIds = std::move(ids)}));
    }));
}

bool ConversationNotifier::seenByReader() const
{
    // Both must hold: this conversation is the one on screen and the application is in the
    // foreground.
    return ref_.read(activeConversationProvider) == key_
        && ref_.read(appLifecycleProvider)->state() == Qt::ApplicationActive;
}

void ConversationNotifier::acknowledgeNewest()
{
    // Records a wish and not a message: flushAck() may have to wait, and the newest message at the
    // time it goes out is the one acknowledged.
    ackWanted_ = true;
    flushAck();
}

void ConversationNotifier::flushAck()
{
    // Each of these returns leaves ackWanted_ set, so the next change of screen, application state
    // or timer tries again. A running timer calls back here itself and needs no second one.
    if (!ackWanted_ || ackTimer_ || !seenByReader() || state().messages.isEmpty())
        return;
    const qint64 nowMs = Clock::instance().nowMs();
    // Were the interval 1000 ms, with the last acknowledgement at 5000 and the time now 5300, the
    // timer would wait the remaining 700.
    if (lastAckMs_ && nowMs - *lastAckMs_ < ackInterval.count()) {
        // Coalesced: one acknowledgement of the newest message when the interval is over.
        const auto wait = std::chrono::milliseconds(ackInterval.count() - (nowMs - *lastAckMs_));
        ackTimer_ = Clock::instance().singleShot(wait, this, [this] {
            // Has to be cleared before the call, or flushAck() would see a timer and return.
            ackTimer_.clear();
            flushAck();
        });
        return;
    }
    ackWanted_ = false;
    const QString newest = state().messages.last().messageId();
    // The wish counts as met when the newest message was acknowledged before, so nothing is sent
    // twice.
    if (newest == lastAckedId_)
        return;
    lastAckMs_ = nowMs;
    lastAckedId_ = newest;
    startGuarded(ackVia(transport_, newest));
}

void ConversationNotifier::cacheStore(const Message& message)
{
    startGuarded(cacheInsert(cache(), MessageCacheRepository::messageToCached(message)));
}

void ConversationNotifier::cacheRemove(const QString& messageId)
{
    startGuarded(cacheDelete(cache(), messageId));
}

// ---- sending ----

QCoro::Task<void> ConversationNotifier::sendMessage(QString text, QStringList attachmentIds, RollsCallback onRolls,
                                                    bool gamble)
{
    // Text of blanks alone is not sent, but attachments without any text are.
    if (text.trimmed().isEmpty() && attachmentIds.isEmpty())
        co_return;
    std::optional<QString> replyToId;
    // Read before the state change below clears the reply target.
    if (state().replyingToMessage)
        replyToId = state().replyingToMessage->messageId();
    // One id serves as the key of the outgoing row, the key of the cached pending send and the
    // mark that the echo brings back.
    const QString localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qint64 createdMs = Clock::instance().nowMs();
    QList<OutgoingMessage> outgoing = state().outgoing;
    outgoing.append(OutgoingMessage{localId, text, attachmentIds, gamble, replyToId, OutgoingMessage::Status::Sending, {},
                                    createdMs});
    setState(state().copyWith({.outgoing = std::move(outgoing), .clearReplying = true}));
    // Kept in the cache database first (its statements run in the order issued), so that a
    // crash from here on leaves the text for a retry.
    startGuarded(pendingSave(cache(), PendingSend{localId, transport_->conversationId(), createdMs, text, attachmentIds,
                                                  gamble, replyToId}));
    co_await deliver(localId, std::move(onRolls), true);
}

QCoro::Task<void> ConversationNotifier::retrySend(QString localId)
{
    // Tells whether the row is still there, either as failed or in any status; the second form
    // finds out after the wait whether it was discarded.
    const auto listed = [&](bool failedOnly) {
        return std::any_of(state().outgoing.begin(), state().outgoing.end(), [&](const OutgoingMessage& o) {
            return o.localId == localId && (!failedOnly || o.status == OutgoingMessage::Status::Failed);
        });
    };
    if (!listed(true))
        co_return;
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    // Set before the first wait, so a second retry of the same row finds nothing failed and
    // returns.
    setOutgoing(localId, [](OutgoingMessage& o) {
        o.status = OutgoingMessage::Status::Sending;
        o.error.clear();
    });
    // An earlier try may have been stored with its answer lost: then the newest page holds its
    // copy, and sending again would post the message twice. Without the page it is sent.
    try {
        const MessagePage page = co_await transport->loadMessages(std::nullopt);
        if (!token)
            co_return;
        // The id has to be passed: the row is now marked as sending, and without an id only failed
        // rows are considered.
        if (adoptStoredCopies(page.messages, localId))
            co_return;
    } catch (...) {
        if (!token)
            co_return;
        // A page that could not be loaded does not stop the retry; the message is sent all the
        // same.
        logConversationFailure(tag, "retrySend", std::current_exception(), false);
    }
    if (!listed(false))
        co_return;  // discarded meanwhile
    // Over REST: a retry must get an answer, and a gateway send may already have been lost.
    co_await deliver(localId, {}, false);
}

void ConversationNotifier::discardFailedSend(const QString& localId)
{
    if (sendsInFlight().contains(localId))
        return;  // on its way: only a failed send can be thrown away
    removeOutgoing(localId);
}

QCoro::Task<void> ConversationNotifier::deliver(QString localId, RollsCallback onRolls, bool allowGateway)
{
    // Sends one listed row and settles it. A returned message replaces the row, no message over
    // the gateway leaves it waiting for the echo, and an exception marks it as failed.
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const std::shared_ptr<MessageCacheRepository> repo = cache();
    // Copied by value, because the row may be changed or removed while the request is running.
    OutgoingMessage out;
    for (const OutgoingMessage& o : state().outgoing) {
        if (o.localId == localId)
            out = o;
    }
    const QString failedText = tr("Could not send the message — please try again");
    // Asked before the send, with the same attachments and gamble flag: it decides what an answer
    // without a message means further down.
    const bool overGateway = allowGateway && transport->sendsOverGateway(out.attachmentIds, out.gamble);
    sendsInFlight().insert(localId);
    // The destructor takes the id out of the set on every way out, be it a return or an exception.
    // An id left behind would block discarding the row and hide it when the conversation is opened
    // again.
    struct Landed {
        QString id;
        ~Landed() { sendsInFlight().remove(id); }
    } landed{localId};
    try {
        std::optional<Message> sent = co_await transport->sendMessage(out.text, out.attachmentIds, out.gamble, out.replyToId,
                                                                        allowGateway, localId);
        // Stored by the service: no longer kept for a retry, also when the conversation is gone.
        if (sent)
            startGuarded(pendingRemove(repo, localId));
        if (!token)
            co_return;
        if (!sent) {
            if (overGateway) {
                // Shown on the echo; a socket that went half-open never echoes.
                Clock::instance().singleShot(echoTimeout, this, [this, localId, failedText] {
                    setOutgoing(localId, [&](OutgoingMessage& o) {
                        // If the echo has come, the row is gone and nothing is found to change. If
                        // the send failed in another way, its own error text stays.
                        if (o.status == OutgoingMessage::Status::Sending) {
                            o.status = OutgoingMessage::Status::Failed;
                            o.error = failedText;
                        }
                    });
                });
            } else {
                // No message and no gateway means no echo to wait for, so the row goes now.
                removeOutgoing(localId);
            }
            co_return;
        }
        // Claimed before any other failed row is compared, so that one with equal text cannot
        // adopt this message.
        claimedIds_.insert(sent->messageId());
        removeOutgoing(localId);
        setState(state().copyWith({.messages = reducers::insertMessage(state().messages, *sent)}));
        startGuarded(cacheInsert(repo, MessageCacheRepository::messageToCached(*sent)));
        QList<EmojiRoll> rolls;
        if (sent->emojiRolls()) {
            for (const EmojiRollRef& roll : *sent->emojiRolls()) {
                // Rolls of standard rarity are left out, and without any other roll the callback
                // is not called.
                if (roll->rarity() != QLatin1String("standard"))
                    rolls.append(*roll);
            }
        }
        if (!rolls.isEmpty() && onRolls)
            onRolls(rolls);
    } catch (...) {
        // The pending row is still in the cache database, so the message comes back as failed when
        // the conversation is opened again.
        if (!token)
            co_return;
        // No answer at all says only how the connection failed, in the transport's words; the
        // row then says what it means for the message.
        const QString text = noAnswer(std::current_exception()) ? failedText : errorTextFor(std::current_exception(), failedText);
        setOutgoing(localId, [&](OutgoingMessage& o) {
            o.status = OutgoingMessage::Status::Failed;
            o.error = text;
        });
        // Its echo may have come before the answer was lost.
        adoptStoredCopies(state().messages, localId);
    }
}

bool ConversationNotifier::adoptStoredCopies(const QList<Message>& candidates, const std::optional<QString>& localId)
{
    // Matches outgoing rows against messages the service has stored. Without a local id it goes
    // through the failed rows; with one it looks at that row alone, whatever its status. True
    // means that at least one row was settled.
    const std::optional<QString> me = myId();
    if (!me)
        return false;
    bool adopted = false;
    // Iterates over a copy, since removeOutgoing() replaces the list in the state during the loop.
    for (const OutgoingMessage& send : QList<OutgoingMessage>(state().outgoing)) {
        if (localId ? send.localId != *localId : send.status != OutgoingMessage::Status::Failed)
            continue;
        const std::optional<Message> copy = reducers::storedCopyOf(candidates, send, *me, claimedIds_);
        if (!copy)
            continue;
        // Each stored message settles one row. Of two failed sends with the text "ok" and one
        // stored copy, the first claims it and the second stays failed.
        claimedIds_.insert(copy->messageId());
        removeOutgoing(send.localId);
        // The message may be listed already, from its echo or a page; then only the row goes.
        if (!state().findMessage(copy->messageId())) {
            setState(state().copyWith({.messages = reducers::insertMessage(state().messages, *copy)}));
            cacheStore(*copy);
        }
        adopted = true;
    }
    return adopted;
}

void ConversationNotifier::setOutgoing(const QString& localId, const std::function<void(OutgoingMessage&)>& change)
{
    // Changes a copy and publishes it only if something differs. An id that is no longer listed
    // does nothing, which lets late timers and answers call this freely.
    QList<OutgoingMessage> outgoing = state().outgoing;
    for (OutgoingMessage& o : outgoing) {
        if (o.localId == localId) {
            change(o);
            if (outgoing != state().outgoing)
                setState(state().copyWith({.outgoing = std::move(outgoing)}));
            return;
        }
    }
}

void ConversationNotifier::removeOutgoing(const QString& localId)
{
    // The cached row goes even when nothing is listed here, as with an echo for a send that an
    // earlier notifier of this conversation began.
    startGuarded(pendingRemove(cache(), localId));
    QList<OutgoingMessage> outgoing = state().outgoing;
    if (outgoing.removeIf([&](const OutgoingMessage& o) { return o.localId == localId; }) > 0)
        setState(state().copyWith({.outgoing = std::move(outgoing)}));
}

// ---- edits, deletes, reactions ----

QCoro::Task<void> ConversationNotifier::editMessage(QString messageId, QString text, QStringList removeAttachmentIds)
{
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    // The editor closes before the answer, but the list keeps the old text until the service
    // returns the new copy. A failure therefore has nothing to undo and shows a notice.
    setState(state().copyWith({.clearEditing = true}));
    try {
        std::optional<Message> edited = co_await transport->editMessage(messageId, text, removeAttachmentIds);
        // An answer without a message leaves the list as it is.
        if (!token || !edited)
            co_return;
        setState(state().copyWith({.messages = reducers::updateMessage(state().messages, *edited)}));
        if (!edited->isDeleted())
            cacheStore(*edited);
    } catch (...) {
        if (!token)
            co_return;
        logConversationFailure(tag, "editMessage", std::current_exception(), false);
        showNotice(errorTextFor(std::current_exception(), tr("Could not save the edit — please try again")));
    }
}

QCoro::Task<void> ConversationNotifier::deleteMessage(QString messageId)
{
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    // Copied by value: a pointer into the list would dangle once the state is replaced below.
    std::optional<Message> remembered;
    if (const Message* m = state().findMessage(messageId))
        remembered = *m;
    // Shown as deleted before the service has agreed; the catch block puts the remembered copy
    // back in the list and the cache.
    setState(state().copyWith({.messages = reducers::softDeleteMessage(state().messages, messageId, now())}));
    cacheRemove(messageId);
    try {
        co_await transport->deleteMessage(messageId);
    } catch (...) {
        if (!token)
            co_return;
        logConversationFailure(tag, "deleteMessage", std::current_exception(), false);
        showNotice(errorTextFor(std::current_exception(), tr("Could not delete the message — please try again")));
        // A message that was not listed has no copy to restore, so its failure ends with the
        // notice.
        if (remembered) {
            setState(state().copyWith({.messages = reducers::updateMessage(state().messages, *remembered)}));
            cacheStore(*remembered);
        }
    }
}

QCoro::Task<void> ConversationNotifier::toggleReaction(QString messageId, QString emoji, std::optional<QString> emojiId)
{
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const bool signedIn = myId().has_value();
    // The user's own marks decide the direction. The transport is not told it, only which message
    // and emoji to toggle.
    const bool adding = !state().myReactions.value(messageId).contains(emoji);
    // Reads the state anew at each call, so undoing a failed toggle changes this one emoji and
    // keeps other reactions made during the wait.
    const auto mark = [this, messageId, emoji](bool add) {
        OwnReactions mine = state().myReactions;
        QSet<QString> set = mine.value(messageId);
        if (add)
            set.insert(emoji);
        else
            set.remove(emoji);
        if (set.isEmpty())
            mine.remove(messageId);
        else
            mine.insert(messageId, set);
        setState(state().copyWith({.myReactions = std::move(mine)}));
    };
    if (signedIn)
        mark(adding);
    try {
        co_await transport->toggleReaction(messageId, emoji, emojiId);
    } catch (...) {
        if (!token)
            co_return;
        if (signedIn)
            mark(!adding);
        logConversationFailure(tag, "toggleReaction", std::current_exception(), false);
    }
}

// ---- composer targets and typing ----

void ConversationNotifier::startReply(const Message& message)
{
    // A reply and an edit exclude each other, so starting one clears the other in the same state
    // change.
    setState(state().copyWith({.replyingToMessage = message, .clearEditing = true}));
}

void ConversationNotifier::startEdit(const Message& message)
{
    setState(state().copyWith({.editingMessage = message, .clearReplying = true}));
}

void ConversationNotifier::cancelReply()
{
    setState(state().copyWith({.clearReplying = true}));
}

void ConversationNotifier::cancelEdit()
{
    setState(state().copyWith({.clearEditing = true}));
}

void ConversationNotifier::setTyping()
{
    transport_->sendTyping();
}

void ConversationNotifier::showNotice(const QString& text)
{
    emit noticeShown(text);  // the chat screen shows it
}

} // namespace ch
