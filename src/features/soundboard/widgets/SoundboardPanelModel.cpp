/*
 * Turns the soundboard library held by a shared store into rows for a panel view and carries out
 * what the view asks for. Source, search text and the other inputs arrive through setters that
 * call rebuild() when the rows depend on them; the store subscription calls it too, so rebuild()
 * is the one place that fills both list models. Plays, deletes and favourite changes run as
 * detached coroutines, and a delete or favourite change reaches the tiles through a reload of the
 * library, not by editing rows. Other servers' sounds are held here, outside the store, and
 * fetched when that source is first chosen.
 */
#include "features/soundboard/widgets/SoundboardPanelModel.h"

#include "core/api/SoundboardApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/audio/ClipPlayer.h"
#include "core/state/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/soundboard/SoundboardLog.h"
#include "features/soundboard/widgets/SoundPreview.h"
#include "features/soundboard/SoundboardProviders.h"
#include "features/soundboard/widgets/SoundboardRules.h"

#include <QCoreApplication>

namespace ch {
namespace {


// Builds one sound of a group's nested list. The keys repeat the role names of tiles_ except
// isCombo, so a view can read both kinds of tile alike.
QVariantMap tileOf(const SoundboardSound& s, bool favorite, bool current)
{
    return {{QStringLiteral("soundId"), s.soundId},
            {QStringLiteral("name"), s.name},
            {QStringLiteral("emoji"), s.emoji},
            {QStringLiteral("isVideo"), s.mediaKind == QLatin1String("video")},
            {QStringLiteral("thumbnailUrl"), s.thumbnailUrl.value_or(QString())},
            {QStringLiteral("favorite"), favorite},
            {QStringLiteral("current"), current}};
}

} // namespace

SoundboardPanelModel::SoundboardPanelModel(QObject* parent) : SoundboardPanelModel(ProviderContainer::app(), parent) {}

// The role names stand in the order in which rebuild() lists the values of a row; the two have to
// change together.
SoundboardPanelModel::SoundboardPanelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent),
      container_(&container),
      tiles_({"soundId", "name", "emoji", "isVideo", "thumbnailUrl", "favorite", "current", "isCombo"}),
      groups_({"title", "sounds"})
{
    // Subscribed in the body, once all members exist, because the callback runs rebuild(), which
    // reads the inputs and writes both list models.
    store_ = container_->listen(soundboardNotifierProvider, [this](const auto*, const auto&) { rebuild(); });
}

SoundboardPanelModel::~SoundboardPanelModel()
{
    // Coroutines may still be waiting for an answer at this point. Their tokens turn false, and
    // they return before touching a member of the destroyed model.
    alive_.kill();
}

void SoundboardPanelModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    emit inputsChanged();
    // The groups leave out the server with this id, so they change with it. No library is fetched
    // here; that takes a call of load().
    rebuild();
}

void SoundboardPanelModel::setChannelId(const QString& id)
{
    if (id == channelId_)
        return;
    // No rebuild() follows, since no row depends on the channel: play() and playCombo() are what
    // read it.
    channelId_ = id;
    emit inputsChanged();
}

void SoundboardPanelModel::setPicking(bool picking)
{
    if (picking == picking_)
        return;
    // The source is set directly rather than through setSource(), so one rebuild() covers both
    // changes. The search text carries over into the new mode.
    picking_ = picking;
    // Each mode opens on its own first source.
    source_ = picking ? QStringLiteral("server") : QStringLiteral("favorites");
    emit inputsChanged();
    rebuild();
}

void SoundboardPanelModel::setCurrentSoundId(const QString& id)
{
    if (id == currentSoundId_)
        return;
    currentSoundId_ = id;
    emit inputsChanged();
    rebuild();
}

QVariantList SoundboardPanelModel::sources() const
{
    const auto entry = [](const char* id, const QString& label) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("label"), label}};
    };
    // Picking leaves out combos and other servers, and each order starts with the source that
    // setPicking() selects. The ids are the words that setSource() and rebuild() compare, so only
    // the labels are translated.
    if (picking_)
        return {entry("server", QCoreApplication::translate("SoundboardPanel", "Server")), entry("mine", QCoreApplication::translate("SoundboardPanel", "Mine")), entry("favorites", QCoreApplication::translate("SoundboardPanel", "Favorites"))};
    return {entry("favorites", QCoreApplication::translate("SoundboardPanel", "Favorites")), entry("server", QCoreApplication::translate("SoundboardPanel", "Server")), entry("mine", QCoreApplication::translate("SoundboardPanel", "Mine")),
            entry("combos", QCoreApplication::translate("SoundboardPanel", "Combos")), entry("otherServers", QCoreApplication::translate("SoundboardPanel", "Other Servers"))};
}

void SoundboardPanelModel::setSource(const QString& source)
{
    if (source == source_)
        return;
    source_ = source;
    // loadOthers() runs up to its first wait within this call and sets othersRequested_ before
    // that, so choosing the source again does not send a second request. Until the answer is in,
    // the rebuild() below yields no groups.
    if (source_ == QLatin1String("otherServers") && !othersRequested_)
        startDetached(loadOthers());
    rebuild();
}

