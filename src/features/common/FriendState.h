#pragma once

#include "models/AccountRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The friends store's state: the accepted friends in the service's order, then the
// pending requests in the service's order. A request is incoming exactly when requestedBy equals
// the friend's id.
struct FriendState {
    QList<Friendship> friendships;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    // Requests received through the gateway since the count was last cleared.
    int unreadRequestCount = 0;

    QList<Friendship> accepted() const;
    QList<Friendship> pending() const;
    QList<Friendship> blocked() const;
    // The friendship that names the user (as either side or as the friend), or none.
    const Friendship* find(const QString& userId) const;

    bool operator==(const FriendState&) const = default;
};

bool isIncomingRequest(const Friendship& friendship);

enum class AddFriendResult { success, notFound, error };

} // namespace ch
