/*
 * Joins a media room, publishes the user's microphone, camera and screen, and reports who is
 * present, speaking and sharing. Commands are coroutines that act on the room client and its local
 * participant; what comes back goes out through event streams, with remote tracks sent as whole
 * maps. A screen share passes through several methods: it is published, its encoder is tuned, its
 * sender statistics are wired, and each non-empty sample becomes a debug record that also carries
 * what a slower probe found. Commands suspend, so the object or its participant can be gone when
 * they resume.
 */
#pragma once

#include "core/media/MediaEngine.h"
#include "core/media/RemoteVideoTracks.h"
#include "core/media/ScreenshareDebugStats.h"
#include "core/state/AliveToken.h"
#include "core/state/EventStream.h"
#include "core/voice/VoiceSettings.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace ch {

// The client's wrapper of one media room: server voice owns one, a direct-message call another.
// The same object is connected and disconnected call after call; per-person volumes and the
// local identity survive disconnects. All work runs on the UI thread.
class LiveKitVoiceRoom final : public QObject {
    Q_OBJECT
public:
    using Nothing = std::monostate;
    using TrackMap = QMap<QString, media::TrackPtr>;

    // The engine is kept as a reference and not owned, so it has to outlive this object.
    explicit LiveKitVoiceRoom(media::MediaEngine& engine, QObject* parent = nullptr);
    ~LiveKitVoiceRoom() override;

    // Camera 1280×720@30 1.7 Mbit/s; screen 1920×1080@15 2.5 Mbit/s without audio; microphone with
    // echo cancellation, noise suppression and gain control, capture kept while muted; vp8 with
    // simulcast and a vp8 backup; audio with DTX and RED; dynacast off.
    static media::RoomOptions roomOptions();

    // ---- connection (connect throws the room client's failure) ----
    QCoro::Task<void> connect(QString url, QString token);
    QCoro::Task<void> disconnect();
    QCoro::Task<void> setMicrophoneEnabled(bool enabled);
    QCoro::Task<void> setDeafened(bool on);
    QCoro::Task<void> setParticipantVolume(QString userId, double volume);
    QCoro::Task<void> setScreenShareVolume(QString userId, double volume);

    // The local participant doubles as the connection state: no separate flag is kept here, and
    // the publishing methods start from the same pointer.
    bool isConnected() const { return room_->localParticipant() != nullptr; }
    QString localIdentity() const { return localIdentity_; }
    bool deafened() const { return deafened_; }
    QMap<QString, double> participantVolumes() const { return participantVolumes_; }
    QSet<QString> currentRoster() const;

    EventStream<QSet<QString>>& roster() { return roster_; }
    EventStream<QSet<QString>>& activeSpeakers() { return activeSpeakers_; }
    EventStream<QSet<QString>>& liveMics() { return liveMics_; }
    EventStream<QString>& connectionQuality() { return connectionQuality_; }
    EventStream<double>& localAudioLevel() { return localAudioLevel_; }
    EventStream<Nothing>& onUnexpectedDisconnect() { return onUnexpectedDisconnect_; }
    EventStream<Nothing>& onScreenShareEnded() { return onScreenShareEnded_; }

    // Called when the stored input device has disappeared (the owner clears the stored choice).
    std::function<void()> onStaleInputDevice;

    // ---- publishing ----
    QCoro::Task<void> applyAudioSettings(VoiceSettings settings, ChannelVoiceConfig config, bool micEnabled);
    QCoro::Task<void> setCameraEnabled(bool enabled);
    QCoro::Task<void> switchCamera(QString deviceId);
    QCoro::Task<void> cycleCamera();
    QCoro::Task<QList<media::MediaDevice>> availableCameras();
    QCoro::Task<void> setScreenShareEnabled(bool enabled, std::optional<media::ScreenShareRequest> quality = std::nullopt);
    // Height comes before width here, while tuneScreenshareEncoder takes width first; both are
    // plain ints, so the compiler will not catch a swap. False means there was no video share or
    // no encoding to change, or it is the track's own answer.
    QCoro::Task<bool> updateScreenshareEncoding(qint64 maxBitrate, int fps, int height, int width);
    QStringList supportedPublishCodecs() const;
    // Enabling the camera does not fill this in; switchCamera does, once the switch has gone
    // through.
    std::optional<QString> cameraDeviceId() const { return cameraDeviceId_; }

    EventStream<media::TrackPtr>& localCameraTrack() { return localCameraTrack_; }
    EventStream<media::TrackPtr>& localScreenTrack() { return localScreenTrack_; }
    EventStream<media::ScreenshareDebugStats>& screenshareStats() { return screenshareStats_; }

