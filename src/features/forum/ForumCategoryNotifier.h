#pragma once

#include "core/api/ForumApi.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ch {

// The categories of one forum or board channel, sorted by position, and the one place that
// creates, changes and deletes them. Its own answers and the gateway's echoes of them may arrive
// in either order: a category is listed once, and every change re-sorts the list.
class ForumCategoryNotifier final : public Notifier<QList<ForumCategory>> {
    Q_OBJECT
public:
    ForumCategoryNotifier(Ref& ref, QString channelId);

    QCoro::Task<void> loadCategories();
    // The created category, or none when the request failed (the failure is logged).
    QCoro::Task<std::optional<ForumCategory>> createCategory(std::optional<QString> emoji, QString name);
    // False when the request failed; true also when the category is no longer listed.
    QCoro::Task<bool> updateCategory(QString categoryId, ForumCategoryChange change);
    QCoro::Task<bool> deleteCategory(QString categoryId);

    void handleEvent(const GatewayEvent& event);

private:
    void onCategoryUpdate(const ForumCategoryUpdateEvent& e);
    std::unique_ptr<ForumApi> api() const;

    Ref& ref_;
    const QString channelId_;
    Subscription events_;
};

// The tags of one forum or board channel, sorted by position; loaded, then replaced whole by
// every tag event of the channel.
class ForumTagNotifier final : public Notifier<QList<ForumTag>> {
    Q_OBJECT
public:
    ForumTagNotifier(Ref& ref, QString channelId);

    QCoro::Task<void> loadTags();
    void handleEvent(const GatewayEvent& event);

private:

    Ref& ref_;
    const QString channelId_;
    Subscription events_;
};

} // namespace ch
