#include "support/TaskRunner.h"
#include "platform/media_engine/EngineObjects.h"
#include <QtTest>
using namespace ch;
namespace lk = livekit::proto;
class RealVideoTest : public QObject {
    Q_OBJECT
private slots:
    void experiment()
    {
        engine::VideoSource source(64, 48);
        const engine::LocalTrack track = engine::createVideoTrack(QStringLiteral("camera"), source);
        engine::VideoStream stream(track.handle.id(), lk::RGBA, 2);
        int frames = 0;
        lk::VideoBufferInfo last;
        auto c = connect(&FfiClient::instance(), &FfiClient::streamEvent, this, [&](std::shared_ptr<const lk::FfiEvent> e) {
            if (e->has_video_stream_event() && e->video_stream_event().stream_handle() == stream.handle() && e->video_stream_event().has_frame_received()) {
                ++frames;
                last = e->video_stream_event().frame_received().buffer().info();
                engine::Handle(e->video_stream_event().frame_received().buffer().handle().id());
            }
        });
        std::vector<uint8_t> rgba(64 * 48 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) { rgba[i] = 255; rgba[i+1] = 0; rgba[i+2] = 0; rgba[i+3] = 255; }
        for (int i = 0; i < 10; ++i) {
            source.captureRgba(rgba.data(), 64, 48, 64 * 4, i * 33333);
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(frames > 0, 3000);
        qInfo() << "frames" << frames << last.width() << last.height() << last.type() << last.stride();
        auto conv = engine::convertVideo(engine::VideoPlanes::packed(lk::RGBA, rgba.data(), 64, 48, 256), lk::I420);
        qInfo() << "I420 planes" << conv.planes.planeCount << conv.planes.planes[0].data[0] << conv.planes.planes[1].data[0] << conv.planes.planes[2].data[0];
        auto conv2 = engine::convertVideo(engine::VideoPlanes::packed(lk::BGRA, rgba.data(), 64, 48, 256), lk::I420);
        qInfo() << "as BGRA" << conv2.planes.planes[0].data[0] << conv2.planes.planes[1].data[0] << conv2.planes.planes[2].data[0];
        disconnect(c);
    }
};
QTEST_GUILESS_MAIN(RealVideoTest)
#include "RealVideoTest.moc"
