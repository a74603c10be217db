#pragma once

// The roles the signed-in user holds in a server, as other features read them, without linking
// the mentions feature that keeps them.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"

#include <QSet>
#include <QString>

namespace ch {

// Empty for a server whose roles are not known.
inline const ProviderFamily<QSet<QString>, QString> sharedSelfHeldRolesProvider{
    "sharedSelfHeldRolesProvider", [](Ref&, const QString&) -> QSet<QString> { unwiredContract("sharedSelfHeldRolesProvider"); }};

} // namespace ch
