#pragma once

#include "features/forum/ForumListState.h"

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>

#include <memory>

namespace ch {

class ForumApi;

// The thread list of one forum or board channel: pages of the selected community server under
// the tag, status and priority filters, kept in step with the forum events of its gateway. It
// never sorts: the list is the server's page order, a thread created live goes first, and every
// other event changes a thread where it stands. Failures only reach the debug log; the screen
// reads what it shows from the state.
class ForumNotifier final : public Notifier<ForumState> {
    Q_OBJECT
public:
    ForumNotifier(Ref& ref, ForumKey key);

    // The first page (again, with `refresh`, from an empty list), under the current filters.
    // Refused while a load runs.
    QCoro::Task<void> loadPosts(bool refresh = false);
    // The next page; nothing while a load runs or at the last page.
    QCoro::Task<void> loadMore();

    // A new tag filter reloads (the same one does nothing); the status and priority setters always
    // reload. Each drops the answer of a load that is still on its way.
    void setTagFilter(std::optional<QString> tagId);
    void setStatusFilter(std::optional<QString> status);
    void setPriorityFilter(std::optional<QString> priority);

    // The thread screen read this thread.
    void onPostRead(const QString& postId);

    void applyReorder(const std::optional<QString>& categoryId, const QStringList& order);

    // One event of the selected server's gateway, as its stream delivers it.
    void handleEvent(const GatewayEvent& event);

private:
    // A board filter changed: the first page again under the new filters, whatever was on its way.
    void reloadWithBoardFilter(std::optional<QString> ForumState::*filter, std::optional<QString> value);
    void reloadSoon();
    std::unique_ptr<ForumApi> api() const;
    void onPostCreate(const ForumPostCreateEvent& e);
    void onPostUpdate(const ForumPostUpdateEvent& e);
    void onPostDelete(const ForumPostDeleteEvent& e);
    void onCommentCreate(const ForumCommentCreateEvent& e);
    bool matches(const ForumPost& post) const;

    Ref& ref_;
    const ForumKey key_;
    Subscription events_;
    // Raised by every load that starts; an answer counts only for the load that is current.
    int loadGeneration_ = 0;
};

} // namespace ch
