#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"
#include "core/storage/PreferenceStore.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

// Per-person volumes by user id (1.0 normal, 0.0 silence, 2.0 double), kept under
// "participant_volumes" as one JSON object. A user without an entry plays at 1.0.
class ParticipantVolumeNotifier : public Notifier<QMap<QString, double>> {
    Q_OBJECT
public:
    static inline const QString kPreferenceKey = QStringLiteral("participant_volumes");
    explicit ParticipantVolumeNotifier(Ref& ref);
    // Clamped to 0..2; setting 1.0 keeps the entry.
    void setVolume(const QString& userId, double volume);
    double volumeOf(const QString& userId) const { return state().value(userId, 1.0); }

private:
    void loadOnce();
    std::shared_ptr<PreferenceStore> store_;
    bool loaded_ = false;
};

// The camera last picked in the camera menu, under "voice_preferred_camera_device_id".
class CameraDevicePrefsNotifier : public Notifier<std::optional<QString>> {
    Q_OBJECT
public:
    static inline const QString kPreferenceKey = QStringLiteral("voice_preferred_camera_device_id");
    explicit CameraDevicePrefsNotifier(Ref& ref);
    void set(const QString& deviceId);

private:
    std::shared_ptr<PreferenceStore> store_;
    bool changed_ = false;
};

inline const NotifierProvider<ParticipantVolumeNotifier> participantVolumeProvider{
    "participantVolumeProvider", [](Ref& ref) { return std::make_unique<ParticipantVolumeNotifier>(ref); }};
inline const NotifierProvider<CameraDevicePrefsNotifier> cameraDevicePrefsProvider{
    "cameraDevicePrefsProvider", [](Ref& ref) { return std::make_unique<CameraDevicePrefsNotifier>(ref); }};

} // namespace ch
