/*
 * Connects the notification switches and the two sound lists to the providers that own the values.
 * Getters read the provider on each call, setters start detached tasks on its notifier, and the
 * listeners from attached() answer a change with changed(). That signal also rebuilds the rows of
 * both sound lists. The model itself stores no setting; it holds the row models and the sound
 * service it needs for previews.
 */
#include "features/settings/NotificationSettingsModel.h"

#include <QPointer>

#include "core/auth/AuthNotifier.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/services/LinkPreviews.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/settings/SettingsLog.h"

namespace ch {

namespace {

// Runs a setter nobody waits for; a failure only reaches the log.
QCoro::Task<void> logFailure(QCoro::Task<void> task, const char* what)
{
    // The task is taken by value, so this coroutine's frame keeps it alive during the wait. The
    // label is only a pointer that is read after the wait, which is why callers pass string
    // literals.
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcSettings).noquote() << "[settings]" << what << "failed:" << errorTextFor(std::current_exception());
    }
}


// The order here is the row order in both lists. soundRows() filters this table, so a sound left
// out of it can't be picked in the panel.
constexpr MessageSound kAllSounds[] = {MessageSound::ping,  MessageSound::pop,      MessageSound::chime,  MessageSound::swoosh,
                                       MessageSound::bell,  MessageSound::ringCalm, MessageSound::ringPep};

} // namespace

// Fills both lists at once, so they have rows before the model is attached; until then the check
// marks come from default-constructed settings.
NotificationSettingsModel::NotificationSettingsModel(QObject* parent)
    : SettingsModel(parent), messageSounds_({"name", "label", "selected"}), ringtones_({"name", "label", "selected"})
{
    // Runs on every changed(), also for a new user record or link preview flag. Rows are keyed by
    // the sound name, so a row keeps its identity when only its check mark differs.
    const auto refresh = [this] {
        messageSounds_.apply(soundRows(false));
        ringtones_.apply(soundRows(true));
    };
    connect(this, &SettingsModel::changed, this, refresh);
    refresh();
}

NotificationSettingsModel::~NotificationSettingsModel()
{
    // Leaving the panel ends a preview that still plays.
    if (sounds_)
        startDetached(sounds_->stop());
}

void NotificationSettingsModel::attached()
{
    // Kept as a member because the destructor and runPickSound() need the service later. It is
    // null until the model is attached, hence the test in the destructor.
    sounds_ = container().read(soundServiceProvider);
    QPointer<NotificationSettingsModel> self(this);
    const auto notify = [self](const auto*, const auto&) {
        if (self)
            emit self->changed();
    };
    keep(container().listen(notificationSettingsProvider, notify));
    keep(container().listen(authNotifierProvider, notify));
    keep(container().listen(linkPreviewsEnabledProvider, notify));
}

// Defines one getter per use; the expression sees the current settings as `s`. An unattached model
// reports true, so these switches start out on.
#define CH_SETTINGS_FLAG(getter, expression)                                                                 \
    bool NotificationSettingsModel::getter() const                                                           \
    {                                                                                                        \
        if (!isAttached())                                                                                   \
            return true;                                                                                     \
        const NotificationSettings& s = container().read(notificationSettingsProvider);                     \
        return expression;                                                                                   \
    }
CH_SETTINGS_FLAG(soundEnabled, s.soundEnabled())
CH_SETTINGS_FLAG(backgroundServiceEnabled, s.backgroundServiceEnabled())
CH_SETTINGS_FLAG(messagePreview, s.notificationContent() == NotificationContent::preview)
CH_SETTINGS_FLAG(categoryMentions, s.categoryMentions())
CH_SETTINGS_FLAG(categoryDms, s.categoryDms())
CH_SETTINGS_FLAG(categoryFriends, s.categoryFriends())
CH_SETTINGS_FLAG(rarityRevealSoundEnabled, s.rarityRevealSoundEnabled())
#undef CH_SETTINGS_FLAG

bool NotificationSettingsModel::rarityEffects() const
{
    // The record stores an opt-out while the switch means "effects on", so the value is inverted:
    // an opt-out of true shows the switch off.
    const User* user = isAttached() ? authenticatedUser(container().read(authNotifierProvider)) : nullptr;
    return !user || !user->emojiRarityOptOut();
}

bool NotificationSettingsModel::linkPreviews() const
{
    return !isAttached() || container().read(linkPreviewsEnabledProvider);
}

