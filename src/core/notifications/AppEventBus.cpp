#include "core/notifications/AppEventBus.h"

namespace ch {

AppEventBus& AppEventBus::instance()
{
    static AppEventBus* bus = new AppEventBus;  // never destroyed: emitters may outlive statics
    return *bus;
}

} // namespace ch
