#pragma once

#include "models/DmChannel.h"

#include <QCoreApplication>
#include <QString>

namespace ch {

// The names the call views show.
class CallNames {
    Q_DECLARE_TR_FUNCTIONS(CallNames)
public:
    // The title of a call in `dm` (none: the direct message is not in the list), seen by `ownId`:
    // a group's name, else its other members' names; the partner's name, else the direct
    // message's name; "Direct call" when that gives nothing.
    static QString callTitle(const DmChannel* dm, const QString& ownId);
    // The caller of an incoming call: the member's name in the direct message, else "User " and
    // the first six characters of the id.
    static QString callerName(const DmChannel* dm, const QString& callerId);
    // The member of `dm` with that id, when there is one.
    static const DmChannelMember* memberOf(const DmChannel* dm, const QString& userId);
};

} // namespace ch