void NotificationSettingsModel::setSwitch(const QString& name, bool value)
{
    if (!isAttached())
        return;
    // The rarity choice belongs to the user record and the link previews have their own provider,
    // so both are handled before the settings notifier is fetched. The rarity value is inverted
    // again: switching on sends an opt-out of false.
    if (name == u"rarityEffects") {
        startDetached(runRarityOptOut(!value));
        return;
    }
    if (name == u"linkPreviews") {
        startDetached(logFailure(container().read(linkPreviewsEnabledProvider.notifier()).setEnabled(value), "link previews"));
        return;
    }
    NotificationSettingsNotifier& n = container().read(notificationSettingsProvider.notifier());
    if (name == u"soundEnabled")
        startDetached(logFailure(n.setSoundEnabled(value), "message sounds"));
    else if (name == u"backgroundServiceEnabled")
        startDetached(logFailure(n.setBackgroundServiceEnabled(value), "background notifications"));
    else if (name == u"messagePreview")
        startDetached(logFailure(n.setNotificationContent(value ? NotificationContent::preview : NotificationContent::minimal),
                         "message preview"));
    else if (name == u"categoryMentions")
        startDetached(logFailure(n.setCategoryMentions(value), "mentions"));
    else if (name == u"categoryDms")
        startDetached(logFailure(n.setCategoryDms(value), "direct messages"));
    else if (name == u"categoryFriends")
        startDetached(logFailure(n.setCategoryFriends(value), "friend requests"));
    else if (name == u"rarityRevealSoundEnabled")
        startDetached(logFailure(n.setRarityRevealSoundEnabled(value), "emoji roll reveal sound"));
    else
        qCWarning(lcSettings) << "[settings] no switch named" << name;
}

// The rarity switch follows the returned user: a failed request leaves it as it was.
QCoro::Task<void> NotificationSettingsModel::runRarityOptOut(bool optOut)
{
    // Fetched before the wait, and nothing of the model is used after it, so this coroutine needs
    // no QPointer.
    AuthNotifier& auth = container().read(authNotifierProvider.notifier());
    co_await logFailure(auth.updateEmojiRarityOptOut(optOut), "emoji rarity opt-out");
}

QList<KeyedRow> NotificationSettingsModel::soundRows(bool ringtone) const
{
    // A local copy, so the settings stay the same while the rows are built.
    const NotificationSettings settings = isAttached() ? container().read(notificationSettingsProvider) : NotificationSettings();
    const NotificationSoundChoice& current = ringtone ? settings.ringtoneChoice() : settings.soundChoice();
    QList<KeyedRow> list;
    for (const MessageSound sound : kAllSounds) {
        // Each pass keeps one group: for ringtones what isRingtone() accepts, otherwise what
        // isNotificationSound() accepts.
        if (ringtone ? !isRingtone(sound) : !isNotificationSound(sound))
            continue;
        const QString name = enumNameString(sound);
        // The kind is compared too, so a choice that isn't a bundled sound leaves every row
        // unmarked, even if its id equals a name.
        const bool selected = current.kind() == SoundKind::bundled && current.bundledId() == name;
        list.append(KeyedRow{name, {name, messageSoundLabel(sound), selected}});
    }
    return list;
}

void NotificationSettingsModel::pickSound(const QString& name, bool ringtone)
{
    if (isAttached())
        startDetached(runPickSound(name, ringtone));
}

QCoro::Task<void> NotificationSettingsModel::runPickSound(QString name, bool ringtone)
{
    // The name arrives as text from QML. One that matches no enum value ends here, with nothing
    // stored and nothing played.
    const std::optional<MessageSound> sound = enumFromName<MessageSound>(name);
    if (!sound)
        co_return;
    QPointer<NotificationSettingsModel> self(this);
    NotificationSettingsNotifier& n = container().read(notificationSettingsProvider.notifier());
    const NotificationSoundChoice choice = NotificationSoundChoice::bundledSound(*sound);
    try {
        if (ringtone)
            co_await n.setRingtoneChoice(choice);
        else
            co_await n.setSoundChoice(choice);
    } catch (...) {
        // The failure is only logged and the coroutine goes on, so the sound is still previewed
        // when it could not be stored.
        qCWarning(lcSettings).noquote() << "[settings] storing the sound failed:" << errorTextFor(std::current_exception());
    }
    // The panel was left meanwhile: no preview.
    if (!self)
        co_return;
    // The local shared_ptr keeps the service alive across the waits below, even if the model and
    // its member are destroyed meanwhile.
    const std::shared_ptr<SoundService> sounds = sounds_;
    // Stopping first ends the preview of an earlier pick, so two sounds don't overlap when the
    // user clicks through the list.
    co_await sounds->stop();
    // Checked a second time because the panel may have closed during the stop; its destructor has
    // then already asked for silence, and a new sound would play on.
    if (self)
        co_await sounds->playMessageSound(*sound);
}

} // namespace ch
