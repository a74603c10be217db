/*
 * Plays a media server in process: the engine hands out rooms, a room makes its local participant
 * on connect, and changes to participants and publications are reported through the room's
 * signals. Tests steer it with delays, failure switches and hooks, and read back counters and the
 * last options given. Joins, remote publications and subscriptions are signalled only while
 * `local_` exists; connecting creates it, and disconnecting or dropping the room clears it.
 * Connecting also empties the remote list, so the people to meet are added in `onJoin` or later.
 * Track ids and publication sids draw on one counter, `nextSid`.
 */
#include "core/media/fake/FakeMediaEngine.h"

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>

#include <stdexcept>

namespace ch::media::fake {

using namespace media;

namespace {

// The claims of a token shaped like a JWT (header.payload.signature, base64url).
QJsonObject claimsOf(const QString& token)
{
    // Text without exactly three dot-separated parts, or a payload that is not a JSON object,
    // gives an empty object, so callers see missing claims and have no error to handle.
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    const auto payload = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::Base64UrlEncoding);
    if (!payload)
        return {};
    return QJsonDocument::fromJson(*payload).object();
}

// A subject that is absent, not a string or empty counts as none, and `connect` then falls back to
// `localIdentity`.
std::optional<QString> subjectOf(const QString& token)
{
    const QJsonValue sub = claimsOf(token).value(QLatin1String("sub"));
    if (!sub.isString() || sub.toString().isEmpty())
        return std::nullopt;
    return sub.toString();
}

// Everything but the camera and the screen is audio, TrackSource::Unknown included.
TrackKind kindOf(TrackSource source)
{
    return source == TrackSource::Camera || source == TrackSource::ScreenShare ? TrackKind::Video : TrackKind::Audio;
}

// A list of pointers to a derived class does not convert to a list of base pointers, so the
// elements are converted one by one; both lists share the same objects.
template <class P>
QList<PublicationPtr> asPublications(const QList<std::shared_ptr<P>>& pubs)
{
    QList<PublicationPtr> out;
    for (const auto& p : pubs)
        out.append(p);
    return out;
}

} // namespace

std::unique_ptr<AudioLevelMeter> FakeLocalTrack::createLevelMeter(int bars)
{
    meterBars = bars;
    auto meter = std::make_unique<FakeLevelMeter>();
    // The caller owns the meter; `meter_` refers to the latest one made, so a second call replaces
    // it.
    meter_ = meter.get();
    return meter;
}

void FakeVideoPattern::addViewer()
{
    // Viewers are counted and only the first starts the timer. `fps` is read at that moment, so a
    // later change takes effect when the count next rises from zero.
    if (++viewers_ > 1)
        return;
    if (!timer_) {
        timer_ = new QTimer(owner_);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, owner_, [this] { draw(); });
    }
    // Whole milliseconds: 30 fps gives 1000 / 30 = 33. The lower bound of 1 keeps an fps of 0 from
    // dividing by zero.
    timer_->start(1000 / std::max(1, fps));
    // Draws at once, so the first viewer does not wait a whole interval for a picture.
    draw();
}

void FakeVideoPattern::removeViewer()
{
    // A removal without a matching add is ignored, which keeps the count from going negative. With
    // two viewers the first removal leaves 1 and drawing goes on; the second reaches 0 and stops
    // the timer.
    if (viewers_ == 0 || --viewers_ > 0)
        return;
    if (timer_)
        timer_->stop();
}

// Shows a given picture in place of the pattern. It counts as a made frame, so it also moves the
// animation of the next `draw` one step on; with viewers present, the next tick replaces it.
void FakeVideoPattern::push(const QImage& frame)
{
    frame_ = frame;
    ++framesMade_;
    emit_();
}

