// The voice settings record and its store, the key bindings, and the publish rule.
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/voice/LogicalKeys.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace ch;

namespace {

// A preference file in its own temporary directory, with a container that reads it. The member
// order matters: dir must exist before store, whose initialiser asks it for a path, and
// destruction runs the other way round, so the container goes first and the directory last. The
// store belongs to the fixture and not to one container, so it survives when open() puts a new
// container in place.
struct StoreFixture {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath("prefs.ini"));
    std::unique_ptr<ProviderContainer> container;
    // Calling this again stands for a restart: the new container starts with fresh state over the
    // same store. The record is not in the state when this returns. A test that wants it must call
    // drainMicrotasks() first, and one that tests an early change must not.
    ProviderContainer& open()
    {
        container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(preferenceStoreProvider, store)});
        container->read(voiceSettingsProvider); // made now: its load runs with the next microtasks
        return *container;
    }
    VoiceSettingsNotifier& notifier() { return container->read(voiceSettingsProvider.notifier()); }
    const VoiceSettings& state() { return container->read(voiceSettingsProvider); }
    // Reads the store directly and not the notifier's state, so a test can tell a saved change
    // from one held in memory. Text that is not a JSON object comes back as an empty object, so a
    // size check sees 0 instead of crashing.
    QJsonObject stored() { return QJsonDocument::fromJson(store->getString("voice_settings").value_or("").toUtf8()).object(); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The class has no fields: a test that needs a
// store builds its own StoreFixture, so tests do not affect each other.
class VoiceSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithoutARecord();
    void reading_data();
    void reading();
    void wrongTypeLosesTheWholeRecord_data();
    void wrongTypeLosesTheWholeRecord();
    void writtenRecordHoldsAllKeysInOrderAndReadsBack();
    void settersClampAndClear();
    void whisperSlots();
    void aChangeBeforeTheLoadKeepsBoth();
    void bindingLabels_data();
    void bindingLabels();
    void publishRule_data();
    void publishRule();
};

void VoiceSettingsTest::defaultsWithoutARecord()
{
    StoreFixture f;
    f.open();
    // Lets the pending load run, so the checks below see the result of loading from a store
    // without a record, not just the initial state.
    drainMicrotasks();
    const VoiceSettings s = f.state();
    QCOMPARE(s.inputMode, VoiceInputMode::voiceActivity);
    QCOMPARE(s.sensitivity, 0.5);
    QCOMPARE(s.noiseFilter, NoiseFilter::standard);
    QVERIFY(s.echoCancellation && s.autoGainControl && s.joinLeaveSounds && s.selfActionSounds);
    // These are optionals: no key bound, and no limit on the voice bitrate. The screen share
    // bitrate below is a plain number instead, and its default is 0.
    QVERIFY(!s.pttKey && !s.muteMicKey && !s.muteHeadsetKey && !s.voiceBitrateKbps);
    QCOMPARE(s.screenshareCodec, QStringLiteral("h264"));
    QCOMPARE(s.screenshareMode, QStringLiteral("1080p30"));
    QCOMPARE(s.screenshareFps, 30);
    QCOMPARE(s.screenshareBitrateKbps, 0);
    QVERIFY(!s.screenshareCaptureAudio && !s.gameOverlayEnabled);
}

