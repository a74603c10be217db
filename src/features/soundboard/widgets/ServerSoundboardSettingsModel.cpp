/*
 * Backs a settings page with three kinds of detached coroutine: load, patch and delete. Each takes
 * an alive token before its first co_await and checks it afterwards, before touching members,
 * since the model may be destroyed while a request runs. Loads fill settings_ and serverSounds_; a
 * patch answer replaces settings_ as a whole. Slider values pass from dragged to released to
 * saved, and the getters pick the first one present. The list model is rebuilt from serverSounds_
 * and deleting_ after either changes.
 */
#include "features/soundboard/widgets/ServerSoundboardSettingsModel.h"

#include "core/api/SoundboardApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/audio/ClipPlayer.h"
#include "core/state/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/soundboard/SoundboardLog.h"
#include "features/soundboard/widgets/SoundPreview.h"
#include "features/soundboard/widgets/SoundTrim.h"
#include "features/soundboard/widgets/SoundboardRules.h"

#include <QCoreApplication>

#include <cmath>

namespace ch {
namespace {

constexpr double kMinPlays = 1, kMaxPlays = 20;
// 64 KiB to 10 MiB. Like the plays range, this bounds the slider's position and not the text, so a
// saved limit outside it is still shown as it is.
constexpr double kMinBytes = 65536, kMaxBytes = 10485760;


} // namespace

ServerSoundboardSettingsModel::ServerSoundboardSettingsModel(QObject* parent)
    : ServerSoundboardSettingsModel(ProviderContainer::app(), parent)
{
}

// These role names are matched by position with the values in rebuildSounds(); change both
// together.
ServerSoundboardSettingsModel::ServerSoundboardSettingsModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), sounds_({"soundId", "name", "emoji", "isVideo", "deleting"})
{
}

ServerSoundboardSettingsModel::~ServerSoundboardSettingsModel()
{
    // Runs before the members are destroyed, so a coroutine that resumes later finds its token
    // false and leaves.
    alive_.kill();
}

void ServerSoundboardSettingsModel::setServerId(const QString& id)
{
    // Setting the same id again does not reload; call load() for that.
    if (id == serverId_)
        return;
    serverId_ = id;
    emit changed();
    load();
}

double ServerSoundboardSettingsModel::playsPosition() const
{
    // The dragged value wins, then the released one awaiting its answer, then the saved one. A
    // saved 50 puts the slider at 20 while playsText() still says 50; before the first load the
    // slider rests at the minimum.
    const double v = draggedPlays_ ? *draggedPlays_
                   : releasedPlays_ ? *releasedPlays_
                   : settings_ ? double(settings_->maxPlaysPer10s()) : kMinPlays;
    return std::clamp(v, kMinPlays, kMaxPlays);
}

QString ServerSoundboardSettingsModel::playsText() const
{
    // Rounded like the value sent in releasePlays(), so a slider at 7.6 reads 8 and saves 8.
    if (draggedPlays_ || releasedPlays_)
        return QString::number(std::llround(draggedPlays_ ? *draggedPlays_ : *releasedPlays_));
    return settings_ ? QString::number(settings_->maxPlaysPer10s()) : QString();
}

double ServerSoundboardSettingsModel::bytesPosition() const
{
    const double v = draggedBytes_ ? *draggedBytes_
                   : releasedBytes_ ? *releasedBytes_
                   : settings_ ? double(settings_->maxSoundFileBytes()) : kMinBytes;
    return std::clamp(v, kMinBytes, kMaxBytes);
}

QString ServerSoundboardSettingsModel::bytesText() const
{
    if (draggedBytes_ || releasedBytes_)
        return soundboardrules::formatFileSize(std::llround(draggedBytes_ ? *draggedBytes_ : *releasedBytes_));
    return settings_ ? soundboardrules::formatFileSize(settings_->maxSoundFileBytes()) : QString();
}

