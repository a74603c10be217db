/*
 * Sorts a copy of the categories into sections, then hands out the threads in one pass through a
 * map from category id to section index, so each section keeps the order of the incoming list.
 */
#include "features/forum/ForumGrouping.h"

#include <QHash>

#include <algorithm>

namespace ch::forum {

QList<CategorySection> groupPostsByCategory(const QList<ForumPost>& posts, const QList<ForumCategory>& categories)
{
    QList<ForumCategory> ordered = categories;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ForumCategory& a, const ForumCategory& b) { return a.position() < b.position(); });
    QList<CategorySection> sections;
    sections.reserve(ordered.size() + 1);
    QHash<QString, qsizetype> indexOf;
    for (const ForumCategory& c : ordered) {
        indexOf.insert(c.categoryId(), sections.size());
        sections.append({c, {}});
    }
    CategorySection uncategorised;
    for (const ForumPost& p : posts) {
        // A thread without a category and one with an unknown category id both end at constEnd(),
        // and so share the uncategorised section.
        const auto it = p.categoryId() ? indexOf.constFind(*p.categoryId()) : indexOf.constEnd();
        if (it == indexOf.constEnd())
            uncategorised.posts.append(p);
        else
            sections[*it].posts.append(p);
    }
    if (!uncategorised.posts.isEmpty())
        sections.append(std::move(uncategorised));
    return sections;
}

QString emojiLabel(const std::optional<QString>& emoji, const QString& name)
{
    // An empty emoji counts as none, so no label starts with a space: "★" and "News" give "★
    // News".
    return emoji && !emoji->isEmpty() ? *emoji + u' ' + name : name;
}

} // namespace ch::forum
