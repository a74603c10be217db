/*
 * Runs one call room on the native LiveKit engine: connecting, publishing the local microphone,
 * camera and screen, and following the remote participants. Requests go out as protobuf messages
 * through FfiClient, and the answers to the long-running ones are awaited by the async id in the
 * immediate response. Changes in the room arrive the other way, through onStreamEvent and
 * onRoomEvent, which first update the participant and publication lists and then emit the matching
 * signal. Engine objects are referred to by numeric handles, where 0 means none. connect() must
 * succeed before room events are taken, and clear() returns the client to the unconnected state.
 */
#include "core/media/qt/FfiRoomClient.h"

#include "core/media/MediaLog.h"
#include "core/media/qt/AudioPlayout.h"
#include "core/media/qt/EngineStats.h"
#include "core/media/qt/FfiVideoTracks.h"
#include "core/media/qt/MicrophoneCapture.h"
#include "platform/media_engine/EngineObjects.h"
#include "platform/media_engine/FfiClient.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ch::media {

namespace lk = livekit::proto;

namespace {

TrackSource sourceOf(lk::TrackSource s)
{
    switch (s) {
    case lk::SOURCE_CAMERA: return TrackSource::Camera;
    case lk::SOURCE_MICROPHONE: return TrackSource::Microphone;
    case lk::SOURCE_SCREENSHARE: return TrackSource::ScreenShare;
    case lk::SOURCE_SCREENSHARE_AUDIO: return TrackSource::ScreenShareAudio;
    // A source without a counterpart here becomes Unknown, so a value this switch does not list
    // still gives a defined result.
    default: return TrackSource::Unknown;
    }
}

lk::TrackSource engineSource(TrackSource s)
{
    switch (s) {
    case TrackSource::Camera: return lk::SOURCE_CAMERA;
    case TrackSource::Microphone: return lk::SOURCE_MICROPHONE;
    case TrackSource::ScreenShare: return lk::SOURCE_SCREENSHARE;
    case TrackSource::ScreenShareAudio: return lk::SOURCE_SCREENSHARE_AUDIO;
    // There is no default label, so a compiler that checks enum switches can point here when
    // TrackSource gains a value. Unknown leaves the switch and takes the return below it.
    case TrackSource::Unknown: break;
    }
    return lk::SOURCE_UNKNOWN;
}

ConnectionQuality qualityOf(lk::ConnectionQuality q)
{
    switch (q) {
    case lk::QUALITY_EXCELLENT: return ConnectionQuality::Excellent;
    case lk::QUALITY_GOOD: return ConnectionQuality::Good;
    case lk::QUALITY_POOR: return ConnectionQuality::Poor;
    case lk::QUALITY_LOST: return ConnectionQuality::Lost;
    }
    // Reached by a value outside the four cases; the switch has no default, so the fallback has to
    // stand after it.
    return ConnectionQuality::Unknown;
}

// Keeps one output entry per source the server lists, in the same order. Sources that sourceOf
// cannot map stay in the list as Unknown instead of being dropped: a camera followed by an
// unmapped source gives [Camera, Unknown].
ParticipantPermissions permissionsOf(const lk::ParticipantPermission& p)
{
    ParticipantPermissions out{p.can_publish(), {}};
    for (int s : p.can_publish_sources())
        out.canPublishSources.append(sourceOf(lk::TrackSource(s)));
    return out;
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

lk::VideoCodec engineCodec(const QString& name)
{
    // Lower-casing makes the match independent of case: "H264" and "h264" both select lk::H264.
    const QString n = name.toLower();
    if (n == QLatin1String("h264"))
        return lk::H264;
    if (n == QLatin1String("vp9"))
        return lk::VP9;
    if (n == QLatin1String("av1"))
        return lk::AV1;
    if (n == QLatin1String("h265"))
        return lk::H265;
    // Names that match none of the above fall back to VP8, so a misspelt codec still publishes,
    // without an error.
    return lk::VP8;
}

lk::DegradationPreference engineDegradation(DegradationPreference p)
{
    switch (p) {
    case DegradationPreference::Balanced: return lk::DEGRADATION_PREFERENCE_BALANCED;
    case DegradationPreference::MaintainFramerate: return lk::DEGRADATION_PREFERENCE_MAINTAIN_FRAMERATE;
    case DegradationPreference::MaintainResolution: return lk::DEGRADATION_PREFERENCE_MAINTAIN_RESOLUTION;
    case DegradationPreference::MaintainFramerateAndResolution: return lk::DEGRADATION_PREFERENCE_MAINTAIN_FRAMERATE_AND_RESOLUTION;
    }
    return lk::DEGRADATION_PREFERENCE_BALANCED;
}

// Sends a request and waits for the event that answers it. The immediate response carries just an
// async id, and each request type keeps it in a different sub-message, so the caller passes a
// small function that picks it out. That parameter is a plain function pointer: lambdas given here
// cannot capture anything. An error reported by the engine is a field inside the returned event,
// which the caller has to check itself.
QCoro::Task<std::shared_ptr<const lk::FfiEvent>> request(const lk::FfiRequest& req, uint64_t (*asyncId)(const lk::FfiResponse&),
                                                         std::chrono::milliseconds timeout = std::chrono::seconds(15))
{
    FfiClient& client = FfiClient::instance();
    const uint64_t id = asyncId(client.request(req));
    co_return co_await client.callback(id, timeout);
}

} // namespace

// ---- tracks -------------------------------------------------------------------------------------

class FfiLocalAudioTrack final : public LocalMediaTrack {
public:
    // The capture is built first because the engine track is created from its source. This relies
    // on capture_ being declared before track_, since members are initialised in order of
    // declaration, whatever the initialiser list says.
    explicit FfiLocalAudioTrack(const AudioCaptureOptions& options)
        : capture_(std::make_unique<MicrophoneCapture>(options)), track_(engine::createAudioTrack(QStringLiteral("microphone"), capture_->source()))
    {
    }
    QString id() const override { return track_.sid; }
    TrackKind kind() const override { return TrackKind::Audio; }
    bool isMuted() const override { return muted_; }
    QCoro::Task<void> mute() override
    {
        // muted_ takes the state the engine call returns rather than the state asked for, so
        // isMuted() follows the engine. The capture is not stopped by this.
        muted_ = engine::setLocalTrackMuted(track_.handle.id(), true);
        co_return;
    }
    QCoro::Task<void> unmute() override
    {
        muted_ = engine::setLocalTrackMuted(track_.handle.id(), false);
        co_return;
    }
    // Stops the microphone capture and nothing else: a publication of this track stays in the
    // participant's list until unpublish() is called.
    void stop() override { capture_->stop(); }
    // The running capture moves to the device; the track and its publication stay.
    QCoro::Task<void> switchDevice(QString deviceId) override
    {
        // An empty id means no particular device and is passed on as nullopt.
        capture_->switchDevice(deviceId.isEmpty() ? std::nullopt : std::optional<QString>(deviceId));
        co_return;
    }
    QCoro::Task<void> setDegradationPreference(DegradationPreference) override { co_return; }
    // The engine's interface has no sender parameters: nothing to read, nothing applied.
    QCoro::Task<QList<SenderEncoding>> senderParameters() override { co_return {}; }
    // The false tells the caller that the parameters were not applied.
    QCoro::Task<bool> setSenderParameters(QList<SenderEncoding>) override { co_return false; }
    std::unique_ptr<AudioLevelMeter> createLevelMeter(int bars) override
    {
        // The meter gets a plain pointer, as does the loopback below; the capture itself remains
        // owned by this track.
        return std::make_unique<CaptureLevelMeter>(capture_.get(), bars);
    }
    std::unique_ptr<QObject> createLoopback() override { return std::make_unique<CaptureLoopback>(capture_.get()); }
    uint64_t handle() const { return track_.handle.id(); }

private:
    // Keep this above track_: it must exist when track_ is initialised, and in destruction, which
    // runs in reverse, it goes after the track that was built on its source.
    std::unique_ptr<MicrophoneCapture> capture_;
    engine::LocalTrack track_;
    bool muted_ = false;
};

// Plays one remote audio track: the engine's frames (48 kHz stereo) into the shared playout,
// which mixes everyone, applies each person's volume (up to 2.0) and feeds the echo canceller.
class RemoteAudioPlayback {
public:
    // Asks the engine for frames at the playout's own rate and channel count, so nothing has to be
    // converted here. The engine stream comes first: if creating it throws, no playout stream has
    // been added.
    explicit RemoteAudioPlayback(uint64_t trackHandle)
        : stream_(trackHandle, AudioPlayout::kRate, AudioPlayout::kChannels), out_(AudioPlayout::instance().addStream())
    {
    }
    uint64_t stream() const { return stream_.handle(); }
    void frame(const lk::OwnedAudioFrameBuffer& buffer)
    {
        // Wrapped before the checks below, so that a rejected frame's handle goes through the same
        // wrapper as a played one. The samples are read while this object is alive.
        engine::Handle owned(buffer.handle().id());
        const auto& info = buffer.info();
        // A frame without data or in another format is dropped, because push() receives no format
        // and would take the samples for 48 kHz stereo.
        if (!info.data_ptr() || info.num_channels() != uint32_t(AudioPlayout::kChannels) ||
            info.sample_rate() != uint32_t(AudioPlayout::kRate))
            return;
        // The count is per channel, not the total: 10 ms at 48 kHz is 480 here, while the buffer
        // holds 960 interleaved 16-bit values for two channels.
        out_->push(reinterpret_cast<const int16_t*>(info.data_ptr()), int(info.samples_per_channel()));
    }
    void setEnabled(bool on) { out_->enabled = on; }
    void setVolume(double v) { out_->volume = v; }

private:
    engine::AudioStream stream_;
    std::shared_ptr<AudioPlayout::Stream> out_;
};

// A subscribed remote track. Two separate switches act on it: enable() addresses the track by its
// own handle and also switches the local playback, while sendPictures() addresses the publication
// and decides whether pictures are sent at all. onRoomEvent creates it on subscription.
class FfiRemoteTrack final : public RemoteMediaTrack {
public:
    // publicationHandle may be 0, for a track whose publication was not known; sendPictures() then
    // sends nothing. The body runs after all members are initialised, so sendPictures() can
    // already use publication_ here.
    FfiRemoteTrack(uint64_t handle, QString sid, TrackKind kind, uint64_t publicationHandle)
        : handle_(handle), sid_(std::move(sid)), kind_(kind), publication_(publicationHandle),
          viewers_(this, [this] { emit videoFrameChanged(); })
    {
        // A video track is paused by the server until someone shows it.
        if (kind_ == TrackKind::Video)
            sendPictures(false);
    }
    QString id() const override { return sid_; }
    TrackKind kind() const override { return kind_; }
    QImage videoFrame() const override { return viewers_.frame(); }
    void addVideoViewer() override
    {
        // The request to resume is handed over as a callback, so VideoViewers, which keeps track
        // of the viewers, decides when it is sent. Audio tracks ignore viewers.
        if (kind_ == TrackKind::Video)
            viewers_.add(handle_.id(), [this] { sendPictures(true); });
    }
    void removeVideoViewer() override
    {
        if (kind_ == TrackKind::Video)
            viewers_.remove([this] { sendPictures(false); });
    }
    QCoro::Task<void> start() override { co_await enable(true); }
    QCoro::Task<void> stop() override { co_await enable(false); }
    QCoro::Task<void> setVolume(double volume) override
    {
        volume_ = volume;
        // There is no playback on a video track, nor on an audio track whose playback could not be
        // created; the volume is then just stored.
        if (playback)
            playback->setVolume(volume);
        co_return;
    }
    uint64_t handle() const { return handle_.id(); }
    VideoStreamReader* videoReader() const { return viewers_.reader(); }
    // Not owned: the room's playbacks_ map holds the object, keyed by its stream handle. Null for
    // video tracks and where creating the playback failed.
    RemoteAudioPlayback* playback = nullptr;

private:
    // Switches the track in the engine and then its stream in the playout. In contrast to
    // sendPictures(), a MediaEngineError is not caught here and reaches whoever awaits start() or
    // stop(); the playout is then left as it was.
    QCoro::Task<void> enable(bool on)
    {
        lk::FfiRequest req;
        req.mutable_enable_remote_track()->set_track_handle(handle_.id());
        req.mutable_enable_remote_track()->set_enabled(on);
        FfiClient::instance().request(req);
        if (playback)
            playback->setEnabled(on);
        co_return;
    }
    // Asks the server to send or pause this track's pictures (the subscription stays).
    void sendPictures(bool on)
    {
        // A track kept without a known publication has handle 0 and cannot be addressed this way.
        if (!publication_)
            return;
        try {
            lk::FfiRequest req;
            req.mutable_enable_remote_track_publication()->set_track_publication_handle(publication_);
            req.mutable_enable_remote_track_publication()->set_enabled(on);
            FfiClient::instance().request(req);
        } catch (const MediaEngineError&) {
            // The room is gone: nothing to pause.
        }
    }
    engine::Handle handle_;
    QString sid_;
    TrackKind kind_;
    uint64_t publication_;
    double volume_ = 1.0;
    VideoViewers viewers_;
};

// FfiLocalAudioTrack is defined in this source file alone, so this function is how other code gets
// one, seen through the LocalMediaTrack interface.
std::shared_ptr<LocalMediaTrack> makeLocalAudioTrack(const AudioCaptureOptions& options)
{
    return std::make_shared<FfiLocalAudioTrack>(options);
}

// ---- publications and participants -------------------------------------------------------------

class FfiPublication final : public TrackPublication {
public:
    // Used for publications the engine reports with a handle of their own, which setSubscribed()
    // needs later. The details come from update(); track_ stays empty until a subscription brings
    // the track.
    FfiPublication(const lk::OwnedTrackPublication& owned, bool remote)
        : handle_(owned.handle().id()), remote_(remote)
    {
        update(owned.info());
    }
    // The form for the client's own publications: it keeps no engine handle and has remote_ false,
    // so setSubscribed() does nothing on it. The track is present from the start.
    FfiPublication(QString sid, TrackKind kind, TrackSource source, TrackPtr track)
        : sid_(std::move(sid)), kind_(kind), source_(source), track_(std::move(track)), remote_(false)
    {
    }
    // Copies the descriptive fields and leaves handle_ and track_ alone. A kind other than video
    // is taken as audio.
    void update(const lk::TrackPublicationInfo& info)
    {
        sid_ = qs(info.sid());
        kind_ = info.kind() == lk::KIND_VIDEO ? TrackKind::Video : TrackKind::Audio;
        source_ = sourceOf(info.source());
        muted_ = info.muted();
    }
    QString sid() const override { return sid_; }
    TrackKind kind() const override { return kind_; }
    TrackSource source() const override { return source_; }
    bool isMuted() const override { return muted_; }
    TrackPtr track() const override { return track_; }
    // Derived from the presence of a track instead of a flag of its own. setSubscribed() therefore
    // does not change it at once: it flips when the room handles the subscribed or unsubscribed
    // event and calls setTrack().
    bool isSubscribed() const override { return track_ != nullptr; }
    bool subscriptionAllowed() const override { return true; }
    QCoro::Task<void> setSubscribed(bool subscribed) override
    {
        // Subscribing makes sense just for a remote publication the engine gave a handle for;
        // local ones and those made up for a stray track return without a request.
        if (!remote_ || !handle_)
            co_return;
        lk::FfiRequest req;
        req.mutable_set_subscribed()->set_subscribe(subscribed);
        req.mutable_set_subscribed()->set_publication_handle(handle_.id());
        FfiClient::instance().request(req);
    }
    void setTrack(TrackPtr t) { track_ = std::move(t); }
    void setMuted(bool m) { muted_ = m; }
    uint64_t handle() const { return handle_.id(); }

private:
    engine::Handle handle_;
    QString sid_;
    TrackKind kind_ = TrackKind::Audio;
    TrackSource source_ = TrackSource::Unknown;
    bool muted_ = false;
    TrackPtr track_;
    bool remote_;
};

// A remote participant. The room fills and edits pubs directly while it handles events;
// publications() hands out a copy of the list as interface pointers, so a caller can walk it while
// the room changes the original.
class FfiParticipant final : public Participant {
public:
    FfiParticipant(uint64_t handle, QString identity) : handle_(handle), identity_(std::move(identity)) {}
    QString identity() const override { return identity_; }
    QList<PublicationPtr> publications() const override { return {pubs.begin(), pubs.end()}; }
    QList<std::shared_ptr<FfiPublication>> pubs;

private:
    engine::Handle handle_;
    QString identity_;
};

// The client's own side of the room: it creates tracks, publishes them and keeps the list of what
// is published. The signals for this are emitted on the room, which is why it holds a pointer back
// to the FfiRoomClient that created it.
class FfiLocalParticipant final : public LocalParticipant {
public:
    FfiLocalParticipant(FfiRoomClient* room, uint64_t handle, QString identity, ParticipantPermissions permissions)
        : room_(room), handle_(handle), identity_(std::move(identity)), permissions_(std::move(permissions))
    {
    }
    QString identity() const override { return identity_; }
    QList<PublicationPtr> publications() const override { return {pubs.begin(), pubs.end()}; }
    ParticipantPermissions permissions() const override { return permissions_; }
    ConnectionQuality connectionQuality() const override { return quality; }

