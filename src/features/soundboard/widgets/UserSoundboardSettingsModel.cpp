/*
 * Gathers the user's soundboard settings from the API and the local preferences and offers them to
 * a settings view as four row lists plus single values. loadNow() fetches everything into locals,
 * stores it in the members in one go and calls rebuild(), which derives all rows from those
 * members. Join sounds are saved through the API, and the members change only once a request has
 * succeeded; triggers, shortcuts and display options go to the preference store. The coroutines
 * check an alive token after waiting, before they touch the model, and loads are also numbered, so
 * an overtaken one gives way to the newest.
 */
#include "features/soundboard/widgets/UserSoundboardSettingsModel.h"

#include "core/api/ServerApi.h"
#include "core/api/SoundboardApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/audio/ClipPlayer.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "core/ui/ErrorText.h"
#include "features/soundboard/SoundboardLog.h"
#include "features/soundboard/widgets/SoundPreview.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace ch {
namespace {

// The context and the source text together are the key of a translation; without an entry the
// source text itself is returned. Changing either one cuts the link to existing translations.
QString text(const char* source)
{
    return QCoreApplication::translate("UserSoundboardSettingsPanel", source);
}

// Used as it stands, for all users of this installation, while the video keys below pass through
// userKey().
const QString kReceiveAnimations = QStringLiteral("soundboard_receive_animations");
const QString kVideosEnabled = QStringLiteral("soundboard_videos_enabled");
const QString kPipSize = QStringLiteral("soundboard_video_pip_size");
const QString kPipPosition = QStringLiteral("soundboard_video_pip_position");
// Read by pipPosition() as its second choice; setPipPosition() does not write it.
const QString kPipCorner = QStringLiteral("soundboard_video_pip_corner");
// The accepted values, checked on reading and on writing, so an unknown stored word does not reach
// the view.
const QStringList kPositions{QStringLiteral("topLeft"), QStringLiteral("topRight"), QStringLiteral("bottomLeft"),
                             QStringLiteral("bottomRight"), QStringLiteral("overlay")};
const QStringList kSizes{QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")};

// The view says "no sound" with an empty string, the requests and stores with an absent value.
std::optional<QString> idOrNone(const QString& id)
{
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

std::optional<SoundboardTrigger> triggerNamed(const QString& name)
{
    return enumFromName<SoundboardTrigger>(name);
}

} // namespace

UserSoundboardSettingsModel::UserSoundboardSettingsModel(QObject* parent)
    : UserSoundboardSettingsModel(ProviderContainer::app(), parent)
{
}

// The role names match, by position, the values rebuild() puts into each row. Nothing is fetched
// here; the lists stay empty until load().
UserSoundboardSettingsModel::UserSoundboardSettingsModel(ProviderContainer& container, QObject* parent)
    : QObject(parent),
      container_(&container),
      mySoundRows_({"soundId", "name", "emoji", "isVideo"}),
      serverRows_({"serverId", "name", "iconThumbUrl", "iconHash", "valueText", "custom"}),
      triggerRows_({"trigger", "label", "soundText", "enabled"}),
      hotkeyRows_({"soundId", "name", "emoji", "label", "binding"})
{
}

UserSoundboardSettingsModel::~UserSoundboardSettingsModel()
{
    // Makes the tokens of waiting coroutines false, so they end without using this object.
    alive_.kill();
}

void UserSoundboardSettingsModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    // Only the id changes here. Triggers, shortcuts and the server's sounds follow with the next
    // load().
    serverId_ = id;
    emit changed();
}

QString UserSoundboardSettingsModel::triggerLabel(SoundboardTrigger trigger)
{
    // There is no default branch, so a compiler can warn when a new trigger lacks a label. The
    // return after the switch covers values outside the enum.
    switch (trigger) {
    case SoundboardTrigger::anyJoin: return text("When anyone joins");
    case SoundboardTrigger::anyLeave: return text("When anyone leaves");
    case SoundboardTrigger::selfMute: return text("When you mute");
    case SoundboardTrigger::selfUnmute: return text("When you unmute");
    case SoundboardTrigger::selfServerMuted: return text("When server-muted");
    case SoundboardTrigger::screenshareStart: return text("When screenshare starts");
    case SoundboardTrigger::screenshareStop: return text("When screenshare stops");
    case SoundboardTrigger::channelEmpty: return text("When channel is empty");
    case SoundboardTrigger::specificUserJoins: return text("When specific user joins");
    }
    return {};
}

// ---- loading ----

void UserSoundboardSettingsModel::load()
{
    startDetached(loadNow());
}

// Reads one server's join sound and turns a failure into "no value", so a server that does not
// answer costs its own entry and not the whole page. The parameters are values because the
// coroutine outlives the loop pass that starts it.
QCoro::Task<std::optional<SoundboardEntranceSettings>> UserSoundboardSettingsModel::fetchEntrance(QString serverId,
                                                                                                  QString csUrl)
{
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        co_return co_await api->getEntrance(serverId, csUrl);
    } catch (const std::exception& e) {
        qCInfo(lcSoundboard) << "join sound of a server could not be read:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<void> UserSoundboardSettingsModel::loadNow()
{
    const AliveToken alive = alive_.token();
    // Each load takes the next number, and after a wait it goes on only while its number is still
    // the newest. If load 4 starts while load 3 waits, load 3 sees 3 != 4 and returns; it leaves
    // loading_ alone, since load 4 now owns it.
    const int gen = ++loadGen_;
    loading_ = true;
    loadError_.clear();
    emit changed();
    // One copy serves the whole run, so library, triggers and shortcuts are read for the same
    // server.
    const QString serverId = serverId_;
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        const auto serverApi = container_->read(apiClientProvider)->servers();
        QList<SoundboardSound> mine = co_await api->getUserSounds();
        if (!alive || gen != loadGen_)
            co_return;
        SoundboardEntranceSettings global = co_await api->getGlobalEntrance();
        if (!alive || gen != loadGen_)
            co_return;
        QList<Server> servers = co_await serverApi->getServers();
        if (!alive || gen != loadGen_)
            co_return;
        // Every server's join sound at once, each from that server's own backend.
        std::vector<QCoro::Task<std::optional<SoundboardEntranceSettings>>> pending;
        pending.reserve(size_t(servers.size()));
        // A QCoro task starts when it is called, so this loop sends the requests and the next one
        // merely collects them. The total wait is about that of the slowest server, not the sum.
        for (const Server& s : std::as_const(servers)) {
            QString id = s.serverId();
            QString url = s.csUrl();
            pending.push_back(fetchEntrance(std::move(id), std::move(url)));
        }
        QHash<QString, Entrance> entrances;
        for (qsizetype i = 0; i < servers.size(); ++i) {
            // Tasks were added in the order of `servers`, so index i names the same server in both
            // lists. An answer without a value is stored as a default Entrance.
            std::optional<SoundboardEntranceSettings> e = co_await std::move(pending[size_t(i)]);
            if (!alive)
                co_return;
            entrances.insert(servers[i].serverId(), e ? Entrance{e->soundId(), e->enabled()} : Entrance{});
        }
        SoundboardLibrary library;
        if (!serverId.isEmpty())
            library = co_await api->getSoundboardLibrary(serverId);
        if (!alive || gen != loadGen_)
            co_return;
        // Nothing below waits any more, so the members change together and the view cannot see
        // half of an old state and half of a new one. A request that failed earlier has left the
        // previous lists untouched.
        PreferenceStore& prefs = *container_->read(preferenceStoreProvider);
        receiveAnimations_ = prefs.getBool(kReceiveAnimations).value_or(true);
        global_ = Entrance{global.soundId(), global.enabled()};
        serverList_ = servers;
        entrances_ = entrances;
        // Only ready sounds are kept. mine_ has to be filled before it is appended to
        // shortcutSounds_ further down.
        mine_.clear();
        for (const SoundboardSound& s : std::as_const(mine))
            if (s.status == QLatin1String("ready"))
                mine_.append(s);
        triggerList_ = serverId.isEmpty() ? QList<SoundboardTriggerAssignment>()
                                          : SoundboardTriggerStore(prefs).load(serverId);
        hotkeyList_ = serverId.isEmpty() ? QList<SoundboardHotkeyEntry>() : SoundboardHotkeyStore(prefs).load(serverId);
        shortcutSounds_.clear();
        for (const SoundboardSound& s : std::as_const(library.serverSounds))
            if (s.status == QLatin1String("ready"))
                shortcutSounds_.append(s);
        // Shortcuts cover the server's ready sounds first and then the user's own. Without a
        // server the list stays empty, as do triggers and shortcuts.
        if (!serverId.isEmpty())
            shortcutSounds_.append(mine_);
        loading_ = false;
        // Comes after all members are set, since the rows mix them: a server row needs both
        // entrances_ and mine_.
        rebuild();
        emit changed();
    } catch (...) {
        // The failure of an overtaken load is dropped, so it cannot put an error over the newer
        // load's result.
        if (!alive || gen != loadGen_)
            co_return;
        loadError_ = errorTextFor(std::current_exception(), text("Could not load your sounds — please try again"));
        loading_ = false;
        emit changed();
    }
}

// ---- rows ----

const SoundboardSound* UserSoundboardSettingsModel::findMine(const QString& soundId) const
{
    for (const SoundboardSound& s : mine_)
        if (s.soundId == soundId)
            return &s;
    return nullptr;
}

// Empty both for "no sound" and for a sound that is not among the user's own; callers choose their
// own wording for that case.
QString UserSoundboardSettingsModel::soundText(const std::optional<QString>& soundId) const
{
    const SoundboardSound* s = soundId ? findMine(*soundId) : nullptr;
    return s ? s->emoji + QStringLiteral("  ") + s->name : QString();
}

QString UserSoundboardSettingsModel::globalSoundText() const
{
    return global_ ? soundText(global_->soundId) : QString();
}

// Assignments tied to a particular user are passed over, so the rows and setters here deal with
// the general assignment of a trigger only.
std::optional<SoundboardTriggerAssignment> UserSoundboardSettingsModel::assignmentFor(SoundboardTrigger trigger) const
{
    for (const SoundboardTriggerAssignment& a : triggerList_)
        if (a.trigger == trigger && !a.targetUserId)
            return a;
    return std::nullopt;
}

// Derives all four row lists from the members and sends no request. It has to run after a change
// to any list it reads; changed() alone refreshes the properties, not the rows.
void UserSoundboardSettingsModel::rebuild()
{
    QList<KeyedRow> mine;
    for (const SoundboardSound& s : std::as_const(mine_))
        mine.append({s.soundId, {s.soundId, s.name, s.emoji, s.mediaKind == QLatin1String("video")}});
    mySoundRows_.apply(mine);

    QList<KeyedRow> servers;
    for (const Server& s : std::as_const(serverList_)) {
        const Entrance e = entrances_.value(s.serverId());
        QString value = text("Default");
        bool custom = false;
        // A server has its own join sound only when it is enabled and names a sound; otherwise the
        // row says "Default". A sound missing from mine_ cannot be named, so its row says
        // "Custom".
        if (e.enabled && e.soundId) {
            const QString own = soundText(e.soundId);
            value = own.isEmpty() ? text("Custom") : own;
            custom = true;
        }
        servers.append({s.serverId(),
                        {s.serverId(), s.name(), s.iconThumbUrl().value_or(QString()), s.iconHash().value_or(QString()),
                         value, custom}});
    }
    serverRows_.apply(servers);

    QList<KeyedRow> triggers;
    if (!serverId_.isEmpty()) {
        for (const auto& name : EnumMeta<SoundboardTrigger>::names) {
            // The name comes from the enum's own table, so the result is used without a check. The
            // same name becomes the row's key and returns through triggerNamed() when the view
            // changes the row.
            const auto trigger = *enumFromName<SoundboardTrigger>(name);
            if (trigger == SoundboardTrigger::specificUserJoins)
                continue;
            const std::optional<SoundboardTriggerAssignment> a = assignmentFor(trigger);
            const QString key = QString::fromLatin1(name.data(), qsizetype(name.size()));
            QString sound = a ? soundText(a->soundId) : QString();
            // "None" stands for a missing assignment, one without a sound, and one whose sound is
            // not in mine_.
            if (sound.isEmpty())
                sound = QCoreApplication::translate("SoundboardTriggerRow", "None");  // English in both languages
            triggers.append({key, {key, triggerLabel(trigger), sound, a && a->enabled}});
        }
    }
    triggerRows_.apply(triggers);

    QList<KeyedRow> hotkeys;
    for (const SoundboardSound& s : std::as_const(shortcutSounds_)) {
        // Rows follow the sounds, not the stored shortcuts: a shortcut whose sound is not listed
        // gets no row. The binding is given as a map in the form assignHotkey() parses, or as an
        // invalid QVariant when there is none.
        const auto entry = std::find_if(hotkeyList_.cbegin(), hotkeyList_.cend(),
                                        [&](const SoundboardHotkeyEntry& e) { return e.soundId == s.soundId; });
        const bool bound = entry != hotkeyList_.cend();
        hotkeys.append({s.soundId,
                        {s.soundId, s.name, s.emoji, bound ? entry->binding.label() : QString(),
                         bound ? QVariant(entry->binding.toJson().toVariantMap()) : QVariant()}});
    }
    hotkeyRows_.apply(hotkeys);
}

// ---- preferences ----

QString UserSoundboardSettingsModel::userKey(const QString& key) const
{
    // Asked anew on each call, so after a change of user the next read uses that user's key.
    // Without a signed-in user the plain key is used.
    const std::optional<QString> user = container_->read(currentUserIdProvider);
    return user ? PreferenceStore::userKey(*user, key) : key;
}

void UserSoundboardSettingsModel::setReceiveAnimations(bool on)
{
    // The getter's value is held in a member, filled by loadNow(), so it can be announced before
    // the store is written.
    receiveAnimations_ = on;
    emit changed();
    container_->read(preferenceStoreProvider)->setBool(kReceiveAnimations, on);
}

bool UserSoundboardSettingsModel::videosEnabled() const
{
    return container_->read(preferenceStoreProvider)->getBool(userKey(kVideosEnabled)).value_or(true);
}

void UserSoundboardSettingsModel::setVideosEnabled(bool on)
{
    // Written before the signal, because videosEnabled() reads the store: the other way round the
    // view would fetch the old value.
    container_->read(preferenceStoreProvider)->setBool(userKey(kVideosEnabled), on);
    emit changed();
}

QString UserSoundboardSettingsModel::pipPosition() const
{
    PreferenceStore& prefs = *container_->read(preferenceStoreProvider);
    // The first key with an accepted value wins. If the position holds "middle" and the corner
    // "topRight", the result is "topRight"; if neither fits, it is "bottomLeft".
    for (const QString& key : {kPipPosition, kPipCorner})
        if (const auto v = prefs.getString(userKey(key)); v && kPositions.contains(*v))
            return *v;
    return QStringLiteral("bottomLeft");
}

void UserSoundboardSettingsModel::setPipPosition(const QString& position)
{
    // An unknown word is dropped without a signal, and the stored position stays.
    if (!kPositions.contains(position))
        return;
    container_->read(preferenceStoreProvider)->setString(userKey(kPipPosition), position);
    emit changed();
}

QString UserSoundboardSettingsModel::pipSize() const
{
    const auto v = container_->read(preferenceStoreProvider)->getString(userKey(kPipSize));
    // The condition covers both parts: a missing value and an unknown one give "medium".
    return v && kSizes.contains(*v) ? *v : QStringLiteral("medium");
}

void UserSoundboardSettingsModel::setPipSize(const QString& size)
{
    if (!kSizes.contains(size))
        return;
    container_->read(preferenceStoreProvider)->setString(userKey(kPipSize), size);
    emit changed();
}

// ---- own sounds ----

void UserSoundboardSettingsModel::preview(const QString& soundId)
{
    if (const SoundboardSound* s = findMine(soundId))
        startDetached(previewSound(container_, *s, true, s->volume));
}

QVariantMap UserSoundboardSettingsModel::mySound(const QString& soundId) const
{
    const SoundboardSound* s = findMine(soundId);
    if (!s)
        return {};
    return {{QStringLiteral("soundId"), s->soundId}, {QStringLiteral("name"), s->name},
            {QStringLiteral("emoji"), s->emoji}, {QStringLiteral("volume"), s->volume}};
}

QVariantList UserSoundboardSettingsModel::mySoundChoices() const
{
    QVariantList out;
    for (const SoundboardSound& s : mine_)
        out.append(QVariantMap{{QStringLiteral("soundId"), s.soundId}, {QStringLiteral("name"), s.name},
                               {QStringLiteral("emoji"), s.emoji}});
    return out;
}

void UserSoundboardSettingsModel::deleteMySound(const QString& soundId)
{
    startDetached(deleteMySoundNow(soundId));
}

// A full reload follows a successful delete, because the sound may also appear in the join sound,
// trigger and shortcut rows. After a failure the lists stay as they were and only saveError_
// changes.
QCoro::Task<void> UserSoundboardSettingsModel::deleteMySoundNow(QString soundId)
{
    const AliveToken alive = alive_.token();
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        co_await api->deleteUserSound(soundId);
    } catch (...) {
        if (!alive)
            co_return;
        saveError_ = errorTextFor(std::current_exception(), text("Could not delete the sound — please try again"));
        emit changed();
        co_return;
    }
    if (alive)
        co_await loadNow();
}

