// What the room wrapper sends: the microphone with the user's settings, the camera and the
// screen share with their encoder settings, and the screen share's statistics.
#include "RoomTestSupport.h"
#include "core/state/Clock.h"

using namespace ch;
using namespace ch::media;
using namespace ch::test;

namespace {

MediaDevice device(const char* id)
{
    return {QString::fromLatin1(id), QStringLiteral("Device ") + QString::fromLatin1(id)};
}

} // namespace

class RoomPublishingTest : public QObject {
    Q_OBJECT
private slots:
    void settingsShapeTheMicrophone();
    void staleInputDeviceFallsBackToTheDefault();
    void failedCaptureRetriesOnTheDefault();
    void failedPublishKeepsThePreviousMicrophone();
    void outputDeviceChoice_data();
    void outputDeviceChoice();
    void cameraIsCappedOnItsHighestLayer();
    void cycleCamera_data();
    void cycleCamera();
    void screenShareWithoutQuality();
    void screenShareMinimumBitrate_data();
    void screenShareMinimumBitrate();
    void liveEncodingChange();
    void supportedCodecsFromTheJoinAnswer();
    void screenshareCodecChoices_data();
    void screenshareCodecChoices();
    void statisticsFromLayersAndProbe();
};

void RoomPublishingTest::settingsShapeTheMicrophone()
{
    RoomFixture f;
    f.engine.inputs = {device("mic1"), device("mic2")};
    f.connect();
    VoiceSettings s;
    s.inputDeviceId = QStringLiteral("mic2");
    s.noiseFilter = NoiseFilter::deepfilternet;
    s.echoCancellation = false;
    s.voiceBitrateKbps = 32;
    ChannelVoiceConfig config{64, false, false, true};
    succeed(f.room.applyAudioSettings(s, config, /*micEnabled=*/false));
    auto local = f.server().local();
    QCOMPARE(f.engine.deepFilterRequests, QList<bool>{true});
    QCOMPARE(local->lastMicCapture->deviceId, std::optional<QString>(QStringLiteral("mic2")));
    QVERIFY(!local->lastMicCapture->noiseSuppression); // the engine's own filter is off for deepfilternet
    QVERIFY(!local->lastMicCapture->echoCancellation);
    QVERIFY(local->lastMicCapture->autoGainControl);
    QVERIFY(local->lastMicCapture->keepCapturingWhileMuted);
    QCOMPARE(local->lastAudioPublish->maxBitrate, std::optional<qint64>(32'000));
    QVERIFY(!local->lastAudioPublish->dtx);
    QVERIFY(local->lastAudioPublish->red);
    // One microphone, published muted: no sound left it before the mute.
    QCOMPARE(local->pubs.size(), 1);
    QVERIFY(local->publication(TrackSource::Microphone)->isMuted());
    QVERIFY(f.mic()->muted);
}

void RoomPublishingTest::staleInputDeviceFallsBackToTheDefault()
{
    RoomFixture f;
    f.engine.inputs = {device("mic1")};
    int stale = 0;
    f.room.onStaleInputDevice = [&stale] { ++stale; };
    f.connect();
    VoiceSettings s;
    s.inputDeviceId = QStringLiteral("gone");
    LogCapture log(QStringLiteral("[VoiceRoom]"));
    succeed(f.room.applyAudioSettings(s, ChannelVoiceConfig::defaults(), true));
    QCOMPARE(stale, 1);
    QCOMPARE(f.server().local()->lastMicCapture->deviceId, std::nullopt);
    QVERIFY(log.all().contains(QStringLiteral(
        "[VoiceRoom] applyAudioSettings: stored input device gone not present in 1 enumerated device(s) — falling back to system "
        "default and clearing the stale selection.")));
    QVERIFY(!f.mic()->muted);
}

void RoomPublishingTest::failedCaptureRetriesOnTheDefault()
{
    RoomFixture f;
    f.engine.inputs = {device("mic1"), device("broken")};
    int stale = 0;
    f.room.onStaleInputDevice = [&stale] { ++stale; };
    f.connect();
    auto local = f.server().local();
    local->failingDevices = {QStringLiteral("broken")};
    VoiceSettings s;
    s.inputDeviceId = QStringLiteral("broken");
    LogCapture log(QStringLiteral("[VoiceRoom]"));
    succeed(f.room.applyAudioSettings(s, ChannelVoiceConfig::defaults(), true));
    QVERIFY(log.all().contains(QStringLiteral("[VoiceRoom] applyAudioSettings: mic capture failed — ")));
    QCOMPARE(stale, 1);
    QCOMPARE(f.mic()->device, std::nullopt);

    // Both fail: the old microphone stays.
    auto before = f.mic();
    local->failingDevices = {QStringLiteral("broken"), QString()};
    succeed(f.room.applyAudioSettings(s, ChannelVoiceConfig::defaults(), true));
    QVERIFY(log.all().contains(QStringLiteral("[VoiceRoom] applyAudioSettings: default-device retry also failed — ")));
    QCOMPARE(f.mic(), before);
    QVERIFY(!before->stopped);
}

void RoomPublishingTest::failedPublishKeepsThePreviousMicrophone()
{
    RoomFixture f;
    f.connect();
    auto before = f.mic();
    f.server().local()->failAudioPublish = true;
    succeed(f.room.applyAudioSettings(VoiceSettings{}, ChannelVoiceConfig::defaults(), true));
    QCOMPARE(f.mic(), before);
    QVERIFY(!before->stopped);
    QCOMPARE(f.server().local()->pubs.size(), 1);
}

void RoomPublishingTest::outputDeviceChoice_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen"); // empty: left as it is
    QTest::newRow("stored and present") << QStringList{"default", "spk"} << "spk" << "spk";
    QTest::newRow("stored and gone") << QStringList{"default", "spk"} << "gone" << "";
    QTest::newRow("none stored: default") << QStringList{"spk", "default"} << "" << "default";
    QTest::newRow("none stored: first") << QStringList{"spk", "spk2"} << "" << "spk";
    QTest::newRow("no devices") << QStringList{} << "" << "";
}

void RoomPublishingTest::outputDeviceChoice()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    RoomFixture f;
    for (const QString& id : outputs)
        f.engine.outputs.append({id, id});
    f.connect();
    VoiceSettings s;
    if (!stored.isEmpty())
        s.outputDeviceId = stored;
    succeed(f.room.applyAudioSettings(s, ChannelVoiceConfig::defaults(), true));
    QCOMPARE(f.server().outputDevice.value_or(QString()), chosen);
}