    // Publishes the microphone the first time it is switched on; after that, off and on mute and
    // unmute the same publication. The capture and publish options matter just for that first
    // publish and are ignored while a microphone publication exists.
    QCoro::Task<void> setMicrophoneEnabled(bool enabled, AudioCaptureOptions capture, AudioPublishOptions publish) override
    {
        for (const auto& pub : pubs) {
            if (pub->source() != TrackSource::Microphone)
                continue;
            auto track = std::dynamic_pointer_cast<LocalMediaTrack>(pub->track());
            if (enabled)
                co_await track->unmute();
            else
                co_await track->mute();
            pub->setMuted(!enabled);
            co_return;
        }
        // Switching off a microphone that was not published is a no-op and opens no device.
        if (!enabled)
            co_return;
        auto track = co_await createMicrophoneTrack(capture);
        co_await publishAudio(track, TrackSource::Microphone, publish);
    }
    QCoro::Task<void> setCameraEnabled(bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish) override
    {
        co_await setVideoEnabled(TrackSource::Camera, enabled, capture, publish);
    }
    QCoro::Task<void> setScreenShareEnabled(bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish) override
    {
        co_await setVideoEnabled(TrackSource::ScreenShare, enabled, capture, publish);
    }
    QCoro::Task<std::shared_ptr<LocalMediaTrack>> createMicrophoneTrack(AudioCaptureOptions capture) override
    {
        co_return std::make_shared<FfiLocalAudioTrack>(capture);
    }
    // Returns a single video track even when system audio was asked for; the audio part is logged
    // and left out, not treated as an error.
    QCoro::Task<QList<std::shared_ptr<LocalMediaTrack>>> createScreenTracks(VideoCaptureOptions capture) override
    {
        QList<std::shared_ptr<LocalMediaTrack>> out{makeVideoTrack(TrackSource::ScreenShare, capture)};
        if (capture.captureAudio)
            qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] system audio cannot be captured here — sharing the screen without it";
        co_return out;
    }
    QCoro::Task<PublicationPtr> publishAudio(std::shared_ptr<LocalMediaTrack> track, TrackSource source,
                                             AudioPublishOptions options) override
    {
        // The request needs the engine's track handle, which the interface does not offer, so
        // tracks of other classes are refused before anything is sent.
        auto audio = std::dynamic_pointer_cast<FfiLocalAudioTrack>(track);
        if (!audio)
            throw MediaEngineError("not a track of this engine");
        lk::FfiRequest req;
        auto* r = req.mutable_publish_track();
        r->set_local_participant_handle(handle_.id());
        r->set_track_handle(audio->handle());
        auto* o = r->mutable_options();
        // Without a given bitrate the encoding message stays unset, leaving the choice to the
        // engine.
        if (options.maxBitrate)
            o->mutable_audio_encoding()->set_max_bitrate(uint64_t(*options.maxBitrate));
        o->set_dtx(options.dtx);
        o->set_red(options.red);
        o->set_preconnect_buffer(options.preConnectBuffer);
        o->set_source(engineSource(source));
        auto event = co_await request(req, [](const lk::FfiResponse& r) { return r.publish_track().async_id(); });
        const auto& cb = event->publish_track();
        // An engine failure arrives as a normal event with an error in it. Throwing here, before
        // the list is touched, means a failed publish leaves neither an entry in pubs nor a
        // signal.
        if (cb.has_error())
            throw MediaEngineError(cb.error());
        auto pub = std::make_shared<FfiPublication>(qs(cb.publication().info().sid()), TrackKind::Audio, source, track);
        // The track may have been muted before it was published, so its state is carried over to
        // the new publication.
        pub->setMuted(track->isMuted());
        pubs.append(pub);
        emit room_->localTrackPublished(pub);
        co_return pub;
    }
    QCoro::Task<PublicationPtr> publishVideo(std::shared_ptr<LocalMediaTrack> track, TrackSource source,
                                             VideoPublishOptions options) override
    {
        auto video = std::dynamic_pointer_cast<FfiLocalVideoTrack>(track);
        if (!video)
            throw MediaEngineError("not a video track of this engine");
        lk::FfiRequest req;
        auto* r = req.mutable_publish_track();
        r->set_local_participant_handle(handle_.id());
        r->set_track_handle(video->handle());
        auto* o = r->mutable_options();
        // When one limit is given, the other is filled in from the track, so both are sent
        // together. With maxFramerate 15, no maxBitrate and a track bitrate of 2000000, the
        // request carries 2000000 and 15. With neither given, the track's own values are used if
        // its bitrate is above 0; otherwise no encoding is set.
        if (options.maxBitrate || options.maxFramerate) {
            o->mutable_video_encoding()->set_max_bitrate(uint64_t(options.maxBitrate.value_or(video->maxBitrate)));
            o->mutable_video_encoding()->set_max_framerate(options.maxFramerate.value_or(video->fps));
        } else if (video->maxBitrate > 0) {
            o->mutable_video_encoding()->set_max_bitrate(uint64_t(video->maxBitrate));
            o->mutable_video_encoding()->set_max_framerate(video->fps);
        }
        o->set_video_codec(engineCodec(options.codec));
        o->set_simulcast(options.simulcast);
        o->set_source(engineSource(source));
        // The publish options win over the preference stored on the track; if neither has one, the
        // field is not sent.
        if (auto preference = options.degradationPreference ? options.degradationPreference : video->degradationPreference())
            o->set_degradation_preference(engineDegradation(*preference));
        auto event = co_await request(req, [](const lk::FfiResponse& r) { return r.publish_track().async_id(); });
        const auto& cb = event->publish_track();
        if (cb.has_error())
            throw MediaEngineError(cb.error());
        auto pub = std::make_shared<FfiPublication>(qs(cb.publication().info().sid()), TrackKind::Video, source, track);
        pub->setMuted(track->isMuted());
        // The publication is listed before localTrackPublished is emitted, so a slot that looks
        // through publications() finds it.
        pubs.append(pub);
        video->setPublished(true);
        // A capture that ends by itself (camera unplugged, shared window closed) takes its track down.
        QObject::connect(video.get(), &FfiLocalVideoTrack::captureEnded, room_,
                         [room = QPointer<FfiRoomClient>(room_), weak = std::weak_ptr<FfiPublication>(pub), source](const QString& why) {
                             if (room)
                                 room->videoCaptureEnded(weak.lock(), source, why);
                         });
        emit room_->localTrackPublished(pub);
        co_return pub;
    }
    QCoro::Task<void> unpublish(PublicationPtr publication) override
    {
        auto pub = std::dynamic_pointer_cast<FfiPublication>(publication);
        // A publication that is not in the list, for example one already unpublished, is ignored
        // without an error. This lets two paths ask for the same removal, such as a capture that
        // ended and a user switching the share off.
        if (!pub || !pubs.contains(pub))
            co_return;
        // Removed before the wait, so publication(source) stops finding it at once and a second
        // unpublish of it returns early.
        pubs.removeAll(pub);
        if (auto video = std::dynamic_pointer_cast<FfiLocalVideoTrack>(pub->track()))
            video->setPublished(false);
        lk::FfiRequest req;
        auto* r = req.mutable_unpublish_track();
        r->set_local_participant_handle(handle_.id());
        r->set_track_sid(pub->sid().toStdString());
        r->set_stop_on_unpublish(false); // the caller decides when the track stops
        auto event = co_await request(req, [](const lk::FfiResponse& r) { return r.unpublish_track().async_id(); });
        // Emitted even when the engine reports an error, because the entry has already left the
        // list; the error is thrown to the caller afterwards.
        emit room_->localTrackUnpublished(pub);
        if (event->unpublish_track().has_error())
            throw MediaEngineError(event->unpublish_track().error());
    }
    void setPermissions(ParticipantPermissions p) { permissions_ = std::move(p); }
    // Finds the first publication of a source, or null. setVideoEnabled() uses it to tell whether
    // the camera or the screen is already on.
    std::shared_ptr<FfiPublication> publication(TrackSource source) const
    {
        for (const auto& p : pubs)
            if (p->source() == source)
                return p;
        return nullptr;
    }

