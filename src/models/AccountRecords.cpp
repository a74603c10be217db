/*
 * Defines Friendship's full constructor, which takes its strings and the User by value and moves
 * them into the members.
 */
#include "models/AccountRecords.h"

namespace ch {

Friendship::Friendship(QString userAId, QString userBId, FriendshipStatus status, QString requestedBy,
                       DateTime createdAt, User friendUser)
    : m_userAId(std::move(userAId)), m_userBId(std::move(userBId)), m_status(status),
      m_requestedBy(std::move(requestedBy)), m_createdAt(createdAt), m_friendUser(std::move(friendUser)) {}

} // namespace ch
