/*
 * Runs a thread change or delete on an API object that the coroutine owns until the request ends,
 * and turns any exception into a log entry and an empty or false result. Callers test that result
 * and need no try block.
 */
#include "features/forum/ForumPostChanges.h"

#include "features/forum/ForumLog.h"

namespace ch {

QCoro::Task<std::optional<ForumPost>> sendPostChange(std::unique_ptr<ForumApi> api, QString postId,
                                                     ForumPostChange change, const char* where)
{
    try {
        ForumPost post = co_await api->updatePost(postId, change);
        co_return std::optional<ForumPost>(std::move(post));
    } catch (...) {
        logForumFailure(where, std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> sendPostDelete(std::unique_ptr<ForumApi> api, QString postId, const char* where)
{
    try {
        co_await api->deletePost(postId);
        co_return true;
    } catch (...) {
        logForumFailure(where, std::current_exception());
    }
    co_return false;
}

// With userId "7" and no roleId, assigneeId is "7", clearAssigneeId is false and
// clearAssigneeRoleId is true.
ForumPostChange assigneeChange(const std::optional<QString>& userId, const std::optional<QString>& roleId)
{
    ForumPostChange change;
    change.assigneeId = userId;
    change.clearAssigneeId = !userId;
    change.assigneeRoleId = roleId;
    change.clearAssigneeRoleId = !roleId;
    return change;
}

} // namespace ch
