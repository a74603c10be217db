/*
 * Decodes the audio of a clip held in memory and reduces it to a length and a list of peak levels.
 * FFmpeg pulls the bytes through readPacket and seekTo, which share one position in a Reader.
 * analyseClip opens the container, picks an audio stream and sends its packets to a decoder; the
 * drain step measures the decoded frames with level(). Early exits go through failWith, and the
 * owners declared along the way release the FFmpeg objects in reverse order.
 */
#include "devservice/world/ClipAnalysis.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ch::devservice {
namespace {

// Points at the caller's array without copying it, so the array must outlive the AVIOContext that
// reads through this.
struct Reader {
    const QByteArray* bytes;
    qint64 pos = 0;
};

int readPacket(void* opaque, uint8_t* buf, int size)
{
    auto* r = static_cast<Reader*>(opaque);
    const qint64 left = r->bytes->size() - r->pos;
    // The end must be reported as AVERROR_EOF, since FFmpeg does not accept 0 as an end marker
    // from a read callback.
    if (left <= 0)
        return AVERROR_EOF;
    const int n = int(std::min<qint64>(left, size));
    std::memcpy(buf, r->bytes->constData() + r->pos, size_t(n));
    r->pos += n;
    return n;
}

int64_t seekTo(void* opaque, int64_t offset, int whence)
{
    auto* r = static_cast<Reader*>(opaque);
    const qint64 size = r->bytes->size();
    // AVSEEK_FORCE is a flag that may be combined with the mode, so it is masked off first.
    // AVSEEK_SIZE only asks for the length and leaves the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: r->pos = offset; break;
    case SEEK_CUR: r->pos += offset; break;
    case SEEK_END: r->pos = size + offset; break;
    default: return -1;
    }
    // Keeps the position inside the array, which readPacket relies on for its pointer arithmetic.
    // A seek past the end lands on the end, and the next read reports end of file.
    r->pos = std::clamp<qint64>(r->pos, 0, size);
    return r->pos;
}

// The absolute level of sample `i` of channel `ch`, 0..1, in any of FFmpeg's plain formats.
double level(const AVFrame* f, AVSampleFormat format, int channels, int ch, int i)
{
    const bool planar = av_sample_fmt_is_planar(format);
    const uint8_t* base = planar ? f->extended_data[ch] : f->extended_data[0];
    // Planar formats have one array per channel; packed ones interleave. Sample 3 of channel 1 in
    // packed stereo is at 3 * 2 + 1 = 7.
    const int index = planar ? i : i * channels + ch;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8: return std::abs((int(base[index]) - 128) / 128.0);
    case AV_SAMPLE_FMT_S16: return std::abs(reinterpret_cast<const int16_t*>(base)[index] / 32768.0);
    case AV_SAMPLE_FMT_S32: return std::abs(reinterpret_cast<const int32_t*>(base)[index] / 2147483648.0);
    case AV_SAMPLE_FMT_S64: return std::abs(double(reinterpret_cast<const int64_t*>(base)[index]) / 9.2233720368547758e18);
    // Floating-point samples can exceed 1.0, so the caller caps the peak.
    case AV_SAMPLE_FMT_FLT: return std::abs(double(reinterpret_cast<const float*>(base)[index]));
    case AV_SAMPLE_FMT_DBL: return std::abs(reinterpret_cast<const double*>(base)[index]);
    default: return 0.0;
    }
}

std::optional<ClipFacts> failWith(QString* why, const char* text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return std::nullopt;
}

} // namespace

std::optional<ClipFacts> analyseClip(const QByteArray& bytes, QString* why)
{
    if (bytes.isEmpty())
        return failWith(why, "empty file");
    Reader reader{&bytes};
    constexpr int bufferSize = 32768;
    auto* buffer = static_cast<uint8_t*>(av_malloc(bufferSize));
    AVIOContext* io = avio_alloc_context(buffer, bufferSize, 0, &reader, readPacket, nullptr, seekTo);
    // FFmpeg may replace the buffer while probing, so it is freed through the context and not
    // through `buffer`. Being declared before formatOwner, this owner runs after the format is
    // closed.
    const std::unique_ptr<AVIOContext, void (*)(AVIOContext*)> ioOwner(io, [](AVIOContext* c) {
        av_freep(&c->buffer);
        avio_context_free(&c);
    });
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0)
        return failWith(why, "not an audio or video file");
    // Taken only after a successful open, because avformat_open_input frees the context itself
    // when it fails.
    const std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> formatOwner(&format, avformat_close_input);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return failWith(why, "unreadable file");
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return failWith(why, "no audio track");
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    const std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> decoderOwner(&decoder, avcodec_free_context);
    if (avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0
        || avcodec_open2(decoder, codec, nullptr) < 0)
        return failWith(why, "audio codec not supported");
    const int rate = decoder->sample_rate;
    const int channels = decoder->ch_layout.nb_channels;
    if (rate <= 0 || channels <= 0)
        return failWith(why, "audio without samples");

    // Samples per window and channel: 441 at 44100 Hz. The minimum of 1 covers rates below 100,
    // where the division gives 0.
    const qint64 window = std::max(1, rate / 100);  // 10 ms
    QList<double> peaks;
    double current = 0.0;
    qint64 inWindow = 0;
    qint64 samples = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes every frame the decoder has ready. The running peak and window count live outside, so
    // a window may span frames and packets. One window takes the loudest sample of all channels
    // together.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            const auto sampleFormat = AVSampleFormat(frame->format);
            for (int i = 0; i < frame->nb_samples; ++i) {
                for (int ch = 0; ch < channels; ++ch)
                    current = std::max(current, level(frame, sampleFormat, channels, ch, i));
                if (++inWindow == window) {
                    peaks.append(std::min(current, 1.0));
                    current = 0.0;
                    inWindow = 0;
                }
            }
            samples += frame->nb_samples;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) == 0)
            drain();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input is over, so that it hands out the frames it
    // still holds back.
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    // The last window may be shorter than 10 ms but still gets its peak.
    if (inWindow > 0)
        peaks.append(std::min(current, 1.0));
    if (samples == 0)
        return failWith(why, "audio without samples");

    // Long clips: merge neighbours, keeping the highest of each group.
    if (peaks.size() > kMaxPeaks) {
        // Rounded up so the result fits the limit: 45000 peaks give groups of 3 and 15000 values.
        // The last group may be shorter.
        const qsizetype group = (peaks.size() + kMaxPeaks - 1) / kMaxPeaks;
        QList<double> merged;
        for (qsizetype i = 0; i < peaks.size(); i += group)
            merged.append(*std::max_element(peaks.cbegin() + i, peaks.cbegin() + std::min(i + group, peaks.size())));
        peaks = merged;
    }
    for (double& p : peaks)
        p = std::round(p * 1000.0) / 1000.0;
    // `samples` counts per channel, so stereo does not double the length: 66150 samples at 44100
    // Hz are 1500 ms.
    return ClipFacts{samples * 1000 / rate, peaks};
}

} // namespace ch::devservice
