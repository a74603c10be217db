#pragma once

#include "core/state/AliveToken.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The edit dialog of one sound: name, emoji and playback volume (0..2). A save sends only what
// changed (a non-empty name always), to the server's sound when a server id is given, else to
// the user's own library. A failed save says so and keeps the dialog open with the edits.
class SoundEditModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {soundId, name, emoji, volume} of the sound as stored.
    Q_PROPERTY(QVariantMap sound READ sound WRITE setSound NOTIFY changed)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji WRITE setEmoji NOTIFY changed)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY changed)
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    explicit SoundEditModel(QObject* parent = nullptr);
    SoundEditModel(ProviderContainer& container, QObject* parent = nullptr);
    ~SoundEditModel() override;

    QVariantMap sound() const { return sound_; }
    void setSound(const QVariantMap& sound);
    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    QString name() const { return name_; }
    void setName(const QString& name);
    QString emoji() const { return emoji_; }
    void setEmoji(const QString& emoji);
    double volume() const { return volume_; }
    void setVolume(double volume);
    QString volumeLabel() const;
    bool saving() const { return saving_; }
    QString error() const { return error_; }

    Q_INVOKABLE void save();

signals:
    void changed();
    // The save went through; the caller reloads its list and the dialog closes.
    void saved();

private:
    QCoro::Task<void> runSave();

    ProviderContainer* container_;
    AliveFlag alive_;
    QVariantMap sound_;
    QString serverId_;
    QString name_;
    QString emoji_;
    double volume_ = 1.0;
    bool saving_ = false;
    QString error_;
};

} // namespace ch
