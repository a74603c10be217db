/*
 * Reads the preference once at construction, answers from that copy and writes changes through to
 * the store.
 */
#include "features/settings/SoundboardPreferencesModel.h"

#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"

namespace ch {

namespace {
const QString kReceiveKey = QStringLiteral("soundboard_receive_animations");
}

SoundboardPreferencesModel::SoundboardPreferencesModel(QObject* parent)
    : SoundboardPreferencesModel(ProviderContainer::app(), parent)
{
}

SoundboardPreferencesModel::SoundboardPreferencesModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), prefs_(container.read(preferenceStoreProvider))
{
    if (prefs_)
        receiveAnimations_ = prefs_->getBool(kReceiveKey).value_or(true);
}

void SoundboardPreferencesModel::setReceiveAnimations(bool on)
{
    // Only a real change is signalled.
    if (on != receiveAnimations_) {
        receiveAnimations_ = on;
        emit changed();
    }
    // Stored even when unchanged, so choosing the default explicitly is recorded too. Without a
    // store the value lasts as long as this object.
    if (prefs_)
        prefs_->setBool(kReceiveKey, on);
}

} // namespace ch