    QList<std::shared_ptr<FfiPublication>> pubs;
    ConnectionQuality quality = ConnectionQuality::Unknown;

private:
    std::shared_ptr<FfiLocalVideoTrack> makeVideoTrack(TrackSource source, const VideoCaptureOptions& capture)
    {
        // The conditional needs one common type, hence the explicit conversion of the camera
        // branch to the base pointer. A source other than Camera gets a screen capturer.
        std::unique_ptr<VideoCapturer> capturer = source == TrackSource::Camera
                                                      ? std::unique_ptr<VideoCapturer>(std::make_unique<CameraCapturer>(capture))
                                                      : makeScreenCapturer(capture);
        auto track = std::make_shared<FfiLocalVideoTrack>(source, std::move(capturer), capture);
        track->maxBitrate = capture.maxBitrate;
        // A frame rate of 0 or less is replaced by 30, so publishVideo() has a usable value when
        // it falls back to the track's fps.
        track->fps = capture.fps > 0 ? capture.fps : 30;
        return track;
    }
    // Camera and screen share on and off: on publishes a new track once, off unpublishes and
    // stops it.
    QCoro::Task<void> setVideoEnabled(TrackSource source, bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish)
    {
        auto existing = publication(source);
        if (!enabled) {
            if (!existing)
                co_return;
            // The track is fetched before unpublishing and stopped after it, since unpublish()
            // asks the engine not to stop it.
            auto track = std::dynamic_pointer_cast<LocalMediaTrack>(existing->track());
            co_await unpublish(existing);
            if (track)
                track->stop();
            co_return;
        }
        // Already on: the running track stays, and the new capture and publish options are not
        // applied to it.
        if (existing)
            co_return;
        auto track = makeVideoTrack(source, capture);
        try {
            co_await publishVideo(track, source, publish);
        } catch (...) {
            // The capturer was created for this attempt, so a failed publish must stop it here;
            // the error then goes on to the caller.
            track->stop();
            throw;
        }
    }

