#pragma once

#include "core/media/MediaTypes.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QVariantList>

#include <memory>

namespace ch::media {

// A media track of the room client, local or remote. Tracks are shared objects: the room keeps
// them while published or subscribed, and holders compare them by identity.
class MediaTrack : public QObject {
    Q_OBJECT
public:
    virtual QString id() const = 0;
    virtual TrackKind kind() const = 0;

    // The latest picture of a video track, null before the first; `videoFrameChanged` tells of a
    // new one. Frames are implicitly shared: holders keep them without a copy.
    virtual QImage videoFrame() const { return {}; }
    // A video track makes pictures only while someone shows it.
    virtual void addVideoViewer() {}
    virtual void removeVideoViewer() {}
signals:
    void videoFrameChanged();
};

// The meter the level of a microphone track is read from: bar values 0..1 per update.
class AudioLevelMeter : public QObject {
    Q_OBJECT
public:
    virtual void start() = 0;
    virtual void stop() = 0;
signals:
    void levels(const QVariantList& bars);
};

class LocalMediaTrack : public MediaTrack {
    Q_OBJECT
public:
    virtual bool isMuted() const = 0;
    // Mute and unmute keep capturing.
    virtual QCoro::Task<void> mute() = 0;
    virtual QCoro::Task<void> unmute() = 0;
    virtual void stop() = 0;
    virtual QCoro::Task<void> switchDevice(QString deviceId) = 0;
    virtual QCoro::Task<void> setDegradationPreference(DegradationPreference preference) = 0;
    // The video sender's encodings (empty when the engine has none to show).
    virtual QCoro::Task<QList<SenderEncoding>> senderParameters() = 0;
    // True when the engine applied them.
    virtual QCoro::Task<bool> setSenderParameters(QList<SenderEncoding> encodings) = 0;
    // A meter on this (audio) track, with `bars` values per update, not yet started.
    virtual std::unique_ptr<AudioLevelMeter> createLevelMeter(int bars) = 0;
    // Plays this (audio) track's processed capture on the current output for as long as the
    // returned object lives; null when the engine cannot.
    virtual std::unique_ptr<QObject> createLoopback() { return nullptr; }
signals:
    void senderStats(const QList<ch::media::SenderLayerStats>& layers);
};

class RemoteMediaTrack : public MediaTrack {
    Q_OBJECT
public:
    // Playback of an audio track; a stopped track plays nothing until started.
    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
    // 1.0 unchanged, up to 2.0.
    virtual QCoro::Task<void> setVolume(double volume) = 0;
};

class TrackPublication : public QObject {
    Q_OBJECT
public:
    virtual QString sid() const = 0;
    virtual TrackKind kind() const = 0;
    virtual TrackSource source() const = 0;
    virtual bool isMuted() const = 0;
    // The track, or null (a remote one not subscribed).
    virtual std::shared_ptr<MediaTrack> track() const = 0;
    virtual bool isSubscribed() const = 0;
    virtual bool subscriptionAllowed() const = 0;
    // Remote publications only; the engine ignores a subscription the server does not allow.
    virtual QCoro::Task<void> setSubscribed(bool subscribed) = 0;
};

class Participant : public QObject {
    Q_OBJECT
public:
    virtual QString identity() const = 0;
    virtual QList<std::shared_ptr<TrackPublication>> publications() const = 0;
};

class LocalParticipant : public Participant {
    Q_OBJECT
public:
    virtual ParticipantPermissions permissions() const = 0;
    virtual ConnectionQuality connectionQuality() const = 0;
    // Enabling publishes a microphone track with `capture` when none is published, otherwise
    // unmutes it; disabling mutes it.
    virtual QCoro::Task<void> setMicrophoneEnabled(bool enabled, AudioCaptureOptions capture, AudioPublishOptions publish) = 0;
    virtual QCoro::Task<void> setCameraEnabled(bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish) = 0;
    virtual QCoro::Task<void> setScreenShareEnabled(bool enabled, VideoCaptureOptions capture, VideoPublishOptions publish) = 0;
    virtual QCoro::Task<std::shared_ptr<LocalMediaTrack>> createMicrophoneTrack(AudioCaptureOptions capture) = 0;
    // The screen's video track, then the system audio track when the capture asks for it.
    virtual QCoro::Task<QList<std::shared_ptr<LocalMediaTrack>>> createScreenTracks(VideoCaptureOptions capture) = 0;
    virtual QCoro::Task<std::shared_ptr<TrackPublication>> publishAudio(std::shared_ptr<LocalMediaTrack> track, TrackSource source,
                                                                        AudioPublishOptions options) = 0;
    virtual QCoro::Task<std::shared_ptr<TrackPublication>> publishVideo(std::shared_ptr<LocalMediaTrack> track, TrackSource source,
                                                                        VideoPublishOptions options) = 0;
    virtual QCoro::Task<void> unpublish(std::shared_ptr<TrackPublication> publication) = 0;
};

} // namespace ch::media
