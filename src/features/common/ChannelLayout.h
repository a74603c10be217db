#pragma once

// The channel tree of one server: categories with their channels, mixed at the top level with
// channels that belong to no category. Pure functions over values; nothing is stored or sent.

#include "core/api/ServerApi.h"
#include "models/Channel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace ch {

struct CategoryNode {
    ChannelCategory category;
    QList<Channel> channels;  // display order; may be empty
    bool operator==(const CategoryNode&) const = default;
};

struct ChannelNode {
    Channel channel;
    bool operator==(const ChannelNode&) const = default;
};

using RailNode = std::variant<CategoryNode, ChannelNode>;
using ChannelTree = QList<RailNode>;

// A channel's place: inside its category (categoryId set) or at the top level.
using ChannelPositionUpdate = ChannelPositionEntry;

struct CategoryPositionUpdate {
    QString categoryId;
    int position = 0;
    bool operator==(const CategoryPositionUpdate&) const = default;
};

struct PositionUpdates {
    QList<CategoryPositionUpdate> categories;
    QList<ChannelPositionUpdate> channels;
};

// The tree of a server's lists: repeated ids dropped (the first stays), channels grouped under
// their category by position, and the top level ordered by one number shared by top-level
// channels (topLevelPosition) and categories (position), a channel first on equal numbers. A
// channel whose category is not in the list stands at the top level, so that it never vanishes.
ChannelTree buildLayout(const QList<Channel>& channels, const QList<ChannelCategory>& categories);

// The previous tree itself (sharing its data) when it holds exactly the ids of the lists, else a
// fresh buildLayout: position changes alone never replace a tree the user is arranging.
ChannelTree reconcileLayout(const QList<ChannelCategory>& categories, const QList<Channel>& channels,
                            const std::optional<ChannelTree>& previous);

QStringList flattenChannelIds(const ChannelTree& tree);

// Takes the channel out of wherever it is and puts it into the category at `index` (clamped).
// Unchanged when the channel or the category is not in the tree.
ChannelTree moveChannelIntoCategoryAt(const ChannelTree& tree, const QString& channelId, const QString& categoryId,
                                      int index);
// Moves the category's channel at `from` to the gap `to` (counted before the move).
ChannelTree reorderWithinCategory(const ChannelTree& tree, const QString& categoryId, int from, int to);
// Moves the top-level node of the channel (when given) or of the category to the gap.
ChannelTree moveNodeToGap(const ChannelTree& tree, int gap, const std::optional<QString>& channelId,
                          const std::optional<QString>& categoryId = std::nullopt);
// Takes the channel out of its category and puts it at the top-level gap (clamped).
ChannelTree extractToTopLevelGap(const ChannelTree& tree, const QString& channelId, int gap);

// The positions a tree stands for: top-level channels and categories share the sequence 0, 1, …
// in display order; channels inside a category count 0, 1, … within it.
PositionUpdates toPositionUpdates(const ChannelTree& tree);

// One row of the sidebar's list.
struct CategoryHeaderItem {
    ChannelCategory category;
    bool collapsed = false;
    int indent = 0;
    bool operator==(const CategoryHeaderItem&) const = default;
};
struct ChannelRowItem {
    Channel channel;
    int indent = 0;  // 1 under a category header
    bool operator==(const ChannelRowItem&) const = default;
};
using ChannelListItem = std::variant<CategoryHeaderItem, ChannelRowItem>;

// The rows of a tree; a collapsed category shows its header only.
QList<ChannelListItem> channelListItems(const ChannelTree& tree, const QHash<QString, bool>& collapsed);

} // namespace ch
