/*
 * Ends the program through qFatal, naming the contract provider that has no supplier.
 */
#include "features/common/FeatureContract.h"

#include <QtGlobal>

namespace ch {

void unwiredContract(const char* providerName)
{
    qFatal("%s has no supplier: the container was made without the app's feature wiring", providerName);
}

} // namespace ch
