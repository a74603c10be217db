/*
 * Runs one media room for a voice call and turns its signals into streams of roster, speakers,
 * live microphones, video tracks and input level. connect joins the room, installs the signal
 * handlers and then publishes by hand what was already there; after that the handlers update the
 * stored state and emit sets recomputed from it. setWatchedUsers chooses the screen shares to
 * receive, and the subscription handlers enforce that choice on tracks that arrive later.
 * disconnect removes the handlers before it takes anything down. Work that nobody awaits goes
 * through detach.
 */
#include "core/media/LiveKitVoiceRoom.h"

#include "core/diagnostics/Scrub.h"
#include "core/diagnostics/StackTrace.h"
#include "core/media/MediaLog.h"
#include "core/state/Clock.h"
#include "core/voice/AudioDevice.h"

#include <QUrl>


#include <algorithm>
#include <cmath>

namespace ch {

using namespace media;

namespace {

bool isAudio(const PublicationPtr& pub)
{
    return pub->kind() == TrackKind::Audio;
}

// Failure texts are logged by connect and detach, and both take them from here, scrubbed.
QString describe(const std::exception& e)
{
    return scrubSecrets(QString::fromUtf8(e.what()));
}

// The room URL without its query, which may carry a credential.
QString loggableUrl(const QString& url)
{
    // User name and password are dropped along with the query, and scrubSecrets then goes over
    // what is left.
    return scrubSecrets(QUrl(url).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
}

} // namespace

// The room exists from construction on, so the methods use room_ without a null check; before
// connect it is the local participant that may be null. The engine is held by reference and must
// outlive this object.
LiveKitVoiceRoom::LiveKitVoiceRoom(MediaEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), room_(engine.createRoom(roomOptions()))
{
}

// QObject would drop these connections itself, but only in its own destructor, after the members
// here are gone. Cutting them first keeps a signal sent during the destruction of room_ from
// running a handler on destroyed members.
LiveKitVoiceRoom::~LiveKitVoiceRoom()
{
    stopLevelMeter();
    removeHandlers(speakerHandlers_);
    removeHandlers(audioTrackHandlers_);
    removeHandlers(otherHandlers_);
    QObject::disconnect(statsListener_);
}

// The room, the first microphone publication and setMicrophoneEnabled all take their options from
// here, so the microphone is captured and published the same way on each path.
RoomOptions LiveKitVoiceRoom::roomOptions()
{
    RoomOptions o;
    o.camera = {1280, 720, 30, 1'700'000, std::nullopt, std::nullopt, false, true};
    o.screenShare = {1920, 1080, 15, 2'500'000, std::nullopt, std::nullopt, false, true};
    o.microphone = AudioCaptureOptions{};
    o.videoPublish = VideoPublishOptions{};
    o.audioPublish = AudioPublishOptions{std::nullopt, true, true, false};
    o.dynacast = false;
    return o;
}

void LiveKitVoiceRoom::detach(QCoro::Task<void> task, const char* what)
{
    // The lambda captures nothing because it is a temporary that dies while the coroutine may
    // still be suspended; parameters live in the coroutine's own frame. The name is kept as a bare
    // pointer, so it must outlive the task, as the string literals passed here do.
    [](QCoro::Task<void> t, const char* name) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            qCDebug(lcVoiceRoom).noquote() << "[VoiceRoom]" << name << "failed:" << describe(e);
        }
    }(std::move(task), what);
}

void LiveKitVoiceRoom::removeHandlers(std::vector<QMetaObject::Connection>& handlers)
{
    for (auto& c : handlers)
        QObject::disconnect(c);
    handlers.clear();
}

// ---- connection -----------------------------------------------------------------------------

