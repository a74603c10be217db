#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ch {

class PreferenceStore;
class ProviderContainer;

// The soundboard preferences that apply on every server: whether the full-window animations of
// other people's sounds are shown ("soundboard_receive_animations", on when never set; one value
// for the whole computer).
class SoundboardPreferencesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool receiveAnimations READ receiveAnimations NOTIFY changed)
public:
    explicit SoundboardPreferencesModel(QObject* parent = nullptr);
    SoundboardPreferencesModel(ProviderContainer& container, QObject* parent = nullptr);

    bool receiveAnimations() const { return receiveAnimations_; }
    // Shows the new value at once, then stores it.
    Q_INVOKABLE void setReceiveAnimations(bool on);

signals:
    void changed();

private:
    std::shared_ptr<PreferenceStore> prefs_;
    bool receiveAnimations_ = true;
};

} // namespace ch
