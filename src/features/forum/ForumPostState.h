#pragma once

#include "models/Forum.h"

#include <QList>
#include <QString>

#include <optional>

namespace ch {

// One forum or board thread as the client sees it.
struct ForumPostState {
    std::optional<ForumPost> post;  // the opening post, once loaded
    QList<ForumComment> comments;   // in the order received; live ones appended
    bool isLoading = false;         // a load or a comment page is on its way
    bool hasMoreComments = false;
    std::optional<QString> nextCursor;
    std::optional<QString> error;   // the user text of the last failed load
    bool postWasDeleted = false;    // the gateway reported the thread deleted
    // The comment before which the thread screen draws its new-comments divider.
    std::optional<QString> firstUnreadCommentId;
    bool editRequested = false;     // the actions menu asked the post body to enter edit mode
};

} // namespace ch
