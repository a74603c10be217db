#pragma once

#include "core/state/ProviderContainer.h"
#include "features/common/ConversationRef.h"

#include <QHash>
#include <QString>

#include <optional>

namespace ch {

// The server-side unread counts of the channel list (every server's channels) and of the
// direct-message list, as the conversation engine reads and clears them. The two list
// notifiers keep these counts current; a conversation reads its own count to place the unread
// divider and clears it when it opens and after each load, while it is the conversation on screen.
struct ConversationUnreadCounts {
    QHash<QString, int> channels;  // channel id -> count
    QHash<QString, int> dms;       // direct-message channel id -> count
    bool operator==(const ConversationUnreadCounts&) const = default;
};

class ConversationUnreadCountsNotifier final : public Notifier<ConversationUnreadCounts> {
    Q_OBJECT
public:
    ConversationUnreadCountsNotifier() : Notifier(ConversationUnreadCounts{}) {}

    void setChannelCount(const QString& channelId, int count);
    // Several channels' counts in one new state (none when `counts` is empty): a list that writes
    // thousands of counts does not copy the table once for each.
    void setChannelCounts(const QHash<QString, int>& counts);
    void setDmCount(const QString& dmChannelId, int count);
    // A channel's count present and not 0 becomes 0; otherwise nothing changes.
    void clearChannelUnread(const QString& channelId);
    // A direct message's entry is removed when present.
    void clearDmUnread(const QString& dmChannelId);
    void clearUnread(const ConversationRef& ref);
};

// Invalidated by the per-user session reset.
inline const NotifierProvider<ConversationUnreadCountsNotifier> unreadCountsProvider{
    "unreadCountsProvider", [](Ref&) { return std::make_unique<ConversationUnreadCountsNotifier>(); }};

// The unread count of one conversation, 0 when the list has no entry for it.
inline const ProviderFamily<int, ConversationRef> conversationUnreadProvider{
    "conversationUnreadProvider",
    [](Ref& ref, const ConversationRef& key) {
        if (const auto* dm = std::get_if<DmRef>(&key))
            return ref.watch(unreadCountsProvider.select([id = dm->dmChannelId](const ConversationUnreadCounts& c) { return c.dms.value(id); }));
        const QString id = std::get<CsChannelRef>(key).channelId;
        return ref.watch(unreadCountsProvider.select([id](const ConversationUnreadCounts& c) { return c.channels.value(id); }));
    },
    KeepAlive};

// The conversation on screen, none when none is; the screens set it. Invalidated on sign-out.
inline const StateProvider<std::optional<ConversationRef>> activeConversationProvider{"activeConversationProvider",
                                                                                      std::optional<ConversationRef>()};

} // namespace ch
