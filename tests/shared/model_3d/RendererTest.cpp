#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

#include "shared/widgets/model_3d/CpuModel3dView.h"
#include "shared/widgets/model_3d/FrameWorkers.h"
#include "shared/widgets/model_3d/Model3dPainter.h"

using namespace ch;

namespace {

constexpr std::uint32_t kBackground = 0xFF0F1117;

MeshPtr meshFrom(std::vector<float> positions, std::optional<std::vector<std::uint32_t>> colours = {})
{
    const int n = int(positions.size() / 9);
    return std::make_shared<const Mesh>(*Mesh::fromTriangles(std::move(positions), n, std::move(colours)));
}

QImage render(const Model3dFrameInputs& inputs, int w = 200, int h = 200)
{
    QImage image(w, h, QImage::Format_RGB32);
    Model3dPainter(inputs).paint(image);
    return image;
}

Model3dFrameInputs straightOn(MeshPtr mesh)
{
    Model3dFrameInputs in;
    in.mesh = std::move(mesh);
    in.yaw = 0;
    in.pitch = 0;
    return in;
}

int countNot(const QImage& image, std::uint32_t colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != colour;
    return n;
}

// A ball of 9,600 triangles, each quad once in each winding (so that both the near and the far
// side are drawn in solid mode), with some triangles coloured and a few degenerate ones at the
// poles: enough triangles that the renderer splits the frame among its threads.
MeshPtr ball()
{
    std::vector<float> p;
    std::vector<std::uint32_t> colours;
    const int rings = 40, segments = 60;
    auto at = [](int r, int s, float* out) {
        const double th = M_PI * r / rings, ph = 2 * M_PI * s / segments;
        const double bump = 1 + 0.08 * std::sin(5 * ph) * std::sin(3 * th);
        out[0] = float(bump * std::sin(th) * std::cos(ph));
        out[1] = float(bump * std::cos(th));
        out[2] = float(bump * std::sin(th) * std::sin(ph));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            float a[3], b[3], c[3], d[3];
            at(r, s, a), at(r + 1, s, b), at(r + 1, s + 1, c), at(r, s + 1, d);
            for (const float* corner : {a, b, c, a, c, d, a, c, b, a, d, c})
                p.insert(p.end(), corner, corner + 3);
            const std::uint32_t colour = (r + s) % 7 == 0 ? 0xFF3080E0u - std::uint32_t(r) : 0u;
            colours.insert(colours.end(), {colour, colour, colour, colour});
        }
    return meshFrom(std::move(p), std::move(colours));
}

// A square of side 2 in the xy plane, facing +z, as two anticlockwise triangles.
std::vector<float> square(float z = 0)
{
    return {-1, -1, z, 1, -1, z, 1, 1, z, -1, -1, z, 1, 1, z, -1, 1, z};
}

} // namespace

class RendererTest : public QObject {
    Q_OBJECT

private slots:
    void shadeRoundsHalfUpAndClamps()
    {
        QCOMPARE(Model3dPainter::shade(0x00010203, 0.5), 0xFF010102u); // 0.5, 1.0, 1.5 -> 1, 1, 2
        QCOMPARE(Model3dPainter::shade(0x80C9CDD6, 2.0), 0xFFC9CDD6u);
        QCOMPARE(Model3dPainter::shade(0xFFC9CDD6, -1.0), 0xFF000000u);
    }

    void windingDecidesSolidVisibility()
    {
        const auto front = meshFrom({0, 0, 0, 1, 0, 0, 0, 1, 0});
        const auto back = meshFrom({0, 0, 0, 0, 1, 0, 1, 0, 0});
        QVERIFY(countNot(render(straightOn(front)), kBackground) > 1000);
        QCOMPARE(countNot(render(straightOn(back)), kBackground), 0);
        auto wire = straightOn(back);
        wire.wireframe = true;
        const QImage lines = render(wire);
        QVERIFY(countNot(lines, kBackground) > 100);
        for (int y = 0; y < lines.height(); ++y)
            for (int x = 0; x < lines.width(); ++x)
                QVERIFY(lines.pixel(x, y) == kBackground || lines.pixel(x, y) == 0xFFB9BBBEu);
    }

