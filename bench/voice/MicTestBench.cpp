// The microphone test on the real engine and the session's sound server (run it under
// scripts/with-test-audio), min and median over the rounds:
// - start: from MicLevelMeter::start to its completion (capture, meter and loopback running;
//   goal < 200 ms), and to the first level;
// - level updates per second over 2 s (goal: the engine meter's 10 a second within ±20 %);
// - 200 start/stop cycles: open file descriptors and threads after them against before (goal:
//   none more).
// Exits non-zero when a goal is missed.
//   build/bench/voice/bench_mic_test [rounds]

#include "support/TaskRunner.h"

#include "core/media/qt/FfiMediaEngine.h"
#include "core/state/DetachedTask.h"
#include "features/voice/settings/MicLevelMeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;
using namespace ch::test;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int openFiles() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size()); }
int threads() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::NoDotAndDotDot | QDir::Dirs).size()); }

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    if (QMediaDevices::audioInputs().isEmpty()) {
        std::fprintf(stderr, "no audio input: run under scripts/with-test-audio\n");
        return 2;
    }
    media::FfiMediaEngine engine;
    MicLevelMeter meter(engine);
    const VoiceSettings settings;
    bool ok = true;

    // Warm-up: the engine loads on first use, which the start of a test in a running client
    // has long paid.
    if (!runToEnd(meter.start(settings)).ok()) {
        std::fprintf(stderr, "the first start failed\n");
        return 1;
    }
    runToEnd(meter.stop());

    std::vector<double> startMs, firstLevelMs, rates;
    for (int i = 0; i < rounds; ++i) {
        int levels = 0;
        QElapsedTimer t;
        const auto c = QObject::connect(&meter, &MicLevelMeter::level, &app, [&](double) {
            if (levels++ == 0)
                firstLevelMs.push_back(t.nsecsElapsed() / 1e6);
        });
        t.start();
        if (!runToEnd(meter.start(settings)).ok()) {
            std::fprintf(stderr, "start %d failed\n", i);
            return 1;
        }
        startMs.push_back(t.nsecsElapsed() / 1e6);
        if (i < 3) {
            spin(300);
            const int before = levels;
            spin(2000);
            rates.push_back((levels - before) / 2.0);
        } else {
            spin(250);
        }
        QObject::disconnect(c);
        runToEnd(meter.stop());
    }
    const double start = median(startMs);
    const double rate = median(rates);
    std::printf("start            min %7.2f ms  median %7.2f ms  (goal < 200 ms)\n", *std::min_element(startMs.begin(), startMs.end()), start);
    std::printf("first level      median %7.2f ms\n", median(firstLevelMs));
    std::printf("level updates    median %7.2f /s  (goal 10 /s within 20 %%)\n", rate);
    ok &= start < 200;
    ok &= rate >= 8 && rate <= 12;

    spin(200);
    const int filesBefore = openFiles();
    const int threadsBefore = threads();
    QElapsedTimer cycles;
    cycles.start();
    for (int i = 0; i < 200; ++i) {
        // A stop right behind each start, half of them before the start is awaited.
        if (i % 2)
            runToEnd(meter.start(settings));
        else
            startDetached(meter.start(settings));
        runToEnd(meter.stop());
    }
    spin(500);
    const int filesAfter = openFiles();
    const int threadsAfter = threads();
    std::printf("200 start/stop   %lld ms; files %d -> %d, threads %d -> %d  (goal: none more)\n", cycles.elapsed(), filesBefore,
                filesAfter, threadsBefore, threadsAfter);
    ok &= filesAfter <= filesBefore && threadsAfter <= threadsBefore && !meter.running();
    media::FfiMediaEngine::shutDown();
    std::printf("%s\n", ok ? "all goals met" : "GOAL MISSED");
    return ok ? 0 : 1;
}
