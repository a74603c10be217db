/*
 * Holds the router for pages and emits routerChanged only when the pointer differs.
 */
#include "core/router/Navigation.h"

namespace ch {

void Navigation::setRouter(Router* router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

} // namespace ch
