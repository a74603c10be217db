/*
 * Picks the names a call shows from the channel's members, with a fallback whenever the channel or
 * a usable name is missing.
 */
#include "features/calls/CallNames.h"

#include "models/UserIdentity.h"

namespace ch {

const DmChannelMember* CallNames::memberOf(const DmChannel* dm, const QString& userId)
{
    if (!dm)
        return nullptr;
    for (const DmChannelMember& m : dm->members()) {
        if (m.userId() == userId)
            return &m;
    }
    return nullptr;
}

// A group prefers its own name, then lists the others: without a name, members Ana, Ben and
// oneself give "Ana, Ben". A direct call does the reverse, taking the first other member with a
// display name before the channel's name.
QString CallNames::callTitle(const DmChannel* dm, const QString& ownId)
{
    const QString fallback = tr("Direct call");
    if (!dm)
        return fallback;
    const QString name = dm->name().value_or(QString()).trimmed();
    if (dm->isGroup()) {
        if (!name.isEmpty())
            return name;
        QStringList names;
        for (const DmChannelMember& m : dm->members()) {
            if (m.userId() != ownId && !m.displayName().isEmpty())
                names << m.displayName();
        }
        return names.isEmpty() ? fallback : names.join(QStringLiteral(", "));
    }
    for (const DmChannelMember& m : dm->members()) {
        if (m.userId() != ownId && !m.displayName().isEmpty())
            return m.displayName();
    }
    return name.isEmpty() ? fallback : name;
}

QString CallNames::callerName(const DmChannel* dm, const QString& callerId)
{
    if (const DmChannelMember* m = memberOf(dm, callerId))
        return m->displayName();
    // Reached without a channel and for a caller who is not among its members.
    return UserIdentity::fallbackName(callerId);
}

} // namespace ch