void RoomPublishingTest::cameraIsCappedOnItsHighestLayer()
{
    RoomFixture f;
    Recorder camera(f.room.localCameraTrack());
    f.connect();
    f.server().local()->videoEncodings = {{300'000, {}, 15.0, 4.0, {}}, {1'700'000, {}, 30.0, 1.0, {}}, {900'000, {}, 30.0, 2.0, {}}};
    succeed(f.room.setCameraEnabled(true));
    auto track = f.server().local()->trackOf(TrackSource::Camera);
    QVERIFY(track);
    QCOMPARE(track->encodings[1].maxBitrate, std::optional<qint64>(2'000'000));
    QCOMPARE(track->encodings[1].maxFramerate, std::optional<double>(30));
    QCOMPARE(track->encodings[0].maxBitrate, std::optional<qint64>(300'000));
    QCOMPARE(f.server().local()->lastVideoCapture->width, 1280);
    f.settle();
    QCOMPARE(camera.last(), track);

    f.engine.cameras = {device("c1"), device("c2"), device("c3")};
    succeed(f.room.cycleCamera());
    QCOMPARE(track->device, std::optional<QString>(QStringLiteral("c2")));
    QCOMPARE(f.room.cameraDeviceId(), std::optional<QString>(QStringLiteral("c2")));
    succeed(f.room.setCameraEnabled(false));
    QCOMPARE(f.room.cameraDeviceId(), std::nullopt);
    f.settle();
    QCOMPARE(camera.last(), nullptr);
}

void RoomPublishingTest::cycleCamera_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::newRow("one camera") << QStringList{"a"} << "" << "";
    QTest::newRow("three, none chosen") << QStringList{"a", "b", "c"} << "" << "b";
    QTest::newRow("wraps") << QStringList{"a", "b", "c"} << "c" << "a";
    QTest::newRow("unknown current") << QStringList{"a", "b"} << "x" << "b";
}

void RoomPublishingTest::cycleCamera()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, current);
    QFETCH(QString, next);
    const auto got = nextCameraDeviceId(ids, current.isEmpty() ? std::nullopt : std::optional<QString>(current));
    QCOMPARE(got.value_or(QString()), next);
}