void VoiceSettingsTest::reading_data()
{
    QTest::addColumn<QByteArray>("json");
    // Names the value that reading() takes out of the record, so rows about different fields can
    // share one test body.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected"); // null: absent
    // A bitrate that is not a positive whole number counts as absent, and the rest of the record
    // still reads. This field is more lenient than those in wrongTypeLosesTheWholeRecord_data(),
    // where a wrong type costs the whole record.
    QTest::newRow("bitrate 0") << QByteArray(R"({"voiceBitrateKbps":0})") << "kbps" << QVariant();
    QTest::newRow("bitrate -5") << QByteArray(R"({"voiceBitrateKbps":-5})") << "kbps" << QVariant();
    QTest::newRow("bitrate 64.5") << QByteArray(R"({"voiceBitrateKbps":64.5})") << "kbps" << QVariant();
    QTest::newRow("bitrate text") << QByteArray(R"({"voiceBitrateKbps":"64"})") << "kbps" << QVariant();
    QTest::newRow("bitrate 64") << QByteArray(R"({"voiceBitrateKbps":64})") << "kbps" << QVariant(64);
    // Names are matched by exact case. An unknown name falls back to the default, just as the
    // unknown filter below does, and does not fail the read.
    QTest::newRow("mode other case") << QByteArray(R"({"inputMode":"PushToTalk"})") << "mode" << QVariant("voiceActivity");
    QTest::newRow("mode ptt") << QByteArray(R"({"inputMode":"pushToTalk"})") << "mode" << QVariant("pushToTalk");
    QTest::newRow("unknown filter") << QByteArray(R"({"noiseFilter":"rnnoise"})") << "filter" << QVariant("standard");
    QTest::newRow("filter off") << QByteArray(R"({"noiseFilter":"off"})") << "filter" << QVariant("off");
    // Reading does not clamp: 3 stays 3.0 here, while setSensitivity(3) stores 1.0. The range is
    // kept by the setter, not by the parser.
    QTest::newRow("sensitivity 3") << QByteArray(R"({"sensitivity":3})") << "sensitivity" << QVariant(3.0);
    QTest::newRow("null is default") << QByteArray(R"({"sensitivity":null})") << "sensitivity" << QVariant(0.5);
    // The fraction is dropped, so 65.9 gives key 65. The four digits after the slash are ctrl,
    // shift, alt and meta, and a modifier missing from the JSON reads as 0.
    QTest::newRow("key 65.9") << QByteArray(R"({"pttKey":{"keyId":65.9}})") << "ptt" << QVariant("65/0000");
    // This id is 0x200000100, too large for 32 bits, so it would be cut short if it passed through
    // an int. A null modifier reads as false.
    QTest::newRow("key with mods") << QByteArray(R"({"pttKey":{"keyId":8589934848,"ctrl":true,"meta":null}})") << "ptt"
                                   << QVariant("8589934848/1000");
}

void VoiceSettingsTest::reading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    const auto s = VoiceSettings::fromJsonText(json);
    QVERIFY(s);
    // Stays null when the field is absent, which is what the rows with QVariant() expect. The
    // branches test presence along with the name, so an absent value falls through all of them and
    // an empty optional is not dereferenced.
    QVariant got;
    if (field == "kbps" && s->voiceBitrateKbps)
        got = *s->voiceBitrateKbps;
    else if (field == "mode")
        got = voiceInputModeName(s->inputMode);
    else if (field == "filter")
        got = noiseFilterName(s->noiseFilter);
    else if (field == "sensitivity")
        got = s->sensitivity;
    else if (field == "ptt" && s->pttKey)
        got = QStringLiteral("%1/%2%3%4%5").arg(s->pttKey->keyId).arg(int(s->pttKey->ctrl)).arg(int(s->pttKey->shift))
                  .arg(int(s->pttKey->alt)).arg(int(s->pttKey->meta));
    QCOMPARE(got, expected);
}

void VoiceSettingsTest::wrongTypeLosesTheWholeRecord_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{oops");
    QTest::newRow("not an object") << QByteArray("[1,2]");
    // The valid sensitivity of 0.9 is there to be lost: one wrong type rejects the record as a
    // whole, so the state goes back to 0.5 as well.
    QTest::newRow("text for a truth value") << QByteArray(R"({"echoCancellation":"yes","sensitivity":0.9})");
    QTest::newRow("number for text") << QByteArray(R"({"inputDeviceId":5})");
    QTest::newRow("key without keyId") << QByteArray(R"({"pttKey":{"ctrl":true}})");
    QTest::newRow("key not an object") << QByteArray(R"({"muteMicKey":12})");
    QTest::newRow("modifier not a truth value") << QByteArray(R"({"pttKey":{"keyId":65,"alt":1}})");
    // A fraction is fatal for this field, unlike for keyId, where it is dropped, or for
    // voiceBitrateKbps, where it means absent.
    QTest::newRow("real fps") << QByteArray(R"({"screenshareFps":29.97})");
}