    FfiRoomClient* room_;
    engine::Handle handle_;
    QString identity_;
    ParticipantPermissions permissions_;
};

// ---- the room ---------------------------------------------------------------------------------

FfiRoomClient::FfiRoomClient(RoomOptions options, std::chrono::milliseconds connectTimeout)
    : options_(std::move(options)), connectTimeout_(connectTimeout)
{
}

// The event connection is cut first, so no stream event can reach the object while clear() takes
// its state apart.
FfiRoomClient::~FfiRoomClient()
{
    QObject::disconnect(events_);
    clear();
}

// Drops what belongs to the current room: audio playbacks, remote participants, the local
// participant and then the room handle. Used on destruction, on leaving, on a disconnect by the
// engine and before a new connection is stored. Repeating it drops no handle twice, because
// roomHandle_ is 0 after the first run.
void FfiRoomClient::clear()
{
    playbacks_.clear();
    remotes_.clear();
    local_.reset();
    // The isLoaded() test comes first because instance() loads the engine on first use, and a
    // teardown must not start it.
    if (roomHandle_ && FfiClient::isLoaded())
        FfiClient::instance().dropHandle(roomHandle_);
    roomHandle_ = 0;
}

// Joins a room and builds the participant lists from the engine's answer. Existing state is
// replaced just after a successful answer; a failed attempt throws before clear() and leaves it
// untouched. There are no retries here: a caller that wants another attempt calls again.
QCoro::Task<void> FfiRoomClient::connect(QString url, QString token)
{
    FfiClient& client = FfiClient::instance(); // loads the engine on the first connect
    // Connected once and kept for later connects; a second connection would deliver each event
    // twice.
    if (!events_)
        events_ = QObject::connect(&client, &FfiClient::streamEvent, this, &FfiRoomClient::onStreamEvent);
    lk::FfiRequest req;
    auto* c = req.mutable_connect();
    c->set_url(url.toStdString());
    c->set_token(token.toStdString());
    auto* o = c->mutable_options();
    o->set_auto_subscribe(true);
    o->set_dynacast(options_.dynacast);
    o->set_join_retries(0);
    o->set_connect_timeout_ms(uint64_t(connectTimeout_.count()));
    const uint64_t id = client.request(req).connect().async_id();
    // The engine answers by its own time-out; ours is a guard for an engine that never does.
    auto event = co_await client.callback(id, connectTimeout_ + std::chrono::seconds(5));
    const auto& cb = event->connect();
    if (cb.has_error())
        throw MediaEngineError(cb.error());
    const auto& result = cb.result();
    clear();
    // Set before the ready request at the end, since onStreamEvent() drops room events whose
    // handle differs from this one.
    roomHandle_ = result.room().handle().id();
    const auto& lp = result.local_participant();
    local_ = std::make_shared<FfiLocalParticipant>(this, lp.handle().id(), qs(lp.info().identity()),
                                                   lp.info().has_permission() ? permissionsOf(lp.info().permission())
                                                                              : ParticipantPermissions{});
    // Participants who are already in the room come with this answer, so no participantConnected
    // or trackPublished is emitted for them here; callers read them from remoteParticipants().
    for (const auto& pt : result.participants()) {
        auto p = std::make_shared<FfiParticipant>(pt.participant().handle().id(), qs(pt.participant().info().identity()));
        for (const auto& pub : pt.publications())
            p->pubs.append(std::make_shared<FfiPublication>(pub, true));
        remotes_.append(p);
    }
    // Room events are held by the engine until the client is ready for them.
    lk::FfiRequest ready;
    ready.mutable_ready_for_room_event()->set_room_handle(roomHandle_);
    // Sent last: the lists have to be complete, because events look up participants and
    // publications in them and skip unknown ones.
    client.request(ready);
}