QString ServerSoundboardSettingsModel::maxSoundsText() const
{
    return settings_ ? QString::number(settings_->maxSounds()) : QString();
}

QString ServerSoundboardSettingsModel::maxDurationText() const
{
    return settings_ ? soundtrim::formatSec(settings_->maxSoundDurationMs()) : QString();
}

void ServerSoundboardSettingsModel::load()
{
    if (serverId_.isEmpty())
        return;
    startDetached(runLoad());
}

QCoro::Task<void> ServerSoundboardSettingsModel::runLoad()
{
    const AliveToken token = alive_.token();
    // Numbers this load. If a second load starts while the first waits, loadGen_ is 2 and the
    // first, holding 1, drops its result or its error, whichever order the answers come in.
    const int gen = ++loadGen_;
    loading_ = true;
    loadError_.clear();
    emit changed();
    // Copied so that both requests name the same server even if serverId_ changes meanwhile.
    const QString serverId = serverId_;
    QString failure;
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        auto settingsCall = api->getSoundboardSettings(serverId);
        // Both calls are made before the first co_await, so the library request need not wait for
        // the settings answer.
        auto libraryCall = api->getSoundboardLibrary(serverId);
        SoundboardServerSettings settings = co_await std::move(settingsCall);
        SoundboardLibrary library = co_await std::move(libraryCall);
        // The token must be tested first: loadGen_ is a member and may not be read once the model
        // is gone.
        if (!token || gen != loadGen_)
            co_return;
        // Stored only after both answers are in, so a failure of either leaves settings and sounds
        // as they were.
        settings_ = settings;
        serverSounds_.clear();
        for (const SoundboardSound& s : library.serverSounds)
            if (s.ownerType == QLatin1String("server"))
                serverSounds_.append(s);
        loading_ = false;
        rebuildSounds();
        emit changed();
        co_return;
    } catch (...) {
        failure = errorTextFor(std::current_exception(), QCoreApplication::translate("ServerSoundboardSettingsPanel", "Could not load the soundboard — please try again"));
    }
    if (!token || gen != loadGen_)
        co_return;
    loadError_ = failure;
    loading_ = false;
    emit changed();
}

// Builds all rows anew, keyed by soundId, and hands them to the list model. Call it after each
// change to serverSounds_ or deleting_, otherwise the view keeps the old rows.
void ServerSoundboardSettingsModel::rebuildSounds()
{
    QList<KeyedRow> rows;
    for (const SoundboardSound& s : serverSounds_)
        rows.append({s.soundId, {s.soundId, s.name, s.emoji, s.mediaKind == QLatin1String("video"),
                                 deleting_.contains(s.soundId)}});
    sounds_.apply(std::move(rows));
}

void ServerSoundboardSettingsModel::setEnabled(bool on)
{
    // The new state is not stored here: enabled() reads settings_, so a failed patch has nothing
    // to undo, and the changed() at its end lets the switch read the saved state again.
    SoundboardSettingsPatch p;
    p.enabled = on;
    startDetached(runPatch(p));
}

void ServerSoundboardSettingsModel::setEntranceSoundsEnabled(bool on)
{
    SoundboardSettingsPatch p;
    p.entranceSoundsEnabled = on;
    startDetached(runPatch(p));
}

void ServerSoundboardSettingsModel::setSuperAnimationsEnabled(bool on)
{
    SoundboardSettingsPatch p;
    p.superAnimationsEnabled = on;
    startDetached(runPatch(p));
}

void ServerSoundboardSettingsModel::dragPlays(double value)
{
    draggedPlays_ = value;
    emit changed();
}

void ServerSoundboardSettingsModel::releasePlays(double value)
{
    // The released value stays on screen until the answer (or the failure) replaces it.
    draggedPlays_.reset();
    releasedPlays_ = value;
    SoundboardSettingsPatch p;
    p.maxPlaysPer10s = std::llround(value);
    emit changed();
    startDetached(runPatch(p));
}

