#include "features/conversation/ConversationNotifier.h"

#include "core/auth/AuthNotifier.h"
#include "core/database/MessageCacheRepository.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/ui/ErrorText.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/conversation/ConversationLog.h"
#include "features/conversation/ConversationReducers.h"
#include "features/conversation/ConversationUnread.h"
#include "features/conversation/CsChannelTransport.h"
#include "features/conversation/DmTransport.h"

#include <QUuid>

namespace ch {

namespace {

constexpr const char* tag = "[ConversationNotifier]";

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

} // namespace

ConversationNotifier::ConversationNotifier(Ref& ref, ConversationRef key)
    : Notifier(ConversationState{}), ref_(ref), key_(std::move(key))
{
    createTransport();
    ref_.onDispose([this] {
        events_.cancel();
        for (const QPointer<ClockTimer>& timer : std::as_const(typingTimers_)) {
            if (timer)
                timer->stop();
        }
        typingTimers_.clear();
    });
    ref_.listen(conversationUnreadProvider(key_), [this](const int* previous, const int& next) {
        if ((!previous || *previous == 0) && next > 0 && !state().messages.isEmpty() && !state().isLoading)
            placeDividerFor(next);
    });
    // A conversation follows its backend's gateway client: a new client (also the first one,
    // when the conversation opened before it existed) gets a new transport. Nothing is reloaded.
    const auto onClient = [this](const auto* previous, const auto& next) {
        if (previous && *previous == next)
            return;
        createTransport();
    };
    if (isDm(key_))
        ref_.listen(qorGatewayClientProvider, onClient);
    else
        ref_.listen(activeCsGatewayClientProvider, onClient);
    unreadAtOpen_ = ref_.read(conversationUnreadProvider(key_));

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
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const std::shared_ptr<MessageCacheRepository> repo = cache();
    const QString conversationId = transport->conversationId();

    const QList<CachedMessage> rows = co_await repo->getMessages(conversationId);
    if (!token)
        co_return;
    QList<Message> cached;
    cached.reserve(rows.size());
    cachedIds_.clear();
    for (const CachedMessage& row : rows) {
        cached.append(MessageCacheRepository::cachedToMessage(row));
        cachedIds_.insert(cached.last().messageId());
    }
    const bool none = cached.isEmpty();
    setState(state().copyWith({.messages = std::move(cached),
                               .isLoading = none,
                               .hasMore = true,
                               .reactions = ReactionCounts{},
                               .myReactions = OwnReactions{},
                               .clearFirstUnread = true,
                               .clearPartnerRead = true,
                               .clearEditing = true,
                               .clearReplying = true}));
    const int atOpen = std::exchange(unreadAtOpen_, 0);

    try {
        MessagePage page = co_await transport->loadMessages(std::nullopt);
        if (!token)
            co_return;
        co_await repo->syncFromApi(page.messages);
        if (!token)
            co_return;
        int unread = ref_.read(conversationUnreadProvider(key_));
        if (unread < 1)
            unread = atOpen;
        const bool full = page.messages.size() >= ConversationTransport::pageSize;
        QList<Message> merged = reducers::mergeNewestPage(state().messages, page.messages, cachedIds_, full);
        std::optional<QString> divider = reducers::unreadDividerId(merged, unread, myId());
        if (!divider)
            divider = state().firstUnreadMessageId;
        const std::optional<QString> newest = merged.isEmpty() ? std::nullopt : std::optional(merged.last().messageId());
        ConversationState next = state().copyWith({.messages = merged, .isLoading = false});
        next.firstUnreadMessageId = divider;
        // The page's read marker replaces the old one; without a marker both fields are cleared.
        next.partnerLastReadMessageId = page.partnerLastReadMessageId;
        next.partnerReadAt = page.partnerLastReadMessageId ? page.partnerReadAt : std::nullopt;
        setState(std::move(next));
        seedReactions(merged);
        if (newest)
            acknowledge(*newest);
        clearListUnread();
    } catch (...) {
        if (!token)
            co_return;
        const QString text = errorTextFor(std::current_exception(), tr("Could not load messages — please try again"));
        setState(state().copyWith({.isLoading = false, .error = text}));
    }
}

QCoro::Task<void> ConversationNotifier::loadOlderMessages()
{
    const ConversationState& s = state();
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
        if (page.messages.isEmpty()) {
            setState(state().copyWith({.isLoadingOlder = false, .hasMore = false}));
            co_return;
        }
        setState(state().copyWith(
            {.messages = reducers::prependOlder(page.messages, state().messages), .isLoadingOlder = false}));
        seedReactions(page.messages);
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
    for (int page = 0; token && page <= maxPages; ++page) {
        if (state().findMessage(messageId))
            co_return true;
        if (!state().hasMore || state().messages.isEmpty() || page == maxPages)
            co_return false;
        const qsizetype before = state().messages.size();
        co_await loadOlderMessages();
        if (token && state().messages.size() == before && state().hasMore)
            co_return false;  // the page failed, or another load is running
    }
    co_return false;
}

void ConversationNotifier::seedReactions(const QList<Message>& messages)
{
    ReactionCounts reactions = state().reactions;
    OwnReactions mine = state().myReactions;
    const bool signedIn = myId().has_value();
    for (const Message& m : messages) {
        if (m.reactions().isEmpty())
            continue;
        EmojiCounts counts;
        QSet<QString> own;
        for (const MessageReaction& r : m.reactions()) {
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
        if (own.isEmpty())
            mine.remove(m.messageId());
        else
            mine.insert(m.messageId(), own);
    }
    setState(state().copyWith({.reactions = std::move(reactions), .myReactions = std::move(mine)}));
}

void ConversationNotifier::placeDividerFor(int unread)
{
    if (const std::optional<QString> id = reducers::unreadDividerId(state().messages, unread, myId()))
        setState(state().copyWith({.firstUnreadMessageId = *id}));
}

// Opening and each load mark the conversation read only while it is the one on screen: a page
// kept out of sight, or hidden while its first page was still loading, keeps the count of what
// came meanwhile until the reader sees it (its screen clears the count then).
void ConversationNotifier::clearListUnread()
{
    if (ref_.read(activeConversationProvider) == key_)
        ref_.read(unreadCountsProvider.notifier()).clearUnread(key_);
}

// ---- live events ----

void ConversationNotifier::handle(const ConversationEvent& event)
{
    const std::optional<QString> me = myId();
    std::visit(Overloaded{
                   [&](const MessageCreated& e) { onMessageCreated(e.message); },
                   [&](const MessageUpdated& e) {
                       setState(state().copyWith({.messages = reducers::updateMessage(state().messages, e.message)}));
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
                       const bool isMe = me && *me == e.userId;
                       reducers::ReactionResult r = reducers::applyReaction(state().reactions, state().myReactions,
                                                                            e.messageId, e.emoji, e.added, isMe);
                       setState(state().copyWith({.reactions = std::move(r.reactions), .myReactions = std::move(r.myReactions)}));
                   },
                   [&](const TypingStarted& e) {
                       if (me && *me == e.userId)
                           return;
                       setState(state().copyWith({.typingUserIds = reducers::setTyping(state().typingUserIds, e.userId)}));
                       startTypingTimer(e.userId);
                   },
                   [&](const ReadReceiptUpdated& e) {
                       if (me && *me == e.userId)
                           return;
                       setState(state().copyWith(
                           {.partnerLastReadMessageId = e.messageId, .partnerReadAt = e.readAt.value_or(now())}));
                   },
                   [&](const AttachmentPatched& e) {
                       if (!state().findMessage(e.messageId))
                           return;
                       const reducers::AttachmentPatch patch{e.messageId,   e.attachmentId,  e.status, e.thumbnailKey,
                                                             e.contentType, e.durationMs,    e.waveformPeaks, e.kind};
                       setState(state().copyWith({.messages = reducers::patchAttachment(state().messages, patch)}));
                       if (const Message* patched = state().findMessage(e.messageId))
                           cacheStore(*patched);
                   },
                   [&](const EmbedPatched& e) {
                       if (!state().findMessage(e.messageId))
                           return;
                       setState(state().copyWith({.messages = reducers::patchEmbed(state().messages, e.embed, e.messageId)}));
                   },
                   [&](const BackfillGap&) { startGuarded(load()); },
               },
               event);
}

void ConversationNotifier::onMessageCreated(const Message& message)
{
    const std::optional<QString> me = myId();
    ConversationState next = state().copyWith({.messages = reducers::insertMessage(state().messages, message)});
    if (me && message.authorId() == *me) {
        // The echo of a message sent over the gateway: it is no longer on its way.
        for (qsizetype i = 0; i < next.outgoing.size(); ++i) {
            const OutgoingMessage& o = next.outgoing[i];
            if (o.attachmentIds.isEmpty() && o.text.trimmed() == message.content()) {
                next.outgoing.removeAt(i);
                break;
            }
        }
    }
    setState(std::move(next));
    cacheStore(message);
    if (!me || message.authorId() != *me)
        acknowledge(message.messageId());
}

void ConversationNotifier::startTypingTimer(const QString& userId)
{
    if (QPointer<ClockTimer> running = typingTimers_.take(userId))
        running->stop();
    typingTimers_.insert(userId, Clock::instance().singleShot(typingExpiry, this, [this, userId] {
        typingTimers_.remove(userId);
        QStringList ids = state().typingUserIds;
        if (ids.removeAll(userId) > 0)
            setState(state().copyWith({.typingUserIds = std::move(ids)}));
    }));
}

void ConversationNotifier::acknowledge(const QString& messageId)
{
    startGuarded(ackVia(transport_, messageId));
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
    if (text.trimmed().isEmpty() && attachmentIds.isEmpty())
        co_return;
    std::optional<QString> replyToId;
    if (state().replyingToMessage)
        replyToId = state().replyingToMessage->messageId();
    const QString localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<OutgoingMessage> outgoing = state().outgoing;
    outgoing.append(OutgoingMessage{localId, text, attachmentIds, gamble, replyToId, OutgoingMessage::Status::Sending, {}});
    setState(state().copyWith({.outgoing = std::move(outgoing), .clearReplying = true}));
    co_await deliver(localId, std::move(onRolls), true);
}

QCoro::Task<void> ConversationNotifier::retrySend(QString localId)
{
    bool failed = false;
    for (const OutgoingMessage& o : state().outgoing)
        failed = failed || (o.localId == localId && o.status == OutgoingMessage::Status::Failed);
    if (!failed)
        co_return;
    setOutgoing(localId, [](OutgoingMessage& o) {
        o.status = OutgoingMessage::Status::Sending;
        o.error.clear();
    });
    // Over REST: a retry must get an answer, and a gateway send may already have been lost.
    co_await deliver(localId, {}, false);
}

void ConversationNotifier::discardFailedSend(const QString& localId)
{
    removeOutgoing(localId);
}

QCoro::Task<void> ConversationNotifier::deliver(QString localId, RollsCallback onRolls, bool allowGateway)
{
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    const std::shared_ptr<MessageCacheRepository> repo = cache();
    OutgoingMessage out;
    for (const OutgoingMessage& o : state().outgoing) {
        if (o.localId == localId)
            out = o;
    }
    const QString failedText = tr("Could not send the message — please try again");
    const bool overGateway = allowGateway && transport->sendsOverGateway(out.attachmentIds, out.gamble);
    try {
        std::optional<Message> sent = co_await transport->sendMessage(out.text, out.attachmentIds, out.gamble, out.replyToId,
                                                                        allowGateway);
        if (!token)
            co_return;
        if (!sent) {
            if (overGateway) {
                // Shown on the echo; a socket that went half-open never echoes.
                Clock::instance().singleShot(echoTimeout, this, [this, localId, failedText] {
                    setOutgoing(localId, [&](OutgoingMessage& o) {
                        if (o.status == OutgoingMessage::Status::Sending) {
                            o.status = OutgoingMessage::Status::Failed;
                            o.error = failedText;
                        }
                    });
                });
            } else {
                removeOutgoing(localId);
            }
            co_return;
        }
        removeOutgoing(localId);
        setState(state().copyWith({.messages = reducers::insertMessage(state().messages, *sent)}));
        startGuarded(cacheInsert(repo, MessageCacheRepository::messageToCached(*sent)));
        QList<EmojiRoll> rolls;
        if (sent->emojiRolls()) {
            for (const EmojiRollRef& roll : *sent->emojiRolls()) {
                if (roll->rarity() != QLatin1String("standard"))
                    rolls.append(*roll);
            }
        }
        if (!rolls.isEmpty() && onRolls)
            onRolls(rolls);
    } catch (...) {
        if (!token)
            co_return;
        const QString text = errorTextFor(std::current_exception(), failedText);
        setOutgoing(localId, [&](OutgoingMessage& o) {
            o.status = OutgoingMessage::Status::Failed;
            o.error = text;
        });
    }
}

void ConversationNotifier::setOutgoing(const QString& localId, const std::function<void(OutgoingMessage&)>& change)
{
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
    QList<OutgoingMessage> outgoing = state().outgoing;
    if (outgoing.removeIf([&](const OutgoingMessage& o) { return o.localId == localId; }) > 0)
        setState(state().copyWith({.outgoing = std::move(outgoing)}));
}

// ---- edits, deletes, reactions ----

QCoro::Task<void> ConversationNotifier::editMessage(QString messageId, QString text, QStringList removeAttachmentIds)
{
    const AliveToken token = aliveToken();
    const std::shared_ptr<ConversationTransport> transport = transport_;
    setState(state().copyWith({.clearEditing = true}));
    try {
        std::optional<Message> edited = co_await transport->editMessage(messageId, text, removeAttachmentIds);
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
    std::optional<Message> remembered;
    if (const Message* m = state().findMessage(messageId))
        remembered = *m;
    setState(state().copyWith({.messages = reducers::softDeleteMessage(state().messages, messageId, now())}));
    cacheRemove(messageId);
    try {
        co_await transport->deleteMessage(messageId);
    } catch (...) {
        if (!token)
            co_return;
        logConversationFailure(tag, "deleteMessage", std::current_exception(), false);
        showNotice(errorTextFor(std::current_exception(), tr("Could not delete the message — please try again")));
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
    const bool adding = !state().myReactions.value(messageId).contains(emoji);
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