void SoundboardPanelModel::setQuery(const QString& text)
{
    // Lower case, not trimmed: a leading blank is part of what is searched for.
    const QString query = text.toLower();
    // Compared after lowering, so "Caw" typed over "caw" changes nothing and emits nothing.
    if (query == query_)
        return;
    query_ = query;
    rebuild();
}

std::optional<SoundboardLibrary> SoundboardPanelModel::library() const
{
    return container_->read(soundboardNotifierProvider).library;
}

bool SoundboardPanelModel::loading() const
{
    const auto& state = container_->read(soundboardNotifierProvider);
    // A reload while a library is held does not count as loading, so the old tiles stay in view
    // until the new ones replace them.
    return state.isLoading && !state.library;
}

bool SoundboardPanelModel::canFavorite() const
{
    return !picking_ && (source_ == QLatin1String("server") || source_ == QLatin1String("mine")
                         || source_ == QLatin1String("favorites"));
}

bool SoundboardPanelModel::canEdit() const
{
    return !picking_ && source_ == QLatin1String("mine");
}

void SoundboardPanelModel::load()
{
    if (serverId_.isEmpty())
        return;
    startDetached(container_->read(soundboardNotifierProvider.notifier()).loadLibrary(serverId_));
}

// Works out the rows of the chosen source from the library, the inputs and others_. It only reads
// what is already held, so it can run after any change; with no library yet, or an unknown source,
// the result is empty lists.
void SoundboardPanelModel::rebuild()
{
    const auto lib = library();
    QList<KeyedRow> rows;
    QList<KeyedRow> groupRows;
    const auto addSound = [&](const SoundboardSound& s, bool offerState) {
        const bool favorite = offerState && lib && soundboardrules::isFavorite(*lib, s.soundId);
        const bool current = offerState && !currentSoundId_.isEmpty() && currentSoundId_ == s.soundId;
        rows.append({s.soundId, {s.soundId, s.name, s.emoji, s.mediaKind == QLatin1String("video"),
                                 s.thumbnailUrl.value_or(QString()), favorite, current, false}});
    };
    if (source_ == QLatin1String("otherServers")) {
        // others_ has no value until loadOthers() ends; after a failed request it holds an empty
        // list. Both give no groups, and otherLoading_ tells them apart.
        if (others_) {
            for (const auto& group : soundboardrules::otherServerGroups(*others_, serverId_, query_)) {
                QVariantList sounds;
                for (const SoundboardSound& s : group.sounds)
                    sounds.append(tileOf(s, false, false));
                groupRows.append({group.title, {group.title, sounds}});
            }
        }
    } else if (lib) {
        if (source_ == QLatin1String("server"))
            for (const SoundboardSound& s : soundboardrules::filterSounds(lib->serverSounds, query_))
                addSound(s, true);
        else if (source_ == QLatin1String("mine"))
            for (const SoundboardSound& s : soundboardrules::filterSounds(lib->mySounds, query_))
                addSound(s, true);
        else if (source_ == QLatin1String("favorites"))
            for (const SoundboardSound& s : soundboardrules::favoriteSounds(*lib, query_))
                addSound(s, true);
        else if (source_ == QLatin1String("combos"))
            for (const SoundboardCombo& c : soundboardrules::filterCombos(lib->combos, query_))
                rows.append({c.comboId(), {c.comboId(), c.name(), c.emoji(), false, QString(), false, false, true}});
    }
    // Both models are updated on every run, so the one the source does not use is emptied: going
    // from "server" to "otherServers" clears the tiles.
    tiles_.apply(std::move(rows));
    groups_.apply(std::move(groupRows));
    emit contentChanged();
}

// Looks a sound up by id whatever its status, the user's own sounds first, so an id found in both
// lists counts as own. The pointer leads into the store's library or into others_; use it at once
// and do not keep it across a reload or a wait. When nothing is found, `own` is left as the caller
// set it.
const SoundboardSound* SoundboardPanelModel::find(const QString& soundId, bool* own) const
{
    const auto& state = container_->read(soundboardNotifierProvider);
    if (state.library) {
        for (const SoundboardSound& s : state.library->mySounds)
            if (s.soundId == soundId) {
                if (own)
                    *own = true;
                return &s;
            }
        for (const SoundboardSound& s : state.library->serverSounds)
            if (s.soundId == soundId) {
                if (own)
                    *own = false;
                return &s;
            }
    }
    if (others_)
        for (const SoundboardSound& s : *others_)
            if (s.soundId == soundId) {
                if (own)
                    *own = false;
                return &s;
            }
    return nullptr;
}

QVariantMap SoundboardPanelModel::sound(const QString& soundId) const
{
    bool own = false;
    const SoundboardSound* s = find(soundId, &own);
    if (!s)
        return {};
    return {{QStringLiteral("soundId"), s->soundId}, {QStringLiteral("name"), s->name},
            {QStringLiteral("emoji"), s->emoji},     {QStringLiteral("volume"), s->volume},
            {QStringLiteral("mediaKind"), s->mediaKind}, {QStringLiteral("own"), own}};
}

