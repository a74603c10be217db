#pragma once

#include "core/media/LiveKitVoiceRoom.h"
#include "core/state/FutureProvider.h"
#include "core/state/Providers.h"
#include "features/common/VoiceContract.h"
#include "features/voice/VoiceProviders.h"

#include <optional>

namespace ch {

// The session view of server voice while it is connecting or connected.
VoiceSessionView serverSessionView(const VoiceChannelState& state, bool cameraOn);

// ---- the media tracks of server voice, passed on from the room while someone watches ----

// Holds the latest value of one of the room's streams.
template <class T>
class LatestValueNotifier final : public Notifier<T> {
public:
    explicit LatestValueNotifier(T initial) : Notifier<T>(std::move(initial)) {}
    void push(T value) { this->setState(std::move(value)); }
};

using TrackNotifier = LatestValueNotifier<media::TrackPtr>;
using TrackMapNotifier = LatestValueNotifier<LiveKitVoiceRoom::TrackMap>;
using ScreenshareStatsNotifier = LatestValueNotifier<std::optional<media::ScreenshareDebugStats>>;

namespace detail {
std::unique_ptr<TrackNotifier> buildLocalScreenTrack(Ref& ref);
std::unique_ptr<TrackNotifier> buildLocalCameraTrack(Ref& ref);
std::unique_ptr<TrackMapNotifier> buildRemoteScreens(Ref& ref);
std::unique_ptr<TrackMapNotifier> buildRemoteCameras(Ref& ref);
std::unique_ptr<ScreenshareStatsNotifier> buildScreenshareStats(Ref& ref);
QCoro::Task<int> buildServerCameraCount(Ref& ref);
std::optional<VoiceSessionView> buildVoiceSessionView(Ref& ref);
} // namespace detail

inline const NotifierProvider<TrackNotifier> localScreenTrackProvider{"localScreenTrackProvider",
                                                                      &detail::buildLocalScreenTrack, AutoDispose};
inline const NotifierProvider<TrackNotifier> localCameraTrackProvider{"localCameraTrackProvider",
                                                                      &detail::buildLocalCameraTrack, AutoDispose};
// User id -> the remote screen-share (camera) video track.
inline const NotifierProvider<TrackMapNotifier> voiceScreenShareProvider{"voiceScreenShareProvider",
                                                                         &detail::buildRemoteScreens, AutoDispose};
inline const NotifierProvider<TrackMapNotifier> voiceCameraProvider{"voiceCameraProvider", &detail::buildRemoteCameras,
                                                                    AutoDispose};
inline const NotifierProvider<ScreenshareStatsNotifier> voiceScreenshareStatsProvider{
    "voiceScreenshareStatsProvider", &detail::buildScreenshareStats, AutoDispose};
// 0 while the own camera is off; else the number of cameras.
inline const FutureProvider<int> serverCameraCountProvider{"serverCameraCountProvider", &detail::buildServerCameraCount,
                                                           AutoDispose};

// Server voice wins: its view while it is connecting or connected, else the call's.
inline const Provider<std::optional<VoiceSessionView>> voiceSessionViewProvider{"voiceSessionViewProvider",
                                                                                &detail::buildVoiceSessionView};

} // namespace ch
