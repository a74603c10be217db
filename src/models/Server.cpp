/*
 * Works out the name shown for a member, with a piece of the user id as last resort.
 */
#include "models/Server.h"

namespace ch {

QString Member::effectiveName() const {
    if (m_serverDisplayName)
        return *m_serverDisplayName;
    if (m_displayName)
        return *m_displayName;
    if (m_globalHandle)
        return *m_globalHandle;
    // An id shorter than six characters is used whole.
    return QLatin1String("User ") + m_userId.left(6);
}

} // namespace ch
