// The microphone path, the engine's start-up and the voice-activity gate.
//
//   build/bench/media/bench_media_path --benchmark_min_time=0.5
//
// MicFrame: one 10 ms frame (48 kHz mono) through the engine's audio processing (echo
// cancellation, gain control, noise suppression) and into its audio source: the work the
// capture path adds per frame (goal < 0.5 ms, 5 % of real time). EngineLoad reports, as
// counters, the load and start-up time and the resident memory the engine adds. Exits non-zero
// when the mean processed frame misses its goal.
#include "../SideBySide.h"

#include "features/voice/settings/VoiceActivityGate.h"
#include "platform/media_engine/EngineObjects.h"
#include "platform/media_engine/FfiLibrary.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

long residentKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

long g_rssBeforeLoadKb = 0;
long g_rssAfterLoadKb = 0;
// The mean milliseconds of one processed frame, from the last MicFrame run with processing.
double g_processedFrameMs = -1;

void EngineLoad(benchmark::State& state)
{
    for (auto _ : state) {
        ch::FfiClient::instance();
        g_rssAfterLoadKb = residentKb();
    }
    ch::FfiLibrary* lib = ch::FfiLibrary::instance();
    state.counters["load_ms"] = lib->loadMs();
    state.counters["startup_ms"] = lib->initialiseMs();
    state.counters["idle_rss_kb"] = double(g_rssBeforeLoadKb);
    state.counters["engine_rss_kb"] = double(g_rssAfterLoadKb - g_rssBeforeLoadKb);
}
BENCHMARK(EngineLoad)->Iterations(1);

std::vector<int16_t> speechLike(int n)
{
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(6000 * std::sin(2 * M_PI * 220 * i / 48000.0) + 1500 * std::sin(2 * M_PI * 3100 * i / 48000.0));
    return v;
}

void MicFrame(benchmark::State& state)
{
    const bool processing = state.range(0) != 0;
    ch::engine::AudioSource source(48000, 1, 1000);
    std::unique_ptr<ch::engine::AudioProcessing> apm;
    if (processing)
        apm = std::make_unique<ch::engine::AudioProcessing>(true, true, false, true);
    const auto clean = speechLike(480 * 100);
    std::vector<int16_t> frame(480);
    size_t at = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::copy_n(clean.begin() + qsizetype(at), 480, frame.begin());
        at = (at + 480) % clean.size();
        if (apm)
            apm->processCapture(frame.data(), 480, 48000, 1);
        benchmark::DoNotOptimize(source.captureNoWait(frame.data(), 480));
        // Let the engine's answers reach the queue as the UI loop would.
        QCoreApplication::processEvents();
    }
    if (processing && state.iterations() > 0)
        g_processedFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()
                             / double(state.iterations());
    state.counters["frame_share_of_realtime"] =
        benchmark::Counter(double(state.iterations()) * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MicFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void GateLevel(benchmark::State& state)
{
    int calls = 0;
    std::chrono::microseconds now{0};
    ch::VoiceActivityDriver driver([&calls](bool) { ++calls; }, [] { return 0.5; }, [] { return false; }, [&now] { return now; });
    double level = 0;
    for (auto _ : state) {
        now += std::chrono::microseconds(10'000);
        level = level > 0.9 ? 0.0 : level + 0.013;
        driver.onLevel(level);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(GateLevel);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_rssBeforeLoadKb = residentKb();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ch::FfiClient::instance().dispose();
    std::printf("load %s\n", chbench::loadAverages().c_str());
    chbench::Goals goals;
    // A filter that left the processed frame out measures nothing to hold against the goal.
    if (g_processedFrameMs >= 0)
        goals.atMost("one processed 10 ms frame, mean (ms)", g_processedFrameMs, 0.5);
    return goals.exitCode();
}
