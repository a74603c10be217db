/*
 * Turns a server's flat channel and category lists into a display tree, rearranges that tree, and
 * reads positions or sidebar rows back out of it. buildLayout makes the tree, and reconcileLayout
 * decides whether an earlier one may stay. The move functions return a new tree and leave their
 * argument as it was. They do not rewrite the positions stored in the moved values, so after a
 * move the order lives in the tree alone until toPositionUpdates numbers it.
 */
#include "features/common/ChannelLayout.h"

#include <algorithm>

namespace ch {

namespace {

// The first item of each key stays and the list order is kept: keys a, b, a give the first a, then
// b.
template <class T, class Key>
QList<T> dedupeBy(const QList<T>& items, Key key)
{
    QList<T> out;
    out.reserve(items.size());
    QSet<QString> seen;
    for (const T& item : items) {
        const QString k = key(item);
        if (seen.contains(k))
            continue;
        seen.insert(k);
        out.append(item);
    }
    return out;
}

// Removes the element at `from` and inserts it at the gap `to` counted before the removal.
template <class T>
QList<T> moveList(QList<T> list, qsizetype from, qsizetype to)
{
    // takeAt needs a valid index, so callers check `from` before they call; `to` may be any
    // number.
    T moved = list.takeAt(from);
    // Taking the element out shifts every later gap down by one. In [A, B, C], moving from 0 to
    // gap 2 inserts at 1 and gives [B, A, C]; gaps 0 and 1 both leave A in place.
    const qsizetype at = std::clamp<qsizetype>(from < to ? to - 1 : to, 0, list.size());
    list.insert(at, std::move(moved));
    return list;
}

QSet<QString> categoryIdsOf(const ChannelTree& tree)
{
    QSet<QString> ids;
    for (const RailNode& node : tree)
        if (const auto* c = std::get_if<CategoryNode>(&node))
            ids.insert(c->category.categoryId());
    return ids;
}

// The channel is empty when the id was not found, and `rest` then equals the input tree. A
// category that loses its last channel stays in `rest` as an empty node.
struct Removal {
    std::optional<Channel> channel;
    ChannelTree rest;
};

Removal removeChannel(const ChannelTree& tree, const QString& channelId)
{
    Removal out;
    out.rest.reserve(tree.size());
    for (const RailNode& node : tree) {
        if (const auto* c = std::get_if<ChannelNode>(&node)) {
            if (c->channel.channelId() == channelId) {
                out.channel = c->channel;
                continue;
            }
            out.rest.append(node);
            continue;
        }
        const auto& category = std::get<CategoryNode>(node);
        auto it = std::find_if(category.channels.begin(), category.channels.end(),
                               [&](const Channel& ch) { return ch.channelId() == channelId; });
        if (it == category.channels.end()) {
            out.rest.append(node);
            continue;
        }
        out.channel = *it;
        // The input tree is const, so the category is built again without the channel; nodes that
        // do not hold the channel are copied over as they are.
        CategoryNode kept{category.category, {}};
        for (const Channel& ch : category.channels)
            if (ch.channelId() != channelId)
                kept.channels.append(ch);
        out.rest.append(std::move(kept));
    }
    return out;
}

// The channel id decides when both ids are given, and with neither the result is -1. Channels
// inside a category are not searched, so they give -1 too.
qsizetype indexOfTopLevel(const ChannelTree& tree, const std::optional<QString>& channelId,
                          const std::optional<QString>& categoryId)
{
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (channelId) {
            if (const auto* c = std::get_if<ChannelNode>(&tree[i]); c && c->channel.channelId() == *channelId)
                return i;
        } else if (categoryId) {
            if (const auto* c = std::get_if<CategoryNode>(&tree[i]); c && c->category.categoryId() == *categoryId)
                return i;
        }
    }
    return -1;
}

} // namespace

ChannelTree buildLayout(const QList<Channel>& channelsIn, const QList<ChannelCategory>& categoriesIn)
{
    const QList<Channel> channels = dedupeBy(channelsIn, [](const Channel& c) { return c.channelId(); });
    const QList<ChannelCategory> categories =
        dedupeBy(categoriesIn, [](const ChannelCategory& c) { return c.categoryId(); });

    QSet<QString> known;
    for (const ChannelCategory& category : categories)
        known.insert(category.categoryId());

    QList<Channel> topLevel;
    QHash<QString, QList<Channel>> groups;
    for (const Channel& channel : channels) {
        // Grouping under an unknown category would lose the channel, because groups are read only
        // through the category list below.
        if (channel.categoryId() && known.contains(*channel.categoryId()))
            groups[*channel.categoryId()].append(channel);
        else
            topLevel.append(channel);
    }

    // The index is the insertion order. It breaks ties between equal keys, which std::sort alone
    // may return in either order.
    struct Keyed {
        qint64 key;
        qsizetype index;
        RailNode node;
    };
    QList<Keyed> nodes;
    nodes.reserve(topLevel.size() + categories.size());
    // Top-level channels go in before the categories and so get the lower indexes: with a channel
    // and a category both at 2, the channel comes first.
    for (const Channel& channel : topLevel)
        nodes.append({channel.topLevelPosition(), nodes.size(), ChannelNode{channel}});
    for (const ChannelCategory& category : categories) {
        // A category without channels gets an empty list here and still becomes a node.
        QList<Channel> group = groups.value(category.categoryId());
        // Stable, so channels with equal positions keep the order of the incoming list.
        std::stable_sort(group.begin(), group.end(),
                         [](const Channel& a, const Channel& b) { return a.position() < b.position(); });
        nodes.append({category.position(), nodes.size(), CategoryNode{category, std::move(group)}});
    }
    std::sort(nodes.begin(), nodes.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });

    ChannelTree tree;
    tree.reserve(nodes.size());
    for (Keyed& k : nodes)
        tree.append(std::move(k.node));
    return tree;
}