// Colour bars sliding sideways, a bouncing block and the sender's name: movement enough to see
// that pictures arrive, cheap enough for six at 1080p30.
void FakeVideoPattern::draw()
{
    const QSize frameSize = size.isValid() ? size : QSize(640, 360);
    // A fresh image when a viewer still holds the last one, else drawn over in place.
    if (frame_.size() != frameSize || !frame_.isDetached())
        frame_ = QImage(frameSize, QImage::Format_RGB32);
    static const QRgb bars[] = {0xFF7C4DFF, 0xFF00E676, 0xFFFFB74D, 0xFFED4245, 0xFF4FC3F7, 0xFFB9BBBE};
    const int w = frameSize.width();
    const int h = frameSize.height();
    // The lower bounds of 1 here and below keep the divisions and remainders valid for frames only
    // a few pixels wide or high.
    const int barW = std::max(1, w / 6);
    const int shift = (framesMade_ * 4) % std::max(1, barW * 6);
    QPainter painter(&frame_);
    for (int i = -1; i < 7; ++i)
        painter.fillRect(QRect(i * barW + shift % barW, 0, barW, h * 2 / 3), QColor::fromRgb(bars[(i + 6 + shift / barW) % 6]).darker(160));
    painter.fillRect(QRect(0, h * 2 / 3, w, h - h * 2 / 3), QColor(0x0F, 0x11, 0x17));
    const int block = std::max(1, h / 8);
    const int span = std::max(1, w - block);
    // The block runs right and then back: at 640x360 it is 45 wide, `span` is 595 and the cycle
    // 1190. After 100 frames `pos` is 600, past the span, so the block is drawn at 1190 - 600 =
    // 590.
    const int pos = (framesMade_ * 6) % (2 * span);
    painter.fillRect(QRect(pos < span ? pos : 2 * span - pos, h * 2 / 3 - block, block, block), Qt::white);
    // At a height of 24 the bottom strip is 24 - 16 = 8 pixels high, just enough for the smallest
    // font used; lower pictures get no label.
    if (h >= 24) {
        QFont font = painter.font();
        font.setPixelSize(std::max(8, h / 10));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, h * 2 / 3, w, h - h * 2 / 3), Qt::AlignCenter, label);
    }
    // Painting ends before the frame is announced, so viewers receive a finished image.
    painter.end();
    ++framesMade_;
    emit_();
}

QCoro::Task<void> FakePublication::setSubscribed(bool subscribed)
{
    (subscribed ? subscribeRequests : unsubscribeRequests)++;
    // The request is counted above even when it is not allowed, so tests can see attempts that had
    // no effect. The room's own `publishRemote` calls `subscribe` directly and passes neither this
    // check nor the counters.
    if (allowed)
        room_->subscribe(*this, subscribed);
    co_return;
}

QList<PublicationPtr> FakeParticipant::publications() const
{
    return asPublications(pubs);
}

QList<PublicationPtr> FakeLocalParticipant::publications() const
{
    return asPublications(pubs);
}

// The first publication of the source, or null when there is none.
std::shared_ptr<FakePublication> FakeLocalParticipant::publication(TrackSource source) const
{
    for (const auto& p : pubs)
        if (p->source() == source)
            return p;
    return nullptr;
}

std::shared_ptr<FakeLocalTrack> FakeLocalParticipant::trackOf(TrackSource source) const
{
    auto pub = publication(source);
    return pub ? std::dynamic_pointer_cast<FakeLocalTrack>(pub->track()) : nullptr;
}

// The publication is complete and listed before the signal goes out, so a slot that looks it up by
// source finds it with its track and mute state.
std::shared_ptr<FakePublication> FakeLocalParticipant::addPublication(std::shared_ptr<FakeLocalTrack> track, TrackSource source, bool muted)
{
    auto pub = std::make_shared<FakePublication>(room_, identity_, QStringLiteral("TR_L%1").arg(room_->nextSid++), track->kind(), source);
    pub->muted = muted;
    pub->setTrack(track);
    pubs.append(pub);
    emit room_->localTrackPublished(pub);
    return pub;
}

QCoro::Task<void> FakeLocalParticipant::setMicrophoneEnabled(bool enabled, AudioCaptureOptions capture, AudioPublishOptions publish)
{
    // With a microphone already published only the mute state changes, on publication and track
    // alike; the given options are ignored. The signal is sent even if the state was already the
    // same.
    if (auto pub = publication(TrackSource::Microphone)) {
        pub->muted = !enabled;
        trackOf(TrackSource::Microphone)->muted = !enabled;
        if (enabled)
            emit room_->trackUnmuted(room_->local(), pub);
        else
            emit room_->trackMuted(room_->local(), pub);
        co_return;
    }
    if (!enabled)
        co_return;
    lastMicCapture = capture;
    lastAudioPublish = publish;
    // `nextSid` is read here without advancing; `addPublication` advances it. With the counter at
    // 7, the track is "mic-7" and its publication "TR_L7".
    auto track = std::make_shared<FakeLocalTrack>(QStringLiteral("mic-%1").arg(room_->nextSid), TrackKind::Audio, capture.deviceId);
    addPublication(track, TrackSource::Microphone, false);
}

