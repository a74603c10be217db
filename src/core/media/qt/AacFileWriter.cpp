/*
 * Turns interleaved float audio into an AAC recording in an MPEG-4 file, calling FFmpeg through
 * function pointers resolved at run time. The constructor opens the encoder and the file and
 * writes the header; write() splits samples into one queue per channel and encodes each frame that
 * fills up; finish() encodes the remainder, flushes the encoder and completes the file. Both feed
 * the same path: queues, frame, encoder, packet, muxer. Failures surface as VoiceRecorderError,
 * and a file is complete only once finish() has returned without throwing.
 */
#include "core/media/qt/AacFileWriter.h"

#include "core/media/VoiceRecorder.h"

#include "core/utils/LibrarySymbol.h"

#include <QLibrary>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace ch {
namespace {

// The functions of FFmpeg that the writer uses, resolved from the shared libraries of the
// versions the client was built against.
struct Ffmpeg {
    // Each pointer takes its type from the FFmpeg headers, so calls are checked against the
    // declarations the code was compiled with.
    decltype(&avformat_alloc_output_context2) allocOutput = nullptr;
    decltype(&avformat_new_stream) newStream = nullptr;
    decltype(&avio_open) ioOpen = nullptr;
    decltype(&avio_closep) ioClose = nullptr;
    decltype(&avformat_write_header) writeHeader = nullptr;
    decltype(&av_interleaved_write_frame) writeFrame = nullptr;
    decltype(&av_write_trailer) writeTrailer = nullptr;
    decltype(&avformat_free_context) freeFormat = nullptr;
    decltype(&avcodec_find_encoder) findEncoder = nullptr;
    decltype(&avcodec_alloc_context3) allocCodec = nullptr;
    decltype(&avcodec_open2) openCodec = nullptr;
    decltype(&avcodec_free_context) freeCodec = nullptr;
    decltype(&avcodec_parameters_from_context) parametersFromContext = nullptr;
    decltype(&avcodec_send_frame) sendFrame = nullptr;
    decltype(&avcodec_receive_packet) receivePacket = nullptr;
    decltype(&av_packet_alloc) allocPacket = nullptr;
    decltype(&av_packet_free) freePacket = nullptr;
    decltype(&av_packet_rescale_ts) rescalePacket = nullptr;
    decltype(&av_frame_alloc) allocFrame = nullptr;
    decltype(&av_frame_free) freeFrame = nullptr;
    decltype(&av_frame_get_buffer) frameBuffer = nullptr;
    decltype(&av_frame_make_writable) frameWritable = nullptr;
    decltype(&av_channel_layout_default) defaultLayout = nullptr;
    decltype(&av_strerror) errorText = nullptr;
    decltype(&av_dict_set) dictSet = nullptr;
    decltype(&av_dict_free) dictFree = nullptr;
    decltype(&av_log_get_level) logLevel = nullptr;
    decltype(&av_log_set_level) setLogLevel = nullptr;
    // Empty when every library and function was found; ffmpeg() relies on that to tell success
    // from failure.
    QString error;
};

Ffmpeg load()
{
    Ffmpeg f;
    // The major version has to match the headers, because the code reads and writes fields of
    // FFmpeg's structs directly and their layout may change between major versions.
    QLibrary format(QStringLiteral("avformat"), LIBAVFORMAT_VERSION_MAJOR);
    QLibrary codec(QStringLiteral("avcodec"), LIBAVCODEC_VERSION_MAJOR);
    QLibrary util(QStringLiteral("avutil"), LIBAVUTIL_VERSION_MAJOR);
    // Dependencies come first: avcodec needs avutil, and avformat needs both.
    for (QLibrary* library : {&util, &codec, &format}) {
        if (!library->load()) {
            f.error = library->errorString();
            return f;
        }
    }
    // The chain stops at the first missing function and leaves the later pointers null, so nothing
    // may be called through the table before `complete` is checked.
    const bool complete = resolveSymbol(format, f.allocOutput, "avformat_alloc_output_context2")
        && resolveSymbol(format, f.newStream, "avformat_new_stream") && resolveSymbol(format, f.ioOpen, "avio_open")
        && resolveSymbol(format, f.ioClose, "avio_closep") && resolveSymbol(format, f.writeHeader, "avformat_write_header")
        && resolveSymbol(format, f.writeFrame, "av_interleaved_write_frame")
        && resolveSymbol(format, f.writeTrailer, "av_write_trailer") && resolveSymbol(format, f.freeFormat, "avformat_free_context")
        && resolveSymbol(codec, f.findEncoder, "avcodec_find_encoder") && resolveSymbol(codec, f.allocCodec, "avcodec_alloc_context3")
        && resolveSymbol(codec, f.openCodec, "avcodec_open2") && resolveSymbol(codec, f.freeCodec, "avcodec_free_context")
        && resolveSymbol(codec, f.parametersFromContext, "avcodec_parameters_from_context")
        && resolveSymbol(codec, f.sendFrame, "avcodec_send_frame") && resolveSymbol(codec, f.receivePacket, "avcodec_receive_packet")
        && resolveSymbol(codec, f.allocPacket, "av_packet_alloc") && resolveSymbol(codec, f.freePacket, "av_packet_free")
        && resolveSymbol(codec, f.rescalePacket, "av_packet_rescale_ts") && resolveSymbol(util, f.allocFrame, "av_frame_alloc")
        && resolveSymbol(util, f.freeFrame, "av_frame_free") && resolveSymbol(util, f.frameBuffer, "av_frame_get_buffer")
        && resolveSymbol(util, f.frameWritable, "av_frame_make_writable")
        && resolveSymbol(util, f.defaultLayout, "av_channel_layout_default") && resolveSymbol(util, f.errorText, "av_strerror")
        && resolveSymbol(util, f.dictSet, "av_dict_set") && resolveSymbol(util, f.dictFree, "av_dict_free")
        && resolveSymbol(util, f.logLevel, "av_log_get_level") && resolveSymbol(util, f.setLogLevel, "av_log_set_level");
    if (!complete) {
        f.error = QStringLiteral("FFmpeg lacks a function the voice recorder needs");
        return f;
    }
    // The encoder's progress notes would fill the terminal; errors still show. A level that
    // someone else in the process chose is kept.
    if (f.logLevel() == AV_LOG_INFO)
        f.setLogLevel(AV_LOG_ERROR);
    return f;
}

// Loaded once per process; the libraries stay loaded.
const Ffmpeg& ffmpeg()
{
    // A failed load is remembered too: later calls throw the same error without trying again.
    static const Ffmpeg loaded = load();
    if (!loaded.error.isEmpty())
        throw VoiceRecorderError(QStringLiteral("FFmpeg could not be loaded: ") + loaded.error);
    return loaded;
}

} // namespace

