/*
 * Builds a permission override from its four values, moving both texts in.
 */
#include "models/Channel.h"

namespace ch {

ChannelOverride::ChannelOverride(QString subjectType, QString subjectId, qint64 allow, qint64 deny)
    : m_subjectType(std::move(subjectType)), m_subjectId(std::move(subjectId)), m_allow(allow), m_deny(deny) {}

} // namespace ch