QCoro::Task<void> FakeLocalParticipant::setCameraEnabled(bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish)
{
    if (!enabled) {
        if (auto pub = publication(TrackSource::Camera))
            co_await unpublish(pub);
        co_return;
    }
    // Enabling a camera that is already published keeps the running track and does not record the
    // new options.
    if (publication(TrackSource::Camera))
        co_return;
    lastVideoCapture = capture;
    lastVideoPublish = publish;
    auto track = std::make_shared<FakeLocalTrack>(QStringLiteral("cam-%1").arg(room_->nextSid), TrackKind::Video, capture.deviceId);
    track->encodings = videoEncodings;
    addPublication(track, TrackSource::Camera, false);
}

QCoro::Task<void> FakeLocalParticipant::setScreenShareEnabled(bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish)
{
    // Disabling removes the publication instead of muting it, as for the camera.
    if (!enabled) {
        if (auto pub = publication(TrackSource::ScreenShare))
            co_await unpublish(pub);
        co_return;
    }
    lastVideoCapture = capture;
    lastVideoPublish = publish;
    auto track = std::make_shared<FakeLocalTrack>(QStringLiteral("screen-%1").arg(room_->nextSid), TrackKind::Video, capture.sourceId);
    track->encodings = videoEncodings;
    addPublication(track, TrackSource::ScreenShare, false);
}

QCoro::Task<std::shared_ptr<LocalMediaTrack>> FakeLocalParticipant::createMicrophoneTrack(AudioCaptureOptions capture)
{
    // The exception is held in the task and rethrown when the caller awaits it. A failed attempt
    // leaves `lastMicCapture` as it was.
    if (failingDevices.contains(capture.deviceId.value_or(QString())))
        throw std::runtime_error("the device cannot be opened");
    lastMicCapture = capture;
    // The counter advances here since nothing is published yet: "mic-7" published next gets the
    // sid "TR_L8".
    co_return std::make_shared<FakeLocalTrack>(QStringLiteral("mic-%1").arg(room_->nextSid++), TrackKind::Audio, capture.deviceId);
}

QCoro::Task<QList<std::shared_ptr<LocalMediaTrack>>> FakeLocalParticipant::createScreenTracks(VideoCaptureOptions capture)
{
    lastVideoCapture = capture;
    auto video = std::make_shared<FakeLocalTrack>(QStringLiteral("screen-%1").arg(room_->nextSid++), TrackKind::Video, capture.sourceId);
    video->encodings = videoEncodings;
    QList<std::shared_ptr<LocalMediaTrack>> out{video};
    if (capture.captureAudio)
        out.append(std::make_shared<FakeLocalTrack>(QStringLiteral("screen-audio-%1").arg(room_->nextSid++), TrackKind::Audio, std::nullopt));
    co_return out;
}

QCoro::Task<PublicationPtr> FakeLocalParticipant::publishAudio(std::shared_ptr<LocalMediaTrack> track, TrackSource source,
                                                               AudioPublishOptions options)
{
    if (failAudioPublish && source == TrackSource::Microphone) {
        // Cleared before the throw, so a retry succeeds. Other sources, such as screen audio,
        // neither fail nor use up the failure.
        failAudioPublish = false; // one failure
        throw std::runtime_error("publishing was refused");
    }
    lastAudioPublish = options;
    auto fake = std::dynamic_pointer_cast<FakeLocalTrack>(track);
    // A track muted before publishing is published muted; video below always starts unmuted.
    co_return addPublication(fake, source, fake->muted);
}

QCoro::Task<PublicationPtr> FakeLocalParticipant::publishVideo(std::shared_ptr<LocalMediaTrack> track, TrackSource source,
                                                               VideoPublishOptions options)
{
    lastVideoPublish = options;
    co_return addPublication(std::dynamic_pointer_cast<FakeLocalTrack>(track), source, false);
}

QCoro::Task<void> FakeLocalParticipant::unpublish(PublicationPtr publication)
{
    for (qsizetype i = 0; i < pubs.size(); ++i) {
        if (pubs[i] == publication) {
            // Taken out of the list before the signal, so slots no longer find it, while `pub`
            // keeps it alive until they return. An unknown publication sends no signal.
            auto pub = pubs.takeAt(i);
            emit room_->localTrackUnpublished(pub);
            break;
        }
    }
    co_return;
}