struct AacFileWriter::Impl {
    // Initialised first, so when FFmpeg is unavailable this throws before anything needs freeing.
    const Ffmpeg& f = ffmpeg();
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Samples not yet encoded, one plane per channel.
    std::vector<float> pending[channels];
    // Position of the next frame in samples per channel, which is also its timestamp because the
    // codec's time base is 1/sampleRate.
    int64_t nextPts = 0;
    bool finished = false;

    [[noreturn]] void fail(const char* what, int code) const
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        f.errorText(code, text, sizeof text);
        throw VoiceRecorderError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(text)));
    }
    // FFmpeg reports errors as negative codes; zero and positive results pass as success.
    void check(int code, const char* what) const
    {
        if (code < 0)
            fail(what, code);
    }

    // Hands one frame (or, with null, the end) to the encoder and writes every packet it gives.
    void encode(AVFrame* input)
    {
        // Taking every waiting packet after each send leaves the encoder ready for the next frame,
        // so a refusal here is a real error.
        check(f.sendFrame(codec, input), "the encoder refused audio");
        for (;;) {
            const int got = f.receivePacket(codec, packet);
            // EAGAIN means the encoder wants more input; EOF comes after the null frame, once the
            // last packet is out.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            check(got, "the encoder failed");
            // Writing the header may have changed the stream's time base. For example, at 48000 Hz
            // with a stream base of 1/1000, timestamp 48000 becomes 1000.
            f.rescalePacket(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same one
            // serves the next round.
            check(f.writeFrame(format, packet), "the recording could not be written");
        }
    }

    // Encodes whole frames from `pending`; with `all` also the shorter last one.
    void drain(bool all)
    {
        const qsizetype size = codec->frame_size > 0 ? codec->frame_size : 1024;
        // The planes always have equal length, so the first speaks for all. With a frame size of
        // 1024 and 2500 samples waiting, two frames are encoded and 452 samples stay; with `all`
        // they form a third, shorter frame.
        while (qsizetype(pending[0].size()) >= size || (all && !pending[0].empty())) {
            const qsizetype n = std::min<qsizetype>(size, qsizetype(pending[0].size()));
            // The encoder may still hold a reference to the previous frame's buffer; this gives
            // the frame a buffer of its own before it is overwritten.
            check(f.frameWritable(frame), "no audio frame");
            frame->nb_samples = int(n);
            for (int c = 0; c < channels; ++c) {
                std::memcpy(frame->data[c], pending[c].data(), size_t(n) * sizeof(float));
                pending[c].erase(pending[c].begin(), pending[c].begin() + n);
            }
            frame->pts = nextPts;
            nextPts += n;
            encode(frame);
        }
    }

    // Also cleans up after a constructor that threw halfway, so any pointer may still be null. The
    // file is closed before the format context through which it is reached; the stream is freed
    // with that context. No trailer is written here.
    ~Impl()
    {
        if (format && format->pb)
            f.ioClose(&format->pb);
        if (format)
            f.freeFormat(format);
        f.freeCodec(&codec);
        f.freeFrame(&frame);
        f.freePacket(&packet);
    }
};

