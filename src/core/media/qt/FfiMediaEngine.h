#pragma once

#include "core/media/MediaEngine.h"

#include <chrono>

class QMediaDevices;

namespace ch::media {

// The media engine of the running client: the vendor's native engine (loaded on the first
// request that needs it, never at start-up) with Qt Multimedia for the devices, microphone
// capture and playback. When the engine cannot be loaded, every room operation fails with a
// MediaEngineError saying why; the rest of the client runs on.
class FfiMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    FfiMediaEngine();

    std::unique_ptr<MediaRoomClient> createRoom(RoomOptions options) override;
    QCoro::Task<QList<MediaDevice>> audioInputs() override;
    QCoro::Task<QList<MediaDevice>> audioOutputs() override;
    QCoro::Task<QList<MediaDevice>> videoInputs() override;
    QCoro::Task<std::shared_ptr<LocalMediaTrack>> createLocalAudioTrack(AudioCaptureOptions capture) override;
    // There is no DeepFilterNet filter in this engine build: always false.
    QCoro::Task<bool> setDeepFilterEnabled(bool enabled) override;
    // The engine's interface has no query of its encoders: the codecs its publish request can
    // name (its schema's list, in that order) that have a software encoder.
    QCoro::Task<QStringList> videoSenderCodecs() override;
    // Screens can be captured where the client runs with a screen.
    bool desktopCaptureAvailable() const override;

    // How long a connect may take before it fails (per attempt; no retries).
    std::chrono::milliseconds connectTimeout{10000};

    // Ends the engine if it was loaded (at quit).
    static void shutDown();

private:
    void watchDevices();
    QMediaDevices* devices_ = nullptr;
};

} // namespace ch::media