    // ---- watching ----
    QCoro::Task<void> setWatchedUsers(QSet<QString> users, std::optional<QString> pinned);
    QCoro::Task<void> watchScreenShares(QStringList userIds);
    QSet<QString> watchedUsers() const { return tracks_.watched; }
    std::optional<QString> pinnedUserId() const { return pinnedUserId_; }
    // The current map at once (as the next microtask), then a snapshot after every change.
    Subscription listenRemoteCameraTracks(std::function<void(const TrackMap&)> fn);
    Subscription listenRemoteScreenTracks(std::function<void(const TrackMap&)> fn);

private:
    void registerHandlers();
    void removeHandlers(std::vector<QMetaObject::Connection>& handlers);
    QSet<QString> computeActiveSpeakers() const;
    QSet<QString> computeLiveMics() const;
    void emitActiveSpeakers() { activeSpeakers_.add(computeActiveSpeakers()); }
    void emitLiveMics() { liveMics_.add(computeLiveMics()); }
    void emitCameras() { remoteCameraTracks_.add(tracks_.cameras); }
    void emitScreens() { remoteScreenTracks_.add(tracks_.screens); }
    media::ParticipantPtr remoteByIdentity(const QString& identity) const;
    std::shared_ptr<media::TrackPublication> localPublication(media::TrackSource source) const;

    void onTrackSubscribed(const media::ParticipantPtr& p, const media::PublicationPtr& pub, const media::TrackPtr& track);
    void onVideoTrackSubscribed(const media::ParticipantPtr& p, const media::PublicationPtr& pub, const media::TrackPtr& track);
    void onPermissionsChanged(const media::ParticipantPtr& p, const media::ParticipantPermissions& before,
                              const media::ParticipantPermissions& now);
    void onLocalTrackPublishedOrUnpublished(const media::PublicationPtr& pub, bool published);
    void collectCamerasAtConnect();

    void moveLevelMeter(const std::shared_ptr<media::LocalMediaTrack>& track);
    void stopLevelMeter();

    QCoro::Task<void> publishInitialMicrophone();
    QCoro::Task<void> capCameraEncoder();
    QCoro::Task<void> tuneScreenshareEncoder(int targetWidth, int targetHeight, std::optional<qint64> maxBitrate,
                                             std::optional<int> fps);
    void wireScreenshareStats();
    void onSenderStats(const QList<media::SenderLayerStats>& layers);
    QCoro::Task<void> probeScreenshare(std::shared_ptr<media::LocalMediaTrack> track);

    // Runs an operation nobody waits for; a failure is logged.
    void detach(QCoro::Task<void> task, const char* what);

    media::MediaEngine& engine_;
    std::unique_ptr<media::MediaRoomClient> room_;
    // applyAudioSettings, tuneScreenshareEncoder and probeScreenshare take a token from it before
    // their first co_await. Testing the token after a resume tells them whether this object still
    // exists.
    AliveFlag alive_;

    QString localIdentity_;
    bool deafened_ = false;
    QMap<QString, double> participantVolumes_;
    QSet<QString> remoteSpeakers_;
    bool localSpeaking_ = false;

    std::unique_ptr<media::AudioLevelMeter> meter_;
    QMetaObject::Connection meterListener_;

    std::vector<QMetaObject::Connection> speakerHandlers_;
    std::vector<QMetaObject::Connection> audioTrackHandlers_;
    std::vector<QMetaObject::Connection> otherHandlers_;

    // publishing
    std::optional<QString> cameraDeviceId_;
    // Size last asked for the screen share, copied into each statistics record beside the frame
    // size the encoder reports.
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    // Kept so wireScreenshareStats can drop the connection to the former track before it attaches
    // to the next one.
    QMetaObject::Connection statsListener_;
    // Weak, so the statistics do not keep the track of a finished share alive; onSenderStats locks
    // it before starting a probe.
    std::weak_ptr<media::LocalMediaTrack> statsTrack_;
    // Totals and clock time of the last sample. Rates come from the difference between two
    // samples, so the first sample after wireScreenshareStats has no bitrate.
    std::optional<qint64> prevBytes_;
    std::optional<qint64> prevFrames_;
    std::optional<qint64> prevSampleMs_;
    // Values that take a call to the sender or the room client instead of arriving with a sample.
    // They are refreshed in the background, so a record shows the result of an earlier probe.
    struct Probe {
        std::optional<double> sourceFrameRate;
        std::optional<double> scaleDownBy;
        std::optional<qint64> availableOutgoingBitrate;
        std::optional<qint64> encodingMaxBitrate;
        std::optional<qint64> encodingMinBitrate;
    } probe_;
    // Keeps probes from overlapping: a sample that arrives while one is waiting starts no other.
    bool probing_ = false;
    // Raised each time the share's track is wired. A probe remembers the number it started with
    // and discards its result if the number has moved on, for example started at 3 and finished at
    // 4.
    quint64 statsGeneration_ = 0;

    // watching
    media::RemoteVideoTracks<media::MediaTrack> tracks_;
    std::optional<QString> pinnedUserId_;

    EventStream<QSet<QString>> roster_;
    EventStream<QSet<QString>> activeSpeakers_;
    EventStream<QSet<QString>> liveMics_;
    EventStream<QString> connectionQuality_;
    EventStream<double> localAudioLevel_;
    EventStream<Nothing> onUnexpectedDisconnect_;
    EventStream<Nothing> onScreenShareEnded_;
    EventStream<media::TrackPtr> localCameraTrack_;
    EventStream<media::TrackPtr> localScreenTrack_;
    EventStream<media::ScreenshareDebugStats> screenshareStats_;
    EventStream<TrackMap> remoteCameraTracks_;
    EventStream<TrackMap> remoteScreenTracks_;
};

} // namespace ch