QCoro::Task<void> FakeRoom::connect(QString url, QString token)
{
    // Counted before the delay and the failure check, so pending and failed attempts are included.
    ++connects;
    lastUrl = url;
    lastToken = token;
    if (connectDelay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(connectDelay);
        co_await timer;
    }
    if (connectFailure)
        throw std::runtime_error(connectFailure->toStdString());
    const std::optional<QString> subject = identityFromToken ? subjectOf(token) : std::nullopt;
    local_ = std::make_shared<FakeLocalParticipant>(this, subject.value_or(localIdentity));
    remotes_.clear();
    // Runs after the local participant exists and the old remotes are gone, so what the hook adds
    // stays and is signalled.
    if (onJoin)
        onJoin(*this);
    if (identityFromToken)
        joinDemoPeers(token);
    co_return;
}

// A token of the local service may list people to meet in the room ("demo_peers": [{"sub",
// "name", "camera", "screenshare"}]); they join with a microphone, and a camera or a screen share
// when asked, and take turns speaking.
void FakeRoom::joinDemoPeers(const QString& token)
{
    const QJsonArray peers = claimsOf(token).value(QLatin1String("demo_peers")).toArray();
    QStringList speakers;
    for (const QJsonValue& value : peers) {
        const QJsonObject peer = value.toObject();
        const QString id = peer.value(QLatin1String("sub")).toString();
        // Skips entries without an id, the local user and people already in the room, since
        // `addParticipant` does not look for duplicates.
        if (id.isEmpty() || id == local_->identity() || participant(id))
            continue;
        // Must come before the publishing below: `subscribe` reads the name when it labels a video
        // track.
        peerNames.insert(id, peer.value(QLatin1String("name")).toString(id));
        addParticipant(id);
        publishRemote(id, TrackSource::Microphone);
        if (peer.value(QLatin1String("camera")).toBool())
            publishRemote(id, TrackSource::Camera);
        if (peer.value(QLatin1String("screenshare")).toBool())
            publishRemote(id, TrackSource::ScreenShare);
        speakers.append(id);
    }
    if (speakers.isEmpty())
        return;
    if (!demoSpeakers_)
        demoSpeakers_ = new QTimer(this);
    // Drops the handler of an earlier connect; otherwise each reconnect would add another one with
    // its own speaker list and turn.
    demoSpeakers_->disconnect();
    auto turn = std::make_shared<int>(0);
    QObject::connect(demoSpeakers_, &QTimer::timeout, this, [this, speakers, turn] {
        if (!local_)
            return demoSpeakers_->stop();
        // One slot more than there are speakers gives a pause: with two, the turns are first,
        // second, nobody, then the first again.
        const int i = (*turn)++ % (speakers.size() + 1);
        setSpeakers(i < speakers.size() ? QStringList{speakers[i]} : QStringList{});
    });
    demoSpeakers_->start(1800);
}

QCoro::Task<void> FakeRoom::disconnect()
{
    if (disconnectDelay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(disconnectDelay);
        co_await timer;
    }
    // Counted after the delay, unlike `connects`. The `disconnected` signal is not sent, as it
    // stands for a lost room; `onDisconnected` tells the engine instead.
    ++disconnects;
    if (demoSpeakers_)
        demoSpeakers_->stop();
    local_.reset();
    remotes_.clear();
    if (onDisconnected)
        onDisconnected();
    co_return;
}

QList<ParticipantPtr> FakeRoom::remoteParticipants() const
{
    QList<ParticipantPtr> out;
    for (const auto& p : remotes_)
        out.append(p);
    return out;
}

std::shared_ptr<FakeParticipant> FakeRoom::participant(const QString& identity) const
{
    for (const auto& p : remotes_)
        if (p->identity() == identity)
            return p;
    return nullptr;
}

std::shared_ptr<FakeParticipant> FakeRoom::addParticipant(const QString& identity)
{
    auto p = std::make_shared<FakeParticipant>(identity);
    remotes_.append(p);
    if (local_)
        emit participantConnected(p);
    return p;
}

void FakeRoom::removeParticipant(const QString& identity)
{
    auto p = participant(identity);
    if (!p)
        return;
    remotes_.removeAll(p);
    emit participantDisconnected(p);
}

