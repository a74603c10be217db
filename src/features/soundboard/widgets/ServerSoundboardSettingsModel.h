#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "models/Soundboard.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ProviderContainer;

// The soundboard tab of a server's settings: its switches and limits, each change sent alone as
// a one-key patch (sliders on release), and the server's own sounds with preview and delete. The
// screen shows the saved values until the server answers; a refusal shows as the action error.
class ServerSoundboardSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString actionError READ actionError NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool entranceSoundsEnabled READ entranceSoundsEnabled NOTIFY changed)
    Q_PROPERTY(bool superAnimationsEnabled READ superAnimationsEnabled NOTIFY changed)
    // The slider's position (the dragged value, else the saved one, held in the slider's range)
    // and the value text (the dragged value, else the saved one as it is).
    Q_PROPERTY(double playsPosition READ playsPosition NOTIFY changed)
    Q_PROPERTY(QString playsText READ playsText NOTIFY changed)
    Q_PROPERTY(double bytesPosition READ bytesPosition NOTIFY changed)
    Q_PROPERTY(QString bytesText READ bytesText NOTIFY changed)
    Q_PROPERTY(qint64 maxFileBytes READ maxFileBytes NOTIFY changed)
    Q_PROPERTY(QString maxSoundsText READ maxSoundsText NOTIFY changed)
    Q_PROPERTY(QString maxDurationText READ maxDurationText NOTIFY changed)
    // soundId, name, emoji, isVideo, deleting.
    Q_PROPERTY(ch::KeyedListModel* sounds READ sounds CONSTANT)
public:
    explicit ServerSoundboardSettingsModel(QObject* parent = nullptr);
    ServerSoundboardSettingsModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ServerSoundboardSettingsModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    bool loading() const { return loading_; }
    QString loadError() const { return loadError_; }
    QString actionError() const { return actionError_; }
    bool enabled() const { return settings_ && settings_->enabled(); }
    bool entranceSoundsEnabled() const { return settings_ && settings_->entranceSoundsEnabled(); }
    bool superAnimationsEnabled() const { return settings_ && settings_->superAnimationsEnabled(); }
    double playsPosition() const;
    QString playsText() const;
    double bytesPosition() const;
    QString bytesText() const;
    qint64 maxFileBytes() const { return settings_ ? settings_->maxSoundFileBytes() : 0; }
    QString maxSoundsText() const;
    QString maxDurationText() const;
    KeyedListModel* sounds() { return &sounds_; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE void setEntranceSoundsEnabled(bool on);
    Q_INVOKABLE void setSuperAnimationsEnabled(bool on);
    Q_INVOKABLE void dragPlays(double value);
    Q_INVOKABLE void releasePlays(double value);
    Q_INVOKABLE void dragBytes(double value);
    Q_INVOKABLE void releaseBytes(double value);
    Q_INVOKABLE void preview(const QString& soundId);
    Q_INVOKABLE void deleteSound(const QString& soundId);
    // {soundId, name, emoji, volume} for the edit dialog; empty when not listed.
    Q_INVOKABLE QVariantMap sound(const QString& soundId) const;

signals:
    void changed();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runPatch(SoundboardSettingsPatch patch);
    QCoro::Task<void> runDelete(QString soundId);
    void rebuildSounds();

    ProviderContainer* container_;
    AliveFlag alive_;
    QString serverId_;
    bool loading_ = true;
    int loadGen_ = 0;
    QString loadError_;
    QString actionError_;
    std::optional<SoundboardServerSettings> settings_;
    QList<SoundboardSound> serverSounds_;
    std::optional<double> draggedPlays_;
    std::optional<double> draggedBytes_;
    std::optional<double> releasedPlays_;
    std::optional<double> releasedBytes_;
    QSet<QString> deleting_;
    KeyedListModel sounds_;
};

} // namespace ch
