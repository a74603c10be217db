/*
 * Turns the thread list, tags and categories of one channel into rows and properties for QML. Once
 * both ids are set, attach() subscribes to the stores; each store change then runs rebuild(),
 * which computes both row lists afresh and emits stateChanged. Filter, paging and refresh calls go
 * the other way, to the ForumNotifier, and come back as a store change. An empty subscriptions_
 * stands for "no channel", and the getters that read a store test it first.
 */
#include "features/forum/ForumChannelModel.h"

#include "features/forum/BoardValues.h"
#include "features/forum/ForumGrouping.h"
#include "features/forum/ForumProviders.h"
#include "features/common/ServerPermissions.h"
#include "features/common/ServerRosterContract.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/ProviderContainer.h"

#include <QColor>

namespace ch {

namespace {

// The order here is the layout of every row: postRow and plainRow fill their values by position,
// and rebuild() sets indexes 18, 19 and 20 (sectionLabel, sectionCount, collapsed, counted from
// 0). A role added or moved needs the same change in all three places.
const QList<QByteArray> rowRoles{"kind",       "postId",      "title",        "authorId",      "authorName",
                                 "age",        "pinned",      "locked",       "unread",        "statusLabel",
                                 "statusColor", "priorityLabel", "priorityColor", "tagLabels",   "score",
                                 "commentCount", "unreadComments", "categoryId", "sectionLabel", "sectionCount",
                                 "collapsed",  "status"};

QString argb(quint32 c)
{
    // fromRgba keeps the alpha byte, which the plain QRgb constructor of QColor ignores:
    // 0x80FF0000 becomes "#80ff0000", the alpha-first form that QML reads.
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

QVariantList choices(const QStringList& values, QString (*label)(const QString&))
{
    QVariantList out;
    for (const QString& v : values)
        out.append(QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("label"), label(v)}});
    return out;
}

} // namespace

ForumChannelModel::ForumChannelModel(QObject* parent) : ForumChannelModel(ProviderContainer::app(), parent) {}

ForumChannelModel::ForumChannelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), rows_(rowRoles), tags_({"tagId", "label", "selected"})
{
}

// Members are destroyed in reverse order, so subscriptions_, declared last, goes before the names,
// rows and tags that its callbacks write to.
ForumChannelModel::~ForumChannelModel() = default;

void ForumChannelModel::setServerId(const QString& id)
{
    if (id == key_.serverId)
        return;
    key_.serverId = id;
    attach();
}

void ForumChannelModel::setChannelId(const QString& id)
{
    if (id == key_.channelId)
        return;
    key_.channelId = id;
    // Collapse is remembered by category id, so the entries of the channel left behind are dropped
    // before the new one is built.
    collapsed_.clear();
    attach();
}

void ForumChannelModel::setChannelType(const QString& type)
{
    if (type == channelType_)
        return;
    // The type is not part of the store key, so the subscriptions stay; only isBoard changes, and
    // with it the status and priority values of the rows.
    channelType_ = type;
    emit keyChanged();
    rebuild();
}

void ForumChannelModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    // keyChanged makes QML read the status and priority choices again; rebuild() renews the ages
    // in the rows.
    emit keyChanged();
    rebuild();
}

// Clearing first puts the model into its "no channel" state, so a keyChanged handler that asks for
// isLoading or isEmpty gets false or true without a store being read under a half-set key. The two
// ids come through separate setters: after the first one nothing is subscribed yet, and rebuild()
// just empties both lists.
void ForumChannelModel::attach()
{
    subscriptions_.clear();
    permissions_ = 0;
    names_.clear();
    emit keyChanged();
    if (key_.channelId.isEmpty() || key_.serverId.isEmpty()) {
        rebuild();
        return;
    }
    ProviderContainer& c = *container_;
    const auto onChange = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(c.listen(forumProvider(key_), onChange));
    subscriptions_.push_back(c.listen(forumTagProvider(key_.channelId), onChange));
    subscriptions_.push_back(c.listen(forumCategoryProvider(key_.channelId), onChange));
    subscriptions_.push_back(c.listen(timezoneProvider, onChange));
    // A permission value that is loading or failed counts as no bits at all, so canManagePosts is
    // false until a value is there.
    const auto takeBits = [this](const AsyncValue<qint64>& v) { permissions_ = v.hasValue() ? v.value() : 0; };
    subscriptions_.push_back(c.listen(myServerPermissionsProvider(key_.serverId),
                                      [this, takeBits](const auto*, const AsyncValue<qint64>& v) {
                                          takeBits(v);
                                          rebuild();
                                      }));
    // The listener handles later changes, this read takes the value that stands now. Both caches,
    // permissions_ and names_, must be filled before the closing rebuild() announces the new
    // state.
    takeBits(c.read(myServerPermissionsProvider(key_.serverId)));
    // The map is refilled whole, so a member who left the roster also loses the name here; threads
    // by such an author get an empty authorName.
    const auto takeMembers = [this](const ServerRoster& s) {
        names_.clear();
        for (const Member& m : s.members)
            names_.insert(m.userId(), m.effectiveName());
    };
    subscriptions_.push_back(c.listen(sharedServerRosterProvider(key_.serverId),
                                      [this, takeMembers](const auto*, const ServerRoster& s) {
                                          takeMembers(s);
                                          rebuild();
                                      }));
    takeMembers(c.read(sharedServerRosterProvider(key_.serverId)));
    rebuild();
}

