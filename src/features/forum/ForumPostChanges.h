#pragma once

#include "core/api/ForumApi.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ch {

// Changes of a thread that wait for the server's answer and need no thread store. The thread
// store's operations use them, and so can the actions menu and the move to a category on a thread
// that is not open (a thread store would load that thread and mark it read). Each logs its failure
// as "`where` error: …" and gives none (or false).
QCoro::Task<std::optional<ForumPost>> sendPostChange(std::unique_ptr<ForumApi> api, QString postId,
                                                     ForumPostChange change, const char* where);
QCoro::Task<bool> sendPostDelete(std::unique_ptr<ForumApi> api, QString postId, const char* where);

// The assignee of a thread: a member, a role, or (neither) nobody. Whatever is not given is
// cleared, so a member alone takes the role off and a role alone the member.
ForumPostChange assigneeChange(const std::optional<QString>& userId, const std::optional<QString>& roleId);

} // namespace ch