// Leaves the room and waits at most 5 s for the engine to confirm. A MediaEngineError is swallowed
// so that the local state is cleared in that case too. Without a room it returns at once, and this
// method itself does not emit disconnected().
QCoro::Task<void> FfiRoomClient::disconnect()
{
    if (!roomHandle_)
        co_return;
    lk::FfiRequest req;
    req.mutable_disconnect()->set_room_handle(roomHandle_);
    try {
        co_await request(req, [](const lk::FfiResponse& r) { return r.disconnect().async_id(); }, std::chrono::seconds(5));
    } catch (const MediaEngineError&) {
        // Leaving a room that is already gone is done.
    }
    clear();
}

std::shared_ptr<LocalParticipant> FfiRoomClient::localParticipant() const
{
    return local_;
}

QList<ParticipantPtr> FfiRoomClient::remoteParticipants() const
{
    return {remotes_.begin(), remotes_.end()};
}

QCoro::Task<void> FfiRoomClient::setAudioOutputDevice(QString deviceId)
{
    // Everyone playing moves at once: the rooms share one playout.
    AudioPlayout::instance().setOutputDevice(deviceId);
    co_return;
}

QCoro::Task<QList<StatsEntry>> FfiRoomClient::publisherStatsReport()
{
    if (!roomHandle_)
        throw MediaEngineError("not connected");
    co_return statsEntries(co_await engine::publisherStats(roomHandle_));
}

