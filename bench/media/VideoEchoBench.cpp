// The real engine's video and echo paths, measured against their goals:
//
//   build/bench/media/bench_media_video_echo --benchmark_min_time=0.5
//
// EchoReturnLoss: a far end played through the playout and captured back through a simulated
// echo path (80 ms, -6 dB); the echo return loss enhancement once converged (goal >= 25 dB).
// FrameWithRender: one 10 ms microphone frame with the render stream fed (the played frame to
// the canceller, the capture through the processing, into the source) (goal < 0.2 ms).
// ScreenFrameToSource vs BareConversion: one 1080p screen picture (BGRA) into the engine's source
// against the engine's conversion of the same picture alone (goal <= 1.3x); CameraNv12ToSource
// reports the camera's usual layout. RemoteFrameToScene: 1080p pictures read back from a track as
// the views get them; the processor time per picture from the engine to an image for the scene,
// over the capture alone (goal <= 1 ms). Exits non-zero when a goal is missed.
#include "../SideBySide.h"

#include "core/media/qt/AudioPlayout.h"
#include "core/media/qt/FfiVideoTracks.h"
#include "core/media/qt/MicrophoneCapture.h"
#include "core/media/qt/VideoFrames.h"
#include "platform/media_engine/EngineObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <random>

using namespace ch;
using namespace ch::media;

namespace {

double g_erle = -1;
double g_renderFrameMs = -1;
double g_screenMs = -1;
double g_bareMs = -1;
double g_sceneMs = 0;
bool g_sceneMeasured = false;

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

AudioCaptureOptions processing(bool everything)
{
    AudioCaptureOptions o;
    o.echoCancellation = true;
    o.noiseSuppression = everything;
    o.autoGainControl = everything;
    o.highPassFilter = false;
    return o;
}

void farEndFrame(std::vector<int16_t>& stereo, long& n, std::mt19937& rng)
{
    std::normal_distribution<double> noise(0.0, 300.0);
    stereo.resize(size_t(AudioPlayout::kFrame) * 2);
    for (int i = 0; i < AudioPlayout::kFrame; ++i, ++n) {
        const double t = double(n) / AudioPlayout::kRate;
        double v = 0;
        for (int h = 1; h <= 5; ++h)
            v += std::sin(2 * M_PI * 170 * h * t + h) / h;
        v = 5000 * (0.55 + 0.45 * std::sin(2 * M_PI * 1.7 * t)) * v + noise(rng);
        stereo[size_t(2 * i)] = stereo[size_t(2 * i + 1)] = int16_t(std::clamp(v, -32767.0, 32767.0));
    }
}

void EchoReturnLoss(benchmark::State& state)
{
    for (auto _ : state) {
        AudioPlayout playout(AudioPlayout::Output::None);
        MicrophoneCapture capture(processing(false), MicrophoneCapture::Input::PushedFrames, &playout);
        auto stream = playout.addStream();
        std::vector<int16_t> stereo;
        std::vector<int16_t> mic(MicrophoneCapture::kFrame);
        std::deque<int16_t> path(size_t(80 * AudioPlayout::kRate / 1000), 0);
        long n = 0;
        std::mt19937 rng(3);
        double echo = 0, residual = 0;
        for (int f = 0; f < 1000; ++f) {
            farEndFrame(stereo, n, rng);
            stream->push(stereo.data(), AudioPlayout::kFrame);
            const auto& played = playout.mixNextFrame();
            for (int i = 0; i < MicrophoneCapture::kFrame; ++i) {
                path.push_back(played[size_t(2 * i)]);
                mic[size_t(i)] = int16_t(path.front() / 2);
                path.pop_front();
            }
            double before = 0;
            for (int16_t s : mic)
                before += double(s) * s;
            capture.pushFrame(mic.data());
            if (f >= 700) { // converged: the last three seconds
                echo += before;
                for (int16_t s : mic)
                    residual += double(s) * s;
            }
        }
        g_erle = 10 * std::log10(echo / std::max(residual, 1e-9));
    }
    state.counters["erle_db"] = g_erle;
}
BENCHMARK(EchoReturnLoss)->Iterations(1)->Unit(benchmark::kMillisecond);

void FrameWithRender(benchmark::State& state)
{
    AudioPlayout playout(AudioPlayout::Output::None);
    MicrophoneCapture capture(processing(true), MicrophoneCapture::Input::PushedFrames, &playout);
    auto stream = playout.addStream();
    std::vector<int16_t> stereo;
    std::vector<int16_t> mic(MicrophoneCapture::kFrame);
    long n = 0;
    std::mt19937 rng(5);
    farEndFrame(stereo, n, rng);
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        stream->push(stereo.data(), AudioPlayout::kFrame);
        const auto& played = playout.mixNextFrame(); // the render stream: to the canceller
        for (int i = 0; i < MicrophoneCapture::kFrame; ++i)
            mic[size_t(i)] = int16_t(played[size_t(2 * i)] / 3);
        capture.pushFrame(mic.data());
        QCoreApplication::processEvents();
    }
    if (state.iterations() > 0)
        g_renderFrameMs = t.nsecsElapsed() / 1e6 / double(state.iterations());
}
BENCHMARK(FrameWithRender)->Unit(benchmark::kMicrosecond);

