#pragma once

// A media engine that plays a media server in process. Tests drive the server side (people
// joining and leaving, speaking, tracks published, muted and subscribed, connection quality,
// permissions, loss of the room) and read what the client did (published tracks, mutes, volumes,
// subscriptions, sender parameters). The client runs on it when CORVIDHALL_MEDIA_ENGINE=fake, for
// places without a media server: every connect succeeds, as the identity the token names.

#include "core/media/MediaEngine.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ch::media::fake {

class FakeLevelMeter final : public media::AudioLevelMeter {
    Q_OBJECT
public:
    void start() override { running = true; }
    void stop() override { running = false; }
    bool running = false;
};

// Makes the moving test pattern of a fake video track while someone shows it.
class FakeVideoPattern {
public:
    // `emitFrame` tells the track's viewers of a new picture.
    explicit FakeVideoPattern(QObject* owner, std::function<void()> emitFrame) : owner_(owner), emit_(std::move(emitFrame)) {}
    void addViewer();
    void removeViewer();
    void push(const QImage& frame);
    QImage frame() const { return frame_; }
    int viewers() const { return viewers_; }
    int framesMade() const { return framesMade_; }

    QString label;
    QSize size{640, 360};
    int fps = 30;

private:
    void draw();
    QObject* owner_;
    std::function<void()> emit_;
    QImage frame_;
    QTimer* timer_ = nullptr;
    int viewers_ = 0;
    int framesMade_ = 0;
};

class FakeLocalTrack final : public media::LocalMediaTrack {
    Q_OBJECT
public:
    FakeLocalTrack(QString id, media::TrackKind kind, std::optional<QString> device)
        : device(std::move(device)), pattern(this, [this] { emit videoFrameChanged(); }), id_(std::move(id)), kind_(kind)
    {
        pattern.label = this->device.value_or(QStringLiteral("camera"));
    }
    QString id() const override { return id_; }
    media::TrackKind kind() const override { return kind_; }
    QImage videoFrame() const override { return pattern.frame(); }
    void addVideoViewer() override { if (kind_ == media::TrackKind::Video) pattern.addViewer(); }
    void removeVideoViewer() override { if (kind_ == media::TrackKind::Video) pattern.removeViewer(); }
    bool isMuted() const override { return muted; }
    QCoro::Task<void> mute() override { muted = true; co_return; }
    QCoro::Task<void> unmute() override { muted = false; co_return; }
    void stop() override { stopped = true; }
    QCoro::Task<void> switchDevice(QString deviceId) override { device = deviceId; co_return; }
    QCoro::Task<void> setDegradationPreference(media::DegradationPreference p) override { degradation = p; co_return; }
    QCoro::Task<QList<media::SenderEncoding>> senderParameters() override { co_return QList(encodings); } // a copy: co_return of a member moves it out
    QCoro::Task<bool> setSenderParameters(QList<media::SenderEncoding> e) override
    {
        encodings = e;
        ++parameterWrites;
        co_return applyParameters;
    }
    std::unique_ptr<media::AudioLevelMeter> createLevelMeter(int bars) override;
    std::unique_ptr<QObject> createLoopback() override
    {
        auto loopback = std::make_unique<QObject>();
        loopback_ = loopback.get();
        return loopback;
    }

    // The meter made last, while it is alive.
    FakeLevelMeter* meter() const { return meter_.data(); }
    // The loopback made last, while it plays.
    bool loopbackPlaying() const { return !loopback_.isNull(); }
    void pushStats(const QList<media::SenderLayerStats>& layers) { emit senderStats(layers); }

    bool muted = false;
    bool stopped = false;
    std::optional<QString> device;
    std::optional<media::DegradationPreference> degradation;
    QList<media::SenderEncoding> encodings;
    int parameterWrites = 0;
    bool applyParameters = true;
    int meterBars = 0;
    FakeVideoPattern pattern;

private:
    QString id_;
    media::TrackKind kind_;
    QPointer<FakeLevelMeter> meter_;
    QPointer<QObject> loopback_;
};

