/*
 * Keeps unread counts by copying the whole state, changing one entry and handing the copy to
 * setState. Once read, a channel stays listed with a count of 0, while a direct message loses its
 * entry.
 */
#include "features/conversation/ConversationUnread.h"

namespace ch {

void UnreadCountsNotifier::setChannelCount(const QString& channelId, int count)
{
    UnreadCounts next = state();
    next.channels.insert(channelId, count);
    setState(std::move(next));
}

void UnreadCountsNotifier::setDmCount(const QString& dmChannelId, int count)
{
    UnreadCounts next = state();
    next.dms.insert(dmChannelId, count);
    setState(std::move(next));
}

void UnreadCountsNotifier::clearChannelUnread(const QString& channelId)
{
    // An unlisted channel reads as 0 too, so neither case replaces the state.
    if (state().channels.value(channelId) == 0)
        return;
    UnreadCounts next = state();
    next.channels.insert(channelId, 0);
    setState(std::move(next));
}

void UnreadCountsNotifier::clearDmUnread(const QString& dmChannelId)
{
    // Tests for the entry, not its count, so a listed 0 is removed too.
    if (!state().dms.contains(dmChannelId))
        return;
    UnreadCounts next = state();
    next.dms.remove(dmChannelId);
    setState(std::move(next));
}

void UnreadCountsNotifier::clearUnread(const ConversationRef& ref)
{
    if (const auto* dm = std::get_if<DmRef>(&ref))
        clearDmUnread(dm->dmChannelId);
    else
        clearChannelUnread(std::get<CsChannelRef>(ref).channelId);
}

} // namespace ch