// ---- join sounds ----

void UserSoundboardSettingsModel::setGlobalEnabled(bool on)
{
    // The request replaces the whole setting, so the switch sends the current sound along. Before
    // anything is loaded there is none to send.
    startDetached(putGlobalEntrance(on, global_ ? global_->soundId : std::nullopt));
}

void UserSoundboardSettingsModel::setGlobalSound(const QString& soundId)
{
    // Keeps the switch as it is; when no setting is known yet, choosing a sound turns it on.
    startDetached(putGlobalEntrance(global_ ? global_->enabled : true, idOrNone(soundId)));
}

QCoro::Task<void> UserSoundboardSettingsModel::putGlobalEntrance(bool enabled, std::optional<QString> soundId)
{
    const AliveToken alive = alive_.token();
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        SoundboardEntranceRequest request{soundId, enabled, false};
        co_await api->putGlobalEntrance(request);
    } catch (...) {
        if (!alive)
            co_return;
        saveError_ = errorTextFor(std::current_exception(), text("Could not save the join sound — please try again"));
        emit changed();
        co_return;
    }
    if (!alive)
        co_return;
    // Set only after the API accepted the request, so after a failure the view still reads the old
    // setting. No rebuild() is needed, since no row shows the global join sound.
    global_ = Entrance{soundId, enabled};
    saveError_.clear();
    emit changed();
}