void VoiceSettingsTest::wrongTypeLosesTheWholeRecord()
{
    QFETCH(QByteArray, json);
    QVERIFY(!VoiceSettings::fromJsonText(json));
    StoreFixture f;
    // Must come before open(), because the load reads whatever text the store holds when the
    // microtasks run.
    f.store->setString("voice_settings", QString::fromUtf8(json));
    f.open();
    drainMicrotasks();
    QCOMPARE(f.state(), VoiceSettings{});
    // The unreadable text stays until the next change.
    QCOMPARE(f.store->getString("voice_settings"), std::optional<QString>(QString::fromUtf8(json)));
}

void VoiceSettingsTest::writtenRecordHoldsAllKeysInOrderAndReadsBack()
{
    VoiceSettings s;
    s.inputDeviceId = QStringLiteral("mic");
    // A whole number on purpose: the text must show it as 1.0, not as 1.
    s.sensitivity = 1.0;
    s.pttKey = HotkeyBinding{logicalkeys::controlLeft, false, true, false, false};
    s.whisperPttKeys[2] = HotkeyBinding{0x61, true, false, false, false};
    s.voiceBitrateKbps = 48;
    const QByteArray text = s.toJsonText();
    // The raw bytes are compared because a parsed QJsonObject sorts its keys and could not show
    // the order in which they were written.
    QVERIFY(text.startsWith(R"({"inputDeviceId":"mic","outputDeviceId":null,"inputMode":"voiceActivity","sensitivity":1.0,)"));
    QVERIFY(text.contains(R"("pttKey":{"keyId":8589934848,"ctrl":false,"shift":true,"alt":false,"meta":false})"));
    QVERIFY(text.endsWith(R"("screenshareFps":30,"screenshareBitrateKbps":0,"screenshareCaptureAudio":false,"gameOverlayEnabled":false})"));
    const QJsonObject obj = QJsonDocument::fromJson(text).object();
    // Unset values are written too, as null. isNull() is false for a missing key, which is
    // undefined, so the next check proves that the key is really there.
    QCOMPARE(obj.size(), 24);
    QVERIFY(obj.value("whisperPttKey1").isNull());
    QCOMPARE(VoiceSettings::fromJsonText(text), std::optional(s));
    QCOMPARE(VoiceSettings::fromJsonText(VoiceSettings{}.toJsonText()), std::optional(VoiceSettings{}));
}

void VoiceSettingsTest::settersClampAndClear()
{
    StoreFixture f;
    f.open();
    drainMicrotasks();
    auto& n = f.notifier();
    // Values are clamped to the range 0 to 1: 3 becomes 1.0 and -1 becomes 0.0.
    n.setSensitivity(3);
    QCOMPARE(f.state().sensitivity, 1.0);
    n.setSensitivity(-1);
    QCOMPARE(f.state().sensitivity, 0.0);
    n.setVoiceBitrateKbps(64);
    QCOMPARE(f.state().voiceBitrateKbps, std::optional<int>(64));
    // Zero removes the limit: the optional becomes empty and does not hold 0. publishRule() then
    // lets the channel's bitrate through unchanged.
    n.setVoiceBitrateKbps(0);
    QCOMPARE(f.state().voiceBitrateKbps, std::nullopt);
    n.setInputDevice(QStringLiteral("mic"));
    n.setInputDevice(std::nullopt);
    QCOMPARE(f.state().inputDeviceId, std::nullopt);
    n.setGameOverlayEnabled(true);
    // No microtasks are drained since the setter ran, so this holds only if the setter has written
    // the record before it returns.
    QCOMPARE(f.stored().value("gameOverlayEnabled").toBool(), true);
    QCOMPARE(f.stored().size(), 24);
    // A new run reads it back.
    f.open();
    drainMicrotasks();
    QVERIFY(f.state().gameOverlayEnabled);
    // 0.0 differs from the default of 0.5, so this cannot pass on a state that was never loaded.
    QCOMPARE(f.state().sensitivity, 0.0);
}