QCoro::Task<void> LiveKitVoiceRoom::connect(QString url, QString token)
{
    qCDebug(lcVoice).noquote() << "[voice] room.connect →" << loggableUrl(url);
    // Taken before the first suspension, because this object may be destroyed while the room
    // connects. After that only the token, which is a local of the coroutine, may be touched until
    // it has been checked.
    const AliveToken alive = alive_.token();
    try {
        co_await room_->connect(url, token);
    } catch (const std::exception& e) {
        // The failure text may embed the connect address with its credential: scrubbed.
        qCWarning(lcVoice).noquote() << "[voice] room.connect FAILED: " + describe(e) + u'\n' + captureStackTrace();
        // Nothing has been registered or published at this point, so the caller gets the failure
        // and there is nothing to undo.
        throw;
    }
    if (!alive)
        co_return;
    auto local = room_->localParticipant();
    // An empty identity keeps the local user out of computeActiveSpeakers.
    localIdentity_ = local ? local->identity() : QString();
    qCDebug(lcVoice).noquote() << "[voice] room.connect OK — localId=" + localIdentity_;

    // The handlers are installed only now, so participants and tracks that arrived during the
    // connect raised no event here. The roster, microphones and cameras are therefore read from
    // the room and emitted once by hand.
    registerHandlers();
    roster_.add(currentRoster());
    emitLiveMics();

    // Screen shares are received only while watched.
    for (const auto& p : room_->remoteParticipants()) {
        for (const auto& pub : p->publications()) {
            const bool share = pub->source() == TrackSource::ScreenShare || pub->source() == TrackSource::ScreenShareAudio;
            if (share && pub->isSubscribed())
                detach(pub->setSubscribed(false), "unsubscribe a screen share");
        }
    }
    collectCamerasAtConnect();

    // Must come after registerHandlers, which empties otherHandlers_ and would cut this connection
    // again. A capture error is reported as the end of the local screen share.
    if (engine_.desktopCaptureAvailable()) {
        otherHandlers_.push_back(QObject::connect(&engine_, &MediaEngine::desktopCaptureError, this,
                                                  [this](const QString&) { onScreenShareEnded_.add({}); }));
    }
    // Published muted: the state machine and the wiring decide when it opens, so no sound
    // leaves before the user's device, mute and push-to-talk are applied.
    detach(publishInitialMicrophone(), "enable the microphone");
}

QCoro::Task<void> LiveKitVoiceRoom::publishInitialMicrophone()
{
    // An existing microphone publication is left alone, so a second one is never added here.
    auto local = room_->localParticipant();
    if (!local || localPublication(TrackSource::Microphone))
        co_return;
    const RoomOptions options = roomOptions();
    auto track = co_await local->createMicrophoneTrack(options.microphone);
    co_await track->mute();
    // The participant may have changed while the track was being made, for example through a
    // disconnect. The track then belongs to no publication, so it is stopped here to end the
    // capture.
    if (room_->localParticipant() != local) {
        track->stop();
        co_return;
    }
    co_await local->publishAudio(track, TrackSource::Microphone, options.audioPublish);
}