void RoomPublishingTest::screenShareWithoutQuality()
{
    RoomFixture f;
    f.connect();
    f.server().local()->videoEncodings = {{2'500'000, {}, 15.0, 2.0, {}}};
    succeed(f.room.setScreenShareEnabled(true));
    auto local = f.server().local();
    QCOMPARE(local->lastVideoCapture->width, 1920);
    QCOMPARE(local->lastVideoCapture->height, 1080);
    QCOMPARE(local->lastVideoCapture->fps, 15);
    QCOMPARE(local->lastVideoPublish->codec, QStringLiteral("vp8"));
    QVERIFY(!local->lastVideoPublish->simulcast);
    QCOMPARE(local->lastVideoPublish->degradationPreference, std::optional(DegradationPreference::MaintainFramerateAndResolution));
    f.settle();
    auto track = local->trackOf(TrackSource::ScreenShare);
    QTRY_COMPARE(track->parameterWrites, 1);
    const SenderEncoding e = track->encodings.first();
    QCOMPARE(e.scaleResolutionDownTo, std::optional<QSize>(QSize(2560, 1440)));
    QCOMPARE(e.scaleResolutionDownBy, std::optional<double>(1.0));
    QCOMPARE(e.maxBitrate, std::optional<qint64>(2'500'000)); // untouched without a quality
    QCOMPARE(e.maxFramerate, std::optional<double>(15.0));
    QCOMPARE(track->degradation, std::optional(DegradationPreference::MaintainFramerateAndResolution));

    // "auto" publishes vp8; system audio is published beside the video.
    succeed(f.room.setScreenShareEnabled(false));
    ScreenShareRequest q;
    q.codec = QStringLiteral("auto");
    q.captureAudio = true;
    succeed(f.room.setScreenShareEnabled(true, q));
    QCOMPARE(local->lastVideoPublish->codec, QStringLiteral("vp8"));
    QVERIFY(local->publication(TrackSource::ScreenShareAudio));
    succeed(f.room.setScreenShareEnabled(false));
    QVERIFY(!local->publication(TrackSource::ScreenShareAudio));
}