ChannelTree reconcileLayout(const QList<ChannelCategory>& categories, const QList<Channel>& channels,
                            const std::optional<ChannelTree>& previous)
{
    if (previous) {
        const QStringList previousIds = flattenChannelIds(*previous);
        QSet<QString> channelIds;
        for (const Channel& channel : channels)
            channelIds.insert(channel.channelId());
        QSet<QString> categoryIds;
        for (const ChannelCategory& category : categories)
            categoryIds.insert(category.categoryId());
        // Only ids are compared, as sets, so list order and repeated ids do not matter. A changed
        // field does not cause a rebuild either, and the returned tree keeps the values it was
        // built with.
        if (QSet<QString>(previousIds.begin(), previousIds.end()) == channelIds && categoryIdsOf(*previous) == categoryIds)
            return *previous;
    }
    return buildLayout(channels, categories);
}

// The ids come in display order, a category's channels at the place of the category; category ids
// are left out.
QStringList flattenChannelIds(const ChannelTree& tree)
{
    QStringList ids;
    for (const RailNode& node : tree) {
        if (const auto* c = std::get_if<ChannelNode>(&node)) {
            ids.append(c->channel.channelId());
        } else {
            for (const Channel& channel : std::get<CategoryNode>(node).channels)
                ids.append(channel.channelId());
        }
    }
    return ids;
}

ChannelTree moveChannelIntoCategoryAt(const ChannelTree& tree, const QString& channelId, const QString& categoryId,
                                      int index)
{
    // A category that is not in the tree would swallow the channel.
    if (!categoryIdsOf(tree).contains(categoryId))
        return tree;
    // The channel is removed first, so `index` counts the channels without it, even within the
    // same category: in [A, B, C], moving A to index 2 gives [B, C, A], where
    // reorderWithinCategory with gap 2 gives [B, A, C].
    Removal removal = removeChannel(tree, channelId);
    if (!removal.channel)
        return tree;
    for (RailNode& node : removal.rest) {
        auto* category = std::get_if<CategoryNode>(&node);
        if (!category || category->category.categoryId() != categoryId)
            continue;
        const qsizetype at = std::clamp<qsizetype>(index, 0, category->channels.size());
        category->channels.insert(at, *removal.channel);
    }
    return removal.rest;
}

ChannelTree reorderWithinCategory(const ChannelTree& tree, const QString& categoryId, int from, int to)
{
    ChannelTree out = tree;
    for (RailNode& node : out) {
        auto* category = std::get_if<CategoryNode>(&node);
        if (!category || category->category.categoryId() != categoryId)
            continue;
        // A `from` outside the list leaves the category unchanged, while moveList clamps `to`.
        if (from < 0 || from >= category->channels.size())
            continue;
        category->channels = moveList(category->channels, from, to);
    }
    return out;
}

ChannelTree moveNodeToGap(const ChannelTree& tree, int gap, const std::optional<QString>& channelId,
                          const std::optional<QString>& categoryId)
{
    const qsizetype from = indexOfTopLevel(tree, channelId, categoryId);
    if (from < 0)
        return tree;
    // moveList takes its list by value, so the caller's tree is not touched.
    return moveList(tree, from, gap);
}

ChannelTree extractToTopLevelGap(const ChannelTree& tree, const QString& channelId, int gap)
{
    Removal removal = removeChannel(tree, channelId);
    if (!removal.channel)
        return tree;
    // The gap counts the nodes left after the removal. A channel taken from a category does not
    // change that number; one already at the top level lowers it by one.
    const qsizetype at = std::clamp<qsizetype>(gap, 0, removal.rest.size());
    // The Channel value is inserted unchanged, with the category id it had; its new place shows
    // only in the tree.
    removal.rest.insert(at, ChannelNode{*removal.channel});
    return removal.rest;
}

PositionUpdates toPositionUpdates(const ChannelTree& tree)
{
    PositionUpdates out;
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (const auto* c = std::get_if<ChannelNode>(&tree[i])) {
            // Of the two numbers, the last is the place at the top level and the one before it the
            // place inside a category; the one that does not apply is 0. The tree [X, K with Y and
            // Z] gives X 0 and K 1 at the top level, and Y 0 and Z 1 inside K.
            out.channels.append({std::nullopt, c->channel.channelId(), 0, int(i)});
            continue;
        }
        const auto& category = std::get<CategoryNode>(tree[i]);
        out.categories.append({category.category.categoryId(), int(i)});
        for (qsizetype j = 0; j < category.channels.size(); ++j)
            out.channels.append({category.category.categoryId(), category.channels[j].channelId(), int(j), 0});
    }
    return out;
}

QList<ChannelListItem> channelListItems(const ChannelTree& tree, const QHash<QString, bool>& collapsed)
{
    QList<ChannelListItem> items;
    for (const RailNode& node : tree) {
        if (const auto* c = std::get_if<ChannelNode>(&node)) {
            items.append(ChannelRowItem{c->channel, 0});
            continue;
        }
        const auto& category = std::get<CategoryNode>(node);
        // A category without an entry counts as open.
        const bool closed = collapsed.value(category.category.categoryId(), false);
        items.append(CategoryHeaderItem{category.category, closed, 0});
        if (closed)
            continue;
        for (const Channel& channel : category.channels)
            items.append(ChannelRowItem{channel, 1});
    }
    return items;
}

} // namespace ch
