#pragma once

// The rows of the channel sidebar as pure functions: the View Channels filter, the tree, the
// collapse flags, the badges, and the entries of the category and channel menus.

#include "features/common/ChannelState.h"

#include "core/state/KeyedListModel.h"

#include <QVariantList>

namespace ch {

inline constexpr qint64 createInviteBit = 128;

QList<QByteArray> channelListRoleNames();

// The rows of the loaded server's channels that the user may view (the bit tested alone), in
// tree order; a collapsed category shows its header with the summed count of all its channels
// (also those the filter dropped).
QList<KeyedRow> channelListRows(const ChannelState& state);

// The sum of the counts of every channel of the category.
int categoryUnreadCount(const ChannelState& state, const QString& categoryId);

// "" for 0, the count up to 99, "99+" from 100.
QString unreadBadgeText(int count);

// Menu entries for showAppMenu. The category menu is offered only to channel managers (empty
// otherwise); the channel menu to everyone, its managing entries only to managers.
QVariantList categoryMenuEntries(qint64 permissions);
QVariantList channelMenuEntries(qint64 permissions, bool muted);

} // namespace ch