void ServerSoundboardSettingsModel::dragBytes(double value)
{
    // Only moves the display; nothing is sent until releaseBytes().
    draggedBytes_ = value;
    emit changed();
}

void ServerSoundboardSettingsModel::releaseBytes(double value)
{
    draggedBytes_.reset();
    releasedBytes_ = value;
    SoundboardSettingsPatch p;
    // The slider works in doubles, the limit in whole bytes.
    p.maxSoundFileBytes = std::llround(value);
    emit changed();
    startDetached(runPatch(p));
}

// Takes the patch by value so that the coroutine owns it; the caller's local is gone by the time
// the answer arrives.
QCoro::Task<void> ServerSoundboardSettingsModel::runPatch(SoundboardSettingsPatch patch)
{
    const AliveToken token = alive_.token();
    const QString serverId = serverId_;
    QString failure;
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        SoundboardServerSettings answer = co_await api->patchSoundboardSettings(serverId, patch);
        if (!token)
            co_return;
        settings_ = answer;
        actionError_.clear();
        // Clears only the slider this patch carried. The answer to a switch must not drop a
        // released slider value whose own patch is still under way.
        if (patch.maxPlaysPer10s)
            releasedPlays_.reset();
        if (patch.maxSoundFileBytes)
            releasedBytes_.reset();
        emit changed();
        co_return;
    } catch (...) {
        failure = errorTextFor(std::current_exception(), QCoreApplication::translate("ServerSoundboardSettingsPanel", "Could not save the soundboard settings — please try again"));
    }
    if (!token)
        co_return;
    // The control shows the saved value again.
    if (patch.maxPlaysPer10s)
        releasedPlays_.reset();
    if (patch.maxSoundFileBytes)
        releasedBytes_.reset();
    actionError_ = failure;
    emit changed();
}

void ServerSoundboardSettingsModel::preview(const QString& soundId)
{
    // Passes the container and a sound, not the model. An id that is not listed plays nothing, and
    // `false` asks for the sound as a server's, not the user's own.
    for (const SoundboardSound& s : serverSounds_)
        if (s.soundId == soundId)
            startDetached(previewSound(container_, s, false, s.volume));
}

void ServerSoundboardSettingsModel::deleteSound(const QString& soundId)
{
    startDetached(runDelete(soundId));
}

// The id is taken by value because it is needed again after the co_await, when the caller's string
// may be gone.
QCoro::Task<void> ServerSoundboardSettingsModel::runDelete(QString soundId)
{
    const AliveToken token = alive_.token();
    // Kept apart from serverSounds_, so a reload that finishes during the delete still shows the
    // row as deleting.
    deleting_.insert(soundId);
    rebuildSounds();
    const QString serverId = serverId_;
    QString failure;
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        co_await api->deleteSound(serverId, soundId);
        if (!token)
            co_return;
        // The row is removed locally, without a reload of the library.
        serverSounds_.removeIf([&](const SoundboardSound& s) { return s.soundId == soundId; });
        actionError_.clear();
    } catch (...) {
        failure = errorTextFor(std::current_exception(), QCoreApplication::translate("ServerSoundboardSettingsPanel", "Could not delete the sound — please try again"));
    }
    if (!token)
        co_return;
    if (!failure.isEmpty())
        actionError_ = failure;
    // Done on success and on failure alike: after a failure the sound is still listed and its row
    // becomes usable again.
    deleting_.remove(soundId);
    rebuildSounds();
    emit changed();
}

QVariantMap ServerSoundboardSettingsModel::sound(const QString& soundId) const
{
    for (const SoundboardSound& s : serverSounds_)
        if (s.soundId == soundId)
            return {{QStringLiteral("soundId"), s.soundId}, {QStringLiteral("name"), s.name},
                    {QStringLiteral("emoji"), s.emoji}, {QStringLiteral("volume"), s.volume}};
    return {};
}

} // namespace ch
