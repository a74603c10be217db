// The real engine's video path without a media server: pictures of every layout a camera or a
// screen gives go into a local track's source and come back out of the track's own stream (what
// the engine would encode), pixels compared; the reader keeps the newest picture when the view
// is slow; bad pictures and ended tracks cost nothing but the picture.
#include "support/TaskRunner.h"
#include "core/media/qt/FfiVideoTracks.h"
#include "core/media/qt/VideoCapturer.h"
#include "core/media/qt/VideoFrames.h"
#include "platform/media_engine/EngineObjects.h"

#include <QVideoSink>
#include <QtTest>

#include <array>
#include <cstring>
#include <functional>

using namespace ch;
using namespace ch::media;
using namespace ch::test;
namespace lk = livekit::proto;

namespace {

// Quadrants: red, green / blue, white.
const std::array<QColor, 4> kQuadrants{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 255)};
constexpr int kSide = 64;

QColor quadrantAt(int x, int y)
{
    return kQuadrants[size_t((y >= kSide / 2 ? 2 : 0) + (x >= kSide / 2 ? 1 : 0))];
}

QImage quadrantImage(QImage::Format format)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixelColor(x, y, quadrantAt(x, y));
    return image.convertToFormat(format);
}

// BT.601 studio range, as cameras deliver it.
std::array<uint8_t, 3> yuvOf(const QColor& c)
{
    const double r = c.red(), g = c.green(), b = c.blue();
    auto clip = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    return {clip(16 + 0.257 * r + 0.504 * g + 0.098 * b), clip(128 - 0.148 * r - 0.291 * g + 0.439 * b),
            clip(128 + 0.439 * r - 0.368 * g - 0.071 * b)};
}

// A camera frame in a planar or packed YUV layout, filled with the quadrants.
QVideoFrame quadrantFrame(QVideoFrameFormat::PixelFormat pixelFormat)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(kSide, kSide), pixelFormat));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const auto [Y, U, V] = yuvOf(quadrantAt(x, y));
            switch (pixelFormat) {
            case QVideoFrameFormat::Format_NV12:
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = Y;
                if (x % 2 == 0 && y % 2 == 0) {
                    uint8_t* uv = frame.bits(1) + (y / 2) * frame.bytesPerLine(1) + x;
                    uv[0] = U;
                    uv[1] = V;
                }
                break;
            case QVideoFrameFormat::Format_YUV420P:
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = Y;
                if (x % 2 == 0 && y % 2 == 0) {
                    frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + x / 2] = U;
                    frame.bits(2)[(y / 2) * frame.bytesPerLine(2) + x / 2] = V;
                }
                break;
            case QVideoFrameFormat::Format_YUYV: {
                uint8_t* px = frame.bits(0) + y * frame.bytesPerLine(0) + (x / 2) * 4;
                px[x % 2 == 0 ? 0 : 2] = Y;
                px[1] = U;
                px[3] = V;
                break;
            }
            default: break;
            }
        }
    }
    frame.unmap();
    return frame;
}

// Says how far a picture is from the quadrants at their centres (largest channel difference).
int quadrantError(const QImage& image)
{
    if (image.size() != QSize(kSide, kSide))
        return 255;
    int worst = 0;
    for (int qy : {kSide / 4, kSide * 3 / 4}) {
        for (int qx : {kSide / 4, kSide * 3 / 4}) {
            const QColor got = image.pixelColor(qx, qy);
            const QColor want = quadrantAt(qx, qy);
            worst = std::max({worst, std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                              std::abs(got.blue() - want.blue())});
        }
    }
    return worst;
}

// A capturer the test drives.
class PushCapturer final : public VideoCapturer {
public:
    void start() override { started = true; }
    void stop() override { started = false; }
    bool started = false;
};

VideoCaptureOptions options()
{
    VideoCaptureOptions o;
    o.width = kSide;
    o.height = kSide;
    o.fps = 30;
    return o;
}

// Pushes a picture every 20 ms until the track's preview shows one, or two seconds pass.
bool pushUntilShown(FfiLocalVideoTrack& track, const std::function<void()>& push)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        push();
        QTest::qWait(20);
        if (!track.videoFrame().isNull())
            return true;
    }
    return false;
}

} // namespace