// A received track. A video track shows a moving test pattern with its sender's name while it has
// viewers; tests may push pictures of their own.
class FakeRemoteTrack final : public media::RemoteMediaTrack {
    Q_OBJECT
public:
    FakeRemoteTrack(QString id, media::TrackKind kind)
        : pattern(this, [this] { emit videoFrameChanged(); }), id_(std::move(id)), kind_(kind) {}
    QString id() const override { return id_; }
    media::TrackKind kind() const override { return kind_; }
    QCoro::Task<void> start() override { playing = true; co_return; }
    QCoro::Task<void> stop() override { playing = false; co_return; }
    QCoro::Task<void> setVolume(double v) override { volume = v; co_return; }
    QImage videoFrame() const override { return pattern.frame(); }
    void addVideoViewer() override { if (kind_ == media::TrackKind::Video) pattern.addViewer(); }
    void removeVideoViewer() override { if (kind_ == media::TrackKind::Video) pattern.removeViewer(); }

    bool playing = true;
    double volume = 1.0;
    FakeVideoPattern pattern;

private:
    QString id_;
    media::TrackKind kind_;
};

class FakeRoom;

class FakePublication final : public media::TrackPublication {
    Q_OBJECT
public:
    FakePublication(FakeRoom* room, QString owner, QString sid, media::TrackKind kind, media::TrackSource source)
        : owner(std::move(owner)), room_(room), sid_(std::move(sid)), kind_(kind), source_(source) {}
    QString sid() const override { return sid_; }
    media::TrackKind kind() const override { return kind_; }
    media::TrackSource source() const override { return source_; }
    bool isMuted() const override { return muted; }
    media::TrackPtr track() const override { return track_; }
    bool isSubscribed() const override { return track_ != nullptr; }
    bool subscriptionAllowed() const override { return allowed; }
    QCoro::Task<void> setSubscribed(bool subscribed) override;

    void setTrack(media::TrackPtr t) { track_ = std::move(t); }

    QString owner;
    bool muted = false;
    bool allowed = true;
    int subscribeRequests = 0;
    int unsubscribeRequests = 0;

private:
    FakeRoom* room_;
    QString sid_;
    media::TrackKind kind_;
    media::TrackSource source_;
    media::TrackPtr track_;
};

class FakeParticipant final : public media::Participant {
    Q_OBJECT
public:
    explicit FakeParticipant(QString identity) : identity_(std::move(identity)) {}
    QString identity() const override { return identity_; }
    QList<media::PublicationPtr> publications() const override;
    QList<std::shared_ptr<FakePublication>> pubs;

private:
    QString identity_;
};

class FakeLocalParticipant final : public media::LocalParticipant {
    Q_OBJECT
public:
    FakeLocalParticipant(FakeRoom* room, QString identity) : room_(room), identity_(std::move(identity)) {}
    QString identity() const override { return identity_; }
    QList<media::PublicationPtr> publications() const override;
    media::ParticipantPermissions permissions() const override { return perms; }
    media::ConnectionQuality connectionQuality() const override { return quality; }
    QCoro::Task<void> setMicrophoneEnabled(bool enabled, media::AudioCaptureOptions capture, media::AudioPublishOptions publish) override;
    QCoro::Task<void> setCameraEnabled(bool enabled, media::VideoCaptureOptions capture, media::VideoPublishOptions publish) override;
    QCoro::Task<void> setScreenShareEnabled(bool enabled, media::VideoCaptureOptions capture, media::VideoPublishOptions publish) override;
    QCoro::Task<std::shared_ptr<media::LocalMediaTrack>> createMicrophoneTrack(media::AudioCaptureOptions capture) override;
    QCoro::Task<QList<std::shared_ptr<media::LocalMediaTrack>>> createScreenTracks(media::VideoCaptureOptions capture) override;
    QCoro::Task<media::PublicationPtr> publishAudio(std::shared_ptr<media::LocalMediaTrack> track, media::TrackSource source,
                                                   media::AudioPublishOptions options) override;
    QCoro::Task<media::PublicationPtr> publishVideo(std::shared_ptr<media::LocalMediaTrack> track, media::TrackSource source,
                                                   media::VideoPublishOptions options) override;
    QCoro::Task<void> unpublish(media::PublicationPtr publication) override;

