/*
 * Each setter copies the current counts, edits the copy and hands it to setState as one new state.
 * The clear methods first check whether there is anything to clear and otherwise leave the state
 * alone.
 */
#include "features/common/ConversationUnread.h"

namespace ch {

void ConversationUnreadCountsNotifier::setChannelCount(const QString& channelId, int count)
{
    ConversationUnreadCounts next = state();
    next.channels.insert(channelId, count);
    setState(std::move(next));
}

void ConversationUnreadCountsNotifier::setChannelCounts(const QHash<QString, int>& counts)
{
    if (counts.isEmpty())
        return;
    ConversationUnreadCounts next = state();
    // Merges into the table: channels not named in `counts` keep their count.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        next.channels.insert(it.key(), it.value());
    setState(std::move(next));
}

void ConversationUnreadCountsNotifier::setDmCount(const QString& dmChannelId, int count)
{
    ConversationUnreadCounts next = state();
    next.dms.insert(dmChannelId, count);
    setState(std::move(next));
}

void ConversationUnreadCountsNotifier::clearChannelUnread(const QString& channelId)
{
    // value() gives 0 for a missing entry as well, so clearing never adds a channel that had no
    // count.
    if (state().channels.value(channelId) == 0)
        return;
    ConversationUnreadCounts next = state();
    next.channels.insert(channelId, 0);
    setState(std::move(next));
}

void ConversationUnreadCountsNotifier::clearDmUnread(const QString& dmChannelId)
{
    if (!state().dms.contains(dmChannelId))
        return;
    ConversationUnreadCounts next = state();
    next.dms.remove(dmChannelId);
    setState(std::move(next));
}

// Only the channel id of a server channel is used, since the counts are not keyed by server.
void ConversationUnreadCountsNotifier::clearUnread(const ConversationRef& ref)
{
    if (const auto* dm = std::get_if<DmRef>(&ref))
        clearDmUnread(dm->dmChannelId);
    else
        clearChannelUnread(std::get<CsChannelRef>(ref).channelId);
}

} // namespace ch