// Called when a published camera or screen capture stops by itself. It logs the reason, reports a
// screen share through its signal and then removes the publication.
void FfiRoomClient::videoCaptureEnded(const PublicationPtr& publication, TrackSource source, const QString& why)
{
    qCWarning(lcVoiceRoom).noquote() << (source == TrackSource::Camera ? "[VoiceRoom] the camera ended —" : "[VoiceRoom] the screen capture ended —")
                                     << why;
    if (source == TrackSource::ScreenShare)
        emit screenCaptureEnded(why); // the share is stopped the way every capture error stops it
    // Tested after the signal, since a slot may have left the room by then. If a slot has already
    // unpublished the share, unpublish() finds it missing from the list and does nothing.
    if (!local_ || !publication)
        return;
    // The rest of the call goes on without the picture.
    [](std::shared_ptr<FfiLocalParticipant> local, PublicationPtr pub) -> QCoro::Task<void> {
        try {
            co_await local->unpublish(pub);
        } catch (const std::exception&) {
        }
    }(local_, publication);
}

// Looks among the remote participants only; an unknown identity gives null, which the event
// handlers use to skip the event.
std::shared_ptr<FfiParticipant> FfiRoomClient::remote(const std::string& identity) const
{
    const QString id = qs(identity);
    for (const auto& p : remotes_)
        if (p->identity() == id)
            return p;
    return nullptr;
}