QString UserSoundboardSettingsModel::serverEntranceSoundId(const QString& serverId) const
{
    const auto e = entrances_.constFind(serverId);
    // A disabled entry reads as "no sound", in line with the "Default" shown in its row.
    return e != entrances_.cend() && e->enabled ? e->soundId.value_or(QString()) : QString();
}

void UserSoundboardSettingsModel::setServerSound(const QString& serverId, const QString& soundId)
{
    startDetached(putServerEntrance(serverId, true, idOrNone(soundId)));
}

void UserSoundboardSettingsModel::resetServerSound(const QString& serverId)
{
    // Disabled and without a sound is the state that rebuild() shows as "Default".
    startDetached(putServerEntrance(serverId, false, std::nullopt));
}

QCoro::Task<void> UserSoundboardSettingsModel::putServerEntrance(QString serverId, bool enabled,
                                                                 std::optional<QString> soundId)
{
    const AliveToken alive = alive_.token();
    QString csUrl;
    // Each server has its own backend address, looked up before the wait while the list is at
    // hand. It stays empty for a server that is not in serverList_.
    for (const Server& s : std::as_const(serverList_))
        if (s.serverId() == serverId)
            csUrl = s.csUrl();
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        // The last value says whether the chosen sound is one of the user's own ready sounds; it
        // is false when no sound is chosen.
        SoundboardEntranceRequest request{soundId, enabled, soundId && findMine(*soundId) != nullptr};
        co_await api->putEntrance(serverId, request, csUrl);
    } catch (...) {
        if (!alive)
            co_return;
        saveError_ = errorTextFor(std::current_exception(), text("Could not save the join sound — please try again"));
        emit changed();
        co_return;
    }
    if (!alive)
        co_return;
    entrances_.insert(serverId, Entrance{soundId, enabled});
    saveError_.clear();
    // Unlike the global join sound, this one is part of a row, so the rows are derived again
    // before the view is told.
    rebuild();
    emit changed();
}

