#include "platform/media_engine/EngineObjects.h"

#include <cstring>

namespace ch::engine {

namespace lk = livekit::proto;

namespace {

lk::FfiResponse send(const lk::FfiRequest& req)
{
    return FfiClient::instance().request(req);
}

uint64_t ptr(const void* p)
{
    return reinterpret_cast<uint64_t>(p);
}

void throwIfError(const std::string& error)
{
    if (!error.empty())
        throw MediaEngineError(error);
}

} // namespace

void Handle::reset()
{
    if (id_ && FfiClient::isLoaded())
        FfiClient::instance().dropHandle(id_);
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
    handle_ = Handle(send(req).new_audio_source().source().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no audio source");
}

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

void AudioProcessing::processCapture(int16_t* samples, int samplesPerChannel, int sampleRate, int channels)
{
    lk::FfiRequest req;
    auto* r = req.mutable_apm_process_stream();
    r->set_apm_handle(handle_.id());
    r->set_data_ptr(ptr(samples));
    r->set_size(uint32_t(samplesPerChannel * channels * 2));
    r->set_sample_rate(uint32_t(sampleRate));
    r->set_num_channels(uint32_t(channels));
    throwIfError(send(req).apm_process_stream().error());
}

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

Resampler::Resampler()
{
    lk::FfiRequest req;
    req.mutable_new_audio_resampler();
    handle_ = Handle(send(req).new_audio_resampler().resampler().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no resampler");
}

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
    const auto out = send(req).remix_and_resample().buffer();
    Handle owned(out.handle().id()); // the output buffer is the engine's until dropped
    const auto& info = out.info();
    const size_t count = size_t(info.samples_per_channel()) * info.num_channels();
    std::vector<int16_t> pcm(count);
    if (count && info.data_ptr())
        std::memcpy(pcm.data(), reinterpret_cast<const void*>(info.data_ptr()), count * sizeof(int16_t));
    return pcm;
}

VideoSource::VideoSource(int width, int height)
{
    lk::FfiRequest req;
    auto* r = req.mutable_new_video_source();
    r->set_type(lk::VIDEO_SOURCE_NATIVE);
    r->mutable_resolution()->set_width(uint32_t(width));
    r->mutable_resolution()->set_height(uint32_t(height));
    handle_ = Handle(send(req).new_video_source().source().handle().id());
    if (!handle_)
        throw MediaEngineError("the engine made no video source");
}

void VideoSource::captureRgba(const uint8_t* pixels, int width, int height, int stride, int64_t timestampUs)
{
    lk::FfiRequest req;
    auto* c = req.mutable_capture_video_frame();
    c->set_source_handle(handle_.id());
    auto* b = c->mutable_buffer();
    b->set_type(lk::RGBA);
    b->set_width(uint32_t(width));
    b->set_height(uint32_t(height));
    b->set_data_ptr(ptr(pixels));
    b->set_stride(uint32_t(stride));
    c->set_timestamp_us(timestampUs);
    c->set_rotation(lk::VIDEO_ROTATION_0);
    if (!send(req).has_capture_video_frame())
        throw MediaEngineError("the engine refused the video frame");
}

namespace {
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

bool setLocalTrackMuted(uint64_t trackHandle, bool muted)
{
    lk::FfiRequest req;
    req.mutable_local_track_mute()->set_track_handle(trackHandle);
    req.mutable_local_track_mute()->set_mute(muted);
    return send(req).local_track_mute().muted();
}

} // namespace ch::engine