// An unknown identity joins first, so the signals come in the order participant, publication,
// subscription.
std::shared_ptr<FakePublication> FakeRoom::publishRemote(const QString& identity, TrackSource source, bool muted)
{
    auto p = participant(identity);
    if (!p)
        p = addParticipant(identity);
    auto pub = std::make_shared<FakePublication>(this, identity, QStringLiteral("TR_%1").arg(nextSid++), kindOf(source), source);
    pub->muted = muted;
    p->pubs.append(pub);
    if (local_)
        emit trackPublished(p, pub);
    subscribe(*pub, true);
    return pub;
}

void FakeRoom::subscribe(FakePublication& publication, bool on)
{
    auto p = participant(publication.owner);
    if (!p)
        return;
    // Signals carry shared pointers, so the owning one is looked up from the reference. A
    // publication no longer listed, or already in the wanted state, changes nothing.
    std::shared_ptr<FakePublication> pub;
    for (const auto& candidate : p->pubs)
        if (candidate.get() == &publication)
            pub = candidate;
    if (!pub || on == pub->isSubscribed())
        return;
    if (on) {
        // Each subscription makes a new track with a new id, so holders comparing by identity see
        // a different one after resubscribing.
        auto track = std::make_shared<FakeRemoteTrack>(QStringLiteral("remote-%1").arg(nextSid++), pub->kind());
        track->pattern.label = peerNames.value(publication.owner, publication.owner);
        track->pattern.size = videoSize;
        pub->setTrack(track);
        if (local_)
            emit trackSubscribed(p, pub, pub->track());
    } else {
        // Held before it is cleared, because the signal must still carry the track that went away.
        const TrackPtr track = pub->track();
        pub->setTrack(nullptr);
        if (local_)
            emit trackUnsubscribed(p, pub, track);
    }
}

void FakeRoom::setRemoteMuted(const QString& identity, TrackSource source, bool muted)
{
    auto p = participant(identity);
    if (!p)
        return;
    for (const auto& pub : p->pubs) {
        if (pub->source() != source)
            continue;
        pub->muted = muted;
        if (muted)
            emit trackMuted(p, pub);
        else
            emit trackUnmuted(p, pub);
    }
}

void FakeRoom::setQuality(const QString& identity, ConnectionQuality quality)
{
    if (local_ && identity == local_->identity()) {
        local_->quality = quality;
        emit connectionQualityChanged(local_, quality);
    } else if (auto p = participant(identity)) {
        emit connectionQualityChanged(p, quality);
    }
}

void FakeRoom::setLocalPermissions(ParticipantPermissions permissions)
{
    if (!local_)
        return;
    // Copied before the overwrite, so the signal can carry both states.
    const ParticipantPermissions before = local_->perms;
    local_->perms = permissions;
    emit permissionsChanged(local_, before, permissions);
}

// Acts out losing the connection: the state is cleared first, so slots of `disconnected` already
// see no local participant. `disconnects` and `onDisconnected` are left alone, and the demo
// speaker timer stops itself at its next tick.
void FakeRoom::dropRoom()
{
    local_.reset();
    remotes_.clear();
    emit disconnected();
}

std::unique_ptr<MediaRoomClient> FakeMediaEngine::createRoom(RoomOptions options)
{
    auto room = std::make_unique<FakeRoom>(std::move(options));
    room->identityFromToken = identityFromToken;
    room->connectDelay = connectDelay;
    room->disconnectDelay = disconnectDelay;
    // The callback captures the engine, which must therefore outlive any disconnect of the room.
    room->onDisconnected = [this] { ++disconnectsCompleted; };
    lastRoom = room.get();
    rooms.append(room.get());
    // Runs last, so a test can override the settings copied above before the caller gets the room.
    if (onRoomCreated)
        onRoomCreated(*room);
    return room;
}

QCoro::Task<std::shared_ptr<LocalMediaTrack>> FakeMediaEngine::createLocalAudioTrack(AudioCaptureOptions capture)
{
    // Requests are recorded before the delay and the failure check, so failed ones are seen too.
    ++probes;
    captureRequests.append(capture);
    if (captureDelay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(captureDelay);
        co_await timer;
    }
    if (failProbe || failingCaptureDevices.contains(capture.deviceId.value_or(QString())))
        throw std::runtime_error("no capture device");
    if (onProbe)
        onProbe(*this);
    auto track = std::make_shared<FakeLocalTrack>(QStringLiteral("probe"), TrackKind::Audio, capture.deviceId);
    localTracks.append(track);
    co_return track;
}

} // namespace ch::media::fake