// Null without a channel, which every action checks before it calls the store.
ForumNotifier* ForumChannelModel::notifier() const
{
    if (subscriptions_.empty())
        return nullptr;
    return &container_->read(forumProvider(key_).notifier());
}

void ForumChannelModel::rebuild()
{
    if (subscriptions_.empty()) {
        rows_.apply({});
        tags_.apply({});
        emit stateChanged();
        return;
    }
    ProviderContainer& c = *container_;
    const ForumState& s = c.read(forumProvider(key_));
    const QList<ForumTag>& channelTags = c.read(forumTagProvider(key_.channelId));
    const QList<ForumCategory>& categories = c.read(forumCategoryProvider(key_.channelId));
    // A prefix test, so "de", "de_AT" and "de-CH" all give German; any other value, also an unset
    // one, gives English.
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English), c.read(timezoneProvider));
    const bool board = isBoard();

    QList<KeyedRow> tagRows;
    // A channel without tags gets no strip at all, not a lone "All". Two tags make three rows,
    // which is why hasTags asks for more than one.
    if (!channelTags.isEmpty()) {
        tagRows.append({QString(), {QString(), tr("All"), !s.tagId.has_value()}});
        for (const ForumTag& t : channelTags)
            tagRows.append({t.tagId(), {t.tagId(), forum::emojiLabel(t.emoji(), t.name()), s.tagId == t.tagId()}});
    }
    tags_.apply(std::move(tagRows));

    const auto postRow = [&](const ForumPost& p) {
        QStringList tagLabels;
        for (const ForumTag& t : p.tags())
            tagLabels.append(forum::emojiLabel(t.emoji(), t.name()));
        // A status or priority is shown on boards only, even when the thread of a plain forum
        // carries one. An empty value leaves both its label and its colour empty.
        const QString status = board ? p.status().value_or(QString()) : QString();
        const QString priority = board ? p.priority().value_or(QString()) : QString();
        return KeyedRow{QStringLiteral("post:") + p.postId(),
                        {QStringLiteral("post"), p.postId(), p.title(), p.authorId(), names_.value(p.authorId()),
                         fmt.formatRelative(p.createdAt().toQDateTime()), p.pinned(), p.locked(), p.unread(),
                         status.isEmpty() ? QString() : boardStatusLabel(status),
                         status.isEmpty() ? QString() : argb(boardStatusColor(status)),
                         priority.isEmpty() ? QString() : boardPriorityLabel(priority),
                         priority.isEmpty() ? QString() : argb(boardPriorityColor(priority)), tagLabels, p.score(),
                         p.commentCount(), p.unreadCommentCount(), p.categoryId().value_or(QString()), QString(), 0,
                         false, status}};
    };
    // A row that is not a thread: each role has a neutral value of the type that postRow uses, and
    // the caller sets what its kind needs.
    const auto plainRow = [](const QString& key, const char* kind, const QString& categoryId = {}) {
        return KeyedRow{key,
                        {QString::fromLatin1(kind), QString(), QString(), QString(), QString(), QString(), false, false,
                         false, QString(), QString(), QString(), QString(), QStringList(), 0, 0, 0, categoryId,
                         QString(), 0, false, QString()}};
    };

    QList<KeyedRow> next;
    // Without categories the list is flat. With categories but no loaded threads there are no rows
    // either, so an empty channel does not show a column of empty sections.
    if (categories.isEmpty() || s.posts.isEmpty()) {
        for (const ForumPost& p : s.posts)
            next.append(postRow(p));
    } else {
        // With categories A and B in that order, one thread p1 in B and one thread p2 in none, the
        // keys are header:A, empty:A, header:B, post:p1, post:p2. Collapsing B removes only
        // post:p1. The prefixes keep the header and the empty row of one category apart.
        for (const forum::CategorySection& section : forum::groupPostsByCategory(s.posts, categories)) {
            if (section.category) {
                const QString id = section.category->categoryId();
                const bool collapsed = collapsed_.contains(id);
                KeyedRow header = plainRow(QStringLiteral("header:") + id, "header", id);
                header.values[18] = forum::emojiLabel(section.category->emoji(), section.category->name());
                // Counts the loaded threads of the section, so it can grow with each page; it is
                // set before the collapse test and stays visible on a closed section.
                header.values[19] = int(section.posts.size());
                header.values[20] = collapsed;
                next.append(std::move(header));
                if (collapsed)
                    continue;
                if (section.posts.isEmpty())
                    next.append(plainRow(QStringLiteral("empty:") + id, "empty", id));
            }
            for (const ForumPost& p : section.posts)
                next.append(postRow(p));
        }
    }
    // A refresh clears the threads but leaves hasMore as it was until the answer comes, so the
    // second test keeps a paging row from standing alone.
    if (s.hasMore && !s.posts.isEmpty())
        next.append(plainRow(QStringLiteral("more"), "more"));
    rows_.apply(std::move(next));
    emit stateChanged();
}