void LiveKitVoiceRoom::registerHandlers()
{
    // Clearing the old handlers first keeps a second connect from running each handler twice. The
    // three groups have the same lifetime here and are cleared together by disconnect and the
    // destructor.
    removeHandlers(speakerHandlers_);
    removeHandlers(audioTrackHandlers_);
    removeHandlers(otherHandlers_);
    MediaRoomClient* r = room_.get();

    // Reached only when the room drops by itself, since disconnect removes this handler before it
    // closes the room. Listeners hear of the loss first and then get an empty roster.
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::disconnected, this, [this] {
        onUnexpectedDisconnect_.add({});
        roster_.add({});
    }));
    // The whole roster is computed again on each change and not patched, so it cannot drift from
    // the room's own list.
    auto rosterChanged = [this] { roster_.add(currentRoster()); };
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::participantConnected, this, rosterChanged));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::participantDisconnected, this, rosterChanged));

    speakerHandlers_.push_back(QObject::connect(r, &MediaRoomClient::activeSpeakersChanged, this, [this](const QStringList& ids) {
        remoteSpeakers_ = QSet<QString>(ids.begin(), ids.end());
        emitActiveSpeakers();
    }));
    speakerHandlers_.push_back(QObject::connect(r, &MediaRoomClient::localSpeakingChanged, this, [this](bool speaking) {
        localSpeaking_ = speaking;
        emitActiveSpeakers();
    }));
    // Only the local participant's quality is published; the signal also comes for others.
    speakerHandlers_.push_back(QObject::connect(r, &MediaRoomClient::connectionQualityChanged, this,
                                                [this](const ParticipantPtr& p, ConnectionQuality q) {
                                                    if (p && p == room_->localParticipant())
                                                        connectionQuality_.add(connectionQualityName(q));
                                                }));

    audioTrackHandlers_.push_back(QObject::connect(r, &MediaRoomClient::trackSubscribed, this, &LiveKitVoiceRoom::onTrackSubscribed));

    // Whatever may change who has an unmuted audio track leads to a full recount. The three
    // signals in the loop share one signature and fit in one list; the others differ and are
    // connected singly.
    auto mics = [this] { emitLiveMics(); };
    for (auto sig : {&MediaRoomClient::trackMuted, &MediaRoomClient::trackUnmuted, &MediaRoomClient::trackPublished})
        otherHandlers_.push_back(QObject::connect(r, sig, this, mics));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::trackSubscribed, this, mics));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::participantConnected, this, mics));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::participantDisconnected, this, mics));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::localTrackPublished, this, mics));

    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::permissionsChanged, this, &LiveKitVoiceRoom::onPermissionsChanged));

    // Video tracks.
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::trackSubscribed, this, &LiveKitVoiceRoom::onVideoTrackSubscribed));
    // The remove calls tell whether the map changed, and only then is it emitted, so the end of a
    // track that was not shown causes no update.
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::trackUnsubscribed, this,
                                              [this](const ParticipantPtr& p, const PublicationPtr& pub, const TrackPtr&) {
                                                  if (pub->source() == TrackSource::ScreenShare && tracks_.removeScreen(p->identity()))
                                                      emitScreens();
                                                  else if (pub->source() == TrackSource::Camera && tracks_.removeCamera(p->identity()))
                                                      emitCameras();
                                              }));
    // A muted video track leaves the map just like an ended one. The local participant is skipped,
    // as these maps hold remote tracks only.
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::trackMuted, this, [this](const ParticipantPtr& p, const PublicationPtr& pub) {
        if (p == room_->localParticipant())
            return;
        if (pub->source() == TrackSource::Camera && tracks_.removeCamera(p->identity()))
            emitCameras();
        else if (pub->source() == TrackSource::ScreenShare && tracks_.removeScreen(p->identity()))
            emitScreens();
    }));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::trackUnmuted, this, [this](const ParticipantPtr& p, const PublicationPtr& pub) {
        if (p == room_->localParticipant())
            return;
        // Unmuting puts the track back without a new subscription. Anything but a video track is
        // passed on as null.
        const TrackPtr track = pub->track() && pub->track()->kind() == TrackKind::Video ? pub->track() : nullptr;
        if (pub->source() == TrackSource::Camera && tracks_.setCamera(p->identity(), false, track))
            emitCameras();
        else if (pub->source() == TrackSource::ScreenShare && tracks_.setScreen(p->identity(), false, track))
            emitScreens();
    }));
    // Clears both maps for a participant who left, whether or not an unsubscribe signal came for
    // each track.
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::participantDisconnected, this, [this](const ParticipantPtr& p) {
        if (tracks_.removeScreen(p->identity()))
            emitScreens();
        if (tracks_.removeCamera(p->identity()))
            emitCameras();
    }));

    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::localTrackPublished, this,
                                              [this](const PublicationPtr& pub) { onLocalTrackPublishedOrUnpublished(pub, true); }));
    otherHandlers_.push_back(QObject::connect(r, &MediaRoomClient::localTrackUnpublished, this,
                                              [this](const PublicationPtr& pub) { onLocalTrackPublishedOrUnpublished(pub, false); }));
}

void LiveKitVoiceRoom::onTrackSubscribed(const ParticipantPtr& p, const PublicationPtr& pub, const TrackPtr& track)
{
    // Brings a new remote audio track in line with choices made before it existed. While deafened
    // it is stopped at once, and a stored volume is applied even then, so a participant set to 0.5
    // before joining starts at 0.5.
    auto remote = std::dynamic_pointer_cast<RemoteMediaTrack>(track);
    if (!remote || track->kind() != TrackKind::Audio)
        return;
    if (deafened_)
        detach(remote->stop(), "stop a track while deafened");
    if (auto it = participantVolumes_.find(p->identity()); it != participantVolumes_.end())
        detach(remote->setVolume(*it), "set a stored volume");
    Q_UNUSED(pub);
}

void LiveKitVoiceRoom::onVideoTrackSubscribed(const ParticipantPtr& p, const PublicationPtr& pub, const TrackPtr& track)
{
    const QString owner = p->identity();
    // A camera is always taken, a screen share only from a watched user, and stream audio only
    // from the pinned one. A subscription outside these rules is given back at once. For this to
    // work, setWatchedUsers must update the watched set and the pin before it subscribes.
    switch (pub->source()) {
    case TrackSource::ScreenShare:
        if (tracks_.watched.contains(owner)) {
            if (tracks_.setScreen(owner, pub->isMuted(), track))
                emitScreens();
        } else {
            detach(pub->setSubscribed(false), "unsubscribe an unwatched screen share");
        }
        break;
    case TrackSource::Camera:
        if (tracks_.setCamera(owner, pub->isMuted(), track))
            emitCameras();
        break;
    case TrackSource::ScreenShareAudio:
        if (owner != pinnedUserId_)
            detach(pub->setSubscribed(false), "unsubscribe unpinned stream audio");
        break;
    default:
        break;
    }
}

