// The voice-activity gate and driver, per-person volumes and the preferred camera, and the audio
// device source with its warm-up probe.
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "features/voice/settings/AudioDeviceSource.h"
#include "features/voice/settings/VoiceActivityGate.h"
#include "features/voice/settings/VoicePreferences.h"
#include "media/FakeMediaEngine.h"
#include "support/LogCapture.h"
#include "support/TaskRunner.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace ch;
using namespace std::chrono;

namespace {

// The driver asks for the threshold, the mute state and the time through callbacks that hold this
// fixture's address. A test can change a field between samples, but the fixture must not be copied
// or moved.
struct DriverFixture {
    microseconds now{0};
    double threshold = 0.5;
    bool muted = false;
    QList<bool> calls;
    VoiceActivityDriver driver{[this](bool on) { calls.append(on); }, [this] { return threshold; }, [this] { return muted; },
                               [this] { return now; }};
    // The time is absolute, not a step: at(100) followed by at(151) is 51 ms apart.
    void at(int ms, double level)
    {
        now = milliseconds(ms);
        driver.onLevel(level);
    }
};

// A second open() acts like a restart: a new container over the same store. References taken from
// the earlier container are dead after it.
struct PrefsFixture {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath("prefs.ini"));
    std::unique_ptr<ProviderContainer> container;
    ProviderContainer& open()
    {
        container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(preferenceStoreProvider, store)});
        // Made now, so that their loads run with the microtasks below.
        container->read(participantVolumeProvider);
        container->read(cameraDevicePrefsProvider);
        drainMicrotasks();
        return *container;
    }
};

// Every device gets a label, so a list made here can look incomplete only through its length.
QList<media::MediaDevice> devices(std::initializer_list<const char*> ids)
{
    QList<media::MediaDevice> out;
    for (const char* id : ids)
        out.append({QString::fromLatin1(id), QStringLiteral("Device %1").arg(id)});
    return out;
}

} // namespace

class VoicePrimitivesTest : public QObject {
    Q_OBJECT
private slots:
    void gate_data();
    void gate();
    void driverHangover();
    void driverReportsOnlyChanges();
    void driverMuteAndReset();
    void volumesClampOnSetNotOnLoad();
    void unreadableVolumesLoadEmpty_data();
    void unreadableVolumesLoadEmpty();
    void preferredCamera();
    void usableAndEffectiveDevices();
    void incompleteListProbesOnceWithinThreeSeconds();
    void concurrentListsShareOneProbe();
    void failedProbeIsLoggedAndListed();
    void deviceChangesReachListeners();
};

// The rows cover three rules: a threshold of 0 or less transmits regardless of the level, a level
// at or above the threshold transmits, and an open gate stays open for 150 ms after that.
void VoicePrimitivesTest::gate_data()
{
    QTest::addColumn<bool>("wasOpen");
    QTest::addColumn<int>("sinceUs");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("transmit");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("threshold 0, silence") << false << 0 << 0.0 << 0.0 << true;
    QTest::newRow("threshold below 0") << false << 0 << 0.0 << -1.0 << true;
    QTest::newRow("loud") << false << 0 << 0.6 << 0.5 << true;
    QTest::newRow("exactly at threshold") << false << 0 << 0.5 << 0.5 << true;
    // Exactly 150 ms still holds the gate open; the next row is one microsecond later and closes
    // it.
    QTest::newRow("hangover inclusive") << true << 150'000 << 0.1 << 0.5 << true;
    QTest::newRow("after the hangover") << true << 150'001 << 0.1 << 0.5 << false;
    QTest::newRow("closed stays closed") << false << 10 << 0.1 << 0.5 << false;
    // Comparisons with NaN are false, so neither the "0 or less" rule nor the loudness rule
    // applies, and a closed gate stays closed.
    QTest::newRow("NaN threshold skips rule 1") << false << 0 << 0.0 << nan << false;
    QTest::newRow("NaN level is not loud") << false << 0 << nan << 0.5 << false;
}

void VoicePrimitivesTest::gate()
{
    QFETCH(bool, wasOpen);
    QFETCH(int, sinceUs);
    QFETCH(double, level);
    QFETCH(double, threshold);
    QFETCH(bool, transmit);
    // The table holds plain integers, which become microseconds only here.
    QCOMPARE(gateShouldTransmit(wasOpen, microseconds(sinceUs), level, threshold), transmit);
}

void VoicePrimitivesTest::driverHangover()
{
    DriverFixture f;
    f.at(0, 0.6);
    f.at(100, 0.1); // held by the hangover
    QCOMPARE(f.calls, QList<bool>{true});
    // The last loud sample was at 0 ms, so 151 ms is just past the hangover. The quiet sample at
    // 100 ms did not extend it.
    f.at(151, 0.1);
    QCOMPARE(f.calls, (QList<bool>{true, false}));
    // A sensitivity change takes effect with the next sample.
    f.threshold = 0.05;
    // 0.1 was too quiet before and is loud now, since the threshold fell to 0.05.
    f.at(200, 0.1);
    QCOMPARE(f.calls, (QList<bool>{true, false, true}));
}