AacFileWriter::AacFileWriter(const QString& path) : d_(std::make_unique<Impl>())
{
    Impl& d = *d_;
    const Ffmpeg& f = d.f;
    const QByteArray file = path.toUtf8();
    // "ipod" is FFmpeg's MPEG-4 audio flavour: the "M4A " brand of ".m4a" files.
    d.check(f.allocOutput(&d.format, nullptr, "ipod", file.constData()), "no MPEG-4 writer");
    const AVCodec* aac = f.findEncoder(AV_CODEC_ID_AAC);
    if (!aac)
        throw VoiceRecorderError(QStringLiteral("FFmpeg has no AAC encoder"));
    d.codec = f.allocCodec(aac);
    d.stream = f.newStream(d.format, nullptr);
    d.frame = f.allocFrame();
    d.packet = f.allocPacket();
    if (!d.codec || !d.stream || !d.frame || !d.packet)
        throw VoiceRecorderError(QStringLiteral("out of memory for the encoder"));
    // Planar float, one plane per channel, matches the layout of `pending`.
    d.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    d.codec->sample_rate = sampleRate;
    f.defaultLayout(&d.codec->ch_layout, channels);
    d.codec->bit_rate = bitRate;
    d.codec->profile = FF_PROFILE_AAC_LOW;
    d.codec->time_base = AVRational{1, sampleRate};
    // MPEG-4 keeps the codec configuration in the file's header instead of in the packets. The
    // flag must be set before the encoder is opened.
    if (d.format->oformat->flags & AVFMT_GLOBALHEADER)
        d.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    d.check(f.openCodec(d.codec, aac, nullptr), "the AAC encoder could not be opened");
    d.stream->time_base = AVRational{1, sampleRate};
    // Copied after opening, since the encoder produces its configuration data only then.
    d.check(f.parametersFromContext(d.stream->codecpar, d.codec), "no stream parameters");

    d.frame->format = AV_SAMPLE_FMT_FLTP;
    d.frame->sample_rate = sampleRate;
    f.defaultLayout(&d.frame->ch_layout, channels);
    // The buffer allocated below is sized from this count, so it must hold the largest frame
    // drain() fills.
    d.frame->nb_samples = d.codec->frame_size > 0 ? d.codec->frame_size : 1024;
    d.check(f.frameBuffer(d.frame, 0), "no audio frame");

    // Opened only after the encoder is ready, so a failed setup does not create or truncate a
    // file.
    d.check(f.ioOpen(&d.format->pb, file.constData(), AVIO_FLAG_WRITE), "the recording file could not be opened");
    // The index goes first, so that a player streaming the file can start at once.
    AVDictionary* options = nullptr;
    f.dictSet(&options, "movflags", "+faststart", 0);
    const int written = f.writeHeader(d.format, &options);
    // FFmpeg leaves unused options in the dictionary; it is freed before the check, which may
    // throw.
    f.dictFree(&options);
    d.check(written, "the recording file could not be started");
}

AacFileWriter::~AacFileWriter() = default;

// `frames` counts samples per channel. Less than a full frame stays queued for the next call;
// calls after finish() are ignored.
void AacFileWriter::write(const float* interleaved, qsizetype frames)
{
    Impl& d = *d_;
    if (d.finished || frames <= 0)
        return;
    for (int c = 0; c < channels; ++c) {
        std::vector<float>& plane = d.pending[c];
        plane.reserve(plane.size() + size_t(frames));
        // With two channels, frame 3 of channel 1 is read from index 3 * 2 + 1 = 7.
        for (qsizetype i = 0; i < frames; ++i)
            plane.push_back(interleaved[i * channels + c]);
    }
    d.drain(false);
}

void AacFileWriter::finish()
{
    Impl& d = *d_;
    if (d.finished)
        return;
    // Set before the work, so a finish() that throws is not repeated and no more audio is
    // accepted.
    d.finished = true;
    d.drain(true);
    // The encoder holds back some audio; the null frame makes it release the last packets, which
    // must precede the trailer.
    d.encode(nullptr);
    d.check(d.f.writeTrailer(d.format), "the recording could not be completed");
    // Closing flushes buffered bytes, so a late write error shows up here. It also nulls the
    // pointer, which keeps the destructor from closing again.
    d.check(d.f.ioClose(&d.format->pb), "the recording could not be closed");
}

} // namespace ch