void RoomPublishingTest::screenShareMinimumBitrate_data()
{
    QTest::addColumn<qint64>("max");
    QTest::addColumn<qint64>("min"); // -1: the encoder keeps its own
    QTest::newRow("400k") << qint64(400'000) << qint64(-1);
    QTest::newRow("600k") << qint64(600'000) << qint64(500'000);
    QTest::newRow("1M") << qint64(1'000'000) << qint64(700'000);
}

void RoomPublishingTest::screenShareMinimumBitrate()
{
    QFETCH(qint64, max);
    QFETCH(qint64, min);
    RoomFixture f;
    f.connect();
    f.server().local()->videoEncodings = {{100'000, 123, 10.0, 1.0, {}}};
    ScreenShareRequest q;
    q.codec = QStringLiteral("h264");
    q.width = 1280;
    q.height = 720;
    q.fps = 30;
    q.maxBitrate = max;
    succeed(f.room.setScreenShareEnabled(true, q));
    auto track = f.server().local()->trackOf(TrackSource::ScreenShare);
    QCOMPARE(f.server().local()->lastVideoPublish->codec, QStringLiteral("h264"));
    QTRY_COMPARE(track->parameterWrites, 1);
    const SenderEncoding e = track->encodings.first();
    QCOMPARE(e.maxBitrate, std::optional<qint64>(max));
    QCOMPARE(e.minBitrate.value_or(-1), min < 0 ? 123 : min);
    QCOMPARE(e.maxFramerate, std::optional<double>(30));
    QCOMPARE(e.scaleResolutionDownTo, std::optional<QSize>(QSize(1280, 720)));
}

void RoomPublishingTest::liveEncodingChange()
{
    RoomFixture f;
    f.connect();
    QCOMPARE(valueOf(f.room.updateScreenshareEncoding(3'000'000, 60, 1080, 1920)), false); // not sharing
    f.server().local()->videoEncodings = {{1'000'000, {}, 30.0, 1.0, {}}, {4'000'000, {}, 30.0, 1.0, {}}};
    succeed(f.room.setScreenShareEnabled(true));
    auto track = f.server().local()->trackOf(TrackSource::ScreenShare);
    QTRY_COMPARE(track->parameterWrites, 1);
    QVERIFY(valueOf(f.room.updateScreenshareEncoding(3'000'000, 60, 1080, 1920)));
    QCOMPARE(track->encodings[1].maxBitrate, std::optional<qint64>(3'000'000));
    QCOMPARE(track->encodings[1].minBitrate, std::optional<qint64>(2'100'000));
    QCOMPARE(track->encodings[1].maxFramerate, std::optional<double>(60));
    QCOMPARE(track->encodings[0].maxBitrate, std::optional<qint64>(1'000'000));
    QCOMPARE(track->encodings[0].scaleResolutionDownTo, std::optional<QSize>(QSize(1920, 1080)));
    track->applyParameters = false;
    QVERIFY(!valueOf(f.room.updateScreenshareEncoding(3'000'000, 60, 1080, 1920)));
}

void RoomPublishingTest::supportedCodecsFromTheJoinAnswer()
{
    RoomFixture f;
    QCOMPARE(f.room.supportedPublishCodecs(), QStringList{"auto"});
    f.server().publishCodecs = {QStringLiteral("video/H264"), QStringLiteral("video/VP8"), QStringLiteral("audio/opus"),
                                QStringLiteral("video/rtx")};
    QCOMPARE(f.room.supportedPublishCodecs(), (QStringList{"auto", "h264", "vp8"}));
}

void RoomPublishingTest::screenshareCodecChoices_data()
{
    QTest::addColumn<QStringList>("sender");
    QTest::addColumn<QStringList>("offered");
    const QStringList fallback{"auto", "h264", "vp8", "vp9", "av1"};
    QTest::newRow("H264 twice and RTX") << QStringList{"video/H264", "video/h264", "video/rtx"} << QStringList{"auto", "h264"};
    QTest::newRow("engine order kept") << QStringList{"video/AV1", "video/VP8", "audio/opus", "video/H265"}
                                       << QStringList{"auto", "av1", "vp8", "h265"};
    QTest::newRow("nothing known") << QStringList{"video/rtx", "video/red"} << fallback;
    QTest::newRow("nothing") << QStringList{} << fallback;
}

void RoomPublishingTest::screenshareCodecChoices()
{
    QFETCH(QStringList, sender);
    QFETCH(QStringList, offered);
    QCOMPARE(media::screenshareCodecChoices(sender), offered);
    // The fake engine answers what the real one does on this platform.
    FakeMediaEngine engine;
    QCOMPARE(media::screenshareCodecChoices(valueOf(engine.videoSenderCodecs())), (QStringList{"auto", "vp8", "h264", "av1", "vp9"}));
}

void RoomPublishingTest::statisticsFromLayersAndProbe()
{
    FakeClock clock;
    RoomFixture f;
    Recorder stats(f.room.screenshareStats());
    Recorder screen(f.room.localScreenTrack());
    f.connect();
    f.server().local()->videoEncodings = {{2'500'000, 1'750'000, 15.0, 1.0, {}}};
    f.server().statsReport = {
        {QStringLiteral("candidate-pair"), {{QStringLiteral("nominated"), false}, {QStringLiteral("state"), QStringLiteral("failed")},
                                            {QStringLiteral("availableOutgoingBitrate"), 9e6}}},
        {QStringLiteral("candidate-pair"), {{QStringLiteral("state"), QStringLiteral("succeeded")},
                                            {QStringLiteral("availableOutgoingBitrate"), 3.2e6}}},
        {QStringLiteral("media-source"), {{QStringLiteral("kind"), QStringLiteral("video")}, {QStringLiteral("framesPerSecond"), 29.5}}},
    };
    succeed(f.room.setScreenShareEnabled(true));
    f.settle();
    auto track = f.server().local()->trackOf(TrackSource::ScreenShare);
    QCOMPARE(screen.last(), track);

    SenderLayerStats low;
    low.bytesSent = 1000;
    low.framesSent = 10;
    SenderLayerStats high;
    high.bytesSent = 50'000;
    high.framesSent = 100;
    high.framesPerSecond = 0;
    high.roundTripTime = 0.025;
    high.codecMimeType = QStringLiteral("video/VP8");
    high.frameWidth = 1920;
    track->pushStats({low, high});
    f.settle();
    QCOMPARE(stats.last().sentBitrate, 0); // first sample
    QCOMPARE(stats.last().roundTripMs, std::optional<double>(25));
    QCOMPARE(stats.last().codecMime, std::optional<QString>(QStringLiteral("video/VP8")));
    QCOMPARE(stats.last().frameWidth, std::optional<int>(1920));
    QCOMPARE(stats.last().availableOutgoingBitrate, std::nullopt); // the probe result comes with later records

    clock.advance(std::chrono::milliseconds(1000));
    low.bytesSent = 2000;
    high.bytesSent = 100'000;
    high.framesSent = 130;
    track->pushStats({low, high});
    f.settle();
    const ScreenshareDebugStats s = stats.last();
    QCOMPARE(s.sentBitrate, qint64((51'000) * 8)); // 51,000 bytes in one second
    QCOMPARE(s.frameRate, std::optional<double>(30.0)); // from the frame totals: the layer said 0
    QCOMPARE(s.availableOutgoingBitrate, std::optional<qint64>(3'200'000));
    QCOMPARE(s.sourceFrameRate, std::optional<double>(29.5));
    QCOMPARE(s.encodingMaxBitrate, std::optional<qint64>(2'500'000));
    QCOMPARE(s.targetWidth, std::optional<int>(2560));
    const int before = stats.values.size();
    track->pushStats({});
    f.settle();
    QCOMPARE(stats.values.size(), before); // an empty event is ignored
}

QTEST_GUILESS_MAIN(RoomPublishingTest)
#include "RoomPublishingTest.moc"