    // The bounding sphere spans 90 % of the shorter side: a square of half-size 1 has radius
    // sqrt(2), so its edge lies at 0.45 * 200 / sqrt(2) = 63.6 px from the centre.
    void silhouetteFollowsScaleAndZoom()
    {
        auto in = straightOn(meshFrom(square()));
        const QImage image = render(in, 300, 200);
        QVERIFY(image.pixel(150 + 62, 100) != kBackground);
        QVERIFY(image.pixel(150, 100 - 62) != kBackground);
        QCOMPARE(image.pixel(150 + 65, 100), kBackground);
        QCOMPARE(image.pixel(150, 100 + 65), kBackground);
        in.zoom = 0.5;
        const QImage half = render(in, 300, 200);
        QVERIFY(half.pixel(150 + 30, 100) != kBackground);
        QCOMPARE(half.pixel(150 + 33, 100), kBackground);
        // A square facing +z: f = 0.7605 * 0.75 + 0.25 on RGB 201, 205, 214.
        QCOMPARE(image.pixel(150, 100), Model3dPainter::shade(0xFFC9CDD6, 0.7605301898450908 * 0.75 + 0.25));
    }

    void facesTowardsTheLightAreBrighter()
    {
        // Three squares side by side: one facing the light (0.4, 0.5, 0.75) exactly, one facing +z,
        // one tilted away to the left (normal (-0.6, 0, 0.8)).
        std::vector<float> p;
        auto add = [&p](std::initializer_list<float> tri) { p.insert(p.end(), tri); };
        // facing +z at x in [-3, -1]
        add({-3, -1, 0, -1, -1, 0, -1, 1, 0});
        // tilted away from the light: rotate about y so the normal points to -x
        add({-0.8f, -1, -0.6f, 0.8f, -1, 0.6f, 0.8f, 1, 0.6f});
        const auto mesh = meshFrom(p);
        QImage image = render(straightOn(mesh), 400, 400);
        const double s = 400 * 0.45 / mesh->radius;
        auto at = [&](double x, double y) {
            return image.pixel(int(200 + (x - mesh->centerX) * s), int(200 - (y - mesh->centerY) * s));
        };
        const QRgb plus = at(-1.3, -0.7);
        const QRgb tilted = at(0.6, -0.7);
        QVERIFY(plus != kBackground && tilted != kBackground);
        QVERIFY(qRed(plus) > qRed(tilted));
        QCOMPARE(tilted, Model3dPainter::shade(0xFFC9CDD6, std::max(0.0, -0.6 * 0.40561610125071507 + 0.8 * 0.7605301898450908) * 0.75 + 0.25));
        // Back-lit faces get the floor of 0.25.
        const auto dark = meshFrom({0, 0, 0, 1, -1, -1.5f, 0, 1, -1});
        const QImage darkImage = render(straightOn(dark));
        QRgb lit = kBackground;
        for (int y = 0; y < 200 && lit == kBackground; ++y)
            for (int x = 0; x < 200 && lit == kBackground; ++x)
                lit = darkImage.pixel(x, y);
        QVERIFY(qRed(lit) >= int(std::floor(201 * 0.25 + 0.5)));
    }

