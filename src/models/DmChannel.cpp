/*
 * Turns a channel member into a User and makes changed channels by patching a copy, so the source
 * record stays as it was and a channel has at most three fields replaced.
 */
#include "models/DmChannel.h"

namespace ch {

User DmChannelMember::toUser() const {
    return User(m_userId, m_globalHandle, m_displayName)
        .copyWith({.avatarUrl = m_avatarUrl, .avatarThumbUrl = m_avatarThumbUrl, .avatarHash = m_avatarHash});
}

DmChannel::DmChannel(QString dmChannelId, DateTime createdAt)
    : m_dmChannelId(std::move(dmChannelId)), m_createdAt(createdAt) {}

DmChannel DmChannel::copyWith(const Changes& changes) const {
    DmChannel out = *this;
    detail::applyChange(out.m_lastMessage, changes.lastMessage);
    detail::applyChange(out.m_lastMessageAt, changes.lastMessageAt);
    detail::applyChange(out.m_members, changes.members);
    return out;
}

} // namespace ch
