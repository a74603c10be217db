#include "app/RoleAssignmentLink.h"

#include "features/servers/ServerDialogs.h"
#include "features/users/UserActions.h"

#include <memory>

namespace ch {

namespace {

class RoleAssignmentAdapter final : public RoleAssignmentService {
public:
    void show(QQuickItem*, const QString& serverId, const QString& userId, const QString& name) override
    {
        showRoleAssignmentDialog(serverId, userId, name);
    }
};

} // namespace

void installRoleAssignmentService(ProviderContainer& container)
{
    container.addOverride(overrideWith(roleAssignmentServiceProvider, [](Ref&) -> std::shared_ptr<RoleAssignmentService> {
        return std::make_shared<RoleAssignmentAdapter>();
    }));
}

} // namespace ch
