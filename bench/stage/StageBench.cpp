// The voice stage's hot paths, min and median over the rounds:
// - the stage layout of 50 tiles (cameras, shares and avatars, a pin) (goal < 1 ms);
// - six watched 1080p30 test-pattern streams drawn by the video item in one window for the given
//   seconds: pictures made, pictures taken by the items and frames drawn, processor time per drawn
//   frame, and the resident memory each remote video track adds.
// Exits non-zero when the layout goal is missed. Built with the project, never run by the tests:
//   QT_QPA_PLATFORM=offscreen build/bench/stage/bench_stage [rounds [seconds]]

#include "core/media/fake/FakeMediaEngine.h"
#include "features/voice/widgets/StageLayout.h"
#include "features/voice/widgets/VideoTrackItem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ch;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;

    QList<stage::Tile> tiles;
    for (int i = 0; i < 50; ++i)
        tiles.append({QString::number(i), i % 5 == 0 ? stage::TileKind::screenshare : i % 3 == 0 ? stage::TileKind::camera : stage::TileKind::avatar,
                      QString(), i % 2 == 0, i % 7 == 0});
    std::vector<double> layoutUs;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const stage::Layout layout = stage::solve(tiles, stage::Mode::automatic, QStringLiteral("10"), 1600, 900);
        layoutUs.push_back(double(t.nsecsElapsed()) / 1000);
        if (layout.tiles.size() != 50)
            return 2;
    }
    std::printf("layout of 50 tiles: min %.1f us, median %.1f us (goal < 1000 us)\n",
                *std::min_element(layoutUs.begin(), layoutUs.end()), median(layoutUs));

    QQuickWindow window;
    window.resize(1920, 1080);
    window.show();
    const long before = residentKb();
    std::vector<std::shared_ptr<media::fake::FakeRemoteTrack>> tracks;
    std::vector<std::unique_ptr<VideoTrackItem>> items;
    for (int i = 0; i < 6; ++i) {
        auto track = std::make_shared<media::fake::FakeRemoteTrack>(QStringLiteral("t%1").arg(i), media::TrackKind::Video);
        track->pattern.size = QSize(1920, 1080);
        track->pattern.fps = 30;
        track->pattern.label = QStringLiteral("Stream %1").arg(i + 1);
        auto item = std::make_unique<VideoTrackItem>(window.contentItem());
        item->setSize(QSizeF(636, 358));
        item->setPosition(QPointF((i % 3) * 642, (i / 3) * 364));
        item->setTrack(track.get());
        tracks.push_back(track);
        items.push_back(std::move(item));
    }
    int drawn = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++drawn; });
    QTimer::singleShot(500, &app, [] {}); // let the first frames settle
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = cpuSeconds() - cpu0;
    const long after = residentKb();
    int made = 0;
    int taken = 0;
    for (const auto& t : tracks)
        made += t->pattern.framesMade();
    for (const auto& i : items)
        taken += i->framesShown();
    std::printf("six 1080p30 streams for %.1f s: %d pictures made, %d taken by the items (%d dropped), %d frames drawn\n",
                double(wall.elapsed()) / 1000, made, taken, made - taken, drawn);
    std::printf("processor time per drawn frame: %.2f ms (pictures drawn and uploaded included)\n", drawn ? cpu * 1000 / drawn : 0.0);
    std::printf("resident memory per remote video track: %.1f MB\n", double(after - before) / 1024 / 6);
    return median(layoutUs) < 1000 ? 0 : 1;
}