void LiveKitVoiceRoom::onPermissionsChanged(const ParticipantPtr& p, const ParticipantPermissions& before,
                                            const ParticipantPermissions& now)
{
    if (!p || p != room_->localParticipant())
        return;
    // Acts only on the step from not allowed to allowed. Repeated updates with the permission
    // already granted do not open the microphone again.
    if (!before.allowsMicrophone() && now.allowsMicrophone())
        detach(setMicrophoneEnabled(true), "enable the microphone after a permission change");
}

void LiveKitVoiceRoom::onLocalTrackPublishedOrUnpublished(const PublicationPtr& pub, bool published)
{
    wireScreenshareStats();
    // A new microphone publication brings a new track, so the meter has to move to it. If the
    // track is no LocalMediaTrack, the cast gives null and the meter just stops.
    if (published && pub->source() == TrackSource::Microphone)
        moveLevelMeter(std::dynamic_pointer_cast<LocalMediaTrack>(pub->track()));
}

void LiveKitVoiceRoom::collectCamerasAtConnect()
{
    for (const auto& p : room_->remoteParticipants()) {
        for (const auto& pub : p->publications()) {
            if (pub->source() != TrackSource::Camera)
                continue;
            const TrackPtr track = pub->track();
            // Only a camera that can be shown now is taken: a video track that is present, unmuted
            // and allowed. A camera still without a track arrives later through
            // onVideoTrackSubscribed.
            if (track && track->kind() == TrackKind::Video && !pub->isMuted() && pub->subscriptionAllowed())
                tracks_.setCamera(p->identity(), false, track);
            else
                tracks_.removeCamera(p->identity());
        }
    }
    // Emitted even when no camera was found, so listeners get a definite starting state.
    emitCameras();
}

QCoro::Task<void> LiveKitVoiceRoom::disconnect()
{
    // The handlers go first, so that the unpublishing and closing below do not come back as track
    // changes or as an unexpected disconnect. Speaker state and deafening are reset for the next
    // connection, while stored participant volumes stay.
    removeHandlers(speakerHandlers_);
    remoteSpeakers_.clear();
    localSpeaking_ = false;
    stopLevelMeter();
    removeHandlers(audioTrackHandlers_);
    deafened_ = false;
    removeHandlers(otherHandlers_);
    QObject::disconnect(statsListener_);
    ++statsGeneration_;

    tracks_.screens.clear();
    tracks_.cameras.clear();
    // With the handlers gone nothing else would tell the listeners, so the empty maps and the
    // missing local camera are emitted here.
    emitScreens();
    emitCameras();
    localCameraTrack_.add(nullptr);

    if (auto local = room_->localParticipant()) {
        for (const auto& pub : local->publications()) {
            if (pub->source() != TrackSource::Camera && pub->source() != TrackSource::ScreenShare)
                continue;
            // Each failure is swallowed on its own, so one track that cannot be unpublished stops
            // neither the others nor the closing of the room below.
            try {
                co_await local->unpublish(pub);
            } catch (const std::exception&) {
            }
        }
    }
    co_await room_->disconnect();
}

QCoro::Task<void> LiveKitVoiceRoom::setMicrophoneEnabled(bool enabled)
{
    // Without a local participant the request is dropped and not remembered.
    auto local = room_->localParticipant();
    if (!local)
        co_return;
    const RoomOptions options = roomOptions();
    co_await local->setMicrophoneEnabled(enabled, options.microphone, options.audioPublish);
}

QCoro::Task<void> LiveKitVoiceRoom::setDeafened(bool on)
{
    // Set before the first suspension, so a track that is subscribed while the loop waits is
    // already treated by onTrackSubscribed according to the new state.
    deafened_ = on;
    const auto participants = room_->remoteParticipants();
    for (const auto& p : participants) {
        for (const auto& pub : p->publications()) {
            auto track = std::dynamic_pointer_cast<RemoteMediaTrack>(pub->track());
            if (!isAudio(pub) || !track)
                continue;
            if (on) {
                co_await track->stop();
            } else {
                // The stored volume is set again after each start; participants without an entry
                // are left as they are.
                co_await track->start();
                if (auto it = participantVolumes_.find(p->identity()); it != participantVolumes_.end())
                    co_await track->setVolume(*it);
            }
        }
    }
}