// For events that can concern either side, such as mute and connection quality. The local
// participant is tried first, and the result may be null.
ParticipantPtr FfiRoomClient::anyParticipant(const std::string& identity) const
{
    if (local_ && local_->identity() == qs(identity))
        return local_;
    return remote(identity);
}

// Accepts a null participant, so event handlers can pass on a failed lookup unchecked. It returns
// the concrete class because handlers need setTrack() and setMuted(), which the interface does not
// show here.
std::shared_ptr<FfiPublication> FfiRoomClient::publicationOf(const ParticipantPtr& p, const std::string& sid) const
{
    if (!p)
        return nullptr;
    for (const auto& pub : p->publications())
        if (pub->sid() == qs(sid))
            return std::dynamic_pointer_cast<FfiPublication>(pub);
    return nullptr;
}

// Entry point for the events of the shared engine client. Each room client connected to it
// receives the events of other rooms too, so they are filtered here: room events by room handle,
// audio frames by stream handle.
void FfiRoomClient::onStreamEvent(const std::shared_ptr<const lk::FfiEvent>& event)
{
    if (event->has_room_event()) {
        // The second test matters before connecting and after clear(), when roomHandle_ is 0 and
        // an event with handle 0 would otherwise match.
        if (event->room_event().room_handle() == roomHandle_ && roomHandle_)
            onRoomEvent(event->room_event());
    } else if (event->has_audio_stream_event()) {
        const auto& e = event->audio_stream_event();
        auto it = playbacks_.find(e.stream_handle());
        // Frames of another room's streams are theirs to take.
        if (it != playbacks_.end() && e.has_frame_received())
            it->second->frame(e.frame_received().frame());
    }
}