// The callback hears of a decision only when it differs from the last one reported. The first
// sample counts as a change even though the gate was not open.
void VoicePrimitivesTest::driverReportsOnlyChanges()
{
    DriverFixture f;
    f.at(0, 0.2);
    f.at(10, 0.2);
    f.at(20, 0.0);
    QCOMPARE(f.calls, QList<bool>{false}); // the first decision closes the microphone, once
    // With a threshold of 0 even a level of 0.0 opens the gate; five such samples give one report.
    f.threshold = 0;
    for (int i = 0; i < 5; ++i)
        f.at(30 + i * 10, 0.0);
    QCOMPARE(f.calls, (QList<bool>{false, true}));
}

void VoicePrimitivesTest::driverMuteAndReset()
{
    DriverFixture f;
    f.muted = true;
    // Far above the threshold, but the mute wins, and the closed decision is reported once.
    f.at(0, 0.9);
    f.at(10, 1.0);
    QCOMPARE(f.calls, QList<bool>{false});
    f.muted = false;
    f.at(20, 0.9);
    QCOMPARE(f.calls, (QList<bool>{false, true}));
    // The reset forgets the last report and makes none itself: the list gains one entry only with
    // the next sample, although that entry repeats true.
    f.driver.reset();
    QVERIFY(!f.driver.isOpen());
    f.at(30, 0.9);
    QCOMPARE(f.calls, (QList<bool>{false, true, true})); // reported again after the reset
}

void VoicePrimitivesTest::volumesClampOnSetNotOnLoad()
{
    PrefsFixture f;
    // 3 is above the limit of 2 that the setter applies, yet a stored value is taken as it stands.
    f.store->setString("participant_volumes", R"({"a":3,"b":0.5})");
    auto& c = f.open();
    QCOMPARE(c.read(participantVolumeProvider).value("a"), 3.0);
    auto& n = c.read(participantVolumeProvider.notifier());
    // Setting limits the volume to 0 to 2, so 2.5 becomes 2.0 and below -1 becomes 0.0.
    n.setVolume("c", 2.5);
    n.setVolume("d", -1);
    n.setVolume("b", 1.0);
    QCOMPARE(c.read(participantVolumeProvider).value("c"), 2.0);
    QCOMPARE(c.read(participantVolumeProvider).value("d"), 0.0);
    QCOMPARE(c.read(participantVolumeProvider).value("b"), 1.0); // kept at 1.0
    // A person without an entry plays at 1.0, and asking does not add one.
    QCOMPARE(n.volumeOf("nobody"), 1.0);
    // This replaces the container, so c and n must not be used any more. The four entries are a
    // and b from the text plus c and d; b counts although it is back at the normal 1.0.
    f.open();
    QCOMPARE(f.container->read(participantVolumeProvider).size(), 4);
}

void VoicePrimitivesTest::unreadableVolumesLoadEmpty_data()
{
    QTest::addColumn<QString>("text");
    // One bad value discards the whole map, the readable 0.5 included.
    QTest::newRow("one text value") << R"({"a":0.5,"b":"loud"})";
    QTest::newRow("not JSON") << "{";
    // Valid JSON, but not an object.
    QTest::newRow("an array") << "[0.5]";
}

void VoicePrimitivesTest::unreadableVolumesLoadEmpty()
{
    QFETCH(QString, text);
    PrefsFixture f;
    // Has to be written before open(), which performs the load.
    f.store->setString("participant_volumes", text);
    QVERIFY(f.open().read(participantVolumeProvider).isEmpty());
}

void VoicePrimitivesTest::preferredCamera()
{
    PrefsFixture f;
    auto& c = f.open();
    QCOMPARE(c.read(cameraDevicePrefsProvider), std::nullopt);
    c.read(cameraDevicePrefsProvider.notifier()).set("cam-2");
    QCOMPARE(f.store->getString("voice_preferred_camera_device_id"), std::optional<QString>("cam-2"));
    // Read through a new container, so the value comes from the store and not from the notifier
    // that set it.
    QCOMPARE(f.open().read(cameraDevicePrefsProvider), std::optional<QString>("cam-2"));
}

void VoicePrimitivesTest::usableAndEffectiveDevices()
{
    // The first entry has a label but no id, so it cannot be selected and is not usable.
    const QList<AudioDevice> list{{"", "Label only"}, {"mic", "Mic"}};
    QCOMPARE(usableAudioDevices(list), (QList<AudioDevice>{{"mic", "Mic"}}));
    QCOMPARE(resolveEffectiveInputId(std::nullopt, list), std::nullopt);
    QCOMPARE(resolveEffectiveInputId(QString("mic"), list), std::optional<QString>("mic"));
    // With usable devices in the list, an id that is missing from it is really gone, and the
    // default is used.
    QCOMPARE(resolveEffectiveInputId(QString("gone"), list), std::nullopt);
    // An empty list proves nothing about the device, so the stored id is kept. The next line
    // treats a list of entries without ids the same way.
    QCOMPARE(resolveEffectiveInputId(QString("gone"), {}), std::optional<QString>("gone"));
    QCOMPARE(resolveEffectiveInputId(QString("gone"), {{"", "x"}}), std::optional<QString>("gone"));
}

