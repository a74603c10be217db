/*
 * Plays the clips that gateway events announce, tracks the animation and emoji of each sender,
 * loads the library and sends play requests. handleGatewayEvent() parses and routes an event; a
 * play that accepts() lets through reaches startClip(), which files a Clip in players_ under a
 * fresh id, and playUrl() then drives its player. A single clip leaves the map through finish(),
 * the whole set through releaseAll(). A clip can end during a suspension, so playUrl() looks its
 * id up again after each one, and coroutines test the alive token before they touch the store
 * again.
 */
#include "features/soundboard/SoundboardNotifier.h"

#include "core/api/MediaFetch.h"
#include "core/api/SoundboardApi.h"
#include "core/state/Clock.h"
#include "core/state/DetachedTask.h"
#include "core/state/Microtask.h"
#include "features/soundboard/SoundboardLog.h"
#include "models/DataError.h"

namespace ch {
namespace {

QCoro::Task<void> disposePlayer(std::shared_ptr<ClipPlayer> player)
{
    // Nobody awaits a detached task, so a failure has to end here as a log line. The shared_ptr in
    // the frame keeps the player alive until dispose() is done, even after the store is gone.
    try {
        co_await player->dispose();
    } catch (const std::exception& e) {
        qCWarning(lcSoundboard) << "player dispose failed:" << e.what();
    }
}

// Runs apart from the store, which may be gone by the time it ends.
QCoro::Task<void> storeClip(std::shared_ptr<SoundboardCache> cache, QString contentHash, QString url)
{
    try {
        co_await cache->putPath(contentHash, url);
    } catch (const std::exception& e) {
        qCWarning(lcSoundboard).noquote() << "cache store failed for" << contentHash << ":" << e.what();
    }
}

QCoro::Task<void> precacheDetached(std::shared_ptr<SoundboardCache> cache, QList<SoundboardCache::PrecacheItem> items)
{
    try {
        co_await cache->precache(std::move(items));
    } catch (const std::exception& e) {
        qCWarning(lcSoundboardCache).noquote() << "Soundboard pre-cache failed:" << e.what();
    }
}

const SoundboardSound* findSound(const std::optional<SoundboardLibrary>& library, const QString& soundId)
{
    if (!library)
        return nullptr;
    // Own sounds come first, so an id in both lists gives the entry from mySounds. The pointer
    // leads into the library passed in and must not be kept across a suspension, during which the
    // state may be replaced.
    for (const QList<SoundboardSound>* list : {&library->mySounds, &library->serverSounds})
        for (const SoundboardSound& sound : *list)
            if (sound.soundId == soundId)
                return &sound;
    return nullptr;
}

} // namespace

SoundboardNotifier::SoundboardNotifier(Services services)
    : Notifier<SoundboardState>({}),
      services_(std::move(services)),
      clock_(services_.clock ? *services_.clock : Clock::instance()),
      steps_(new QObject(this))
{
}

SoundboardNotifier::~SoundboardNotifier()
{
    // stopAll() would publish state from a destructor, so just the players are released; steps_
    // goes as a child object.
    releaseAll();
}

int SoundboardNotifier::pendingSteps() const
{
    int pending = 0;
    // A timer that has fired may still exist as a child of steps_, so only active ones count.
    for (const ClockTimer* timer : steps_->findChildren<ClockTimer*>(Qt::FindDirectChildrenOnly))
        pending += timer->isActive() ? 1 : 0;
    return pending;
}

QCoro::Task<void> SoundboardNotifier::loadLibrary(QString serverId)
{
    const AliveToken alive = aliveToken();
    SoundboardState loading = state();
    loading.isLoading = true;
    setState(loading);
    try {
        std::unique_ptr<SoundboardApi> api = services_.api();
        SoundboardLibrary library = co_await api->getSoundboardLibrary(serverId);
        if (!alive)
            co_return;
        // A failure here is not a failure of the load: library.mySounds keeps what the server's
        // answer held.
        try {
            library.mySounds = co_await api->getUserSounds();
        } catch (const std::exception& e) {
            qCInfo(lcSoundboard) << "own sounds unavailable, using the server's list:" << e.what();
        }
        // Tested again because the second request suspended too, whether it succeeded or threw.
        if (!alive)
            co_return;
        // Read afresh: volumes and animations may have changed during the requests, and writing
        // back the earlier copy would undo that.
        SoundboardState next = state();
        next.library = library;
        next.isLoading = false;
        setState(next);
        QList<SoundboardCache::PrecacheItem> items;
        for (const QList<SoundboardSound>* list : {&library.serverSounds, &library.mySounds})
            for (const SoundboardSound& sound : *list)
                if (sound.status == QLatin1String("ready") && sound.url)
                    items.append({sound.contentHash, sound.playCount, *sound.url});
        // Not awaited, so the load ends once the library is published and the downloads go on by
        // themselves.
        if (services_.cache)
            startDetached(precacheDetached(services_.cache, std::move(items)));
    } catch (const std::exception& e) {
        if (!alive)
            co_return;
        qCWarning(lcSoundboard).noquote() << "loadLibrary failed:" << e.what();
        // A library from an earlier load stays in place; only the loading flag is taken back.
        SoundboardState failed = state();
        failed.isLoading = false;
        setState(failed);
    }
}

void SoundboardNotifier::handleGatewayEvent(const QString& name, const QJsonObject& data,
                                            const std::optional<QString>& channelId)
{
    // A payload whose fromJson() throws costs this one event. loadLibrary() runs detached and
    // deals with its own failures.
    try {
        if (name == QLatin1String("SOUNDBOARD_PLAY") || name == QLatin1String("SOUNDBOARD_ENTRANCE_PLAY"))
            onPlay(SoundboardPlayEvent::fromJson(data), channelId);
        else if (name == QLatin1String("SOUNDBOARD_COMBO_PLAY"))
            onComboPlay(SoundboardComboPlayEvent::fromJson(data), channelId);
        else if (name == QLatin1String("SOUNDBOARD_SOUND_READY"))
            onSoundReady(SoundboardSoundReadyEvent::fromJson(data));
        else if (name == QLatin1String("SOUNDBOARD_LIBRARY_UPDATE"))
            startDetached(loadLibrary(SoundboardLibraryUpdateEvent::fromJson(data).serverId));
        else
            qCWarning(lcSoundboard).noquote() << "unknown op:" << name;
    } catch (const std::exception& e) {
        qCWarning(lcSoundboard).noquote() << "dropped malformed" << name << ":" << e.what();
    }
}

bool SoundboardNotifier::accepts(const QString& eventChannelId, const QString& sender,
                                 const std::optional<QString>& channelId) const
{
    // A user in channel A drops an event for channel B, and a user in no channel drops both.
    // Without an isIgnored service nobody is ignored.
    if (!channelId || *channelId != eventChannelId)
        return false;
    return !(services_.isIgnored && services_.isIgnored(sender));
}

void SoundboardNotifier::onPlay(const SoundboardPlayEvent& event, const std::optional<QString>& channelId)
{
    if (!accepts(event.channelId, event.triggeredBy, channelId))
        return;
    // Video clips play as sound until the picture-in-picture exists; the volumes apply to them.
    startClip(event.triggeredBy, event.emoji, event.animation, event.contentHash, event.url,
              clampVolume(state().volumeOf(event.triggeredBy) * event.volume));
}

void SoundboardNotifier::onComboPlay(const SoundboardComboPlayEvent& event, const std::optional<QString>& channelId)
{
    if (!accepts(event.channelId, event.triggeredBy, channelId))
        return;
    // Read once on arrival, so a volume changed while the combo runs does not affect its later
    // steps.
    const double senderVolume = state().volumeOf(event.triggeredBy);
    const QString sender = event.triggeredBy;
    for (const SoundboardComboStepEvent& step : event.steps) {
        // Copies are captured because the event and the loop variable are gone by the time a timer
        // fires.
        auto start = [this, sender, step, senderVolume] {
            startClip(sender, step.emoji, step.animation, step.contentHash, step.url,
                      clampVolume(senderVolume * step.volume));
        };
        // Delays count from the combo's arrival, not from the step before: 0, 300 and 500 start at
        // 0, 300 and 500 ms. Zero or less starts at once, without a timer.
        if (step.delayMs <= 0)
            start();
        else
            clock_.singleShot(std::chrono::milliseconds(step.delayMs), steps_, start);
    }
}

void SoundboardNotifier::onSoundReady(const SoundboardSoundReadyEvent& event)
{
    if (event.status != QLatin1String("ready") || !state().library)
        return;
    const SoundboardLibrary& library = *state().library;
    // The server to reload is taken from the loaded library, server sounds first, then own sounds.
    // With both lists empty there is no reload.
    std::optional<QString> serverId;
    if (!library.serverSounds.isEmpty())
        serverId = library.serverSounds.first().serverId;
    else if (!library.mySounds.isEmpty())
        serverId = library.mySounds.first().serverId;
    if (serverId)
        startDetached(loadLibrary(*serverId));
}

void SoundboardNotifier::startClip(const QString& sender, const QString& emoji,
                                   const std::optional<SoundboardAnimation>& animation, const QString& contentHash,
                                   const QString& url, double volume)
{
    SoundboardState next = state();
    // Published before a player exists; if none can be created, finish() takes it back through
    // onDone. A clip without animation overwrites the sender's previous one with none.
    next.activeAnimations[sender] = animation;
    next.activeEmojis[sender] = emoji;
    // The counter runs across all senders, so two plays of the same animation still leave
    // different numbers in the state, such as 4 and then 5.
    if (animation)
        next.animationPlays[sender] = ++animationPlays_;
    setState(next);

    // Ids grow and the map is ordered by them, so begin() is the oldest clip; it makes room before
    // the new one is added.
    if (int(players_.size()) >= kMaxPlayers)
        finish(players_.begin()->first);
    const int id = nextPlayerId_++;
    // A std::map reference survives other insertions, but not finish(id), which is why the error
    // path below returns right after it.
    Clip& clip = players_[id];
    clip.onDone = [this, sender, emoji, animation] {
        SoundboardState done = state();
        // Cleared only while the sender still shows this clip's values: if a second clip with
        // another emoji has started, the end of the first leaves that emoji alone.
        if (done.activeAnimations.contains(sender) && done.activeAnimations.value(sender) == animation)
            done.activeAnimations[sender] = std::nullopt;
        if (done.activeEmojis.contains(sender) && done.activeEmojis.value(sender) == emoji)
            done.activeEmojis[sender] = std::nullopt;
        setState(done);
    };
    try {
        clip.player = services_.createPlayer();
        if (!clip.player)
            throw ClipPlayerError(QStringLiteral("no media player"));
    } catch (const std::exception& e) {
        qCWarning(lcSoundboard).noquote() << "playback error for" << contentHash << ":" << e.what();
        // There is no player to dispose of yet, so this removes the entry and runs onDone.
        finish(id);
        return;
    }
    // Only the id is captured: if the clip was stopped before the microtask runs, finish() finds
    // nothing and returns.
    clip.completion = clip.player->onComplete([self = QPointer<SoundboardNotifier>(this), id] {
        // Not inside the player's own callback: finishing releases the player.
        scheduleMicrotask([self, id] {
            if (self && !self->isDisposed())
                self->finish(id);
        });
    });
    startDetached(playUrl(id, contentHash, url, volume));
}

QCoro::Task<void> SoundboardNotifier::playUrl(int id, QString contentHash, QString url, double volume)
{
    const AliveToken alive = aliveToken();
    // alive comes first because players_ belongs to the store. Ids are not reused, so a hit means
    // this very clip.
    const auto current = [&] { return alive && players_.count(id) > 0; };
    if (!current())
        co_return;
    // A reference of its own keeps the player object valid across the suspensions even when
    // finish() has removed the clip.
    const std::shared_ptr<ClipPlayer> player = players_.at(id).player;
    const std::optional<QString> cached = services_.cache ? services_.cache->get(contentHash) : std::nullopt;
    try {
        // A peer picks the address: nothing but a checked cache file or an http(s) stream is opened.
        if (!cached && !MediaFetch::isFetchableUrl(QUrl(url)))
            throw ClipPlayerError(QStringLiteral("not an http or https address"));
        // Set before the address and play(), so the clip does not start at another volume.
        co_await player->setVolume(volume);
        if (!current())
            co_return;
        // A named local: GCC 12 mishandles a conditional's temporaries inside co_await.
        QString address = url;
        if (cached)
            address = QUrl::fromLocalFile(*cached).toString();
        co_await player->setUrl(address);
        if (!current())
            co_return;
        co_await player->play();
        if (!current())
            co_return;
    } catch (const std::exception& e) {
        // Only the store's life matters here; for a clip that is already finished the finish()
        // below does nothing.
        if (!alive)
            co_return;
        qCWarning(lcSoundboard).noquote() << "playback error for" << contentHash << ":" << e.what();
        finish(id);
        co_return;
    }
    // The first play streams from the address, and the clip is stored by a separate fetch for the
    // next time. A play that failed or was stopped earlier does not get here.
    if (!cached && services_.cache)
        startDetached(storeClip(services_.cache, contentHash, url));
}

void SoundboardNotifier::finish(int id)
{
    // Completion, a playback error and the player limit can all end the same clip; whichever comes
    // second finds no entry.
    auto it = players_.find(id);
    if (it == players_.end())
        return;
    // Moved out and erased before onDone publishes state, so a listener that calls back into the
    // store finds the map already updated.
    Clip clip = std::move(it->second);
    players_.erase(it);
    clip.completion.cancel();
    if (clip.player)
        startDetached(disposePlayer(std::move(clip.player)));
    if (clip.onDone)
        clip.onDone();
}

void SoundboardNotifier::releaseAll()
{
    std::map<int, Clip> players = std::move(players_);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    players_.clear();
    for (auto& [id, clip] : players) {
        // onDone is not run here: stopAll() clears the state itself, and the destructor publishes
        // none.
        clip.completion.cancel();
        if (clip.player)
            startDetached(disposePlayer(std::move(clip.player)));
    }
}

void SoundboardNotifier::stopAll()
{
    releaseAll();
    // Deleting the context object cancels the combo steps still waiting; a new one is needed for
    // later combos.
    delete steps_;
    steps_ = new QObject(this);
    SoundboardState next = state();
    next.activeAnimations.clear();
    next.activeEmojis.clear();
    setState(next);
}

void SoundboardNotifier::setUserVolume(const QString& userId, double volume)
{
    SoundboardState next = state();
    // Applies to clips started from now on; players already running keep the volume they were
    // given.
    next.userVolumes[userId] = clampVolume(volume);
    setState(next);
}

QCoro::Task<void> SoundboardNotifier::playSound(QString serverId, QString channelId, QString soundId)
{
    try {
        std::unique_ptr<SoundboardApi> api = services_.api();
        SoundboardPlayRequest request;
        request.soundId = soundId;
        // Used before the first suspension only, as the pointer leads into the present state.
        const SoundboardSound* known = findSound(state().library, soundId);
        if (known && known->ownerType == QLatin1String("user")) {
            // A user's own sound is sent with its address and details, fetched anew because the
            // library's copy may be out of date. Without an address no request is made; other
            // sounds go out by id alone.
            const SoundboardSound fresh = co_await api->getUserSoundStatus(soundId);
            if (!fresh.url || fresh.url->isEmpty())
                co_return;
            request.externalUrl = *fresh.url;
            request.name = fresh.name;
            request.emoji = fresh.emoji;
            request.contentHash = fresh.contentHash;
            request.volume = fresh.volume;
            if (fresh.animation)
                request.animation = SoundboardAnimationRequest::from(*fresh.animation);
        }
        co_await api->playSound(serverId, channelId, request);
    } catch (const std::exception& e) {
        qCWarning(lcSoundboard).noquote() << "playSound failed:" << e.what();
    }
}

QCoro::Task<void> SoundboardNotifier::playCombo(QString serverId, QString channelId, QString comboId)
{
    try {
        std::unique_ptr<SoundboardApi> api = services_.api();
        SoundboardPlayRequest request;
        // The combo id is the one field set, so the request carries no clip details.
        request.comboId = comboId;
        co_await api->playSound(serverId, channelId, request);
    } catch (const std::exception& e) {
        qCWarning(lcSoundboard).noquote() << "playCombo failed:" << e.what();
    }
}

} // namespace ch
