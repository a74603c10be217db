/*
 * Drives the speaker overlay from four watched sources: voice state, voice settings, overlay
 * capability and overlay configuration. Changes that bear on whether it may be shown end in
 * syncEnabled(), which starts, keeps or ends it; changes of people or layout end in
 * applyParticipants(), which builds the entry list for the current variant and sends it whole.
 * Timers for linger, recent speakers, the own preview and the grace period feed back into the same
 * two paths. Call init() once before use and dispose() at the end; afterwards the callbacks return
 * early.
 */
#include "features/voice/overlay/GameOverlayBinding.h"

#include "core/auth/AuthNotifier.h"
#include "core/avatars/AvatarKeys.h"
#include "core/avatars/AvatarProviders.h"
#include "core/overlay/ProcessGameOverlay.h"
#include "core/state/Clock.h"
#include "core/state/DetachedTask.h"
#include "features/common/ServerRosterContract.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/overlay/GameOverlayConfigNotifier.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <QUrl>

#include <algorithm>

namespace ch {

namespace detail {
OverlayVoiceView buildOverlayVoiceView(Ref& ref)
{
    const VoiceChannelState& s = ref.watch(voiceNotifierProvider);
    return {s.connected, s.channelId, s.serverId, s.participants};
}
} // namespace detail

namespace {

bool isSpeaking(const VoiceParticipant& p)
{
    // Mute wins: a participant still flagged as speaking while muted counts as silent in all three
    // variants.
    return !p.muted() && p.speaking();
}

} // namespace

GameOverlayBinding::GameOverlayBinding(Ref& ref) : ref_(ref), overlay_(ref.read(gameOverlayProvider)) {}

// A suspended enable() holds its own copy of this flag and reads it before touching a member.
GameOverlayBinding::~GameOverlayBinding()
{
    *alive_ = false;
}

GameOverlay& GameOverlayBinding::overlay()
{
    return *overlay_;
}

void GameOverlayBinding::init()
{
    // The configuration goes out first, so that the overlay already has it when syncEnabled()
    // below switches it on.
    overlay().setConfig(ref_.read(gameOverlayConfigProvider));
    ref_.listen(gameOverlayConfigProvider, [this](const GameOverlayConfig* previous, const GameOverlayConfig& next) {
        if (disposed_)
            return;
        overlay().setConfig(next);
        // Linger state and speaking times were gathered under the old variant's rules, so a switch
        // of variant starts without them. A mere style change keeps them.
        if (!previous || previous->variant != next.variant) {
            cancelAllLinger();
            clearRecentHistory();
        }
        // Runs for a change of any field; while the overlay is off, applyParticipants() drops it.
        pushCurrentEntries();
    });
    events_ = overlay().events().listen([this](const OverlayEvent& event) {
        if (disposed_)
            return;
        if (const auto* c = std::get_if<OverlayCapabilityEvent>(&event))
            ref_.read(overlayCapabilityProvider.notifier()).apply(*c);
    });
    ref_.listen(overlayCapabilityProvider, [this](const OverlayCapability*, const OverlayCapability&) { syncEnabled(); });
    ref_.listen(voiceSettingsProvider, [this](const VoiceSettings* previous, const VoiceSettings& next) {
        if (!previous || previous->gameOverlayEnabled != next.gameOverlayEnabled)
            syncEnabled();
    });
    ref_.listen(overlayVoiceViewProvider, [this](const OverlayVoiceView* previous, const OverlayVoiceView& next) {
        if (disposed_)
            return;
        // The roster first: a join then switches on with the roster already known, and the own
        // preview is not replaced by the join's first (empty) roster.
        if (!previous || previous->participants != next.participants)
            applyParticipants(next.participants);
        // Those who spoke in the old channel must not show as recent in the new one. The roster
        // above may have been applied with the old times still present, so the entries are built a
        // second time after clearing.
        if (previous && previous->channelId != next.channelId) {
            clearRecentHistory();
            pushCurrentEntries();
        }
        if (!previous || previous->connected != next.connected)
            syncEnabled();
    });
    // The listeners above handle changes; this call applies what already holds at startup, such as
    // a call in progress.
    syncEnabled();
}

void GameOverlayBinding::dispose()
{
    // Set before the rest, so that a callback or a resumed enable() that still arrives does
    // nothing.
    disposed_ = true;
    cancelGrace();
    cancelSelfPreview();
    cancelAllLinger();
    clearRecentHistory();
    events_.cancel();
}

void GameOverlayBinding::syncEnabled()
{
    if (disposed_)
        return;
    const bool connected = ref_.read(overlayVoiceViewProvider).connected;
    const bool switchedOn = ref_.read(voiceSettingsProvider).gameOverlayEnabled;
    const bool supported = ref_.read(overlayCapabilityProvider).supported;
    if (connected && switchedOn && supported) {
        // Has to be read before cancelGrace(), because deleting the timer turns grace_ into null.
        const bool wasInGrace = grace_ != nullptr;
        cancelGrace();
        if (!active_) {
            startDetached(enable());
        } else if (wasInGrace) {
            // Voice came back within the grace period: the same process, the entries anew.
            lastSpeakers_.clear();
            pushCurrentEntries();
        }
        return;
    }
    if (!active_)
        return;
    // Only a voice drop waits: switching the overlay off, or a report that it cannot be shown,
    // ends it at once, also while the grace period runs.
    if (switchedOn && supported && !connected) {
        // A second sync during the wait keeps the running timer, so the period counts from the
        // first drop: voice lost at 0 s and a sync at 3 s still end the overlay at 4 s.
        if (!grace_)
            grace_ = Clock::instance().singleShot(kGrace, this, [this] {
                grace_ = nullptr;
                // Looks at the connection once more when the time is up, so that a call that has
                // come back is not cut off.
                if (!disposed_ && active_ && !ref_.read(overlayVoiceViewProvider).connected)
                    disable();
            });
        return;
    }
    disable();
}

QCoro::Task<void> GameOverlayBinding::enable()
{
    // The copy lives in the coroutine frame, so it can still be read after the wait even if the
    // binding is gone by then.
    std::shared_ptr<bool> alive = alive_;
    // Set before the wait, so that another syncEnabled() while the overlay is starting does not
    // start it twice, and a disable() in the meantime shows up in the check below.
    active_ = true;
    lastSpeakers_.clear();
    co_await overlay().setEnabled(true);
    // The order matters: disposed_ and active_ are members and may be read only once the flag says
    // the object still exists.
    if (!*alive || disposed_ || !active_)
        co_return;
    // Read after the wait, since people may have joined, left or begun to speak while the overlay
    // was starting.
    const QList<VoiceParticipant> participants = ref_.read(overlayVoiceViewProvider).participants;
    if (std::any_of(participants.begin(), participants.end(), isSpeaking))
        applyParticipants(participants);
    else
        showSelfPreview();
}

void GameOverlayBinding::disable()
{
    // Cleared first, so that participant updates and an enable() still waiting no longer send
    // entries.
    active_ = false;
    cancelGrace();
    startDetached(overlay().setEnabled(false));
    cancelSelfPreview();
    cancelAllLinger();
    clearRecentHistory();
}

void GameOverlayBinding::showSelfPreview()
{
    const std::optional<QString> self = ref_.read(currentUserIdProvider);
    if (!self)
        return;
    // Sent straight to the overlay, since applyParticipants() would show the real roster and
    // cancel the preview. Without a signed-in user there is no preview.
    overlay().update({resolveEntry(*self, OverlayEntryState::speaking)});
    cancelSelfPreview();
    selfPreview_ = Clock::instance().singleShot(kSelfPreview, this, [this] {
        selfPreview_ = nullptr;
        // An empty list takes the own entry down again after the preview time.
        if (!disposed_ && active_)
            overlay().update({});
    });
}

void GameOverlayBinding::pushCurrentEntries()
{
    applyParticipants(ref_.read(overlayVoiceViewProvider).participants);
}

void GameOverlayBinding::applyParticipants(const QList<VoiceParticipant>& participants)
{
    if (disposed_ || !active_)
        return;
    // Real entries replace the preview. If its timer kept running, it would wipe them with its
    // empty list up to 2 s later.
    cancelSelfPreview();
    switch (ref_.read(gameOverlayConfigProvider).variant) {
    case OverlayVariant::speakersOnly: applySpeakersOnly(participants); break;
    case OverlayVariant::allWithHighlight: applyAllWithHighlight(participants); break;
    case OverlayVariant::speakersPlusRecent: applySpeakersPlusRecent(participants); break;
    }
}

void GameOverlayBinding::applySpeakersOnly(const QList<VoiceParticipant>& participants)
{
    QSet<QString> speaking;
    for (const VoiceParticipant& p : participants)
        if (isSpeaking(p))
            speaking.insert(p.userId());
    // Whoever speaks again stops lingering, otherwise the old timer would end a later linger too
    // early. For an id without a timer, take() returns a null pointer and nothing is deleted.
    for (const QString& id : speaking) {
        if (QPointer<ClockTimer> t = lingerTimers_.take(id))
            delete t.data();
        lingering_.remove(id);
    }
    // Only those who were speaking at the last update and are not now begin to linger. With A and
    // B before and only A now, B gets a timer; lastSpeakers_ then holds A alone, so later updates
    // do not start B's time again.
    for (const QString& id : std::as_const(lastSpeakers_)) {
        if (speaking.contains(id) || lingering_.contains(id))
            continue;
        lingering_.insert(id);
        lingerTimers_.insert(id, Clock::instance().singleShot(kLinger, this, [this, id] {
            // B leaves both containers before the entries are pushed, so the rebuilt list no
            // longer has that person.
            lingerTimers_.remove(id);
            lingering_.remove(id);
            pushCurrentEntries();
        }));
    }
    lastSpeakers_ = speaking;
    QList<OverlaySpeaker> entries;
    // Walking the participants keeps their order and leaves out a lingering person who has left
    // the channel.
    for (const VoiceParticipant& p : participants) {
        if (speaking.contains(p.userId()))
            entries.append(resolveEntry(p.userId(), OverlayEntryState::speaking));
        else if (lingering_.contains(p.userId()))
            entries.append(resolveEntry(p.userId(), OverlayEntryState::silent));
    }
    overlay().update(entries);
}

void GameOverlayBinding::applyAllWithHighlight(const QList<VoiceParticipant>& participants)
{
    QList<OverlaySpeaker> entries;
    for (const VoiceParticipant& p : participants)
        entries.append(resolveEntry(p.userId(), isSpeaking(p) ? OverlayEntryState::speaking : OverlayEntryState::silent));
    overlay().update(entries);
}

void GameOverlayBinding::applySpeakersPlusRecent(const QList<VoiceParticipant>& participants)
{
    const qint64 now = Clock::instance().nowMs();
    // With a window of 15 s, someone stamped at 100,000 ms is listed as recent at 114,999 and no
    // longer at 115,000.
    const qint64 windowMs = qint64(ref_.read(gameOverlayConfigProvider).recentWindowSecs) * 1000;
    QSet<QString> present, speaking;
    for (const VoiceParticipant& p : participants) {
        present.insert(p.userId());
        if (isSpeaking(p)) {
            speaking.insert(p.userId());
            lastSpoke_.insert(p.userId(), now);
        }
    }
    // Forgets those who have left, so the recent list below names only people present, and someone
    // who comes back is not shown for earlier speech.
    for (auto it = lastSpoke_.begin(); it != lastSpoke_.end();)
        it = present.contains(it.key()) ? std::next(it) : lastSpoke_.erase(it);
    QList<std::pair<qint64, QString>> recent;
    for (auto it = lastSpoke_.cbegin(); it != lastSpoke_.cend(); ++it)
        if (!speaking.contains(it.key()) && now - it.value() < windowMs)
            recent.append({it.value(), it.key()});
    // Newest first; equal times by id, so that the order does not depend on the hash.
    std::sort(recent.begin(), recent.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<OverlaySpeaker> entries;
    for (const VoiceParticipant& p : participants)
        if (speaking.contains(p.userId()))
            entries.append(resolveEntry(p.userId(), OverlayEntryState::speaking));
    for (const auto& r : recent)
        entries.append(resolveEntry(r.second, OverlayEntryState::recent));
    overlay().update(entries);
    // At most one refresh is pending. It waits a full window from now, and no time in the list is
    // later than now, so the people listed here have run out by then unless they spoke again.
    delete recentRefresh_.data();
    if (!recent.isEmpty())
        recentRefresh_ = Clock::instance().singleShot(std::chrono::milliseconds(windowMs), this, [this] {
            recentRefresh_ = nullptr;
            if (!disposed_ && active_)
                pushCurrentEntries();
        });
}

OverlaySpeaker GameOverlayBinding::resolveEntry(const QString& userId, OverlayEntryState state)
{
    // Without a server, or for someone not in its roster, the name falls back to the start of the
    // id: "abcdef123" becomes "User abcdef".
    const std::optional<QString> serverId = ref_.read(overlayVoiceViewProvider).serverId;
    std::optional<Member> member;
    if (serverId) {
        for (const Member& m : ref_.read(sharedServerRosterProvider(*serverId)).members)
            if (m.userId() == userId) {
                member = m;
                break;
            }
    }
    OverlaySpeaker entry{userId, member ? member->effectiveName() : QStringLiteral("User ") + userId.left(6), std::nullopt,
                         state};
    if (member && member->avatarUrl() && !member->avatarUrl()->isEmpty()) {
        // The overlay process fetches the picture itself, so only the service's own media host is
        // handed to it: an address a member chose would tell that host who is in a call.
        const QString base = ref_.read(mediaBaseUrlProvider);
        const QString url = resolveMediaUrl(*member->avatarUrl(), base);
        const QUrl resolved(url), media(base);
        // Scheme, host and port must all agree. QUrl gives -1 for a port that is not written, so
        // an address with ":443" does not match a base without it, and the entry then goes out
        // without a picture.
        if (!url.isEmpty() && resolved.scheme() == media.scheme() && resolved.host() == media.host() &&
            resolved.port() == media.port())
            entry.avatarUrl = url;
    }
    return entry;
}

// Also forgets the last speakers; otherwise the next update would see them as having just stopped
// and let them linger again.
void GameOverlayBinding::cancelAllLinger()
{
    for (const QPointer<ClockTimer>& t : std::as_const(lingerTimers_))
        delete t.data();
    lingerTimers_.clear();
    lingering_.clear();
    lastSpeakers_.clear();
}

// Drops the refresh along with the times, as it would have nothing left to expire.
void GameOverlayBinding::clearRecentHistory()
{
    lastSpoke_.clear();
    delete recentRefresh_.data();
}

void GameOverlayBinding::cancelSelfPreview()
{
    // Deleting the timer stops its callback, and the QPointer turns null by itself. With no timer
    // pending this does nothing.
    delete selfPreview_.data();
}

void GameOverlayBinding::cancelGrace()
{
    delete grace_.data();
}

} // namespace ch