bool ForumChannelModel::isLoading() const
{
    return !subscriptions_.empty() && container_->read(forumProvider(key_)).isLoading;
}

bool ForumChannelModel::isEmpty() const
{
    return subscriptions_.empty() || container_->read(forumProvider(key_)).posts.isEmpty();
}

bool ForumChannelModel::hasMore() const
{
    return !subscriptions_.empty() && container_->read(forumProvider(key_)).hasMore;
}

QString ForumChannelModel::statusFilter() const
{
    return subscriptions_.empty() ? QString() : container_->read(forumProvider(key_)).statusFilter.value_or(QString());
}

QString ForumChannelModel::priorityFilter() const
{
    return subscriptions_.empty() ? QString() : container_->read(forumProvider(key_)).priorityFilter.value_or(QString());
}

// Counts 0 to 2: a status filter without a priority filter gives 1.
int ForumChannelModel::activeFilterCount() const
{
    return (statusFilter().isEmpty() ? 0 : 1) + (priorityFilter().isEmpty() ? 0 : 1);
}

QVariantList ForumChannelModel::statusChoices() const
{
    return choices(boardStatuses(), boardStatusLabel);
}

QVariantList ForumChannelModel::priorityChoices() const
{
    return choices(boardPriorities(), boardPriorityLabel);
}

void ForumChannelModel::selectTag(const QString& tagId)
{
    if (ForumNotifier* n = notifier())
        n->setTagFilter(tagId.isEmpty() ? std::nullopt : std::optional<QString>(tagId));
}

// Choosing the value that is already set removes the filter: with "x" set, toggling "x" sends none
// and toggling "y" sends "y".
void ForumChannelModel::toggleStatus(const QString& status)
{
    if (ForumNotifier* n = notifier())
        n->setStatusFilter(status == statusFilter() ? std::nullopt : std::optional<QString>(status));
}

void ForumChannelModel::togglePriority(const QString& priority)
{
    if (ForumNotifier* n = notifier())
        n->setPriorityFilter(priority == priorityFilter() ? std::nullopt : std::optional<QString>(priority));
}

// Each call starts a reload of its own. The second one outdates the first, whose answer the
// notifier then drops, so the list that stays was asked for without either filter.
void ForumChannelModel::clearFilters()
{
    if (ForumNotifier* n = notifier()) {
        n->setStatusFilter(std::nullopt);
        n->setPriorityFilter(std::nullopt);
    }
}

void ForumChannelModel::toggleCollapsed(const QString& categoryId)
{
    // remove() returns false when the id was not in the set, which means the section was open and
    // is now to be closed.
    if (!collapsed_.remove(categoryId))
        collapsed_.insert(categoryId);
    rebuild();
}

void ForumChannelModel::nearEnd()
{
    ForumNotifier* n = notifier();
    // Scrolling can call this many times in a row. loadMore() sets isLoading before it first
    // waits, so the next call stops here.
    if (n && n->state().hasMore && !n->state().isLoading)
        startGuarded(n->loadMore());
}

void ForumChannelModel::refresh()
{
    // While a load is running, loadPosts() returns at once and the pull has no effect of its own.
    if (ForumNotifier* n = notifier())
        startGuarded(n->loadPosts(true));
}

// Looks through the loaded threads only; one on a page not fetched yet gives false, as does a
// model without a channel.
bool ForumChannelModel::hasPost(const QString& postId) const
{
    if (subscriptions_.empty())
        return false;
    const QList<ForumPost>& posts = container_->read(forumProvider(key_)).posts;
    return std::any_of(posts.cbegin(), posts.cend(), [&](const ForumPost& p) { return p.postId() == postId; });
}

} // namespace ch
