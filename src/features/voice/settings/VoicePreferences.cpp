/*
 * Keeps two small voice preferences in the preference store, the volumes per person and the chosen
 * camera. Both notifiers start empty, read their stored value in a microtask and write through on
 * each change. They differ when a change comes before that read: volumes are merged with the
 * stored ones, while a camera choice replaces the stored one.
 */
#include "features/voice/settings/VoicePreferences.h"

#include "core/state/Microtask.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace ch {

ParticipantVolumeNotifier::ParticipantVolumeNotifier(Ref& ref) : Notifier({}), store_(ref.read(preferenceStoreProvider))
{
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            loadOnce();
    });
}

void ParticipantVolumeNotifier::loadOnce()
{
    if (loaded_)
        return;
    // Set before reading, so a missing or unreadable record is not tried again by the microtask or
    // a later setVolume().
    loaded_ = true;
    const std::optional<QString> text = store_->getString(kPreferenceKey);
    if (!text)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return;
    // Collected apart from the state, so that {"a": 0.5, "b": "x"} leaves the state untouched
    // instead of half loaded.
    QMap<QString, double> volumes;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!it.value().isDouble())
            return; // one bad value: nothing is taken
        volumes.insert(it.key(), it.value().toDouble());
    }
    setState(volumes);
}

void ParticipantVolumeNotifier::setVolume(const QString& userId, double volume)
{
    loadOnce(); // a change before the load lands on top of the stored volumes
    QMap<QString, double> next = state();
    // 2.5 is stored as 2.0 and -1 as 0.
    next.insert(userId, std::clamp(volume, 0.0, 2.0));
    setState(next);
    QJsonObject obj;
    for (auto it = next.begin(); it != next.end(); ++it)
        obj.insert(it.key(), it.value());
    store_->setString(kPreferenceKey, QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact)));
}

CameraDevicePrefsNotifier::CameraDevicePrefsNotifier(Ref& ref) : Notifier(std::nullopt), store_(ref.read(preferenceStoreProvider))
{
    scheduleMicrotask([this, alive = aliveToken()] {
        // A camera set before this microtask runs is newer than the stored one and must not be
        // overwritten.
        if (!alive || changed_)
            return;
        if (auto id = store_->getString(kPreferenceKey))
            setState(*id);
    });
}

void CameraDevicePrefsNotifier::set(const QString& deviceId)
{
    changed_ = true;
    setState(deviceId);
    store_->setString(kPreferenceKey, deviceId);
}

} // namespace ch