QCoro::Task<void> LiveKitVoiceRoom::setParticipantVolume(QString userId, double volume)
{
    // Only volumes other than 1.0 are stored, so a missing entry means normal volume. The entry is
    // written before the participant is looked up and therefore also serves someone who has not
    // joined yet.
    if (volume != 1.0)
        participantVolumes_.insert(userId, volume);
    else
        participantVolumes_.remove(userId);
    const ParticipantPtr p = remoteByIdentity(userId);
    if (!p)
        co_return;
    for (const auto& pub : p->publications()) {
        if (auto track = std::dynamic_pointer_cast<RemoteMediaTrack>(pub->track()); track && isAudio(pub))
            co_await track->setVolume(volume);
    }
}

QCoro::Task<void> LiveKitVoiceRoom::setScreenShareVolume(QString userId, double volume)
{
    // Nothing is stored here: the volume reaches only stream audio tracks that exist now.
    const ParticipantPtr p = remoteByIdentity(userId);
    if (!p)
        co_return;
    for (const auto& pub : p->publications()) {
        auto track = std::dynamic_pointer_cast<RemoteMediaTrack>(pub->track());
        if (track && pub->source() == TrackSource::ScreenShareAudio)
            co_await track->setVolume(volume);
    }
}

QSet<QString> LiveKitVoiceRoom::currentRoster() const
{
    QSet<QString> ids;
    if (auto local = room_->localParticipant())
        ids.insert(local->identity());
    for (const auto& p : room_->remoteParticipants())
        ids.insert(p->identity());
    return ids;
}

QSet<QString> LiveKitVoiceRoom::computeActiveSpeakers() const
{
    QSet<QString> ids = remoteSpeakers_;
    auto local = room_->localParticipant();
    // The local user counts as speaking only with an unmuted audio publication. With remote
    // speakers {a} and local user b, detected speech gives {a, b} while b is unmuted and {a} while
    // b is muted.
    if (localSpeaking_ && local && !localIdentity_.isEmpty()) {
        const auto pubs = local->publications();
        if (std::any_of(pubs.begin(), pubs.end(), [](const PublicationPtr& pub) { return isAudio(pub) && !pub->isMuted(); }))
            ids.insert(localIdentity_);
    }
    return ids;
}

QSet<QString> LiveKitVoiceRoom::computeLiveMics() const
{
    QSet<QString> ids;
    // One unmuted audio publication is enough, and a participant without publications is not live.
    auto live = [](const ParticipantPtr& p) {
        const auto pubs = p->publications();
        return std::any_of(pubs.begin(), pubs.end(), [](const PublicationPtr& pub) { return isAudio(pub) && !pub->isMuted(); });
    };
    if (auto local = room_->localParticipant(); local && live(local))
        ids.insert(local->identity());
    for (const auto& p : room_->remoteParticipants())
        if (live(p))
            ids.insert(p->identity());
    return ids;
}

ParticipantPtr LiveKitVoiceRoom::remoteByIdentity(const QString& identity) const
{
    // A linear search on each call, so no index has to follow joins and leaves. Callers must
    // expect null for someone who is not in the room.
    for (const auto& p : room_->remoteParticipants())
        if (p->identity() == identity)
            return p;
    return nullptr;
}

std::shared_ptr<TrackPublication> LiveKitVoiceRoom::localPublication(TrackSource source) const
{
    auto local = room_->localParticipant();
    if (!local)
        return nullptr;
    for (const auto& pub : local->publications())
        if (pub->source() == source)
            return pub;
    return nullptr;
}

// ---- level meter ------------------------------------------------------------------------------

void LiveKitVoiceRoom::moveLevelMeter(const std::shared_ptr<LocalMediaTrack>& track)
{
    // The old meter is stopped before the track is checked, so a null track simply switches
    // metering off.
    stopLevelMeter();
    if (!track)
        return;
    meter_ = track->createLevelMeter(7);
    if (!meter_)
        return;
    // Connected before start, so the first levels are not missed.
    meterListener_ = QObject::connect(meter_.get(), &AudioLevelMeter::levels, this, [this](const QVariantList& bars) {
        // Reduces the bars to their loudest value. Bars of 0.2, NaN and 1.3 skip the NaN, peak at
        // 1.3 and are emitted as 1.0; an empty list gives 0.
        double peak = 0;
        for (const QVariant& v : bars) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok && std::isfinite(d))
                peak = std::max(peak, d);
        }
        localAudioLevel_.add(std::clamp(peak, 0.0, 1.0));
    });
    meter_->start();
}

