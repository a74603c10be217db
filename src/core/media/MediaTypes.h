#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace ch::media {

enum class TrackKind { Audio, Video };
enum class TrackSource { Unknown, Camera, Microphone, ScreenShare, ScreenShareAudio };
enum class ConnectionQuality { Excellent, Good, Poor, Lost, Unknown };
enum class DegradationPreference { Balanced, MaintainFramerate, MaintainResolution, MaintainFramerateAndResolution };

// "excellent", "good", "poor", "lost" or "unknown".
QString connectionQualityName(ConnectionQuality quality);

// How the microphone is captured. No device means the system's default input.
struct AudioCaptureOptions {
    std::optional<QString> deviceId;
    bool echoCancellation = true;
    bool noiseSuppression = true;
    bool autoGainControl = true;
    bool highPassFilter = false;
    bool typingNoiseDetection = true;
    // Muting only disables the track: capture goes on, so unmuting is instant and the level
    // meter keeps hearing the microphone.
    bool keepCapturingWhileMuted = true;
    bool operator==(const AudioCaptureOptions&) const = default;
};

struct AudioPublishOptions {
    std::optional<qint64> maxBitrate; // bit/s
    bool dtx = true;
    bool red = true;
    bool preConnectBuffer = false;
    bool operator==(const AudioPublishOptions&) const = default;
};

// A camera or screen capture. `sourceId` picks the screen or window of a screen share.
struct VideoCaptureOptions {
    int width = 0;
    int height = 0;
    int fps = 0;
    qint64 maxBitrate = 0;
    std::optional<QString> deviceId;
    std::optional<QString> sourceId;
    bool captureAudio = false;
    bool frontCamera = true;
    bool operator==(const VideoCaptureOptions&) const = default;
};

struct VideoPublishOptions {
    QString codec = QStringLiteral("vp8");
    std::optional<qint64> maxBitrate;
    std::optional<double> maxFramerate;
    bool simulcast = true;
    QString backupCodec = QStringLiteral("vp8");
    std::optional<DegradationPreference> degradationPreference;
    bool operator==(const VideoPublishOptions&) const = default;
};

// The options a room client is made with and keeps for every connection.
struct RoomOptions {
    VideoCaptureOptions camera;
    VideoCaptureOptions screenShare;
    AudioCaptureOptions microphone;
    VideoPublishOptions videoPublish;
    AudioPublishOptions audioPublish;
    bool dynacast = false;
    bool operator==(const RoomOptions&) const = default;
};

// One encoding layer of a video sender, as read from and written to the engine.
struct SenderEncoding {
    std::optional<qint64> maxBitrate;
    std::optional<qint64> minBitrate;
    std::optional<double> maxFramerate;
    std::optional<double> scaleResolutionDownBy;
    std::optional<QSize> scaleResolutionDownTo;
    bool operator==(const SenderEncoding&) const = default;
};

// One layer of a sender statistics event.
struct SenderLayerStats {
    std::optional<qint64> bytesSent;
    std::optional<qint64> framesSent;
    std::optional<double> framesPerSecond;
    std::optional<double> roundTripTime; // seconds
    std::optional<double> jitter;        // seconds
    std::optional<qint64> nackCount;
    std::optional<qint64> pliCount;
    std::optional<qint64> firCount;
    QString codecMimeType;
    QString encoderImplementation;
    QString qualityLimitationReason;
    std::optional<int> frameWidth;
    std::optional<int> frameHeight;
};

// One entry of a connection's statistics report ("candidate-pair", "media-source", ...).
struct StatsEntry {
    QString type;
    QVariantMap values;
};

struct MediaDevice {
    QString id;
    QString label;
    bool operator==(const MediaDevice&) const = default;
};

struct ParticipantPermissions {
    bool canPublish = true;
    QList<TrackSource> canPublishSources; // empty: every source
    bool allowsMicrophone() const
    {
        return canPublish && (canPublishSources.isEmpty() || canPublishSources.contains(TrackSource::Microphone));
    }
    bool operator==(const ParticipantPermissions&) const = default;
};

} // namespace ch::media
