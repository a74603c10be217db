// A keychain module whose jobs never answer, as a Secret Service that hangs would leave them.
#include "core/storage/KeychainModule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void corvidhall_keychain_start(const ch::KeychainRequest&,
                                                        std::function<void(const ch::KeychainOutcome&)>)
{
}
