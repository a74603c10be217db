/*
 * Keeps one forum channel's categories and tags, each as a list sorted by position that follows
 * the server. A notifier loads its list soon after construction, then applies gateway events
 * through handleEvent(), and loads again when an event cannot be understood. The category notifier
 * also sends the user's changes and applies the answer itself, so a change can arrive both as an
 * answer and as an event, in either order. Each coroutine takes an alive token before its await
 * and checks it before setting the state.
 */
#include "features/forum/ForumCategoryNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "features/forum/ForumGateway.h"
#include "features/forum/ForumLog.h"

#include <algorithm>

namespace ch {

namespace {

// Ordered by position; equal positions keep their order.
template <class T>
QList<T> sortedByPosition(QList<T> list)
{
    // The stable sort matters for ties: positions A2, B1, C1 give B, C, A, and B and C do not swap
    // places on a later sort.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.position() < b.position(); });
    return list;
}

std::optional<qsizetype> indexOf(const QList<ForumCategory>& list, const QString& categoryId)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].categoryId() == categoryId)
            return i;
    return std::nullopt;
}

} // namespace

ForumCategoryNotifier::ForumCategoryNotifier(Ref& ref, QString channelId)
    : Notifier(QList<ForumCategory>()), ref_(ref), channelId_(std::move(channelId))
{
    forum::followSelectedGateway(ref, this, events_);
    // The first load waits for a microtask, so it starts after the constructor has returned. The
    // notifier may be disposed in between, hence the token.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            startGuarded(loadCategories());
    });
}

std::unique_ptr<ForumApi> ForumCategoryNotifier::api() const
{
    return ref_.read(apiClientProvider)->forum();
}

QCoro::Task<void> ForumCategoryNotifier::loadCategories()
{
    if (isDisposed())
        co_return;
    const AliveToken alive = aliveToken();
    // Copied before the await so that the request does not depend on a member of a notifier that
    // may be gone.
    const QString channelId = channelId_;
    try {
        // The API object is held in a local because it has to last until the request has been
        // answered.
        const std::unique_ptr<ForumApi> forum = api();
        QList<ForumCategory> categories = co_await forum->listForumCategories(channelId);
        // A load replaces the whole list. When it fails, the last state stays and the failure is
        // only logged.
        if (alive)
            setState(sortedByPosition(std::move(categories)));
    } catch (...) {
        logForumFailure("ForumCategoryNotifier.loadCategories", std::current_exception());
    }
}

