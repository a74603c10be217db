/*
 * Holds the editable copy of a sound beside the stored map it came from. setSound() fills both,
 * the setters change only the copy, and save() sends the difference between them. The save runs as
 * a detached coroutine guarded by an alive token, because the dialog may close before the answer;
 * saving_ keeps a second save from starting meanwhile.
 */
#include "features/soundboard/widgets/SoundEditModel.h"

#include "core/api/SoundboardApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/soundboard/SoundboardLog.h"
#include "features/soundboard/widgets/SoundboardRules.h"

#include <QCoreApplication>

#include <cmath>

namespace ch {
namespace {

SoundboardSound storedSound(const QVariantMap& map)
{
    SoundboardSound s;
    s.soundId = map.value(QStringLiteral("soundId")).toString();
    s.name = map.value(QStringLiteral("name")).toString();
    s.emoji = map.value(QStringLiteral("emoji")).toString();
    s.volume = map.value(QStringLiteral("volume"), 1.0).toDouble();
    return s;
}

} // namespace

SoundEditModel::SoundEditModel(QObject* parent) : SoundEditModel(ProviderContainer::app(), parent) {}

SoundEditModel::SoundEditModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container) {}

SoundEditModel::~SoundEditModel()
{
    alive_.kill();
}

// Has no equality check: setting a sound, even the same one, discards the edits made so far.
void SoundEditModel::setSound(const QVariantMap& sound)
{
    sound_ = sound;
    const SoundboardSound s = storedSound(sound);
    name_ = s.name;
    emoji_ = s.emoji;
    volume_ = soundboardrules::editableVolume(s);
    emit changed();
}

void SoundEditModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    emit changed();
}

void SoundEditModel::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    emit changed();
}

void SoundEditModel::setEmoji(const QString& emoji)
{
    // An empty emoji is ignored, so the earlier one stays.
    if (emoji == emoji_ || emoji.isEmpty())
        return;
    emoji_ = emoji;
    emit changed();
}

void SoundEditModel::setVolume(double volume)
{
    // The slider moves in steps of 5 %.
    const double held = std::isfinite(volume) ? std::round(std::clamp(volume, 0.0, 2.0) * 20.0) / 20.0 : 1.0;
    if (held == volume_)
        return;
    volume_ = held;
    emit changed();
}

QString SoundEditModel::volumeLabel() const
{
    return soundboardrules::volumePercent(volume_);
}

void SoundEditModel::save()
{
    if (saving_)
        return;
    // Set before the coroutine starts, so a double click sends one request.
    saving_ = true;
    error_.clear();
    emit changed();
    startDetached(runSave());
}

QCoro::Task<void> SoundEditModel::runSave()
{
    const AliveToken token = alive_.token();
    const SoundboardSound stored = storedSound(sound_);
    // Built before the first co_await: edits made while the request runs do not get into it.
    const SoundboardPatchSoundRequest patch = soundboardrules::editPatch(stored, name_, emoji_, volume_);
    const QString serverId = serverId_;
    QString failure;
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        if (serverId.isEmpty())
            co_await api->patchUserSound(stored.soundId, patch);
        else
            co_await api->patchSound(serverId, stored.soundId, patch);
        if (!token)
            co_return;
        saving_ = false;
        emit changed();
        // Emitted last, with saving_ already false; no member is used after it, as a listener may
        // close the dialog.
        emit saved();
        co_return;
    } catch (...) {
        failure = errorTextFor(std::current_exception(), QCoreApplication::translate(
                                                             "SoundEditDialog", "Could not save the sound — please try again"));
    }
    // Uses only a local string, so it can come before the token check and the failure is logged
    // even when the dialog is gone.
    qCWarning(lcSoundboard).noquote() << "sound edit failed:" << failure;
    if (!token)
        co_return;
    saving_ = false;
    error_ = failure;
    emit changed();
}

} // namespace ch