    // The publication of a source, or null.
    std::shared_ptr<FakePublication> publication(media::TrackSource source) const;
    std::shared_ptr<FakeLocalTrack> trackOf(media::TrackSource source) const;

    QList<std::shared_ptr<FakePublication>> pubs;
    media::ParticipantPermissions perms;
    media::ConnectionQuality quality = media::ConnectionQuality::Unknown;
    // What the last publish asked for.
    std::optional<media::AudioCaptureOptions> lastMicCapture;
    std::optional<media::AudioPublishOptions> lastAudioPublish;
    std::optional<media::VideoCaptureOptions> lastVideoCapture;
    std::optional<media::VideoPublishOptions> lastVideoPublish;
    QList<media::SenderEncoding> videoEncodings; // given to new video tracks
    QSet<QString> failingDevices; // microphone capture fails on these ("" is the default device)
    bool failAudioPublish = false;

private:
    std::shared_ptr<FakePublication> addPublication(std::shared_ptr<FakeLocalTrack> track, media::TrackSource source, bool muted);
    FakeRoom* room_;
    QString identity_;
};

class FakeRoom final : public media::MediaRoomClient {
    Q_OBJECT
public:
    explicit FakeRoom(media::RoomOptions options) : options(std::move(options)) {}

    QCoro::Task<void> connect(QString url, QString token) override;
    QCoro::Task<void> disconnect() override;
    std::shared_ptr<media::LocalParticipant> localParticipant() const override { return local_; }
    QList<media::ParticipantPtr> remoteParticipants() const override;
    QStringList enabledPublishCodecs() const override { return publishCodecs; }
    QCoro::Task<void> setAudioOutputDevice(QString deviceId) override { outputDevice = deviceId; co_return; }
    QCoro::Task<QList<media::StatsEntry>> publisherStatsReport() override { co_return QList(statsReport); } // a copy: co_return of a member moves it out

    // ---- the server side ----
    std::shared_ptr<FakeParticipant> addParticipant(const QString& identity);
    void removeParticipant(const QString& identity);
    // Publishes a remote track; audio and camera tracks are subscribed at once (auto-subscribe),
    // as are screen shares (the client unsubscribes what it does not watch).
    std::shared_ptr<FakePublication> publishRemote(const QString& identity, media::TrackSource source, bool muted = false);
    void setRemoteMuted(const QString& identity, media::TrackSource source, bool muted);
    void setSpeakers(const QStringList& identities) { emit activeSpeakersChanged(identities); }
    void setLocalSpeaking(bool speaking) { emit localSpeakingChanged(speaking); }
    void setQuality(const QString& identity, media::ConnectionQuality quality);
    void setLocalPermissions(media::ParticipantPermissions permissions);
    void dropRoom();
    std::shared_ptr<FakeParticipant> participant(const QString& identity) const;
    std::shared_ptr<FakeLocalParticipant> local() const { return local_; }

    // Subscribes (a server answer to setSubscribed).
    void subscribe(FakePublication& publication, bool on);