void VoiceSettingsTest::whisperSlots()
{
    StoreFixture f;
    f.open();
    auto& n = f.notifier();
    const HotkeyBinding b{0x100000037, false, false, false, false};
    n.setWhisperPttKey(3, b);
    QCOMPARE(f.state().whisperPttKey(3), std::optional(b));
    QCOMPARE(f.state().whisperPttKey(2), std::nullopt);
    // A copy, because state() returns a reference into the container and comparing that with
    // itself would prove nothing. Slot 6 has no key, so setting it must leave the whole record
    // unchanged.
    const VoiceSettings before = f.state();
    n.setWhisperPttKey(6, b);
    QCOMPARE(f.state(), before);
    QVERIFY(f.store->contains("voice_settings"));
    n.setWhisperPttKey(3, std::nullopt);
    QCOMPARE(f.state().whisperPttKey(3), std::nullopt);
}

void VoiceSettingsTest::aChangeBeforeTheLoadKeepsBoth()
{
    StoreFixture f;
    VoiceSettings stored;
    // Differs from the default, standard, so a record overwritten with defaults would show.
    stored.noiseFilter = NoiseFilter::off;
    f.store->setString("voice_settings", QString::fromUtf8(stored.toJsonText()));
    f.open();
    f.notifier().setSensitivity(0.8); // before the microtask read the stored record
    // The load is still pending here and must not put the sensitivity back to 0.5. Nor may the
    // early change have saved defaults over the stored filter, which is why both the state and the
    // store are checked.
    drainMicrotasks();
    QCOMPARE(f.state().noiseFilter, NoiseFilter::off);
    QCOMPARE(f.state().sensitivity, 0.8);
    QCOMPARE(f.stored().value("noiseFilter").toString(), QStringLiteral("off"));
}

void VoiceSettingsTest::bindingLabels_data()
{
    QTest::addColumn<qint64>("keyId");
    QTest::addColumn<int>("mods"); // ctrl=1 shift=2 alt=4 meta=8
    QTest::addColumn<QString>("label");
    const qint64 f8 = *logicalkeys::fromQtKey(Qt::Key_F8);
    // Mods 3 is 1 + 2, so ctrl and shift. The label lists modifiers in a fixed order, ctrl, shift,
    // alt, meta, with the key last.
    QTest::newRow("ctrl shift F8") << f8 << 3 << "Ctrl+Shift+F8";
    QTest::newRow("all modifiers") << qint64('a') << 15 << "Ctrl+Shift+Alt+Meta+A";
    QTest::newRow("bare space") << *logicalkeys::fromQtKey(Qt::Key_Space) << 0 << "Space";
    // A key without a name of its own is shown by its id in decimal: 0x3FFFFFFFF is 17179869183.
    QTest::newRow("no printable label") << qint64(0x3FFFFFFFF) << 0 << "Key 17179869183";
    QTest::newRow("left control") << logicalkeys::controlLeft << 0 << "Control Left";
}

void VoiceSettingsTest::bindingLabels()
{
    QFETCH(qint64, keyId);
    QFETCH(int, mods);
    QFETCH(QString, label);
    HotkeyBinding b{keyId, bool(mods & 1), bool(mods & 2), bool(mods & 4), bool(mods & 8)};
    QCOMPARE(b.label(), label);
}

void VoiceSettingsTest::publishRule_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("limit"); // 0: none
    QTest::addColumn<int>("kbps");
    // The lower of the two numbers wins: a channel at 64 with a limit of 32 publishes at 32, while
    // a channel at 24 stays at 24 because the limit cannot raise it.
    QTest::newRow("capped") << 64 << 32 << 32;
    QTest::newRow("never raised") << 24 << 32 << 24;
    QTest::newRow("equal") << 64 << 64 << 64;
    QTest::newRow("no limit") << 96 << 0 << 96;
}

void VoiceSettingsTest::publishRule()
{
    QFETCH(int, channel);
    QFETCH(int, limit);
    QFETCH(int, kbps);
    VoiceSettings s;
    // For a row with 0 the optional is left empty, so "no limit" is tested as an unset value and
    // not as a limit of zero.
    if (limit)
        s.voiceBitrateKbps = limit;
    const ChannelVoiceConfig config{channel, true, false, true};
    QCOMPARE(resolveVoicePublish(config, s), (VoicePublish{kbps, false, true}));
    QCOMPARE(ChannelVoiceConfig::defaults(), (ChannelVoiceConfig{24, false, true, false}));
}

// Runs with a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(VoiceSettingsTest)
#include "VoiceSettingsTest.moc"
