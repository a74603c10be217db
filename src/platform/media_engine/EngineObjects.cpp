/*
 * Drives the engine's audio, video, track and statistics calls by filling a protobuf request,
 * passing it to the shared FfiClient and unpacking the reply. Constructors keep the id from the
 * reply in a Handle and throw when it is 0, so construction ends with an engine object or an
 * exception. Samples and pixels travel as raw addresses, so the caller's memory must stay valid
 * until the request returns. The awaited audio capture and the statistics first receive an async
 * id, then co_await the callback for it with a limit of 5 seconds. Streams additionally claim
 * their id with the client and unclaim it before the handle is dropped.
 */
#include "platform/media_engine/EngineObjects.h"

#include <algorithm>
#include <cstring>

namespace ch::engine {

namespace lk = livekit::proto;

namespace {

lk::FfiResponse send(const lk::FfiRequest& req)
{
    return FfiClient::instance().request(req);
}

// The address crosses as a plain integer, which keeps nothing alive: the buffer behind it has to
// outlive the request that carries it.
uint64_t ptr(const void* p)
{
    return reinterpret_cast<uint64_t>(p);
}

// An empty string means success, which is also what protobuf returns for an error field that was
// not set.
void throwIfError(const std::string& error)
{
    if (!error.empty())
        throw MediaEngineError(error);
}

} // namespace

void Handle::reset()
{
    // Without a loaded client the id is only forgotten, so a handle destroyed late does not call
    // instance() just to release itself.
    if (id_ && FfiClient::isLoaded())
        FfiClient::instance().dropHandle(id_);
    // Clearing the id makes a second reset, or the destructor after a reset, do nothing.
    id_ = 0;
}

AudioSource::AudioSource(int sampleRate, int channels, int queueMs) : rate_(sampleRate), channels_(channels)
{
    lk::FfiRequest req;
    auto* r = req.mutable_new_audio_source();
    r->set_type(lk::AUDIO_SOURCE_NATIVE);
    // Processing runs in AudioProcessing, where the client chooses it.
    r->mutable_options()->set_echo_cancellation(false);
    r->mutable_options()->set_noise_suppression(false);
    r->mutable_options()->set_auto_gain_control(false);
    r->set_sample_rate(uint32_t(sampleRate));
    r->set_num_channels(uint32_t(channels));
    r->set_queue_size_ms(uint32_t(queueMs));
    // A reply without a source reads as id 0 through protobuf's defaults, so the check below also
    // covers a missing answer.
    handle_ = Handle(send(req).new_audio_source().source().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no audio source");
}

// Sends the frame with the rate and channel count given at construction; only the length may vary
// between calls. The count is per channel: 10 ms of 48 kHz stereo is 480, not 960. The returned id
// identifies the engine's later callback, which is where an error would be reported, so a caller
// that ignores it does not hear of one.
uint64_t AudioSource::captureNoWait(const int16_t* samples, int samplesPerChannel)
{
    lk::FfiRequest req;
    auto* r = req.mutable_capture_audio_frame();
    r->set_source_handle(handle_.id());
    auto* b = r->mutable_buffer();
    b->set_data_ptr(ptr(samples));
    b->set_num_channels(uint32_t(channels_));
    b->set_sample_rate(uint32_t(rate_));
    b->set_samples_per_channel(uint32_t(samplesPerChannel));
    // The engine copies the frame before the request returns.
    return send(req).capture_audio_frame().async_id();
}

QCoro::Task<void> AudioSource::capture(const int16_t* samples, int samplesPerChannel)
{
    // The samples are read only inside this call; after the co_await below just the id matters.
    const uint64_t id = captureNoWait(samples, samplesPerChannel);
    auto event = co_await FfiClient::instance().callback(id, std::chrono::seconds(5));
    throwIfError(event->capture_audio_frame().error());
}

AudioProcessing::AudioProcessing(bool echoCancellation, bool gainControl, bool highPass, bool noiseSuppression)
{
    lk::FfiRequest req;
    auto* r = req.mutable_new_apm();
    r->set_echo_canceller_enabled(echoCancellation);
    r->set_gain_controller_enabled(gainControl);
    r->set_high_pass_filter_enabled(highPass);
    r->set_noise_suppression_enabled(noiseSuppression);
    handle_ = Handle(send(req).new_apm().apm().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no audio processing");
}

// Sends the address of the caller's buffer, which the engine overwrites with the processed
// samples. A failure is thrown in the same call, with no callback to wait for.
void AudioProcessing::processCapture(int16_t* samples, int samplesPerChannel, int sampleRate, int channels)
{
    lk::FfiRequest req;
    auto* r = req.mutable_apm_process_stream();
    r->set_apm_handle(handle_.id());
    r->set_data_ptr(ptr(samples));
    // The size is in bytes, 2 per 16-bit sample: 480 samples per channel in stereo make 480 * 2 *
    // 2 = 1920.
    r->set_size(uint32_t(samplesPerChannel * channels * 2));
    r->set_sample_rate(uint32_t(sampleRate));
    r->set_num_channels(uint32_t(channels));
    throwIfError(send(req).apm_process_stream().error());
}

// Takes the same buffer layout as processCapture but goes to the reverse stream of the same engine
// object, so both directions must use one AudioProcessing for the canceller to relate them.
void AudioProcessing::processPlayback(int16_t* samples, int samplesPerChannel, int sampleRate, int channels)
{
    lk::FfiRequest req;
    auto* r = req.mutable_apm_process_reverse_stream();
    r->set_apm_handle(handle_.id());
    r->set_data_ptr(ptr(samples));
    r->set_size(uint32_t(samplesPerChannel * channels * 2));
    r->set_sample_rate(uint32_t(sampleRate));
    r->set_num_channels(uint32_t(channels));
    throwIfError(send(req).apm_process_reverse_stream().error());
}

void AudioProcessing::setStreamDelay(int delayMs)
{
    lk::FfiRequest req;
    // Repeated mutable_ calls return the same submessage, so both fields end up in one request.
    req.mutable_apm_set_stream_delay()->set_apm_handle(handle_.id());
    req.mutable_apm_set_stream_delay()->set_delay_ms(delayMs);
    throwIfError(send(req).apm_set_stream_delay().error());
}

Resampler::Resampler()
{
    lk::FfiRequest req;
    // The call is needed though no field is set: it selects which request this is, and without it
    // the message would be empty.
    req.mutable_new_audio_resampler();
    handle_ = Handle(send(req).new_audio_resampler().resampler().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no resampler");
}

// Returns the converted frame as a vector of its own, interleaved in outChannels. It is empty when
// the engine's reply describes no samples, so callers should expect a result of any length,
// including zero.
std::vector<int16_t> Resampler::remix(const int16_t* samples, int samplesPerChannel, int channels, int sampleRate, int outChannels,
                                      int outRate)
{
    lk::FfiRequest req;
    auto* r = req.mutable_remix_and_resample();
    r->set_resampler_handle(handle_.id());
    auto* b = r->mutable_buffer();
    b->set_data_ptr(ptr(samples));
    b->set_num_channels(uint32_t(channels));
    b->set_sample_rate(uint32_t(sampleRate));
    b->set_samples_per_channel(uint32_t(samplesPerChannel));
    r->set_num_channels(uint32_t(outChannels));
    r->set_sample_rate(uint32_t(outRate));
    // Copied by value, because the reply it comes from is a temporary that ends with this
    // statement.
    const auto out = send(req).remix_and_resample().buffer();
    Handle owned(out.handle().id()); // the output buffer is the engine's until dropped
    const auto& info = out.info();
    // Total samples over all channels: 160 per channel in stereo give 320 values, or 640 bytes to
    // copy.
    const size_t count = size_t(info.samples_per_channel()) * info.num_channels();
    std::vector<int16_t> pcm(count);
    // The copy has to happen while `owned` is alive, since the engine's memory may go once the
    // handle is dropped at return.
    if (count && info.data_ptr())
        std::memcpy(pcm.data(), reinterpret_cast<const void*>(info.data_ptr()), count * sizeof(int16_t));
    return pcm;
}

// Describes a single-plane picture without copying it; `data` stays the caller's and must outlive
// the result. The stride is in bytes per row, so RGBA at 1280x720 with a stride of 5120 has a size
// of 5120 * 720 = 3686400.
VideoPlanes VideoPlanes::packed(lk::VideoBufferType type, const uint8_t* data, int width, int height, int stride)
{
    VideoPlanes p;
    p.type = type;
    p.width = width;
    p.height = height;
    p.planes[0] = {data, stride, stride * height};
    p.planeCount = 1;
    return p;
}

namespace {

void describe(const VideoPlanes& picture, lk::VideoBufferInfo* b)
{
    b->set_type(picture.type);
    b->set_width(uint32_t(picture.width));
    b->set_height(uint32_t(picture.height));
    b->set_data_ptr(ptr(picture.planes[0].data));
    b->set_stride(uint32_t(picture.planes[0].stride));
    // Packed pictures are fully described by the pointer and stride above. Planar ones list every
    // plane as a component, the first included, so its address is sent twice.
    if (picture.planeCount > 1) {
        for (int i = 0; i < picture.planeCount; ++i) {
            auto* c = b->add_components();
            c->set_data_ptr(ptr(picture.planes[size_t(i)].data));
            c->set_stride(uint32_t(picture.planes[size_t(i)].stride));
            c->set_size(uint32_t(picture.planes[size_t(i)].size));
        }
    }
}

} // namespace

// The reverse of describe(): the result points into the engine's memory and owns nothing, so it is
// valid only while the handle of that buffer is held.
VideoPlanes planesOf(const lk::VideoBufferInfo& info)
{
    VideoPlanes p;
    p.type = info.type();
    p.width = int(info.width());
    p.height = int(info.height());
    if (info.components_size() > 0) {
        // Clamped to the three slots of the array; a fourth component, such as an alpha plane, is
        // left out.
        p.planeCount = std::min(info.components_size(), int(p.planes.size()));
        for (int i = 0; i < p.planeCount; ++i) {
            const auto& c = info.components(i);
            p.planes[size_t(i)] = {reinterpret_cast<const uint8_t*>(c.data_ptr()), int(c.stride()), int(c.size())};
        }
    } else {
        // No components means one packed plane, and planeCount keeps its default of 1. The size is
        // derived from the stride, since this branch has no size field to read.
        const int stride = int(info.stride());
        p.planes[0] = {reinterpret_cast<const uint8_t*>(info.data_ptr()), stride, stride * p.height};
    }
    return p;
}

VideoSource::VideoSource(int width, int height, bool screencast)
{
    lk::FfiRequest req;
    auto* r = req.mutable_new_video_source();
    r->set_type(lk::VIDEO_SOURCE_NATIVE);
    r->mutable_resolution()->set_width(uint32_t(width));
    r->mutable_resolution()->set_height(uint32_t(height));
    r->set_is_screencast(screencast);
    handle_ = Handle(send(req).new_video_source().source().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no video source");
}

// Sends one picture and throws if it is empty or the reply is not of the matching kind. The size
// is taken from the picture, not from the resolution given at construction.
void VideoSource::capture(const VideoPlanes& picture, int64_t timestampUs)
{
    // Checked before the casts to unsigned, where a width of -1 would become 4294967295.
    if (!picture.planes[0].data || picture.width <= 0 || picture.height <= 0)
        throw MediaEngineError("an empty picture");
    lk::FfiRequest req;
    auto* c = req.mutable_capture_video_frame();
    c->set_source_handle(handle_.id());
    describe(picture, c->mutable_buffer());
    c->set_timestamp_us(timestampUs);
    c->set_rotation(lk::VIDEO_ROTATION_0);
    if (!send(req).has_capture_video_frame())
        throw MediaEngineError("the engine refused the video frame");
}

VideoBuffer convertVideo(const VideoPlanes& picture, lk::VideoBufferType to)
{
    lk::FfiRequest req;
    auto* r = req.mutable_video_convert();
    describe(picture, r->mutable_buffer());
    r->set_dst_type(to);
    r->set_flip_y(false);
    // A copy rather than a reference, because the message is read several times after the
    // temporary reply is gone.
    const auto res = send(req).video_convert();
    throwIfError(res.error());
    if (!res.has_buffer())
        throw MediaEngineError("the engine did not convert the picture");
    // The planes point into the buffer the handle owns, so the two must stay together: dropping
    // the handle leaves the pointers dangling.
    return {Handle(res.buffer().handle().id()), planesOf(res.buffer().info())};
}

// Opens a stream on a track the caller keeps owning; only the new stream's handle is held here.
VideoStream::VideoStream(uint64_t trackHandle, lk::VideoBufferType format, int queueFrames)
{
    lk::FfiRequest req;
    auto* r = req.mutable_new_video_stream();
    r->set_track_handle(trackHandle);
    r->set_type(lk::VIDEO_STREAM_NATIVE);
    r->set_format(format);
    r->set_normalize_stride(true);
    r->set_queue_size_frames(uint32_t(queueFrames));
    handle_ = Handle(send(req).new_video_stream().stream().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no video stream");
    // Claimed only after the check above. If the constructor throws, the destructor does not run,
    // so no id is unclaimed that was not claimed.
    FfiClient::instance().claimStream(handle_.id());
}

VideoStream::~VideoStream()
{
    // The member handle_ is destroyed after this body, so the id is unclaimed while the stream
    // still exists in the engine.
    if (FfiClient::isLoaded())
        FfiClient::instance().unclaimStream(handle_.id());
}

// The rate and channel count are the wanted output format and need not match those of the track.
// Claiming follows the same order as in VideoStream.
AudioStream::AudioStream(uint64_t trackHandle, int sampleRate, int channels)
{
    lk::FfiRequest req;
    auto* r = req.mutable_new_audio_stream();
    r->set_track_handle(trackHandle);
    r->set_type(lk::AUDIO_STREAM_NATIVE);
    r->set_sample_rate(uint32_t(sampleRate));
    r->set_num_channels(uint32_t(channels));
    handle_ = Handle(send(req).new_audio_stream().stream().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no audio stream");
    FfiClient::instance().claimStream(handle_.id());
}

AudioStream::~AudioStream()
{
    if (FfiClient::isLoaded())
        FfiClient::instance().unclaimStream(handle_.id());
}

// Requests the statistics of one track and resumes when the callback with the same async id
// arrives. An engine error is thrown to whoever awaits the task.
QCoro::Task<std::vector<lk::RtcStats>> trackStats(uint64_t trackHandle)
{
    lk::FfiRequest req;
    req.mutable_get_stats()->set_track_handle(trackHandle);
    FfiClient& client = FfiClient::instance();
    const uint64_t id = client.request(req).get_stats().async_id();
    auto event = co_await client.callback(id, std::chrono::seconds(5));
    const auto& cb = event->get_stats();
    throwIfError(cb.error());
    // Copied out because `cb` refers into the event, which is released when the coroutine ends.
    co_return std::vector<lk::RtcStats>(cb.stats().begin(), cb.stats().end());
}

QCoro::Task<std::vector<lk::RtcStats>> publisherStats(uint64_t roomHandle)
{
    lk::FfiRequest req;
    req.mutable_get_session_stats()->set_room_handle(roomHandle);
    FfiClient& client = FfiClient::instance();
    const uint64_t id = client.request(req).get_session_stats().async_id();
    auto event = co_await client.callback(id, std::chrono::seconds(5));
    const auto& cb = event->get_session_stats();
    // The answer holds either an error or a result, so the error is ruled out before the result is
    // read.
    if (cb.has_error())
        throw MediaEngineError(cb.error());
    // Only the publisher's half of the session result is returned.
    const auto& stats = cb.result().publisher_stats();
    co_return std::vector<lk::RtcStats>(stats.begin(), stats.end());
}

namespace {
// Takes ownership of the engine's track through the Handle, which makes LocalTrack movable but not
// copyable. The check comes after the Handle is built, as an id of 0 owns nothing and needs no
// release.
LocalTrack toLocalTrack(const lk::OwnedTrack& t)
{
    LocalTrack out{Handle(t.handle().id()), QString::fromStdString(t.info().sid()), QString::fromStdString(t.info().name())};
    if (!out.handle)
        throw MediaEngineError("the engine made no track");
    return out;
}
} // namespace

LocalTrack createAudioTrack(const QString& name, const AudioSource& source)
{
    lk::FfiRequest req;
    req.mutable_create_audio_track()->set_name(name.toStdString());
    // The source is passed by id and stays owned by the caller's object; the returned track does
    // not hold it.
    req.mutable_create_audio_track()->set_source_handle(source.handle());
    return toLocalTrack(send(req).create_audio_track().track());
}

LocalTrack createVideoTrack(const QString& name, const VideoSource& source)
{
    lk::FfiRequest req;
    req.mutable_create_video_track()->set_name(name.toStdString());
    req.mutable_create_video_track()->set_source_handle(source.handle());
    return toLocalTrack(send(req).create_video_track().track());
}

// Returns the state from the engine's reply, which callers should use instead of assuming that
// `muted` took effect.
bool setLocalTrackMuted(uint64_t trackHandle, bool muted)
{
    lk::FfiRequest req;
    req.mutable_local_track_mute()->set_track_handle(trackHandle);
    req.mutable_local_track_mute()->set_mute(muted);
    return send(req).local_track_mute().muted();
}

} // namespace ch::engine
