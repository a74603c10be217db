/*
 * Turns the room's media streams into providers and picks the session view to show. Each track or
 * statistics builder creates a notifier with an empty first value, subscribes it to one stream of
 * the room and gives it the subscription to own, so that both end together. The camera count and
 * the session view are then derived from the local camera track and the voice state.
 */
#include "features/voice/VoiceSessionView.h"

namespace ch {

VoiceSessionView serverSessionView(const VoiceChannelState& state, bool cameraOn)
{
    return {VoiceSessionKind::server, state.connecting, false, state.selfMuted, state.selfDeafened, cameraOn,
            state.selfScreensharing};
}

namespace detail {

namespace {

// A notifier holding the stream's latest value, subscribed while the provider lives.
template <class T>
std::unique_ptr<LatestValueNotifier<T>> follow(Ref& ref, EventStream<T>& stream, T initial)
{
    auto notifier = std::make_unique<LatestValueNotifier<T>>(std::move(initial));
    // The callback holds a bare pointer to the notifier; this is sound because the notifier owns
    // the subscription and so outlives it.
    notifier->own(stream.listen([n = notifier.get()](const T& value) { n->push(value); }));
    Q_UNUSED(ref);
    return notifier;
}

LiveKitVoiceRoom& roomOf(Ref& ref)
{
    // Reads without watching, so a new voice state does not rebuild the track providers and lose
    // their latest values.
    return ref.read(voiceNotifierProvider.notifier()).room();
}

} // namespace

std::unique_ptr<TrackNotifier> buildLocalScreenTrack(Ref& ref)
{
    return follow<media::TrackPtr>(ref, roomOf(ref).localScreenTrack(), nullptr);
}

std::unique_ptr<TrackNotifier> buildLocalCameraTrack(Ref& ref)
{
    return follow<media::TrackPtr>(ref, roomOf(ref).localCameraTrack(), nullptr);
}

std::unique_ptr<TrackMapNotifier> buildRemoteScreens(Ref& ref)
{
    auto notifier = std::make_unique<TrackMapNotifier>(LiveKitVoiceRoom::TrackMap{});
    notifier->own(roomOf(ref).listenRemoteScreenTracks([n = notifier.get()](const auto& map) { n->push(map); }));
    return notifier;
}

std::unique_ptr<TrackMapNotifier> buildRemoteCameras(Ref& ref)
{
    auto notifier = std::make_unique<TrackMapNotifier>(LiveKitVoiceRoom::TrackMap{});
    notifier->own(roomOf(ref).listenRemoteCameraTracks([n = notifier.get()](const auto& map) { n->push(map); }));
    return notifier;
}

std::unique_ptr<ScreenshareStatsNotifier> buildScreenshareStats(Ref& ref)
{
    auto notifier = std::make_unique<ScreenshareStatsNotifier>(std::nullopt);
    notifier->own(roomOf(ref).screenshareStats().listen(
        [n = notifier.get()](const media::ScreenshareDebugStats& stats) { n->push(stats); }));
    return notifier;
}

QCoro::Task<int> buildServerCameraCount(Ref& ref)
{
    // Watched before the first suspension, so the count is worked out again when the camera track
    // appears or goes. While it is off, the room is not asked for its devices.
    const bool cameraOn = ref.watch(localCameraTrackProvider) != nullptr;
    if (!cameraOn)
        co_return 0;
    const QList<media::MediaDevice> cameras = co_await ref.read(voiceNotifierProvider.notifier()).availableCameras();
    co_return int(cameras.size());
}

std::optional<VoiceSessionView> buildVoiceSessionView(Ref& ref)
{
    const VoiceChannelState& state = ref.watch(voiceNotifierProvider);
    // The DM call's view is watched only when server voice is idle, and the camera track only when
    // it is not.
    if (state.connected || state.connecting)
        return serverSessionView(state, ref.watch(localCameraTrackProvider) != nullptr);
    return ref.watch(dmCallSessionViewProvider);
}

} // namespace detail
} // namespace ch
