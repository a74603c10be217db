#pragma once

// The roles and members of a server as other features read them, without linking the servers
// feature.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"
#include "models/Server.h"

#include <QList>
#include <QString>

namespace ch {

struct ServerRoster {
    QList<Role> roles;
    QList<Member> members;
    bool operator==(const ServerRoster&) const = default;
};

// One server's roster from the servers feature's settings store (which loads it and keeps it live).
inline const ProviderFamily<ServerRoster, QString> sharedServerRosterProvider{
    "sharedServerRosterProvider", [](Ref&, const QString&) -> ServerRoster { unwiredContract("sharedServerRosterProvider"); }};

} // namespace ch
