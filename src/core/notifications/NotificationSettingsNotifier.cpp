/*
 * Loads the notification settings from the preference store and applies later changes to both the
 * published state and the store. Construction publishes defaults and queues load(), which reads
 * the preferences, publishes them in one step and emits loaded(). The setters all pass through
 * afterLoad(), which holds a change back until that signal if needed. Sound choices need extra
 * care, since the choice, the selected sound and the channel version are kept in step.
 */
#include "core/notifications/NotificationSettingsNotifier.h"

#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QCoroSignal>
#include <QPointer>

namespace ch {
namespace {

QString nameOf(MessageSound sound)
{
    const auto name = enumName(sound);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString nameOf(NotificationContent content)
{
    const auto name = enumName(content);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

NotificationSettingsNotifier::NotificationSettingsNotifier(Ref& ref)
    : Notifier(NotificationSettings()), m_store(ref.read(preferenceStoreProvider))
{
    // The notifier may be destroyed before the microtask runs, so the guarded pointer is checked
    // first.
    scheduleMicrotask([self = QPointer<NotificationSettingsNotifier>(this)] {
        if (self)
            self->load();
    });
}

void NotificationSettingsNotifier::load()
{
    if (m_loaded)
        return;
    // Set before the disposal check, so a disposed notifier also counts as loaded, though it reads
    // nothing and emits no signal.
    m_loaded = true;
    if (isDisposed())
        return;
    PreferenceStore& store = *m_store;
    const std::optional<QString> storedSound = store.getString(NotificationKeys::selectedSound);
    // Two fallbacks: the inner one covers an absent preference, the outer one a stored name that
    // is no MessageSound. Both end at ping.
    const MessageSound selected =
        enumFromName<MessageSound>(storedSound.value_or(QStringLiteral("ping"))).value_or(MessageSound::ping);
    const NotificationContent content =
        enumFromName<NotificationContent>(store.getString(NotificationKeys::content).value_or(QStringLiteral("preview")))
            .value_or(NotificationContent::preview);
    int version = int(store.getInt(NotificationKeys::channelVersion).value_or(1));

    NotificationSoundChoice soundChoice(SoundKind::systemDefault);
    // A stored choice wins even when unreadable: it then becomes systemDefault and the older
    // setting is not consulted. With no choice stored but "chime" as the selected sound, the
    // result is a bundled choice of chime. With neither, it stays systemDefault.
    if (const std::optional<QString> text = store.getString(NotificationKeys::soundChoice)) {
        soundChoice = NotificationSoundChoice::fromJsonText(*text).value_or(soundChoice);
    } else if (storedSound) {
        // Carried over from the older single-sound setting.
        soundChoice = NotificationSoundChoice::bundledSound(selected);
        // Writing the choice back makes this a one-time step, as the next load finds the key. The
        // version restarts at 1 in the store and in the local variable, whatever was read above.
        store.setString(NotificationKeys::soundChoice, soundChoice.toJsonText());
        store.setInt(NotificationKeys::channelVersion, 1);
        version = 1;
    }
    const NotificationSoundChoice ringtone =
        NotificationSoundChoice::fromJsonText(store.getString(NotificationKeys::ringtoneChoice).value_or(QString()))
            .value_or(NotificationSettings::defaultRingtone());
    // An absent switch counts as on, matching the defaults in the field list.
    const auto flag = [&](const QString& key) { return store.getBool(key).value_or(true); };

    setState(state().copyWith({.soundEnabled = flag(NotificationKeys::soundEnabled),
                               .selectedSound = selected,
                               .rarityRevealSoundEnabled = flag(NotificationKeys::rarityRevealSound),
                               .soundChoice = soundChoice,
                               .channelVersion = version,
                               .ringtoneChoice = ringtone,
                               .backgroundServiceEnabled = flag(NotificationKeys::backgroundService),
                               .notificationContent = content,
                               .categoryMentions = flag(NotificationKeys::categoryMentions),
                               .categoryDms = flag(NotificationKeys::categoryDms),
                               .categoryFriends = flag(NotificationKeys::categoryFriends)}));
    // Must follow setState(): setters waiting on this signal copy the current state, and would
    // otherwise build on the defaults.
    emit loaded();
}

QCoro::Task<void> NotificationSettingsNotifier::afterLoad(std::function<void()> apply)
{
    // QCoro tasks start running at once, so after the load this branch is skipped and the change
    // is applied before the setter returns.
    if (!m_loaded) {
        QPointer<NotificationSettingsNotifier> self(this);
        co_await qCoro(this, &NotificationSettingsNotifier::loaded);
        // The wait can outlast the notifier, so no member may be touched before this check.
        if (!self)
            co_return;
    }
    // After disposal the change is dropped without an error, reaching neither the state nor the
    // store.
    if (!isDisposed())
        apply();
}

QCoro::Task<void> NotificationSettingsNotifier::setFlag(NotificationSettings::Changes changes, QString key, bool value)
{
    // Changes, key and value are captured by copy because the lambda may run long after this call
    // has returned. The bare `this` relies on afterLoad() checking the notifier before it calls
    // the lambda.
    return afterLoad([this, changes, key, value] {
        setState(state().copyWith(changes));
        m_store->setBool(key, value);
    });
}

QCoro::Task<void> NotificationSettingsNotifier::setSoundEnabled(bool value)
{
    // The changed field and the preference key must name the same setting, as nothing ties them
    // together here.
    return setFlag({.soundEnabled = value}, NotificationKeys::soundEnabled, value);
}

QCoro::Task<void> NotificationSettingsNotifier::setRarityRevealSoundEnabled(bool value)
{
    return setFlag({.rarityRevealSoundEnabled = value}, NotificationKeys::rarityRevealSound, value);
}

QCoro::Task<void> NotificationSettingsNotifier::setBackgroundServiceEnabled(bool value)
{
    return setFlag({.backgroundServiceEnabled = value}, NotificationKeys::backgroundService, value);
}

QCoro::Task<void> NotificationSettingsNotifier::setCategoryMentions(bool value)
{
    return setFlag({.categoryMentions = value}, NotificationKeys::categoryMentions, value);
}

QCoro::Task<void> NotificationSettingsNotifier::setCategoryDms(bool value)
{
    return setFlag({.categoryDms = value}, NotificationKeys::categoryDms, value);
}

QCoro::Task<void> NotificationSettingsNotifier::setCategoryFriends(bool value)
{
    return setFlag({.categoryFriends = value}, NotificationKeys::categoryFriends, value);
}

QCoro::Task<void> NotificationSettingsNotifier::setNotificationContent(NotificationContent value)
{
    return afterLoad([this, value] {
        setState(state().copyWith({.notificationContent = value}));
        m_store->setString(NotificationKeys::content, nameOf(value));
    });
}

QCoro::Task<void> NotificationSettingsNotifier::setRingtoneChoice(NotificationSoundChoice choice)
{
    return afterLoad([this, choice] {
        setState(state().copyWith({.ringtoneChoice = choice}));
        m_store->setString(NotificationKeys::ringtoneChoice, choice.toJsonText());
    });
}

QCoro::Task<void> NotificationSettingsNotifier::setSoundChoice(NotificationSoundChoice choice)
{
    return afterLoad([this, choice] {
        const NotificationSettings& current = state();
        // At version 3, a different choice gives 4 and choosing the same again keeps 3.
        // currentMessageChannelId() turns 4 into "messages_v4".
        const int version = current.channelVersion() + (choice == current.soundChoice() ? 0 : 1);
        // Stays empty for device and default sounds and for an unknown id, in which case
        // selectedSound keeps its value.
        std::optional<MessageSound> bundled;
        if (choice.kind() == SoundKind::bundled && choice.bundledId())
            bundled = enumFromName<MessageSound>(*choice.bundledId());
        setState(current.copyWith({.selectedSound = bundled.value_or(current.selectedSound()),
                                   .soundChoice = choice,
                                   .channelVersion = version}));
        m_store->setString(NotificationKeys::soundChoice, choice.toJsonText());
        m_store->setInt(NotificationKeys::channelVersion, version);
        // Reads the state just published, so an unknown bundled id writes the previous sound's
        // name again. Other kinds leave this preference alone.
        if (choice.kind() == SoundKind::bundled && choice.bundledId())
            m_store->setString(NotificationKeys::selectedSound, nameOf(state().selectedSound()));
    });
}

} // namespace ch