// Applies one room event to the local picture of the room. Events about unknown participants are
// mostly skipped, and in the cases that change state the change comes before the signal, so slots
// see the new state.
void FfiRoomClient::onRoomEvent(const lk::RoomEvent& e)
{
    switch (e.message_case()) {
    case lk::RoomEvent::kParticipantConnected: {
        const auto& info = e.participant_connected().info();
        auto p = std::make_shared<FfiParticipant>(info.handle().id(), qs(info.info().identity()));
        remotes_.append(p);
        emit participantConnected(p);
        break;
    }
    case lk::RoomEvent::kParticipantDisconnected: {
        if (auto p = remote(e.participant_disconnected().participant_identity())) {
            remotes_.removeAll(p);
            emit participantDisconnected(p);
        }
        break;
    }
    case lk::RoomEvent::kActiveSpeakersChanged: {
        QStringList ids;
        bool localSpeaking = false;
        for (const auto& id : e.active_speakers_changed().participant_identities()) {
            // The local participant is reported by a signal of its own and left out of the list.
            // If "ann" is local and the speakers are "bob" and "ann", the signals carry ["bob"]
            // and true. Both are emitted for each event, so silence arrives as an empty list and
            // false.
            if (local_ && qs(id) == local_->identity())
                localSpeaking = true;
            else
                ids.append(qs(id));
        }
        emit activeSpeakersChanged(ids);
        emit localSpeakingChanged(localSpeaking);
        break;
    }
    case lk::RoomEvent::kConnectionQualityChanged: {
        const auto& q = e.connection_quality_changed();
        if (auto p = anyParticipant(q.participant_identity())) {
            // The quality is stored for the local participant alone; for remote ones it is passed
            // on in the signal and not kept.
            if (p == local_)
                local_->quality = qualityOf(q.quality());
            emit connectionQualityChanged(p, qualityOf(q.quality()));
        }
        break;
    }
    case lk::RoomEvent::kTrackPublished: {
        if (auto p = remote(e.track_published().participant_identity())) {
            auto pub = std::make_shared<FfiPublication>(e.track_published().publication(), true);
            p->pubs.append(pub);
            emit trackPublished(p, pub);
        }
        break;
    }
    case lk::RoomEvent::kTrackUnpublished: {
        auto p = remote(e.track_unpublished().participant_identity());
        // p may be null, but then publicationOf() returns null as well and p is not used. No
        // signal is emitted for this event.
        if (auto pub = publicationOf(p, e.track_unpublished().publication_sid()))
            p->pubs.removeAll(pub);
        break;
    }
    case lk::RoomEvent::kTrackSubscribed: {
        const auto& s = e.track_subscribed();
        auto p = remote(s.participant_identity());
        auto pub = publicationOf(p, s.track().info().sid());
        if (!p)
            break;
        const TrackKind kind = s.track().info().kind() == lk::KIND_VIDEO ? TrackKind::Video : TrackKind::Audio;
        // The publication handle lets the track pause and resume its pictures; 0 stands for no
        // known publication. For video, the constructor already sends the first pause request.
        auto track = std::make_shared<FfiRemoteTrack>(s.track().handle().id(), qs(s.track().info().sid()), kind,
                                                      pub ? pub->handle() : 0);
        if (!pub) {
            // The track's sid is its publication's in the engine; a stray track is still kept.
            pub = std::make_shared<FfiPublication>(qs(s.track().info().sid()), kind, TrackSource::Unknown, nullptr);
            p->pubs.append(pub);
        }
        pub->setTrack(track);
        if (kind == TrackKind::Audio) {
            try {
                auto playback = std::make_unique<RemoteAudioPlayback>(track->handle());
                // The track gets a plain pointer and the map the ownership. std::move is merely a
                // cast in the next statement, so stream() is still read from a valid object before
                // the assignment takes it over.
                track->playback = playback.get();
                playbacks_[playback->stream()] = std::move(playback);
            } catch (const MediaEngineError&) {
                // No playback for this track; the rest of the room goes on.
            }
        }
        // Emitted once the track is attached and its playback exists, so a slot that sets the
        // volume straight away reaches the playback.
        emit trackSubscribed(p, pub, track);
        break;
    }
    case lk::RoomEvent::kTrackUnsubscribed: {
        auto p = remote(e.track_unsubscribed().participant_identity());
        if (auto pub = publicationOf(p, e.track_unsubscribed().track_sid())) {
            // This copy keeps the track alive past setTrack(nullptr), so it can still be handed to
            // the signal.
            const TrackPtr track = pub->track();
            if (auto remoteTrack = std::dynamic_pointer_cast<FfiRemoteTrack>(track); remoteTrack && remoteTrack->playback) {
                // The map is keyed by stream handle and the track knows just the playback pointer,
                // hence the search. The break is required: erase() invalidates the iterator.
                for (auto it = playbacks_.begin(); it != playbacks_.end(); ++it)
                    if (it->second.get() == remoteTrack->playback) {
                        playbacks_.erase(it);
                        break;
                    }
                remoteTrack->playback = nullptr;
            }
            // The publication itself stays in the participant's list, now without a track, so
            // isSubscribed() becomes false while a later subscription can attach a new one.
            pub->setTrack(nullptr);
            emit trackUnsubscribed(p, pub, track);
        }
        break;
    }
    case lk::RoomEvent::kTrackMuted:
    case lk::RoomEvent::kTrackUnmuted: {
        // Both events share this branch, and the message that is present decides which pair of
        // fields is read. anyParticipant() is used because the server can mute the local
        // participant's tracks as well.
        const bool muted = e.has_track_muted();
        const std::string& who = muted ? e.track_muted().participant_identity() : e.track_unmuted().participant_identity();
        const std::string& sid = muted ? e.track_muted().track_sid() : e.track_unmuted().track_sid();
        auto p = anyParticipant(who);
        if (auto pub = publicationOf(p, sid)) {
            pub->setMuted(muted);
            if (muted)
                emit trackMuted(p, pub);
            else
                emit trackUnmuted(p, pub);
        }
        break;
    }
    case lk::RoomEvent::kParticipantPermissionChanged: {
        const auto& c = e.participant_permission_changed();
        if (local_ && qs(c.participant_identity()) == local_->identity() && c.has_permission()) {
            // Copied before the change, because the signal carries the old and the new permissions
            // side by side. Changes for other participants, or without a permission in them, are
            // ignored.
            const ParticipantPermissions before = local_->permissions();
            local_->setPermissions(permissionsOf(c.permission()));
            emit permissionsChanged(local_, before, local_->permissions());
        }
        break;
    }
    case lk::RoomEvent::kDisconnected:
        // Cleared before the signal: in a slot, localParticipant() is already null and
        // remoteParticipants() empty.
        clear();
        emit disconnected();
        break;
    default:
        break;
    }
}

} // namespace ch::media
