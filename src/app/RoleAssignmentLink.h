#pragma once

#include "core/state/ProviderContainer.h"

namespace ch {

// The user menu's "Manage Roles" opens the server settings' role assignment dialog. Before the
// first read of the user actions.
void installRoleAssignmentService(ProviderContainer& container);

} // namespace ch
