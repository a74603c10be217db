/*
 * Builds the next conversation state from the current one and a set of changes, and looks up
 * loaded messages by id. The changes go onto a copy, so the state they start from stays as it was.
 */
#include "features/conversation/ConversationState.h"

namespace ch {

namespace {
template <class T>
void take(T& field, const std::optional<T>& value)
{
    if (value)
        field = *value;
}
} // namespace

ConversationState ConversationState::copyWith(const Changes& c) const
{
    ConversationState next = *this;
    take(next.messages, c.messages);
    take(next.isLoading, c.isLoading);
    take(next.isLoadingOlder, c.isLoadingOlder);
    take(next.hasMore, c.hasMore);
    take(next.typingUserIds, c.typingUserIds);
    take(next.reactions, c.reactions);
    take(next.myReactions, c.myReactions);
    // Fields that are optional themselves are assigned only when a value is given; a plain
    // assignment would let an absent change wipe them.
    if (c.firstUnreadMessageId)
        next.firstUnreadMessageId = c.firstUnreadMessageId;
    if (c.partnerLastReadMessageId)
        next.partnerLastReadMessageId = c.partnerLastReadMessageId;
    if (c.partnerReadAt)
        next.partnerReadAt = c.partnerReadAt;
    if (c.editingMessage)
        next.editingMessage = c.editingMessage;
    if (c.replyingToMessage)
        next.replyingToMessage = c.replyingToMessage;
    if (c.error)
        next.error = c.error;
    take(next.outgoing, c.outgoing);
    // The clear flags come after the values, which is what makes them win.
    if (c.clearFirstUnread)
        next.firstUnreadMessageId.reset();
    if (c.clearPartnerRead) {
        next.partnerLastReadMessageId.reset();
        next.partnerReadAt.reset();
    }
    if (c.clearEditing)
        next.editingMessage.reset();
    if (c.clearReplying)
        next.replyingToMessage.reset();
    return next;
}

// The pointer leads into this state's own list, so it must not outlive the state or a change to
// that list.
const Message* ConversationState::findMessage(const QString& messageId) const
{
    for (const Message& m : messages) {
        if (m.messageId() == messageId)
            return &m;
    }
    return nullptr;
}

} // namespace ch