class RealVideoTest : public QObject {
    Q_OBJECT
private slots:
    void picturesGoThroughTheEngineUnchanged_data();
    void picturesGoThroughTheEngineUnchanged();
    void cameraFramesComeFromTheVideoSink();
    void engineLayoutNamesAreByteOrders();
    void aSlowViewGetsTheNewestPicture();
    void badPicturesAndEndedTracksCostOnlyThePicture();
    void screenCaptureOfAWindowThatIsGoneEnds();
    void cleanupTestCase();
};

void RealVideoTest::picturesGoThroughTheEngineUnchanged_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("pixelFormat"); // a camera frame when not Format_Invalid
    QTest::newRow("screen grab RGB32") << quadrantImage(QImage::Format_RGB32) << int(QVideoFrameFormat::Format_Invalid);
    QTest::newRow("ARGB32 premultiplied") << quadrantImage(QImage::Format_ARGB32_Premultiplied) << int(QVideoFrameFormat::Format_Invalid);
    QTest::newRow("RGBA8888") << quadrantImage(QImage::Format_RGBA8888) << int(QVideoFrameFormat::Format_Invalid);
    QTest::newRow("RGB888, converted once") << quadrantImage(QImage::Format_RGB888) << int(QVideoFrameFormat::Format_Invalid);
    QTest::newRow("camera NV12") << QImage() << int(QVideoFrameFormat::Format_NV12);
    QTest::newRow("camera I420") << QImage() << int(QVideoFrameFormat::Format_YUV420P);
    QTest::newRow("camera YUYV, converted once") << QImage() << int(QVideoFrameFormat::Format_YUYV);
}

void RealVideoTest::picturesGoThroughTheEngineUnchanged()
{
    QFETCH(QImage, image);
    QFETCH(int, pixelFormat);
    auto capturer = std::make_unique<PushCapturer>();
    PushCapturer* push = capturer.get();
    FfiLocalVideoTrack track(TrackSource::Camera, std::move(capturer), options());
    QVERIFY(push->started);
    track.addVideoViewer();
    const QVideoFrame frame = pixelFormat != QVideoFrameFormat::Format_Invalid
                                  ? quadrantFrame(QVideoFrameFormat::PixelFormat(pixelFormat))
                                  : QVideoFrame();
    QVERIFY(pushUntilShown(track, [&] {
        if (frame.isValid())
            emit push->frame(frame);
        else
            emit push->image(image);
    }));
    const int error = quadrantError(track.videoFrame());
    QVERIFY2(error <= 24, qPrintable(QStringLiteral("largest channel difference %1").arg(error)));
    QCOMPARE(track.framesRefused(), 0);
    track.removeVideoViewer();
}

void RealVideoTest::cameraFramesComeFromTheVideoSink()
{
    // No camera on this machine: the capture session's sink is filled the way QCamera fills it.
    auto camera = std::make_unique<CameraCapturer>(options());
    QVideoSink* sink = camera->sink();
    FfiLocalVideoTrack track(TrackSource::Camera, std::move(camera), options());
    track.addVideoViewer();
    const QVideoFrame frame = quadrantFrame(QVideoFrameFormat::Format_NV12);
    QVERIFY(pushUntilShown(track, [&] { sink->setVideoFrame(frame); }));
    QVERIFY(quadrantError(track.videoFrame()) <= 24);
    // Stopped, the sink's frames go nowhere.
    const int sent = track.framesCaptured();
    track.stop();
    sink->setVideoFrame(frame);
    QCOMPARE(track.framesCaptured(), sent);
}