    media::RoomOptions options;
    QString localIdentity = QStringLiteral("me");
    // Connect as the "sub" of a token shaped like a JWT, when it has one (else localIdentity).
    bool identityFromToken = false;
    // How long a connect takes.
    std::chrono::milliseconds connectDelay{0};
    // How long a disconnect takes (the room is left once it completes).
    std::chrono::milliseconds disconnectDelay{0};
    std::optional<QString> connectFailure;
    QStringList publishCodecs;
    QList<media::StatsEntry> statsReport;
    std::optional<QString> outputDevice;
    QString lastUrl;
    QString lastToken;
    int connects = 0;
    // Disconnects that have completed.
    int disconnects = 0;
    // Called when a disconnect completes.
    std::function<void()> onDisconnected;
    int nextSid = 1;
    // People already in the room when the client connects, with their publications.
    std::function<void(FakeRoom&)> onJoin;
    // The names drawn on the test pattern of each person's video (their identity otherwise).
    QHash<QString, QString> peerNames;
    QSize videoSize{640, 360};

private:
    void joinDemoPeers(const QString& token);
    std::shared_ptr<FakeLocalParticipant> local_;
    QList<std::shared_ptr<FakeParticipant>> remotes_;
    QTimer* demoSpeakers_ = nullptr;
};

class FakeMediaEngine : public media::MediaEngine {
    Q_OBJECT
public:
    std::unique_ptr<media::MediaRoomClient> createRoom(media::RoomOptions options) override;
    QCoro::Task<QList<media::MediaDevice>> audioInputs() override { ++inputQueries; co_return QList(inputs); } // a copy: co_return of a member moves it out
    QCoro::Task<QList<media::MediaDevice>> audioOutputs() override { ++outputQueries; co_return QList(outputs); } // a copy: co_return of a member moves it out
    QCoro::Task<QList<media::MediaDevice>> videoInputs() override { co_return QList(cameras); } // a copy: co_return of a member moves it out
    QCoro::Task<std::shared_ptr<media::LocalMediaTrack>> createLocalAudioTrack(media::AudioCaptureOptions capture) override;
    QCoro::Task<bool> setDeepFilterEnabled(bool enabled) override
    {
        deepFilterRequests.append(enabled);
        co_return false;
    }
    bool desktopCaptureAvailable() const override { return desktopCapture; }
    QCoro::Task<QStringList> videoSenderCodecs() override
    {
        if (failSenderCodecs)
            throw std::runtime_error("no sender capabilities");
        co_return QStringList(senderCodecs);
    }

    void changeDevices() { emit devicesChanged(); }
    void failDesktopCapture(const QString& why) { emit desktopCaptureError(why); }

    FakeRoom* lastRoom = nullptr;
    // Every room made, in order, while it lives (a session keeps several: voice, whisper rooms).
    QList<QPointer<FakeRoom>> rooms;
    // Called for every new room (tests prepare its server side here).
    std::function<void(FakeRoom&)> onRoomCreated;
    // Given to every room made from now on.
    bool identityFromToken = false;
    std::chrono::milliseconds connectDelay{0};
    std::chrono::milliseconds disconnectDelay{0};
    QList<media::MediaDevice> inputs;
    QList<media::MediaDevice> outputs;
    QList<media::MediaDevice> cameras;
    QList<bool> deepFilterRequests;
    bool desktopCapture = true;
    // What the real engine sends on this platform.
    QStringList senderCodecs{QStringLiteral("video/VP8"), QStringLiteral("video/H264"), QStringLiteral("video/AV1"),
                             QStringLiteral("video/VP9")};
    bool failSenderCodecs = false;
    // Disconnects completed by the rooms made by this engine.
    int disconnectsCompleted = 0;
    int inputQueries = 0;
    int outputQueries = 0;
    int probes = 0;
    bool failProbe = false;
    // Capture tracks made outside rooms: what was asked, how long each takes, the devices that
    // refuse ("" is the default device) and the tracks made.
    QList<media::AudioCaptureOptions> captureRequests;
    std::chrono::milliseconds captureDelay{0};
    QSet<QString> failingCaptureDevices;
    QList<std::shared_ptr<FakeLocalTrack>> localTracks;
    // Applied to the device lists when a probe runs (the engine "warms up").
    std::function<void(FakeMediaEngine&)> onProbe;
};

} // namespace ch::media::fake
