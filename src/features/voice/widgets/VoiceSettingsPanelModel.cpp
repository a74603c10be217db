/*
 * Connects the settings view to the provider container. Getters compute their answer from the
 * container on each call, and one changed signal tells the view to read them again. Device lists
 * are the exception: they are loaded asynchronously and kept here. The microphone test runs
 * through startTest and stopTest, coroutines that share testing_, starting_, restoreMic_ and
 * testGeneration_. The room microphone goes off before the meter captures, and the meter is
 * stopped before the room microphone is handed back.
 */
#include "features/voice/widgets/VoiceSettingsPanelModel.h"

#include "core/state/DetachedTask.h"
#include "features/voice/VoiceLog.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/settings/AudioDeviceSource.h"
#include "features/voice/settings/MicLevelMeter.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <QJsonObject>

#include <algorithm>

namespace ch {

namespace {

const VoiceSettings& settingsOf(ProviderContainer& c) { return c.read(voiceSettingsProvider); }
VoiceSettingsNotifier& settingsNotifier(ProviderContainer& c) { return c.read(voiceSettingsProvider.notifier()); }

QVariant bindingJson(const std::optional<HotkeyBinding>& binding)
{
    return binding ? QVariant(binding->toJson().toVariantMap()) : QVariant();
}

// A null or invalid value means no binding, which is how the view clears a key.
std::optional<HotkeyBinding> bindingFrom(const QVariant& json)
{
    if (json.isNull() || !json.isValid())
        return std::nullopt;
    return HotkeyBinding::fromJson(QJsonObject::fromVariantMap(json.toMap()));
}

} // namespace

VoiceSettingsPanelModel::VoiceSettingsPanelModel(QObject* parent) : VoiceSettingsPanelModel(ProviderContainer::app(), parent) {}

VoiceSettingsPanelModel::VoiceSettingsPanelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    // One listener serves three sources because the answers mix them: the bitrate steps depend on
    // the active channel, and the codecs on what the voice notifier reports.
    const auto changedFn = [this](const auto*, const auto&) { emit changed(); };
    subs_.push_back(container.listen(voiceSettingsProvider, changedFn));
    subs_.push_back(container.listen(voiceNotifierProvider, changedFn));
    subs_.push_back(container.listen(activeVoiceChannelConfigProvider, changedFn));
    // A test started while connected ends when the connection goes.
    subs_.push_back(container.listen(voiceConnectedProvider, [this](const bool*, const bool& connected) {
        if (!connected && (testing_ || starting_))
            startDetached(stopTest());
    }));
    subs_.push_back(container.read(audioDeviceSourceProvider)->onDeviceChange().listen([this](const std::monostate&) {
        startDetached(loadDevices());
    }));
    meter_ = container.read(micLevelMeterProvider);
    voice_ = &container.read(voiceNotifierProvider.notifier());
    // The meter comes from the container and can outlive this panel, so its levels are passed on
    // only while this panel's own test runs.
    connect(meter_.get(), &MicLevelMeter::level, this, [this](double v) {
        if (testing_)
            emit level(v);
    });
    startDetached(loadDevices());
}

VoiceSettingsPanelModel::~VoiceSettingsPanelModel()
{
    // The listeners capture this, so they go first and cannot fire during the teardown.
    subs_.clear();
    meter_->disconnect(this);
    // A start still in progress counts too, because the room microphone may already be off. The
    // releases run detached, as a destructor cannot await them.
    if (testing_ || starting_) {
        startDetached(meter_->stop());
        if (voice_)
            startDetached(voice_->endMicTest(restoreMic_));
    }
}

QVariantList VoiceSettingsPanelModel::listOf(const QList<AudioDevice>& devices)
{
    QVariantList out;
    for (const AudioDevice& d : devices)
        out.append(QVariantMap{{"id", d.id}, {"label", d.label.isEmpty() ? d.id : d.label}});
    return out;
}

