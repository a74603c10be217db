/*
 * Binds the shared unread count and the shared held-roles lookup to the mentions providers; both
 * overrides watch rather than read, so a change at the source reaches whoever watches the shared
 * provider.
 */
#include "features/mentions/MentionsContracts.h"

#include "features/common/MentionsContract.h"
#include "features/common/SelfHeldRolesContract.h"
#include "features/mentions/MentionsNotifier.h"
#include "features/mentions/SelfHeldRolesNotifier.h"

namespace ch {

std::vector<Override> mentionsContracts()
{
    return {
        overrideWith(sharedMentionsUnreadProvider, [](Ref& ref) { return ref.watch(mentionsUnreadCountProvider); }),
        overrideWith(sharedSelfHeldRolesProvider,
                     [](Ref& ref, const QString& serverId) { return ref.watch(selfHeldRolesInServerProvider(serverId)); }),
    };
}

} // namespace ch
