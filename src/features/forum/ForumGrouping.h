#pragma once

#include "models/Forum.h"

#include <QList>
#include <QString>

#include <optional>

namespace ch::forum {

// One section of the grouped thread list: a category (none: the uncategorised threads) with its
// loaded threads in the list's order.
struct CategorySection {
    std::optional<ForumCategory> category;
    QList<ForumPost> posts;
};

// One section per category by position (equal positions keep the store's order), each with its
// threads, then the uncategorised section when a thread has no category or one the channel no
// longer lists. Threads are never re-ordered or dropped.
QList<CategorySection> groupPostsByCategory(const QList<ForumPost>& posts, const QList<ForumCategory>& categories);

// A tag's or category's label: its emoji, a space and its name, or the name alone.
QString emojiLabel(const std::optional<QString>& emoji, const QString& name);

} // namespace ch::forum