    // Frames of the ball recorded once and kept as images: a faster renderer must draw the same
    // pictures. Pixels on an edge shared by two triangles may go either way and a line may round
    // to the next pixel, so a pixel may differ when one of the two images has the other's colour
    // within one pixel of it; a shade may be one step off. Run with CH_WRITE_RENDER_REFERENCES=1
    // to record the frames anew.
    void framesMatchTheirReferences_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wireframe");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("dpr");
        QTest::newRow("solid") << "ball_solid" << false << 1.0 << 1.0;
        QTest::newRow("wireframe") << "ball_wire" << true << 1.0 << 1.0;
        QTest::newRow("solid, cut by the edges") << "ball_solid_zoomed" << false << 2.5 << 1.0;
        QTest::newRow("wireframe, cut by the edges") << "ball_wire_zoomed" << true << 2.5 << 1.0;
        QTest::newRow("wireframe, two device pixels wide") << "ball_wire_dpr2" << true << 1.0 << 2.0;
    }

    void framesMatchTheirReferences()
    {
        QFETCH(QString, name);
        QFETCH(bool, wireframe);
        QFETCH(double, zoom);
        QFETCH(double, dpr);
        static const MeshPtr mesh = ball();
        Model3dFrameInputs in;
        in.mesh = mesh;
        in.wireframe = wireframe;
        in.zoom = zoom;
        QImage image(400, 300, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        Model3dPainter(in).paint(image);
        const QString path = QStringLiteral(CH_MODEL3D_FIXTURES "/frames/%1.png").arg(name);
        if (qEnvironmentVariableIsSet("CH_WRITE_RENDER_REFERENCES")) {
            QVERIFY(image.save(path));
            return;
        }
        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(reference.size(), image.size());
        const auto close = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1;
        };
        int differing = 0, drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb ours = image.pixel(x, y);
                drawn += reference.pixel(x, y) != kBackground;
                if (close(ours, reference.pixel(x, y)))
                    continue;
                ++differing;
                bool nearby = false;
                for (int dy = -1; dy <= 1 && !nearby; ++dy)
                    for (int dx = -1; dx <= 1 && !nearby; ++dx)
                        nearby = reference.valid(x + dx, y + dy)
                            && (close(ours, reference.pixel(x + dx, y + dy)) || close(image.pixel(x + dx, y + dy), reference.pixel(x, y)));
                if (!nearby)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, nowhere near the reference")
                                         .arg(x).arg(y).arg(ours, 8, 16, QLatin1Char('0'))));
            }
        QVERIFY(drawn > 10000);
        QVERIFY2(differing <= drawn / 200, qPrintable(QStringLiteral("%1 of %2 drawn pixels differ").arg(differing).arg(drawn)));
    }

    // Two views may paint at once from their own threads and share the helpers: every part of
    // each call runs exactly once, and each call returns only when all of its own parts are done.
    void framePartsOfConcurrentCallsRunOnceAndFinishFirst()
    {
        constexpr int kParts = 37, kRounds = 200;
        std::atomic<int> failures{0};
        const auto caller = [&failures] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<std::atomic<int>> runs(kParts);
                runFrameParts(kParts, [&runs](int part) {
                    volatile int spin = 0;
                    for (int i = 0; i < 200 * (part % 5); ++i)
                        spin = spin + 1;
                    runs[std::size_t(part)].fetch_add(1);
                });
                for (const auto& r : runs)
                    failures += r.load() != 1;
            }
        };
        std::thread other(caller);
        caller();
        other.join();
        QCOMPARE(failures.load(), 0);
        int ran = 0;
        runFrameParts(0, [&ran](int) { ++ran; });
        QCOMPARE(ran, 0);
        QVERIFY(frameWorkerCount() >= 1);
    }

    void nearerTrianglesCoverFartherOnes()
    {
        const std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00;
        for (const bool nearFirst : {true, false}) {
            std::vector<float> p;
            std::vector<std::uint32_t> c;
            auto addSquare = [&](float z, std::uint32_t colour) {
                const auto sq = square(z);
                p.insert(p.end(), sq.begin(), sq.end());
                c.insert(c.end(), {colour, colour});
            };
            if (nearFirst) {
                addSquare(1, red);
                addSquare(-1, green);
            } else {
                addSquare(-1, green);
                addSquare(1, red);
            }
            const QImage image = render(straightOn(meshFrom(p, c)));
            QCOMPARE(qGreen(image.pixel(100, 100)), 0);
            QVERIFY(qRed(image.pixel(100, 100)) > 150);
        }
    }

    void colourZeroUsesBaseColour()
    {
        const auto sq = square();
        const QImage image = render(straightOn(meshFrom(sq, std::vector<std::uint32_t>{0, 0xFF0000FF})));
        const double f = 0.7605301898450908 * 0.75 + 0.25;
        QCOMPARE(image.pixel(110, 130), Model3dPainter::shade(0xFFC9CDD6, f)); // lower-right triangle
        QCOMPARE(image.pixel(90, 70), Model3dPainter::shade(0xFF0000FF, f));   // upper-left triangle
    }

    void nonFiniteTrianglesAreSkipped()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        auto p = square();
        p.insert(p.end(), {nan, 0, 0, 1, nan, 0, 0, 1, 0});
        const QImage image = render(straightOn(meshFrom(p)));
        QVERIFY(image.pixel(100, 100) != kBackground);
        auto wire = straightOn(meshFrom(p));
        wire.wireframe = true;
        render(wire); // must not fail
    }

    void emptyCanvasAndShouldRepaint()
    {
        QImage empty;
        Model3dPainter(straightOn(meshFrom(square()))).paint(empty);
        Model3dFrameInputs a = straightOn(meshFrom(square()));
        Model3dFrameInputs b = a;
        QVERIFY(!Model3dPainter(a).shouldRepaint(Model3dPainter(b)));
        b.mesh = meshFrom(square()); // equal content, other identity
        QVERIFY(Model3dPainter(a).shouldRepaint(Model3dPainter(b)));
        b = a;
        b.wireColor = 0xFF000000;
        QVERIFY(Model3dPainter(a).shouldRepaint(Model3dPainter(b)));
    }

    void interaction()
    {
        QQuickWindow window;
        window.resize(320, 240);
        auto* view = new CpuModel3dView(window.contentItem());
        view->setSize(QSizeF(320, 240));
        view->setMesh(meshFrom(square()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(view->renderedFrames() >= 1);

        QCOMPARE(view->yaw(), 0.6);
        QCOMPARE(view->pitch(), -0.35);
        QVERIFY(!view->interacted());
        view->toggleWireframe();
        QVERIFY(view->wireframe());
        QVERIFY(!view->interacted()); // the toggle alone keeps the hint

        // Drag 100 px to the right: +1 rad of yaw.
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 100));
        for (int x = 110; x <= 200; x += 10)
            QTest::mouseMove(&window, QPoint(x, 100));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(std::abs(view->yaw() - 1.6) < 1e-9);
        QVERIFY(view->interacted());

        // 1,000 px down stops the pitch at -1.5; the zoom stays where it was.
        view->beginScale();
        view->updateScale(0, 1000, 1.0);
        QCOMPARE(view->pitch(), -1.5);
        QCOMPARE(view->zoom(), 1.0);

        // Wheel steps of +100 zoom out by 0.15 until 0.2.
        view->scrollBy(100);
        QVERIFY(std::abs(view->zoom() - 0.85) < 1e-9);
        for (int i = 0; i < 10; ++i)
            view->scrollBy(100);
        QCOMPARE(view->zoom(), 0.2);
        // A real wheel notch towards the user is a scroll down.
        QWheelEvent wheel(QPointF(50, 50), window.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &wheel);
        QVERIFY(std::abs(view->zoom() - 0.35) < 1e-9);

        // A pinch to scale 20 (from 0.35) stops at 6.
        view->beginScale();
        view->updateScale(0, 0, 20);
        QCOMPARE(view->zoom(), 6.0);

        // A double click resets the view.
        QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(view->yaw(), 0.6);
        QCOMPARE(view->zoom(), 1.0);
    }

    void noRepaintWithoutChange()
    {
        QQuickWindow window;
        window.resize(200, 200);
        auto* view = new CpuModel3dView(window.contentItem());
        view->setSize(QSizeF(200, 200));
        view->setMesh(meshFrom(square()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(view->renderedFrames() >= 1);
        QTest::qWait(50);
        const int frames = view->renderedFrames();
        view->setWireframe(false);
        view->setBaseColor(QColor::fromRgba(0xFFC9CDD6));
        view->updateScale(0, 0, 1.0); // moves nothing
        window.update();
        QTest::qWait(100);
        QCOMPARE(view->renderedFrames(), frames);
        view->scrollBy(10);
        QTRY_COMPARE(view->renderedFrames(), frames + 1);
    }
};

QTEST_MAIN(RendererTest)
#include "RendererTest.moc"
