// The voice settings panel's model against the local service on the fake media engine: the
// microphone test's start and stop as event sequences (overlapping starts and stops, a closed
// panel, a device that is gone, no device at all, a voice connection that goes), the room
// microphone put back as it was, the meter's level, every setting stored and read back, the
// device lists that an empty answer never empties, and the bitrate and codec menus.
#include "media/FakeMediaEngine.h"
#include "app/FeatureWiring.h"
#include "support/ClientHarness.h"

#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "devservice/world/ServerData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/settings/MicLevelMeter.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"
#include "features/voice/widgets/VoiceSettingsPanelModel.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = 10000;

// The prefix keeps input and output ids apart: "mic" gives mic-a (Headset) and mic-b (Webcam),
// "out" gives out-a and out-b with the same labels.
QList<media::MediaDevice> twoDevices(const QString& prefix)
{
    return {{prefix + QStringLiteral("-a"), QStringLiteral("Headset")}, {prefix + QStringLiteral("-b"), QStringLiteral("Webcam")}};
}

} // namespace

// The panel is judged mostly from outside: the engine is shared between the test and the
// container, and its records of tracks, capture requests and rooms show what the panel really did.
// Service, engine and client are built anew for each test function and each data row.
class VoiceSettingsPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::shared_ptr<FakeMediaEngine> engine;
    std::unique_ptr<ClientHarness> harness;
    std::vector<Subscription> keep;
    QString serverId;
    QString lounge;

    ProviderContainer& c() { return harness->c(); }
    VoiceNotifier& voice() { return c().read(voiceNotifierProvider.notifier()); }
    VoiceSettingsNotifier& settings() { return c().read(voiceSettingsProvider.notifier()); }

    // Capture tracks of the test that are still open.
    int openTracks() const
    {
        int n = 0;
        for (const auto& t : engine->localTracks)
            n += t->stopped ? 0 : 1;
        return n;
    }
    // A running microphone test plays its capture back to the user. testSequences expects the same
    // number here as from openTracks, so a track that is open but silent fails the row.
    int playingLoopbacks() const
    {
        int n = 0;
        for (const auto& t : engine->localTracks)
            n += t->loopbackPlaying() ? 1 : 0;
        return n;
    }
    // Lists the requests in the order they were made, refused ones included. One that named no
    // device appears as an empty string, which stands for the default.
    QStringList requestedDevices() const
    {
        QStringList out;
        for (const media::AudioCaptureOptions& o : engine->captureRequests)
            out << o.deviceId.value_or(QString());
        return out;
    }
    // The room's microphone: "on", "off", or "none" while not in a room.
    QString roomMic() const
    {
        // A room without a local participant counts as no room, which is what the "leave" row
        // expects at its end.
        if (!engine->lastRoom || !engine->lastRoom->local())
            return QStringLiteral("none");
        // A microphone that was never published and one that is muted both count as "off".
        const auto track = engine->lastRoom->local()->trackOf(media::TrackSource::Microphone);
        return track && !track->muted ? QStringLiteral("on") : QStringLiteral("off");
    }

    // Needs a signed-in harness. The server list, the channels and the connection come one after
    // the other, and each is awaited because the next step builds on it.
    void joinLounge()
    {
        QTRY_VERIFY_WITH_TIMEOUT(c().read(serverProvider).find(serverId), waitMs);
        c().read(serverProvider.notifier()).selectServer(serverId);
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(serverId)));
        QVERIFY(!finish(voice().join(serverId, lounge)));
        QTRY_VERIFY_WITH_TIMEOUT(c().read(voiceNotifierProvider).connected, waitMs);
    }

