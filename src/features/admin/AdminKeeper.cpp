/*
 * Starts listening to the admin state on QML completion, if an app container exists.
 */
#include "features/admin/AdminKeeper.h"

#include "features/admin/AdminNotifier.h"

namespace ch {

void AdminKeeper::componentComplete()
{
    if (ProviderContainer::hasApp())
        subscription_ = ProviderContainer::app().listen(adminProvider, [](const AdminState*, const AdminState&) {});
}

} // namespace ch