// ---- triggers ----

QString UserSoundboardSettingsModel::triggerSoundId(const QString& trigger) const
{
    const auto t = triggerNamed(trigger);
    const auto a = t ? assignmentFor(*t) : std::nullopt;
    // Gives the sound of a disabled trigger as well, so the choice can be shown while the switch
    // is off. Unknown trigger names give an empty string.
    return a ? a->soundId.value_or(QString()) : QString();
}

void UserSoundboardSettingsModel::storeTrigger(const SoundboardTriggerAssignment& assignment)
{
    if (serverId_.isEmpty())
        return;
    try {
        SoundboardTriggerStore store(*container_->read(preferenceStoreProvider));
        store.upsert(serverId_, assignment);
        // Read back from the store instead of edited in memory, so the list is what was really
        // saved. If saving throws, the old list stays, and the rebuild() below puts the row back
        // to it.
        triggerList_ = store.load(serverId_);
    } catch (...) {
        saveError_ = errorTextFor(std::current_exception(), text("Could not save the trigger sound — please try again"));
    }
    rebuild();
    emit changed();
}

void UserSoundboardSettingsModel::setTriggerSound(const QString& trigger, const QString& soundId)
{
    const auto t = triggerNamed(trigger);
    if (!t)
        return;
    const auto current = assignmentFor(*t);
    // Choosing a sound clears the combo, the third value, and keeps the switch; a trigger without
    // an assignment so far starts enabled.
    storeTrigger({*t, idOrNone(soundId), std::nullopt, current ? current->enabled : true, std::nullopt});
}