void LiveKitVoiceRoom::stopLevelMeter()
{
    // The listener is cut first, so stopping the meter cannot emit one more level. Calling this
    // without a meter does nothing, which lets the destructor and moveLevelMeter call it freely.
    QObject::disconnect(meterListener_);
    if (meter_) {
        meter_->stop();
        meter_.reset();
    }
}

// ---- watching ---------------------------------------------------------------------------------

QCoro::Task<void> LiveKitVoiceRoom::setWatchedUsers(QSet<QString> users, std::optional<QString> pinned)
{
    // A pin outside the watched set is replaced. Users {b, a} with pin c give pin a, and an empty
    // set gives no pin.
    if (!pinned || !users.contains(*pinned)) {
        // The first id in a stable order: sets have none of their own.
        QStringList sorted(users.begin(), users.end());
        sorted.sort();
        pinned = sorted.isEmpty() ? std::nullopt : std::optional<QString>(sorted.first());
    }
    // An unchanged choice ends here, without touching subscriptions or emitting.
    if (tracks_.watched == users && pinnedUserId_ == pinned)
        co_return;
    // Stored before any subscribing, because onVideoTrackSubscribed checks both values and would
    // at once give back a track that is not yet marked as wanted.
    tracks_.watched = users;
    pinnedUserId_ = pinned;
    const AliveToken alive = alive_.token();
    // A copy of the list, since participants may join or leave while the loop is suspended.
    const auto participants = room_->remoteParticipants();
    for (const auto& p : participants) {
        const QString id = p->identity();
        const bool watched = users.contains(id);
        for (const auto& pub : p->publications()) {
            try {
                if (pub->source() == TrackSource::ScreenShare) {
                    if (watched) {
                        // Without a track a subscription is requested, and the map is filled when
                        // the track arrives. A track already held raises no new event, so it is
                        // entered directly.
                        if (!pub->track())
                            co_await pub->setSubscribed(true);
                        else
                            tracks_.setScreen(id, pub->isMuted(), pub->track());
                    } else {
                        if (pub->track() && pub->subscriptionAllowed())
                            co_await pub->setSubscribed(false);
                        tracks_.removeScreen(id);
                    }
                } else if (pub->source() == TrackSource::ScreenShareAudio) {
                    // Several screens may be watched, but only the pinned user's stream audio is
                    // kept.
                    if (pinned && id == *pinned) {
                        if (!pub->track())
                            co_await pub->setSubscribed(true);
                    } else if (pub->track() && pub->subscriptionAllowed()) {
                        co_await pub->setSubscribed(false);
                    }
                }
            } catch (const std::exception&) {
                // Subscribe and unsubscribe failures are ignored.
            }
            // Checked after each publication, because any of the awaits above may outlast this
            // object and the next step uses its members.
            if (!alive)
                co_return;
        }
    }
    // One update after the whole pass, not one for each publication.
    emitScreens();
}

QCoro::Task<void> LiveKitVoiceRoom::watchScreenShares(QStringList userIds)
{
    // The first id is the pin: [b, a] pins b, although setWatchedUsers alone would choose a. The
    // order must be read here, before the list becomes a set.
    std::optional<QString> pinned = userIds.isEmpty() ? std::nullopt : std::optional<QString>(userIds.first());
    co_await setWatchedUsers(QSet<QString>(userIds.begin(), userIds.end()), pinned);
}

Subscription LiveKitVoiceRoom::listenRemoteCameraTracks(std::function<void(const TrackMap&)> fn)
{
    // The new listener first gets the map as it is now, in a microtask and so not from within this
    // call. The callback is copied for that before it is moved into the stream.
    scheduleMicrotask([fn, snapshot = tracks_.cameras] { fn(snapshot); });
    return remoteCameraTracks_.listen(std::move(fn));
}

Subscription LiveKitVoiceRoom::listenRemoteScreenTracks(std::function<void(const TrackMap&)> fn)
{
    // Taken by value, so the first delivery shows the screens as of this call even if the map
    // changes before the microtask runs.
    scheduleMicrotask([fn, snapshot = tracks_.screens] { fn(snapshot); });
    return remoteScreenTracks_.listen(std::move(fn));
}

} // namespace ch