QCoro::Task<std::optional<ForumCategory>> ForumCategoryNotifier::createCategory(std::optional<QString> emoji, QString name)
{
    const AliveToken alive = aliveToken();
    const QString channelId = channelId_;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumCategory created = co_await forum->createForumCategory(channelId, emoji, name);
        // The gateway's "create" event may have added this category before the answer came, and
        // appending it again would show it twice. The created category is returned in either case.
        if (alive && !indexOf(state(), created.categoryId())) {
            QList<ForumCategory> next = state();
            next.append(created);
            setState(sortedByPosition(std::move(next)));
        }
        co_return created;
    } catch (...) {
        logForumFailure("ForumCategoryNotifier.createCategory", std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ForumCategoryNotifier::updateCategory(QString categoryId, ForumCategoryChange change)
{
    const AliveToken alive = aliveToken();
    const QString channelId = channelId_;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        const ForumCategory updated = co_await forum->updateForumCategory(channelId, categoryId, change);
        // The server has accepted the change, so the result is true even though no list is left to
        // update.
        if (!alive)
            co_return true;
        // A category that is no longer in the list is not put back; the call still succeeds. The
        // sort follows because the change may have moved its position.
        if (const std::optional<qsizetype> i = indexOf(state(), categoryId)) {
            QList<ForumCategory> next = state();
            next[*i] = updated;
            setState(sortedByPosition(std::move(next)));
        }
        co_return true;
    } catch (...) {
        logForumFailure("ForumCategoryNotifier.updateCategory", std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> ForumCategoryNotifier::deleteCategory(QString categoryId)
{
    const AliveToken alive = aliveToken();
    const QString channelId = channelId_;
    try {
        const std::unique_ptr<ForumApi> forum = api();
        co_await forum->deleteForumCategory(channelId, categoryId);
        if (alive) {
            QList<ForumCategory> next = state();
            // Removing by id does no harm when the "delete" event came first: nothing matches and
            // the list keeps its contents.
            next.removeIf([&](const ForumCategory& c) { return c.categoryId() == categoryId; });
            setState(std::move(next));
        }
        co_return true;
    } catch (...) {
        logForumFailure("ForumCategoryNotifier.deleteCategory", std::current_exception());
    }
    co_return false;
}

void ForumCategoryNotifier::handleEvent(const GatewayEvent& event)
{
    if (const auto* e = std::get_if<ForumCategoryUpdateEvent>(&event); e && !isDisposed())
        onCategoryUpdate(*e);
}

void ForumCategoryNotifier::onCategoryUpdate(const ForumCategoryUpdateEvent& e)
{
    // Events for other channels reach this point too and are dropped by this comparison.
    if (e.channelId != channelId_)
        return;
    const bool create = e.action == QLatin1String("create");
    const bool update = e.action == QLatin1String("update");
    if (e.action == QLatin1String("delete")) {
        std::optional<QString> id = e.categoryId;
        // The id may come in the event itself or only within the category object. Without a string
        // in either place there is nothing to delete.
        if (!id && e.category && e.category->value(QLatin1String("category_id")).isString())
            id = e.category->value(QLatin1String("category_id")).toString();
        if (!id)
            return;
        QList<ForumCategory> next = state();
        // The state is set only when something was removed, so an event echoing the user's own
        // deletion notifies nobody.
        if (next.removeIf([&](const ForumCategory& c) { return c.categoryId() == *id; }) > 0)
            setState(std::move(next));
        return;
    }
    if (!create && !update) {
        qCDebug(lcForum).noquote() << QStringLiteral("ForumCategoryNotifier._onCategoryUpdate unknown action: ") + e.action
                                              + QStringLiteral(" — reloading");
        // An action unknown to this code may have changed anything, so the whole list is fetched
        // again.
        startGuarded(loadCategories());
        return;
    }
    if (!e.category)
        return;
    try {
        const ForumCategory category = ForumCategory::fromJson(*e.category);
        QList<ForumCategory> next = state();
        const std::optional<qsizetype> i = indexOf(next, category.categoryId());
        // A "create" for a listed id is ignored, as createCategory() may have added it already. An
        // "update" for an id not in the list adds it, so a missed "create" mends itself.
        if (i && create)
            return;
        if (i)
            next[*i] = category;
        else
            next.append(category);
        setState(sortedByPosition(std::move(next)));
    } catch (const std::exception& error) {
        logForumParseFailure("ForumCategoryNotifier._onCategoryUpdate", QString::fromUtf8(error.what()), true);
        // The event said that something changed but its content could not be read, so the list is
        // fetched instead. The state has not been touched at this point.
        startGuarded(loadCategories());
    }
}

// Starts like the category notifier, but has no editing calls: its list changes only through
// loadTags() and events.
ForumTagNotifier::ForumTagNotifier(Ref& ref, QString channelId)
    : Notifier(QList<ForumTag>()), ref_(ref), channelId_(std::move(channelId))
{
    forum::followSelectedGateway(ref, this, events_);
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            startGuarded(loadTags());
    });
}

QCoro::Task<void> ForumTagNotifier::loadTags()
{
    if (isDisposed())
        co_return;
    const AliveToken alive = aliveToken();
    const QString channelId = channelId_;
    try {
        const std::unique_ptr<ForumApi> forum = ref_.read(apiClientProvider)->forum();
        QList<ForumTag> tags = co_await forum->listForumTags(channelId);
        if (alive)
            setState(sortedByPosition(std::move(tags)));
    } catch (...) {
        logForumFailure("ForumTagNotifier.loadTags", std::current_exception());
    }
}

// A tag event carries the channel's complete list, so it replaces the state and needs no merging
// by id. An event with no tags empties it.
void ForumTagNotifier::handleEvent(const GatewayEvent& event)
{
    const auto* e = std::get_if<ForumTagUpdateEvent>(&event);
    if (!e || isDisposed() || e->channelId != channelId_)
        return;
    try {
        // Built in a local first, so an entry that fails to parse leaves the current tags in place
        // until the reload answers.
        QList<ForumTag> tags;
        for (const QJsonValue& entry : e->tags)
            tags.append(ForumTag::fromJson(entry.toObject()));
        setState(sortedByPosition(std::move(tags)));
    } catch (const std::exception& error) {
        logForumParseFailure("ForumTagNotifier._onTagUpdate", QString::fromUtf8(error.what()), true);
        startGuarded(loadTags());
    }
}

} // namespace ch