QCoro::Task<void> VoiceSettingsPanelModel::loadDevices()
{
    // The panel may be destroyed during either await, so self is checked before any member is
    // touched again.
    QPointer<VoiceSettingsPanelModel> self(this);
    const std::shared_ptr<AudioDeviceSource> source = container_->read(audioDeviceSourceProvider);
    QList<AudioDevice> inputs;
    QList<AudioDevice> outputs;
    try {
        // Both listings finish before either member changes, so a failure in the second leaves the
        // two lists as they were.
        inputs = usableAudioDevices(co_await source->inputs());
        outputs = usableAudioDevices(co_await source->outputs());
    } catch (const std::exception& e) {
        // The lists stay as they are; the next device change lists again.
        qCWarning(lcVoiceSession).noquote() << "[VoiceSettingsPanel] device listing failed:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    // An empty answer (the last device unplugged, a listing mid-change) keeps what is shown.
    if (!inputs.isEmpty() || inputs_.isEmpty())
        inputs_ = inputs;
    if (!outputs.isEmpty() || outputs_.isEmpty())
        outputs_ = outputs;
    emit devicesChanged();
}

QString VoiceSettingsPanelModel::inputDeviceId() const { return settingsOf(*container_).inputDeviceId.value_or(QString()); }
QString VoiceSettingsPanelModel::outputDeviceId() const { return settingsOf(*container_).outputDeviceId.value_or(QString()); }
bool VoiceSettingsPanelModel::pushToTalk() const { return settingsOf(*container_).inputMode == VoiceInputMode::pushToTalk; }
double VoiceSettingsPanelModel::sensitivity() const { return settingsOf(*container_).sensitivity; }
QString VoiceSettingsPanelModel::noiseFilter() const { return noiseFilterName(settingsOf(*container_).noiseFilter); }
bool VoiceSettingsPanelModel::echoCancellation() const { return settingsOf(*container_).echoCancellation; }
bool VoiceSettingsPanelModel::autoGainControl() const { return settingsOf(*container_).autoGainControl; }
bool VoiceSettingsPanelModel::joinLeaveSounds() const { return settingsOf(*container_).joinLeaveSounds; }
bool VoiceSettingsPanelModel::selfActionSounds() const { return settingsOf(*container_).selfActionSounds; }
QVariant VoiceSettingsPanelModel::pttKey() const { return bindingJson(settingsOf(*container_).pttKey); }
QVariant VoiceSettingsPanelModel::muteMicKey() const { return bindingJson(settingsOf(*container_).muteMicKey); }
QVariant VoiceSettingsPanelModel::muteHeadsetKey() const { return bindingJson(settingsOf(*container_).muteHeadsetKey); }

QVariantList VoiceSettingsPanelModel::bitrateSteps() const
{
    // With a channel at 64 kbps the steps are 8, 16, 24, 32, 48 and 64. With no active channel all
    // of them are offered.
    const std::optional<ChannelVoiceConfig> channel = container_->read(activeVoiceChannelConfigProvider);
    QList<int> steps = kBitrateSteps;
    if (channel)
        steps.removeIf([&](int n) { return n > channel->voiceBitrateKbps; });
    std::sort(steps.begin(), steps.end());
    QVariantList out;
    for (int n : steps)
        out.append(n);
    return out;
}

// The stored value is not changed: a stored 96 reads as 0 in a 64 kbps channel and as 96 again
// where that step is offered.
int VoiceSettingsPanelModel::selectedBitrate() const
{
    const std::optional<int> stored = settingsOf(*container_).voiceBitrateKbps;
    return stored && bitrateSteps().contains(*stored) ? *stored : 0;
}

QStringList VoiceSettingsPanelModel::codecs() const
{
    // The engine offers no list of its video sender codecs, so its list is the fixed one.
    const QStringList& engine = kFallbackCodecs;
    const QStringList server = voice_ ? voice_->supportedPublishCodecs() : QStringList{QStringLiteral("auto")};
    // A list of one entry or none says nothing about real codecs, so the fixed list is offered
    // whole. Otherwise the two are intersected in the fixed order: a server list of auto, vp8 and
    // h264 gives auto, h264, vp8.
    if (server.size() <= 1)
        return engine;
    QStringList out;
    for (const QString& c : engine)
        if (c == QLatin1String("auto") || server.contains(c))
            out.append(c);
    return out;
}

// A stored codec that is not offered now shows as auto, but stays stored.
QString VoiceSettingsPanelModel::selectedCodec() const
{
    const QString& stored = settingsOf(*container_).screenshareCodec;
    return codecs().contains(stored) ? stored : QStringLiteral("auto");
}

void VoiceSettingsPanelModel::setInputDevice(const QString& id)
{
    settingsNotifier(*container_).setInputDevice(id.isEmpty() ? std::nullopt : std::optional(id));
}

void VoiceSettingsPanelModel::setOutputDevice(const QString& id)
{
    settingsNotifier(*container_).setOutputDevice(id.isEmpty() ? std::nullopt : std::optional(id));
}

void VoiceSettingsPanelModel::setPushToTalk(bool on)
{
    settingsNotifier(*container_).setInputMode(on ? VoiceInputMode::pushToTalk : VoiceInputMode::voiceActivity);
}

void VoiceSettingsPanelModel::setSensitivity(double value) { settingsNotifier(*container_).setSensitivity(value); }

// A name that matches no filter writes nothing.
void VoiceSettingsPanelModel::setNoiseFilter(const QString& name)
{
    for (NoiseFilter f : {NoiseFilter::off, NoiseFilter::standard, NoiseFilter::deepfilternet})
        if (noiseFilterName(f) == name)
            settingsNotifier(*container_).setNoiseFilter(f);
}

void VoiceSettingsPanelModel::setSwitch(const QString& name, bool on)
{
    VoiceSettingsNotifier& n = settingsNotifier(*container_);
    if (name == QLatin1String("echoCancellation"))
        n.setEchoCancellation(on);
    else if (name == QLatin1String("autoGainControl"))
        n.setAutoGainControl(on);
    else if (name == QLatin1String("joinLeaveSounds"))
        n.setJoinLeaveSounds(on);
    else if (name == QLatin1String("selfActionSounds"))
        n.setSelfActionSounds(on);
}

void VoiceSettingsPanelModel::setKey(const QString& which, const QVariant& binding)
{
    VoiceSettingsNotifier& n = settingsNotifier(*container_);
    const std::optional<HotkeyBinding> b = bindingFrom(binding);
    if (which == QLatin1String("ptt"))
        n.setPttKey(b);
    else if (which == QLatin1String("muteMic"))
        n.setMuteMicKey(b);
    else if (which == QLatin1String("muteHeadset"))
        n.setMuteHeadsetKey(b);
}

void VoiceSettingsPanelModel::setBitrate(int kbps)
{
    // Negative values clear the limit just as 0 does.
    settingsNotifier(*container_).setVoiceBitrateKbps(kbps >= 1 ? std::optional(kbps) : std::nullopt);
}

void VoiceSettingsPanelModel::setCodec(const QString& name) { settingsNotifier(*container_).setScreenshareCodec(name); }

void VoiceSettingsPanelModel::toggleTest()
{
    // A toggle during the start cancels it rather than starting a second test.
    if (testing_ || starting_)
        startDetached(stopTest());
    else
        startDetached(startTest());
}

// Switches the room microphone off, then starts the meter. Either await can end with the panel
// gone or with a stop having run meanwhile, so both conditions are checked on resuming, the panel
// first because the generation is one of its members.
QCoro::Task<void> VoiceSettingsPanelModel::startTest()
{
    if (testing_ || starting_ || !voice_)
        co_return;
    QPointer<VoiceSettingsPanelModel> self(this);
    // The meter, the notifier and the settings are held in locals so that the clean-up below still
    // works once the panel is gone.
    const std::shared_ptr<MicLevelMeter> meter = meter_;
    const QPointer<VoiceNotifier> voice = voice_;
    const VoiceSettings settings = settingsOf(*container_);
    const VoiceChannelState& state = voice->state();
    // Only a microphone that was open goes back on after the test.
    const bool restore = !state.selfMuted && settings.inputMode == VoiceInputMode::voiceActivity;
    // Kept in a member as well, for stopTest and the destructor to use.
    restoreMic_ = restore;
    starting_ = true;
    // Example: the start remembers 4, a stop raises the member to 5, and the mismatch tells the
    // start that it was overtaken.
    const quint64 generation = testGeneration_;
    bool failed = false;
    try {
        co_await voice->beginMicTest();
        if (!self || generation != testGeneration_) {
            // Stopped (or closed) while the room microphone was going off: put it back now
            // that the test mark is set, and capture nothing.
            if (voice)
                co_await voice->endMicTest(restore);
            co_return;
        }
        co_await meter->start(settings);
    } catch (const std::exception& e) {
        qCWarning(lcVoiceSession).noquote() << "[VoiceSettingsPanel] mic test failed to start:" << e.what();
        // The clean-up waits until after the handler, since co_await is not allowed inside a catch
        // block.
        failed = true;
    }
    if (!self) {
        // The panel went while starting; its destructor could not see the capture yet.
        co_await meter->stop();
        if (voice)
            co_await voice->endMicTest(restore);
        co_return;
    }
    if (generation != testGeneration_)
        co_return; // a stop overtook this start and has released everything
    starting_ = false;
    if (failed) {
        // Either step may have failed, so both are undone before the failure is reported.
        co_await meter->stop();
        if (voice)
            co_await voice->endMicTest(restore);
        if (!self)
            co_return;
        testing_ = false;
        testFailed_ = true;
    } else {
        testing_ = true;
        testFailed_ = false;
    }
    emit testChanged();
}

// Ends a running test, or cancels one that is still starting.
QCoro::Task<void> VoiceSettingsPanelModel::stopTest()
{
    QPointer<VoiceSettingsPanelModel> self(this);
    // Raised before the first await, so a start suspended at that moment sees the change when it
    // resumes.
    ++testGeneration_;
    starting_ = false;
    // Copied while the panel surely exists. After the first await only the locals may be used
    // until self is checked.
    const bool restore = restoreMic_;
    const QPointer<VoiceNotifier> voice = voice_;
    co_await meter_->stop();
    if (voice)
        co_await voice->endMicTest(restore);
    if (!self)
        co_return;
    // A running test stays marked until everything is released, so a toggle in the meantime stops
    // again instead of starting a new test.
    testing_ = false;
    emit testChanged();
}

} // namespace ch