QImage screenPicture()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 3) & 255, (x + y) & 255);
    }
    return image;
}

void ScreenFrameToSource(benchmark::State& state)
{
    engine::VideoSource source(1920, 1080, true);
    const QImage image = screenPicture();
    int64_t ts = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        captureImage(source, image, ts += 33'333);
    if (state.iterations() > 0)
        g_screenMs = t.nsecsElapsed() / 1e6 / double(state.iterations());
}
BENCHMARK(ScreenFrameToSource)->Unit(benchmark::kMicrosecond);

void BareConversion(benchmark::State& state)
{
    const QImage image = screenPicture();
    const auto planes = *planesOfImage(image);
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::convertVideo(planes, livekit::proto::I420));
    if (state.iterations() > 0)
        g_bareMs = t.nsecsElapsed() / 1e6 / double(state.iterations());
}
BENCHMARK(BareConversion)->Unit(benchmark::kMicrosecond);

void CameraNv12ToSource(benchmark::State& state)
{
    engine::VideoSource source(1920, 1080);
    QVideoFrame frame(QVideoFrameFormat(QSize(1920, 1080), QVideoFrameFormat::Format_NV12));
    frame.map(QVideoFrame::WriteOnly);
    std::memset(frame.bits(0), 90, size_t(frame.mappedBytes(0)));
    std::memset(frame.bits(1), 140, size_t(frame.mappedBytes(1)));
    frame.unmap();
    int64_t ts = 0;
    for (auto _ : state)
        captureFrame(source, frame, ts += 33'333);
}
BENCHMARK(CameraNv12ToSource)->Unit(benchmark::kMicrosecond);

// Process time per picture for `frames` 1080p pictures at 30 per second, with or without a view.
double cpuPerPicture(bool viewed, int frames, int* shown)
{
    class Quiet final : public VideoCapturer {
    public:
        void start() override {}
        void stop() override {}
    };
    VideoCaptureOptions o;
    o.width = 1920;
    o.height = 1080;
    o.fps = 30;
    auto capturer = std::make_unique<Quiet>();
    Quiet* push = capturer.get();
    FfiLocalVideoTrack track(TrackSource::Camera, std::move(capturer), o);
    if (viewed)
        track.addVideoViewer();
    const QImage image = screenPicture();
    const double started = processCpuMs();
    for (int i = 0; i < frames; ++i) {
        emit push->image(image);
        // The next picture in a thirtieth of a second; the loop sleeps meanwhile.
        QEventLoop wait;
        QTimer::singleShot(33, &wait, &QEventLoop::quit);
        wait.exec();
        if (viewed)
            benchmark::DoNotOptimize(track.videoFrame().constBits());
    }
    const double cpu = processCpuMs() - started;
    if (shown)
        *shown = viewed && track.videoReader() ? track.videoReader()->framesShown() : 0;
    return cpu / frames;
}

void RemoteFrameToScene(benchmark::State& state)
{
    int shown = 0;
    double capturing = 0, viewing = 0;
    for (auto _ : state) {
        capturing = cpuPerPicture(false, 60, nullptr);
        viewing = cpuPerPicture(true, 60, &shown);
    }
    g_sceneMs = viewing - capturing;
    g_sceneMeasured = true;
    state.counters["capture_cpu_ms"] = capturing;
    state.counters["with_view_cpu_ms"] = viewing;
    state.counters["engine_to_scene_ms"] = g_sceneMs;
    state.counters["pictures_shown"] = shown;
}
BENCHMARK(RemoteFrameToScene)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    FfiClient::instance().dispose();
    std::printf("load %s\n", chbench::loadAverages().c_str());
    chbench::Goals goals;
    if (g_erle >= 0)
        goals.atLeast("echo return loss enhancement, converged (dB)", g_erle, 25);
    if (g_renderFrameMs >= 0)
        goals.atMost("one 10 ms frame with the render stream fed, mean (ms)", g_renderFrameMs, 0.2);
    if (g_screenMs >= 0 && g_bareMs > 0)
        goals.atMost("1080p screen picture into the source / bare conversion", g_screenMs / g_bareMs, 1.3);
    if (g_sceneMeasured)
        goals.atMost("1080p picture from the engine to the scene, processor (ms)", g_sceneMs, 1.0);
    return goals.exitCode();
}
