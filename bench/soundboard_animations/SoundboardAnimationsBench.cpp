// bench_soundboard_animations: the time to paint one frame of each soundboard animation into a
// window-sized image, the way its overlay item repaints on every frame (cleared, then painted by
// the raster engine), at 1920×1080 and 2560×1440; then ten different overlays painted together
// per frame at 1920×1080; then the worst case at the particle cap (200 particles). Goal: the
// 99th percentile under 16 ms in each case. Exits non-zero when a goal is missed.
//   build/bench/soundboard_animations/bench_soundboard_animations [frames]

#include "features/soundboard/animations/AnimationPainter.h"
#include "features/soundboard/animations/AnimationRegistry.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ch;

namespace {

constexpr double kGoalMs = 16.0;

struct Layer {
    std::unique_ptr<anim::AnimationPainter> painter;
    QImage image;
};

Layer makeLayer(const QString& type, const QVariantMap& config, QSize size, quint32 seed)
{
    const AnimationDef* def = animationByType(type);
    Layer l;
    l.painter = anim::makeAnimationPainter(*def, mergedAnimConfig(*def, config), QStringLiteral("\U0001F426"),
                                           anim::AnimationRandom(seed));
    l.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return l;
}

// Paints `frames` frames across the whole timeline of every layer at once; the time of each
// frame is all layers together.
std::vector<double> run(std::vector<Layer>& layers, int frames)
{
    std::vector<double> ms;
    ms.reserve(frames);
    QElapsedTimer timer;
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / std::max(1, frames - 1);
        timer.start();
        for (Layer& l : layers) {
            l.image.fill(Qt::transparent);
            QPainter p(&l.image);
            l.painter->paint(p, QSizeF(l.image.size()), t);
        }
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
}

bool report(const QString& name, const std::vector<double>& ms)
{
    const double p50 = percentile(ms, 0.5), p99 = percentile(ms, 0.99);
    const bool ok = p99 < kGoalMs;
    std::printf("%-44s p50 %7.2f ms  p99 %7.2f ms  %s\n", qPrintable(name), p50, p99, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    bool ok = true;

    for (const QSize size : {QSize(1920, 1080), QSize(2560, 1440)}) {
        for (const AnimationDef& def : kAnimations()) {
            std::vector<Layer> layers;
            layers.push_back(makeLayer(def.type, {}, size, 1));
            ok &= report(QStringLiteral("%1 @ %2x%3").arg(def.type).arg(size.width()).arg(size.height()), run(layers, frames));
        }
    }

    // Ten overlays at once (of different senders), each its own window-sized layer.
    {
        const QStringList ten{"snow",    "fireworks", "confetti", "matrix",   "vignette_pulse",
                              "subtitle", "breaking_news", "emoji_rain", "glitch", "spotlight"};
        std::vector<Layer> layers;
        quint32 seed = 1;
        for (const QString& type : ten)
            layers.push_back(makeLayer(type, {}, QSize(1920, 1080), seed++));
        ok &= report(QStringLiteral("10 concurrent overlays @ 1920x1080"), run(layers, frames));
    }

    // The cap: configs asking for far more particles get 200.
    for (const auto& [type, config] : std::vector<std::pair<QString, QVariantMap>>{
             {"fireworks", {{"bursts", 1000}, {"count", 1000}}},
             {"snow", {{"lanes", 1e9}}},
             {"emoji_fountain", {{"count", 5000}}}}) {
        std::vector<Layer> layers;
        layers.push_back(makeLayer(type, config, QSize(2560, 1440), 3));
        ok &= report(QStringLiteral("capped %1 (200 particles) @ 2560x1440").arg(type), run(layers, frames));
    }

    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