void RealVideoTest::engineLayoutNamesAreByteOrders()
{
    // Red as bytes R, G, B, A is red only when read as RGBA: the names give the memory order.
    std::vector<uint8_t> red(16 * 16 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    const auto asRgba = engine::convertVideo(engine::VideoPlanes::packed(lk::RGBA, red.data(), 16, 16, 64), lk::I420);
    QCOMPARE(asRgba.planes.planeCount, 3);
    const auto [Y, U, V] = yuvOf(QColor(255, 0, 0));
    QVERIFY(std::abs(int(asRgba.planes.planes[0].data[0]) - Y) <= 3);
    QVERIFY(std::abs(int(asRgba.planes.planes[1].data[0]) - U) <= 3);
    QVERIFY(std::abs(int(asRgba.planes.planes[2].data[0]) - V) <= 3);
    const auto asBgra = engine::convertVideo(engine::VideoPlanes::packed(lk::BGRA, red.data(), 16, 16, 64), lk::I420);
    QVERIFY(asBgra.planes.planes[1].data[0] > 200); // blue: U high
}

void RealVideoTest::aSlowViewGetsTheNewestPicture()
{
    auto capturer = std::make_unique<PushCapturer>();
    PushCapturer* push = capturer.get();
    FfiLocalVideoTrack track(TrackSource::ScreenShare, std::move(capturer), options());
    track.addVideoViewer();
    QVERIFY(pushUntilShown(track, [&] { emit push->image(quadrantImage(QImage::Format_RGB32)); }));
    VideoStreamReader* reader = track.videoReader();
    QVERIFY(reader);
    int changes = 0;
    connect(&track, &MediaTrack::videoFrameChanged, this, [&changes] { ++changes; });
    const int shownBefore = reader->framesShown();
    // The view is busy (no event loop) while eight pictures are sent; the last one is grey.
    QImage grey(kSide, kSide, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    for (int i = 0; i < 8; ++i) {
        emit push->image(i == 7 ? grey : quadrantImage(QImage::Format_RGB32));
        QThread::msleep(15);
    }
    QThread::msleep(100);
    QCoreApplication::processEvents();
    QTRY_VERIFY(changes >= 1);
    QTest::qWait(50);
    QCOMPARE(reader->framesShown() - shownBefore, changes);
    // Whatever reached the view while it was busy collapses into one picture.
    QVERIFY2(changes <= 2, qPrintable(QStringLiteral("%1 pictures shown of %2 received, %3 dropped")
                                          .arg(changes)
                                          .arg(reader->framesReceived())
                                          .arg(reader->framesDropped())));
    QCOMPARE(reader->framesShown() + reader->framesDropped(), reader->framesReceived());
    const QColor centre = track.videoFrame().pixelColor(kSide / 2, kSide / 2);
    QVERIFY2(std::abs(centre.red() - 128) < 16 && std::abs(centre.blue() - 128) < 16, qPrintable(centre.name()));
}

void RealVideoTest::badPicturesAndEndedTracksCostOnlyThePicture()
{
    auto capturer = std::make_unique<PushCapturer>();
    PushCapturer* push = capturer.get();
    auto track = std::make_unique<FfiLocalVideoTrack>(TrackSource::Camera, std::move(capturer), options());
    QSignalSpy ended(track.get(), &FfiLocalVideoTrack::captureEnded);
    emit push->image(QImage());                       // empty
    emit push->frame(QVideoFrame());                  // invalid
    emit push->frame(QVideoFrame(QVideoFrameFormat(QSize(8, 8), QVideoFrameFormat::Format_Jpeg))); // nothing decodable
    QCOMPARE(track->framesRefused(), 3);
    track->addVideoViewer();
    QVERIFY(pushUntilShown(*track, [&] { emit push->image(quadrantImage(QImage::Format_RGB32)); }));
    // The track ends while its pictures are still on their way: they are let go, nothing shows
    // them, and a held picture stays valid.
    const QImage held = track->videoFrame();
    for (int i = 0; i < 5; ++i)
        emit push->image(quadrantImage(QImage::Format_RGB32));
    track.reset();
    QTest::qWait(100);
    QVERIFY(quadrantError(held) <= 24);
    QCOMPARE(ended.count(), 0);
}

void RealVideoTest::screenCaptureOfAWindowThatIsGoneEnds()
{
    VideoCaptureOptions o = options();
    o.sourceId = QStringLiteral("4294967295"); // no such window
    auto capturer = makeScreenCapturer(o);
    FfiLocalVideoTrack track(TrackSource::ScreenShare, std::move(capturer), o);
    QSignalSpy ended(&track, &FfiLocalVideoTrack::captureEnded);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(track.framesCaptured(), 0);
}

void RealVideoTest::cleanupTestCase()
{
    FfiClient::instance().dispose();
}

QTEST_MAIN(RealVideoTest)
#include "RealVideoTest.moc"
