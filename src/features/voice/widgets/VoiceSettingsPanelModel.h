#pragma once

#include "core/state/ProviderContainer.h"
#include "core/voice/AudioDevice.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ch {

class MicLevelMeter;
class VoiceNotifier;

// The "Voice & Audio" settings category. It holds no settings: every property reads the stored
// voice settings and every setter writes one field through the settings notifier, which stores
// the whole record at once. It also keeps the device lists (a listing that comes back empty
// never wipes a list that has entries) and runs the microphone test: the room microphone is
// switched off for the test and put back afterwards, and the test ends with the panel or when the
// voice connection goes.
class VoiceSettingsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{id, label}] of the usable devices; the label is the id when the device has none.
    Q_PROPERTY(QVariantList inputDevices READ inputDevices NOTIFY devicesChanged)
    Q_PROPERTY(QVariantList outputDevices READ outputDevices NOTIFY devicesChanged)
    // "" for the system default.
    Q_PROPERTY(QString inputDeviceId READ inputDeviceId NOTIFY changed)
    Q_PROPERTY(QString outputDeviceId READ outputDeviceId NOTIFY changed)
    Q_PROPERTY(bool pushToTalk READ pushToTalk NOTIFY changed)
    Q_PROPERTY(double sensitivity READ sensitivity NOTIFY changed)
    // "off", "standard" or "deepfilternet".
    Q_PROPERTY(QString noiseFilter READ noiseFilter NOTIFY changed)
    Q_PROPERTY(bool echoCancellation READ echoCancellation NOTIFY changed)
    Q_PROPERTY(bool autoGainControl READ autoGainControl NOTIFY changed)
    Q_PROPERTY(bool joinLeaveSounds READ joinLeaveSounds NOTIFY changed)
    Q_PROPERTY(bool selfActionSounds READ selfActionSounds NOTIFY changed)
    // Bindings in their JSON form, or null.
    Q_PROPERTY(QVariant pttKey READ pttKey NOTIFY changed)
    Q_PROPERTY(QVariant muteMicKey READ muteMicKey NOTIFY changed)
    Q_PROPERTY(QVariant muteHeadsetKey READ muteHeadsetKey NOTIFY changed)
    // The limit steps in kbps, ascending, none above the active channel's bitrate.
    Q_PROPERTY(QVariantList bitrateSteps READ bitrateSteps NOTIFY changed)
    // The stored limit when it is offered, else 0 ("Channel default").
    Q_PROPERTY(int selectedBitrate READ selectedBitrate NOTIFY changed)
    // Codec names in menu order.
    Q_PROPERTY(QStringList codecs READ codecs NOTIFY changed)
    // The stored codec when it is offered, else "auto".
    Q_PROPERTY(QString selectedCodec READ selectedCodec NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY testChanged)
    Q_PROPERTY(bool testFailed READ testFailed NOTIFY testChanged)

public:
    static inline const QList<int> kBitrateSteps{8, 16, 24, 32, 48, 64, 96, 128};
    static inline const QStringList kFallbackCodecs{"auto", "h264", "vp8", "vp9", "av1"};

    explicit VoiceSettingsPanelModel(QObject* parent = nullptr);
    VoiceSettingsPanelModel(ProviderContainer& container, QObject* parent = nullptr);
    ~VoiceSettingsPanelModel() override;

    QVariantList inputDevices() const { return listOf(inputs_); }
    QVariantList outputDevices() const { return listOf(outputs_); }
    QString inputDeviceId() const;
    QString outputDeviceId() const;
    bool pushToTalk() const;
    double sensitivity() const;
    QString noiseFilter() const;
    bool echoCancellation() const;
    bool autoGainControl() const;
    bool joinLeaveSounds() const;
    bool selfActionSounds() const;
    QVariant pttKey() const;
    QVariant muteMicKey() const;
    QVariant muteHeadsetKey() const;
    QVariantList bitrateSteps() const;
    int selectedBitrate() const;
    QStringList codecs() const;
    QString selectedCodec() const;
    bool testing() const { return testing_; }
    bool testFailed() const { return testFailed_; }

    // "" clears the stored device.
    Q_INVOKABLE void setInputDevice(const QString& id);
    Q_INVOKABLE void setOutputDevice(const QString& id);
    Q_INVOKABLE void setPushToTalk(bool on);
    Q_INVOKABLE void setSensitivity(double value);
    Q_INVOKABLE void setNoiseFilter(const QString& name);
    // One switch by its property name ("echoCancellation", "autoGainControl", "joinLeaveSounds",
    // "selfActionSounds").
    Q_INVOKABLE void setSwitch(const QString& name, bool on);
    // "ptt", "muteMic" or "muteHeadset"; null clears.
    Q_INVOKABLE void setKey(const QString& which, const QVariant& binding);
    // 0 clears the limit.
    Q_INVOKABLE void setBitrate(int kbps);
    Q_INVOKABLE void setCodec(const QString& name);
    Q_INVOKABLE void toggleTest();

    // Awaitable forms for tests.
    QCoro::Task<void> loadDevices();
    QCoro::Task<void> startTest();
    QCoro::Task<void> stopTest();

signals:
    void changed();
    void devicesChanged();
    void testChanged();
    // The meter's level while a test runs, 0..1.
    void level(double value);

private:
    static QVariantList listOf(const QList<AudioDevice>& devices);

    ProviderContainer* container_;
    QList<AudioDevice> inputs_;
    QList<AudioDevice> outputs_;
    std::shared_ptr<MicLevelMeter> meter_;
    QPointer<VoiceNotifier> voice_;
    bool testing_ = false;
    bool testFailed_ = false;
    bool starting_ = false;
    // Advanced by every stop, so that a start overtaken by one does not mark the test running.
    quint64 testGeneration_ = 0;
    bool restoreMic_ = false;
    std::vector<Subscription> subs_;
};

} // namespace ch