void UserSoundboardSettingsModel::setTriggerEnabled(const QString& trigger, bool on)
{
    const auto t = triggerNamed(trigger);
    if (!t)
        return;
    const auto current = assignmentFor(*t);
    // Sound and combo are carried over because the assignment is stored whole: leaving them out
    // would erase the choice when the switch is flipped.
    storeTrigger({*t, current ? current->soundId : std::nullopt, current ? current->comboId : std::nullopt, on,
                  std::nullopt});
}

// ---- shortcuts ----

void UserSoundboardSettingsModel::changeHotkeys(const std::function<void(SoundboardHotkeyStore&)>& change)
{
    if (serverId_.isEmpty())
        return;
    SoundboardHotkeyStore store(*container_->read(preferenceStoreProvider));
    change(store);
    hotkeyList_ = store.load(serverId_);
    rebuild();
    emit changed();
    // Raised last, when the store already holds the change, so whoever watches the stamp and reads
    // the shortcuts finds the new ones.
    container_->read(soundboardHotkeyStampProvider.notifier()).increment();
}

void UserSoundboardSettingsModel::assignHotkey(const QString& soundId, const QVariantMap& binding)
{
    const auto b = HotkeyBinding::fromJson(QJsonObject::fromVariantMap(binding));
    // A map that does not parse as a binding is ignored, and the sound keeps the shortcut it had.
    if (!b || soundId.isEmpty())
        return;
    changeHotkeys([&](SoundboardHotkeyStore& store) { store.upsert(serverId_, {*b, soundId, std::nullopt}); });
}

void UserSoundboardSettingsModel::clearHotkey(const QString& soundId)
{
    changeHotkeys([&](SoundboardHotkeyStore& store) { store.remove(serverId_, soundId); });
}

} // namespace ch
