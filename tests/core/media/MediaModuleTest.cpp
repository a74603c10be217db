// The media module against the running process: holding the engine or a room not yet connected maps nothing of Qt Multimedia
// or the protobuf runtime; the first request opens the module and is answered by the real engine;
// the recorder comes from the same module.
#include "core/media/DeferredMediaEngine.h"
#include "core/media/MediaModule.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>

#include <typeinfo>

using namespace ch;
using namespace ch::media;

namespace {

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class MediaModuleTest : public QObject {
    Q_OBJECT
private slots:
    // The client's backend: the GStreamer one cannot record here.
    void initTestCase() { qputenv("QT_MEDIA_BACKEND", "ffmpeg"); }

    void holdingTheEngineLoadsNothing()
    {
        DeferredMediaEngine engine;
        // The voice notifier makes its room at start-up: a room not yet connected loads nothing.
        const std::unique_ptr<MediaRoomClient> room = engine.createRoom(RoomOptions{});
        QVERIFY(!room->localParticipant());
        QVERIFY(room->remoteParticipants().isEmpty());
        QCoro::waitFor(room->disconnect());
        QVERIFY(!mediaModuleLoaded());
        QVERIFY(!mapped("libQt6Multimedia"));
        QVERIFY(!mapped("libprotobuf"));
    }

    void theFirstDeviceListOpensTheModule()
    {
        DeferredMediaEngine engine;
        (void)QCoro::waitFor(engine.audioInputs());
        QVERIFY(mediaModuleLoaded());
        QVERIFY(mapped("libcorvidhall_media.so"));
        QVERIFY(mapped("libQt6Multimedia"));
        QVERIFY(!engine.desktopCaptureAvailable());
        QCOMPARE(QCoro::waitFor(engine.setDeepFilterEnabled(true)), false);
    }

    void theRecorderComesFromTheModule()
    {
        auto recorder = createVoiceRecorder();
        QVERIFY(recorder);
        // Not the client's stand-in for a missing module: the module's recorder over Qt Multimedia.
        const VoiceRecorder& made = *recorder;
        QVERIFY2(QByteArray(typeid(made).name()).contains("QtVoiceRecorder"), typeid(made).name());
        QCoro::waitFor(recorder->dispose());
    }
};

QTEST_GUILESS_MAIN(MediaModuleTest)
#include "MediaModuleTest.moc"