void VoicePrimitivesTest::incompleteListProbesOnceWithinThreeSeconds()
{
    FakeClock clock;
    test::FakeMediaEngine engine;
    engine.inputs = devices({"only"});
    // Opening the microphone is what reveals the full list, so the fake changes its devices during
    // the probe.
    engine.onProbe = [](test::FakeMediaEngine& e) { e.inputs = devices({"a", "b"}); };
    LiveKitAudioDeviceSource source(engine);
    // The first query finds a single device, which looks incomplete. That leads to the probe and
    // to a second query, which finds two.
    QCOMPARE(test::valueOf(source.inputs()).size(), 2);
    QCOMPARE(engine.probes, 1);
    QCOMPARE(engine.inputQueries, 2);
    engine.inputs = devices({"only"});
    clock.advance(seconds(2));
    // The list looks incomplete again, but the last probe was 2 s ago, so the one device is
    // returned as it is.
    QCOMPARE(test::valueOf(source.inputs()).size(), 1);
    QCOMPARE(engine.probes, 1); // within 3 s: no probe, listed again
    // Now 4 s after the first probe, so the next list may probe again.
    clock.advance(seconds(2));
    test::valueOf(source.inputs());
    QCOMPARE(engine.probes, 2);
    // An entry without a label looks incomplete too.
    QVERIFY(LiveKitAudioDeviceSource::looksIncomplete({{"a", "A"}, {"b", ""}}));
    QVERIFY(!LiveKitAudioDeviceSource::looksIncomplete({{"a", "A"}, {"b", "B"}}));
}

void VoicePrimitivesTest::concurrentListsShareOneProbe()
{
    // A probe that takes time: both lists wait for the same one.
    class SlowEngine final : public test::FakeMediaEngine {
    public:
        // The probe opens an audio track. The override counts it in the same field as the base
        // class and suspends on a real timer, so the second list arrives while it is still
        // running.
        QCoro::Task<std::shared_ptr<media::LocalMediaTrack>> createLocalAudioTrack(media::AudioCaptureOptions) override
        {
            ++probes;
            QTimer t;
            t.setSingleShot(true);
            t.start(50);
            co_await t;
            co_return std::shared_ptr<media::LocalMediaTrack>();
        }
    };
    SlowEngine engine;
    LiveKitAudioDeviceSource source(engine);
    // Both tasks run at once when called, so the two lists are under way before the first
    // co_await. Awaiting a before calling outputs() would only test them one after the other. The
    // lambda has a name so that its captures outlive the coroutine.
    auto both = [&]() -> QCoro::Task<int> {
        auto a = source.inputs();
        auto b = source.outputs();
        const auto ins = co_await std::move(a);
        const auto outs = co_await std::move(b);
        co_return int(ins.size() + outs.size());
    };
    QCOMPARE(test::valueOf(both()), 0);
    QCOMPARE(engine.probes, 1);
    // Each list asks the engine twice, before and after the shared probe.
    QCOMPARE(engine.inputQueries, 2);
    QCOMPARE(engine.outputQueries, 2);
}

void VoicePrimitivesTest::failedProbeIsLoggedAndListed()
{
    test::FakeMediaEngine engine;
    engine.failProbe = true;
    engine.outputs = devices({"spk"});
    LiveKitAudioDeviceSource source(engine);
    test::LogCapture log(QStringLiteral("[AudioDeviceSource]"));
    // A failed probe does not fail the list: the source logs it, asks again and returns what the
    // engine has.
    QCOMPARE(test::valueOf(source.outputs()), (QList<AudioDevice>{{"spk", "Device spk"}}));
    QVERIFY(log.all().contains(QStringLiteral("[AudioDeviceSource] warm-up probe failed — no capture device")));
    QCOMPARE(engine.outputQueries, 2);
}

void VoicePrimitivesTest::deviceChangesReachListeners()
{
    test::FakeMediaEngine engine;
    LiveKitAudioDeviceSource source(engine);
    int changes = 0;
    auto sub = source.onDeviceChange().listen([&changes](const std::monostate&) { ++changes; });
    // Two changes must give two calls, not one merged call; the drain lets the listener run before
    // the count is read.
    engine.changeDevices();
    engine.changeDevices();
    drainMicrotasks();
    QCOMPARE(changes, 2);
}

// No window is needed, but the slow probe's timer does need the application's event loop.
QTEST_GUILESS_MAIN(VoicePrimitivesTest)
#include "VoicePrimitivesTest.moc"
