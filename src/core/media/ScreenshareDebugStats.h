#pragma once

#include <QString>

#include <optional>

namespace ch::media {

// One sample of the own screen share's sender statistics.
struct ScreenshareDebugStats {
    qint64 sentBitrate = 0; // bit/s; 0 for the first sample
    std::optional<double> frameRate;
    std::optional<double> roundTripMs;
    std::optional<double> jitterMs;
    std::optional<qint64> nackCount;
    std::optional<qint64> pliCount;
    std::optional<qint64> firCount;
    std::optional<QString> codecMime;
    std::optional<QString> encoderImplementation;
    std::optional<QString> qualityLimitationReason;
    std::optional<int> frameWidth;
    std::optional<int> frameHeight;
    std::optional<double> sourceFrameRate;
    std::optional<int> targetWidth;
    std::optional<int> targetHeight;
    std::optional<double> scaleDownBy;
    std::optional<qint64> availableOutgoingBitrate;
    std::optional<qint64> encodingMaxBitrate;
    std::optional<qint64> encodingMinBitrate;
    bool operator==(const ScreenshareDebugStats&) const = default;
};

// What a screen share is started with (the chosen quality preset and source).
struct ScreenShareRequest {
    std::optional<QString> codec; // none or "auto": "vp8"
    int width = 1920;
    int height = 1080;
    int fps = 15;
    qint64 maxBitrate = 2'500'000;
    std::optional<QString> sourceId;
    bool captureAudio = false;
    bool operator==(const ScreenShareRequest&) const = default;
};

// The camera to switch to next: none with fewer than two; otherwise the one after the current
// (the first counts as current when there is none or it is unknown).
std::optional<QString> nextCameraDeviceId(const QStringList& deviceIds, const std::optional<QString>& currentId);

// The encoder's floor for a maximum bitrate: round(0.7 × max) within 500,000..max; none below
// 500,000 (the encoder keeps its own).
std::optional<qint64> screenshareMinBitrate(qint64 maxBitrate);

// The codecs offered for screen sharing from the engine's video sender codecs (MIME types):
// "auto", then each of vp8, vp9, h264, h265, av1 the engine has, once, in the engine's order;
// "auto", "h264", "vp8", "vp9", "av1" when it names none of them.
QStringList screenshareCodecChoices(const QStringList& senderMimeTypes);

} // namespace ch::media