private slots:
    void init()
    {
        // The cache belongs to the process and not to the harness, so it would carry tokens over
        // from the previous row's service.
        VoiceTokenCache::instance().clear();
        service = std::make_unique<DevServiceFixture>();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        lounge = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        engine = std::make_shared<FakeMediaEngine>();
        engine->identityFromToken = true;
        // Complete lists, so that listing does not open a warm-up capture.
        engine->inputs = twoDevices(QStringLiteral("mic"));
        engine->outputs = twoDevices(QStringLiteral("out"));
        harness = std::make_unique<ClientHarness>(
            *service, std::vector<Override>{overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine))});
        QVERIFY(harness->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        const auto nothing = [](const auto*, const auto&) {};
        keep.push_back(c().listen(voiceNotifierProvider, nothing));
        // The first read builds the settings provider, and draining lets the work it queued finish
        // before a test writes its own settings.
        c().read(voiceSettingsProvider);
        drainMicrotasks();
    }

    void cleanup()
    {
        // Subscriptions go before the container they listen to, and the container goes before the
        // engine and the service it uses.
        keep.clear();
        harness.reset();
        engine.reset();
        service.reset();
    }

    // Each step of a script: "start" (awaited), "start&" (left running), "stop", "close" (the
    // panel goes), "unplug" (the stored device refuses from now on and the engine lists nothing),
    // "plug" (every device opens again), "leave" (the voice connection ends), "settle" (the engine's pending work completes).
    void testSequences_data()
    {
        // The first six columns set the scene and the rest are what must hold at the end. An empty
        // id in failing refuses the default device. The column open counts the test's tracks that
        // are still open, requested lists the device ids asked for in order, and micAfter is a
        // value of roomMic.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("pushToTalk");
        QTest::addColumn<QString>("storedDevice");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("testing");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("open");
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QString>("micAfter");

        const QStringList none;
        const QStringList def{QString()};
        QTest::newRow("start runs") << false << false << "" << none << 0 << "start" << true << false << 1 << def << "none";
        QTest::newRow("start then stop") << false << false << "" << none << 0 << "start stop" << false << false << 0 << def << "none";
        // The capture takes 150 ms and the stop comes at once. The request has been made by then,
        // so it is listed, but the track that arrives late must be closed again: requested has one
        // entry and open is 0.
        QTest::newRow("stop before the capture arrives")
            << false << false << "" << none << 150 << "start& stop settle" << false << false << 0 << def << "none";
        // One entry in requested shows that the second start asked for no capture of its own.
        QTest::newRow("second start while starting is ignored")
            << false << false << "" << none << 150 << "start& start settle" << true << false << 1 << def << "none";
        // Stopping gives the capture up for good, so the restart has to ask again: two requests,
        // one open track.
        QTest::newRow("restart after stop") << false << false << "" << none << 0 << "start stop start" << true << false << 1
                                            << QStringList{QString(), QString()} << "none";
        // mic-b is refused and the default is tried next. That counts as a good start, so failed
        // stays false.
        QTest::newRow("stored device gone: default instead")
            << false << false << "mic-b" << QStringList{"mic-b"} << 0 << "start" << true << false << 1
            << QStringList{"mic-b", QString()} << "none";
        // Here the default is refused as well. Both attempts are listed, nothing is open, and only
        // now is the test marked as failed.
        QTest::newRow("no device at all") << false << false << "mic-b" << QStringList{"mic-b", ""} << 0 << "start" << false
                                          << true << 0 << QStringList{"mic-b", QString()} << "none";
        // The default is refused at first, "plug" lifts the refusal, and the second start must
        // also reset the failed mark.
        QTest::newRow("a good start after a failure clears it")
            << false << false << "" << QStringList{""} << 0 << "start plug start" << true << false << 1
            << QStringList{QString(), QString()} << "none";
        // Stopping must still close the mic-a track although the device has gone, and the probe's
        // track may not stay open either.
        QTest::newRow("device unplugged during the test")
            << false << false << "mic-a" << none << 0 << "start unplug stop" << false << false << 0
            << QStringList{"mic-a", QString()} << "none"; // the empty list makes the device source probe the default
        QTest::newRow("in a call: room mic off during, back after")
            << true << false << "" << none << 0 << "start stop" << false << false << 0 << def << "on";
        // Putting the microphone back means its earlier state, not simply on: with push to talk it
        // was off before the test.
        QTest::newRow("in a call, push to talk: mic stays off")
            << true << true << "" << none << 0 << "start stop" << false << false << 0 << def << "off";
        // The room microphone must come back even when the test is stopped before it has a track.
        QTest::newRow("in a call: stop before the capture arrives")
            << true << false << "" << none << 150 << "start& stop settle" << false << false << 0 << def << "on";
        // The panel object is destroyed in the middle of a test, so closing the track and
        // restoring the microphone must not depend on it living on.
        QTest::newRow("in a call: panel closed during the test")
            << true << false << "" << none << 0 << "start close settle" << false << false << 0 << def << "on";
        QTest::newRow("in a call: panel closed while starting")
            << true << false << "" << none << 150 << "start& close settle" << false << false << 0 << def << "on";
        // A start that fails has no later stop to tidy up after it, so it must restore the room
        // microphone itself.
        QTest::newRow("in a call: failed start puts the mic back")
            << true << false << "" << QStringList{""} << 0 << "start" << false << true << 0 << def << "on";
        // The script has no stop: the end of the connection alone must close the track. With the
        // room gone there is no microphone to restore, hence "none".
        QTest::newRow("leaving the call stops the test")
            << true << false << "" << none << 0 << "start leave settle" << false << false << 0 << def << "none";
    }

    void testSequences()
    {
        QFETCH(bool, connected);
        QFETCH(bool, pushToTalk);
        QFETCH(QString, storedDevice);
        QFETCH(QStringList, failing);
        QFETCH(int, delayMs);
        QFETCH(QString, script);

        // The mode is set before joining, because it decides whether the microphone starts on or
        // off in the room.
        if (pushToTalk)
            settings().setInputMode(VoiceInputMode::pushToTalk);
        if (!storedDevice.isEmpty())
            settings().setInputDevice(storedDevice);
        if (connected) {
            joinLounge();
            // A failed check inside joinLounge returns only from joinLounge, so without this test
            // the script would run on with no call.
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(roomMic(), pushToTalk ? QStringLiteral("off") : QStringLiteral("on"));
        }
        // Set only after joining, so that the refusals and the delay meet the test's captures and
        // not the join.
        engine->failingCaptureDevices = QSet<QString>(failing.begin(), failing.end());
        engine->captureDelay = std::chrono::milliseconds(delayMs);

        // Held by pointer so that the "close" step can destroy it while the script runs on.
        auto panel = std::make_unique<VoiceSettingsPanelModel>(c());
        // The device list arrives later. It must be complete first, or "unplug" could not show
        // that two entries were kept.
        QTRY_COMPARE(panel->inputDevices().size(), 2);
        // Steps are separated by single spaces. A word without a branch below does nothing, so a
        // new step needs its branch here.
        for (const QString& step : script.split(u' ')) {
            if (step == QLatin1String("start")) {
                // The call must finish without an error even in rows where no device opens: that
                // failure is reported through testFailed().
                QVERIFY(!finish(panel->startTest()));
                // After a failed start the microphone is already back on, so it is expected off
                // only while the test runs.
                if (connected && panel->testing())
                    QCOMPARE(roomMic(), QStringLiteral("off"));
            } else if (step == QLatin1String("start&")) {
                // Not awaited, so the next step meets a start that is still waiting for its
                // capture.
                panel->toggleTest();
            } else if (step == QLatin1String("stop")) {
                QVERIFY(!finish(panel->stopTest()));
            } else if (step == QLatin1String("close")) {
                panel.reset();
            } else if (step == QLatin1String("unplug")) {
                engine->failingCaptureDevices.insert(storedDevice);
                engine->inputs.clear();
                engine->changeDevices();
                // The list should stay as it is, so there is no change to wait for. The pause
                // gives a wrong update the time to show.
                QTest::qWait(50);
                QCOMPARE(panel->inputDevices().size(), 2);
            } else if (step == QLatin1String("plug")) {
                // Lifts the refusals only: a list of inputs emptied by "unplug" stays empty.
                engine->failingCaptureDevices.clear();
            } else if (step == QLatin1String("leave")) {
                QVERIFY(!finish(voice().leave()));
            } else if (step == QLatin1String("settle")) {
                // Three times the delay and a margin: 50 ms without a delay, 500 ms with one of
                // 150.
                QTest::qWait(delayMs * 3 + 50);
            }
        }

        QFETCH(bool, testing);
        QFETCH(bool, failed);
        QFETCH(int, open);
        QFETCH(QStringList, requested);
        QFETCH(QString, micAfter);
        // After "close" there is no panel left to ask, so those rows are judged by the engine and
        // the providers alone.
        if (panel) {
            QCOMPARE(panel->testing(), testing);
            QCOMPARE(panel->testFailed(), failed);
        }
        QCOMPARE(openTracks(), open);
        QCOMPARE(playingLoopbacks(), open);
        QCOMPARE(requestedDevices(), requested);
        QCOMPARE(roomMic(), micAfter);
        // This holds for the rows that end with the test running too, as none of them is in a
        // call.
        QVERIFY(!c().read(voiceNotifierProvider).micTestActive);
        // The meter must run exactly as long as a track is open; one left running would outlive
        // its capture.
        QCOMPARE(c().read(micLevelMeterProvider)->running(), open > 0);
    }

    void captureFollowsTheProcessingSettings_data()
    {
        // The filter travels as an int and is cast back before it is set. The echo and agc columns
        // are both the setting and the expected capture option, while suppression is only
        // expected: true for standard, false for the other two.
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<bool>("agc");
        QTest::addColumn<bool>("suppression");
        QTest::newRow("standard") << int(NoiseFilter::standard) << true << true << true;
        QTest::newRow("off") << int(NoiseFilter::off) << false << true << false;
        QTest::newRow("deepfilternet uses no engine suppression") << int(NoiseFilter::deepfilternet) << true << false << false;
    }

    void captureFollowsTheProcessingSettings()
    {
        QFETCH(int, filter);
        QFETCH(bool, echo);
        QFETCH(bool, agc);
        QFETCH(bool, suppression);
        // The settings are written before the test starts, because the single capture request made
        // at the start is what gets checked.
        settings().setNoiseFilter(NoiseFilter(filter));
        settings().setEchoCancellation(echo);
        settings().setAutoGainControl(agc);
        VoiceSettingsPanelModel panel(c());
        QVERIFY(!finish(panel.startTest()));
        QCOMPARE(engine->captureRequests.size(), 1);
        const media::AudioCaptureOptions& o = engine->captureRequests.first();
        QCOMPARE(o.noiseSuppression, suppression);
        QCOMPARE(o.echoCancellation, echo);
        QCOMPARE(o.autoGainControl, agc);
        // These two options follow no setting here: they must be the same in all rows.
        QCOMPARE(o.highPassFilter, false);
        QCOMPARE(o.typingNoiseDetection, true);
        // Even with deepfilternet chosen, the microphone test must not ask the engine for that
        // filter.
        QVERIFY(engine->deepFilterRequests.isEmpty());
    }

    void levelOfBands_data()
    {
        QTest::addColumn<QVariantList>("bands");
        QTest::addColumn<double>("level");
        QTest::newRow("empty") << QVariantList{} << 0.0;
        QTest::newRow("loudest band") << QVariantList{0.2, 0.7, 0.1} << 0.7;
        // Neither a text that is no number nor an invalid QVariant may raise the level or break
        // the calculation.
        QTest::newRow("not a number counts as 0") << QVariantList{QStringLiteral("x"), QVariant()} << 0.0;
        // Comparisons with NaN are false, so a plain maximum that starts from the first band could
        // stay at NaN. It stands first here for that reason, and 0.4 must still win.
        QTest::newRow("NaN skipped") << QVariantList{std::numeric_limits<double>::quiet_NaN(), 0.4} << 0.4;
        QTest::newRow("above 1 clamps") << QVariantList{1.5} << 1.0;
        QTest::newRow("negative gives 0") << QVariantList{-0.5} << 0.0;
    }

    void levelOfBands()
    {
        QFETCH(QVariantList, bands);
        QFETCH(double, level);
        // QCOMPARE allows doubles a relative difference, which is nothing at zero, so the 0.0 rows
        // need exactly 0.
        QCOMPARE(MicLevelMeter::levelOf(bands), level);
    }

    void meterLevelReachesThePanelOnlyWhileTesting()
    {
        VoiceSettingsPanelModel panel(c());
        // The spy listens from before the start, so the count of 1 below also shows that starting
        // sends no level by itself.
        QSignalSpy levels(&panel, &VoiceSettingsPanelModel::level);
        QVERIFY(!finish(panel.startTest()));
        FakeLevelMeter* meter = engine->localTracks.last()->meter();
        QVERIFY(meter && meter->running);
        // The bands become one value, the loudest: 0.1, 0.6 and 0.3 reach the panel as 0.6. It
        // must arrive during the emit, as nothing waits for it.
        emit meter->levels({0.1, 0.6, 0.3});
        QCOMPARE(levels.size(), 1);
        QCOMPARE(levels.first().first().toDouble(), 0.6);
        QVERIFY(!finish(panel.stopTest()));
        // The meter is fetched from the track again, since the earlier pointer may be dangling
        // after the stop. Either no meter or one that stands still will do.
        QVERIFY(!engine->localTracks.last()->meter() || !engine->localTracks.last()->meter()->running);
    }

    void settingsStoredAndReadBack()
    {
        {
            // The panel lives in a block of its own, so it is gone before the settings are read
            // back.
            VoiceSettingsPanelModel panel(c());
            panel.setInputDevice(QStringLiteral("mic-b"));
            panel.setOutputDevice(QStringLiteral("out-a"));
            panel.setPushToTalk(true);
            // Above the range on purpose: 1.7 must be shown and stored as 1.0.
            panel.setSensitivity(1.7);
            panel.setNoiseFilter(QStringLiteral("deepfilternet"));
            panel.setSwitch(QStringLiteral("echoCancellation"), false);
            panel.setSwitch(QStringLiteral("autoGainControl"), false);
            panel.setSwitch(QStringLiteral("joinLeaveSounds"), false);
            panel.setSwitch(QStringLiteral("selfActionSounds"), false);
            const QVariantMap f8{{"keyId", 0x01000037}, {"ctrl", true}, {"shift", false}, {"alt", false}, {"meta", false}};
            panel.setKey(QStringLiteral("ptt"), f8);
            // The same key as for ptt: two actions may share one, and both must be stored.
            panel.setKey(QStringLiteral("muteMic"), f8);
            panel.setKey(QStringLiteral("muteHeadset"), f8);
            // An invalid QVariant takes a key away again, so the key set just before must not come
            // back from the file.
            panel.setKey(QStringLiteral("muteHeadset"), QVariant());
            panel.setBitrate(32);
            panel.setCodec(QStringLiteral("vp9"));
            // The panel shows the new record at once.
            QCOMPARE(panel.inputDeviceId(), QStringLiteral("mic-b"));
            QCOMPARE(panel.sensitivity(), 1.0);
            QCOMPARE(panel.selectedBitrate(), 32);
            QCOMPARE(panel.selectedCodec(), QStringLiteral("vp9"));
            QVERIFY(panel.muteHeadsetKey().isNull());
        }
        // A second process over the same preferences file.
        ProviderContainer again(featureWiring({overrideWithValue(preferenceStoreProvider,
                                                   std::make_shared<PreferenceStore>(harness->preferences->filePath()))}));
        // Read once to build the provider, then drained so that loading from the file can finish;
        // the values are taken only after that. The first client is still alive here, so the
        // settings must be in the file without waiting for its end.
        again.read(voiceSettingsProvider);
        drainMicrotasks();
        const VoiceSettings& s = again.read(voiceSettingsProvider);
        QCOMPARE(s.inputDeviceId, std::optional<QString>(QStringLiteral("mic-b")));
        QCOMPARE(s.outputDeviceId, std::optional<QString>(QStringLiteral("out-a")));
        QCOMPARE(s.inputMode, VoiceInputMode::pushToTalk);
        QCOMPARE(s.sensitivity, 1.0);
        QCOMPARE(s.noiseFilter, NoiseFilter::deepfilternet);
        QVERIFY(!s.echoCancellation && !s.autoGainControl && !s.joinLeaveSounds && !s.selfActionSounds);
        QVERIFY(s.pttKey && s.pttKey->ctrl);
        QCOMPARE(s.pttKey, s.muteMicKey);
        QVERIFY(!s.muteHeadsetKey);
        QCOMPARE(s.voiceBitrateKbps, std::optional<int>(32));
        QCOMPARE(s.screenshareCodec, QStringLiteral("vp9"));
    }

    // Replaces the engine's lists step by step. Each change is announced through changeDevices and
    // reaches the panel some time later, so it is awaited.
    void deviceListsNeverEmptiedByAnEmptyAnswer()
    {
        VoiceSettingsPanelModel panel(c());
        QTRY_COMPARE(panel.inputDevices().size(), 2);
        QCOMPARE(panel.inputDevices().at(1).toMap().value("label").toString(), QStringLiteral("Webcam"));
        // A device without a label shows its id.
        engine->inputs[1].label.clear();
        engine->changeDevices();
        QTRY_COMPARE(panel.inputDevices().at(1).toMap().value("label").toString(), QStringLiteral("mic-b"));
        engine->inputs.clear();
        engine->outputs = {{QStringLiteral("out-c"), QStringLiteral("Speakers")}, {QStringLiteral("out-d"), QStringLiteral("HDMI")}};
        engine->changeDevices();
        QTRY_COMPARE(panel.outputDevices().size(), 2);
        // The old and the new output list both have two entries, so only the id shows that the
        // refresh has come through. The inputs are checked after that, when the empty answer has
        // been dealt with.
        QTRY_COMPARE(panel.outputDevices().first().toMap().value("id").toString(), QStringLiteral("out-c"));
        QCOMPARE(panel.inputDevices().size(), 2);
        // Devices without an id are not offered.
        engine->inputs = {{QString(), QStringLiteral("Ghost")}, {QStringLiteral("mic-z"), QStringLiteral("USB")}, {QStringLiteral("mic-y"), QStringLiteral("Dock")}};
        engine->changeDevices();
        // Three devices are listed and the one without an id is dropped, leaving mic-z and mic-y
        // in the engine's order.
        QTRY_COMPARE(panel.inputDevices().first().toMap().value("id").toString(), QStringLiteral("mic-z"));
        QCOMPARE(panel.inputDevices().size(), 2);
        // The stored device stays stored although the list lacks it.
        settings().setInputDevice(QStringLiteral("mic-a"));
        QCOMPARE(panel.inputDeviceId(), QStringLiteral("mic-a"));
    }

    void bitrateStepsAndCodecMenu()
    {
        VoiceSettingsPanelModel panel(c());
        // Outside a call no channel limits the menu, so all the steps are offered.
        QCOMPARE(panel.bitrateSteps().size(), VoiceSettingsPanelModel::kBitrateSteps.size());
        // Neither value is in its menu, so the panel shows 0 and "auto" instead. The stored values
        // must survive this, which is checked at the end.
        settings().setVoiceBitrateKbps(500);
        settings().setScreenshareCodec(QStringLiteral("h265"));
        QCOMPARE(panel.selectedBitrate(), 0);
        QCOMPARE(panel.codecs(), VoiceSettingsPanelModel::kFallbackCodecs);
        QCOMPARE(panel.selectedCodec(), QStringLiteral("auto"));
        joinLounge();
        const std::optional<ChannelVoiceConfig> channel = c().read(activeVoiceChannelConfigProvider);
        QVERIFY(channel);
        const QVariantList steps = panel.bitrateSteps();
        QVERIFY(!steps.isEmpty());
        // Some steps must have been cut off, so this needs a lounge whose bitrate lies below the
        // highest step.
        QVERIFY(steps.size() < VoiceSettingsPanelModel::kBitrateSteps.size());
        for (int i = 0; i < steps.size(); ++i) {
            QVERIFY(steps[i].toInt() <= channel->voiceBitrateKbps);
            // Strictly rising, so a step that appears twice fails as well.
            if (i > 0)
                QVERIFY(steps[i - 1].toInt() < steps[i].toInt());
        }
        // Showing changed nothing that is stored.
        QCOMPARE(c().read(voiceSettingsProvider).voiceBitrateKbps, std::optional<int>(500));
        QCOMPARE(c().read(voiceSettingsProvider).screenshareCodec, QStringLiteral("h265"));
        // Choosing 0 removes the stored bitrate instead of storing a zero.
        panel.setBitrate(0);
        QCOMPARE(c().read(voiceSettingsProvider).voiceBitrateKbps, std::nullopt);
    }
};

QTEST_MAIN(VoiceSettingsPanelTest)
#include "VoiceSettingsPanelTest.moc"
