#include "core/media/fake/FakeMediaEngine.h"

#include <QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <stdexcept>

namespace ch::media::fake {

using namespace media;

namespace {

// The "sub" claim of a token shaped like a JWT (header.payload.signature, base64url).
std::optional<QString> subjectOf(const QString& token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto payload = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::Base64UrlEncoding);
    if (!payload)
        return std::nullopt;
    const QJsonValue sub = QJsonDocument::fromJson(*payload).object().value(QLatin1String("sub"));
    if (!sub.isString() || sub.toString().isEmpty())
        return std::nullopt;
    return sub.toString();
}

TrackKind kindOf(TrackSource source)
{
    return source == TrackSource::Camera || source == TrackSource::ScreenShare ? TrackKind::Video : TrackKind::Audio;
}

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
    meter_ = meter.get();
    return meter;
}

QCoro::Task<void> FakePublication::setSubscribed(bool subscribed)
{
    (subscribed ? subscribeRequests : unsubscribeRequests)++;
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
    if (failingDevices.contains(capture.deviceId.value_or(QString())))
        throw std::runtime_error("the device cannot be opened");
    lastMicCapture = capture;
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
        failAudioPublish = false; // one failure
        throw std::runtime_error("publishing was refused");
    }
    lastAudioPublish = options;
    auto fake = std::dynamic_pointer_cast<FakeLocalTrack>(track);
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
            auto pub = pubs.takeAt(i);
            emit room_->localTrackUnpublished(pub);
            break;
        }
    }
    co_return;
}

QCoro::Task<void> FakeRoom::connect(QString url, QString token)
{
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
    if (onJoin)
        onJoin(*this);
    co_return;
}

QCoro::Task<void> FakeRoom::disconnect()
{
    if (disconnectDelay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(disconnectDelay);
        co_await timer;
    }
    ++disconnects;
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
    std::shared_ptr<FakePublication> pub;
    for (const auto& candidate : p->pubs)
        if (candidate.get() == &publication)
            pub = candidate;
    if (!pub || on == pub->isSubscribed())
        return;
    if (on) {
        pub->setTrack(std::make_shared<FakeRemoteTrack>(QStringLiteral("remote-%1").arg(nextSid++), pub->kind()));
        if (local_)
            emit trackSubscribed(p, pub, pub->track());
    } else {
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
    const ParticipantPermissions before = local_->perms;
    local_->perms = permissions;
    emit permissionsChanged(local_, before, permissions);
}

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
    room->onDisconnected = [this] { ++disconnectsCompleted; };
    lastRoom = room.get();
    return room;
}

QCoro::Task<std::shared_ptr<LocalMediaTrack>> FakeMediaEngine::createLocalAudioTrack(AudioCaptureOptions capture)
{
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
