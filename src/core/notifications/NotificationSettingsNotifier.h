#pragma once

#include "core/notifications/NotificationSettings.h"
#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace ch {

class PreferenceStore;

// Holds the notification settings: the defaults at once, the stored values from a microtask after
// creation on. Every setter first waits for that load (so a change made meanwhile lands on top of
// the stored values), then publishes the new state and only then writes the preference.
class NotificationSettingsNotifier final : public Notifier<NotificationSettings> {
    Q_OBJECT
public:
    explicit NotificationSettingsNotifier(Ref& ref);

    QCoro::Task<void> setSoundEnabled(bool value);
    QCoro::Task<void> setRarityRevealSoundEnabled(bool value);
    QCoro::Task<void> setBackgroundServiceEnabled(bool value);
    QCoro::Task<void> setCategoryMentions(bool value);
    QCoro::Task<void> setCategoryDms(bool value);
    QCoro::Task<void> setCategoryFriends(bool value);
    QCoro::Task<void> setNotificationContent(NotificationContent value);
    QCoro::Task<void> setRingtoneChoice(NotificationSoundChoice choice);
    // A different choice raises channelVersion by one; a bundled one also becomes selectedSound.
    QCoro::Task<void> setSoundChoice(NotificationSoundChoice choice);

    bool isLoaded() const { return m_loaded; }

signals:
    void loaded();

private:
    void load();
    // Runs `apply` once the load has finished, unless the notifier was disposed meanwhile.
    QCoro::Task<void> afterLoad(std::function<void()> apply);
    QCoro::Task<void> setFlag(NotificationSettings::Changes changes, QString key, bool value);

    std::shared_ptr<PreferenceStore> m_store;
    bool m_loaded = false;
};

inline const NotifierProvider<NotificationSettingsNotifier> notificationSettingsProvider{
    "notificationSettingsProvider", [](Ref& ref) { return std::make_unique<NotificationSettingsNotifier>(ref); }};

// The ringtone choice alone: changes only when that field changes.
inline const Provider<NotificationSoundChoice> ringtoneChoiceProvider{
    "ringtoneChoiceProvider", [](Ref& ref) {
        return ref.watch(notificationSettingsProvider.select(
            [](const NotificationSettings& s) { return s.ringtoneChoice(); }));
    }};

} // namespace ch