bool SoundboardPanelModel::play(const QString& soundId)
{
    if (picking_ || channelId_.isEmpty())
        return false;
    // True means the request was started, not that it succeeded; the outcome does not come back
    // through this call.
    startDetached(container_->read(soundboardNotifierProvider.notifier()).playSound(serverId_, channelId_, soundId));
    return true;
}

bool SoundboardPanelModel::playCombo(const QString& comboId)
{
    if (picking_ || channelId_.isEmpty())
        return false;
    startDetached(container_->read(soundboardNotifierProvider.notifier()).playCombo(serverId_, channelId_, comboId));
    return true;
}

void SoundboardPanelModel::toggleFavorite(const QString& soundId)
{
    const auto lib = library();
    if (!lib || !canFavorite())
        return;
    // The request carries the complete new list, not the single change. With favourites a, b and a
    // tap on b, the list sent is just a.
    startDetached(sendFavorites(soundboardrules::toggledFavorites(lib->favorites, soundId)));
}

QCoro::Task<void> SoundboardPanelModel::sendFavorites(QList<SoundboardFavoriteEntry> entries)
{
    const AliveToken token = alive_.token();
    // Copied before the wait, so the reload goes to the server that was set when the change was
    // made, even if the view has switched since.
    const QString serverId = serverId_;
    ProviderContainer* c = container_;
    QString failure;
    try {
        const auto api = c->read(apiClientProvider)->soundboard();
        co_await api->putFavorites(entries);
        if (!token)
            co_return;
        // The reload brings the accepted favourites into the store, whose subscription then
        // rebuilds the tiles. An error thrown by it ends in the handler below as well.
        co_await c->read(soundboardNotifierProvider.notifier()).loadLibrary(serverId);
        co_return;
    } catch (...) {
        // The text is made inside the handler, because std::current_exception() yields nothing
        // once the handler is left.
        failure = errorTextFor(std::current_exception(),
                               QCoreApplication::translate("SoundboardPanel", "Could not update your favorites — please try again"));
    }
    if (token)
        emit failed(failure);
}

void SoundboardPanelModel::preview(const QString& soundId)
{
    bool own = false;
    // Unknown ids are ignored. The last argument is a fixed 1.0 here, while the settings model
    // passes the sound's stored volume.
    if (const SoundboardSound* s = find(soundId, &own))
        startDetached(previewSound(container_, *s, own, 1.0));
}

QVariantMap SoundboardPanelModel::animationOf(const QString& soundId) const
{
    const SoundboardSound* s = find(soundId, nullptr);
    if (!s || !s->animation)
        return {};
    return {{QStringLiteral("type"), s->animation->animationType()},
            {QStringLiteral("config"), s->animation->config().toVariantMap()},
            {QStringLiteral("emoji"), s->emoji}};
}

void SoundboardPanelModel::deleteOwnSound(const QString& soundId)
{
    startDetached(runDelete(soundId));
}

// Takes the id by value: the coroutine goes on after deleteOwnSound() has returned, when a
// reference to the caller's string could be gone. The tile disappears with the reload that follows
// the deletion.
QCoro::Task<void> SoundboardPanelModel::runDelete(QString soundId)
{
    const AliveToken token = alive_.token();
    ProviderContainer* c = container_;
    const QString serverId = serverId_;
    QString failure;
    try {
        const auto api = c->read(apiClientProvider)->soundboard();
        co_await api->deleteUserSound(soundId);
        if (!token)
            co_return;
        co_await c->read(soundboardNotifierProvider.notifier()).loadLibrary(serverId);
        co_return;
    } catch (...) {
        failure = errorTextFor(std::current_exception(), QCoreApplication::translate("SoundboardPanel", "Could not delete the sound — please try again"));
    }
    if (token)
        emit failed(failure);
}

QCoro::Task<void> SoundboardPanelModel::loadOthers()
{
    const AliveToken token = alive_.token();
    // Set before the first wait, since setSource() checks it as soon as this call suspends. It is
    // not reset, so a model asks for these sounds at most once.
    othersRequested_ = true;
    otherLoading_ = true;
    emit contentChanged();
    std::optional<QList<SoundboardSound>> sounds;
    try {
        const auto api = container_->read(apiClientProvider)->soundboard();
        sounds = co_await api->getUsableSounds();
    } catch (const std::exception& e) {
        qCInfo(lcSoundboard) << "other servers' sounds unavailable:" << e.what();
        // An empty list stands in for a failed answer: the spinner ends and the source shows no
        // groups, without a failed() signal.
        sounds = QList<SoundboardSound>();
    }
    if (!token)
        co_return;
    // The result waits in a local until the token has been checked, so a destroyed model is not
    // written to.
    others_ = sounds;
    otherLoading_ = false;
    rebuild();
}

} // namespace ch
