#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "features/soundboard/SoundboardShortcuts.h"
#include "models/Server.h"
#include "models/Soundboard.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ProviderContainer;

// The soundboard category of the user's settings: the own sounds, the account-wide and the
// per-server join sounds, the soundboard preferences, and for the selected server its triggers and
// keyboard shortcuts. Join sounds and own sounds go to the services; triggers and shortcuts are
// kept on this computer. The save error stays until a join sound is saved.
class UserSoundboardSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The selected server ("" when none); set once, before the first load.
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY changed)
    Q_PROPERTY(bool receiveAnimations READ receiveAnimations NOTIFY changed)
    Q_PROPERTY(bool videosEnabled READ videosEnabled NOTIFY changed)
    Q_PROPERTY(QString pipPosition READ pipPosition NOTIFY changed)
    Q_PROPERTY(QString pipSize READ pipSize NOTIFY changed)
    Q_PROPERTY(bool globalEnabled READ globalEnabled NOTIFY changed)
    Q_PROPERTY(QString globalSoundId READ globalSoundId NOTIFY changed)
    // "emoji  name" of the global join sound among the own sounds; "" when it is none of them.
    Q_PROPERTY(QString globalSoundText READ globalSoundText NOTIFY changed)
    // soundId, name, emoji, isVideo.
    Q_PROPERTY(ch::KeyedListModel* mySounds READ mySounds CONSTANT)
    // serverId, name, iconThumbUrl, iconHash, valueText, custom (the value in the accent colour).
    Q_PROPERTY(ch::KeyedListModel* servers READ servers CONSTANT)
    // trigger, label, soundText ("None" for none), enabled.
    Q_PROPERTY(ch::KeyedListModel* triggers READ triggers CONSTANT)
    // soundId, name, emoji, label ("" when unbound), binding (JSON form or null).
    Q_PROPERTY(ch::KeyedListModel* hotkeys READ hotkeys CONSTANT)
public:
    explicit UserSoundboardSettingsModel(QObject* parent = nullptr);
    UserSoundboardSettingsModel(ProviderContainer& container, QObject* parent = nullptr);
    ~UserSoundboardSettingsModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    bool loading() const { return loading_; }
    QString loadError() const { return loadError_; }
    QString saveError() const { return saveError_; }
    bool receiveAnimations() const { return receiveAnimations_; }
    bool videosEnabled() const;
    QString pipPosition() const;
    QString pipSize() const;
    bool globalEnabled() const { return global_ && global_->enabled; }
    QString globalSoundId() const { return global_ ? global_->soundId.value_or(QString()) : QString(); }
    QString globalSoundText() const;
    KeyedListModel* mySounds() { return &mySoundRows_; }
    KeyedListModel* servers() { return &serverRows_; }
    KeyedListModel* triggers() { return &triggerRows_; }
    KeyedListModel* hotkeys() { return &hotkeyRows_; }

    // The row label of a trigger ("When you mute").
    static QString triggerLabel(SoundboardTrigger trigger);

    Q_INVOKABLE void load();
    QCoro::Task<void> loadNow();
    Q_INVOKABLE void setReceiveAnimations(bool on);
    Q_INVOKABLE void setVideosEnabled(bool on);
    Q_INVOKABLE void setPipPosition(const QString& position);
    Q_INVOKABLE void setPipSize(const QString& size);
    Q_INVOKABLE void preview(const QString& soundId);
    // {soundId, name, emoji, volume} of an own sound for the edit dialog; empty when not listed.
    Q_INVOKABLE QVariantMap mySound(const QString& soundId) const;
    // The own ready sounds as [{soundId, name, emoji}] for the picker sheet.
    Q_INVOKABLE QVariantList mySoundChoices() const;
    Q_INVOKABLE void deleteMySound(const QString& soundId);

    Q_INVOKABLE void setGlobalEnabled(bool on);
    // "" for none.
    Q_INVOKABLE void setGlobalSound(const QString& soundId);
    // The sound the picker marks for a server: its join sound while that is on; "" otherwise.
    Q_INVOKABLE QString serverEntranceSoundId(const QString& serverId) const;
    Q_INVOKABLE void setServerSound(const QString& serverId, const QString& soundId);
    // Back to the account-wide join sound.
    Q_INVOKABLE void resetServerSound(const QString& serverId);

    Q_INVOKABLE QString triggerSoundId(const QString& trigger) const;
    Q_INVOKABLE void setTriggerSound(const QString& trigger, const QString& soundId);
    Q_INVOKABLE void setTriggerEnabled(const QString& trigger, bool on);

    // binding in its JSON form.
    Q_INVOKABLE void assignHotkey(const QString& soundId, const QVariantMap& binding);
    Q_INVOKABLE void clearHotkey(const QString& soundId);

    QCoro::Task<void> putGlobalEntrance(bool enabled, std::optional<QString> soundId);
    QCoro::Task<void> putServerEntrance(QString serverId, bool enabled, std::optional<QString> soundId);
    QCoro::Task<void> deleteMySoundNow(QString soundId);

signals:
    void changed();

private:
    struct Entrance {
        std::optional<QString> soundId;
        bool enabled = false;
    };
    QCoro::Task<std::optional<SoundboardEntranceSettings>> fetchEntrance(QString serverId, QString csUrl);
    const SoundboardSound* findMine(const QString& soundId) const;
    QString soundText(const std::optional<QString>& soundId) const;
    std::optional<SoundboardTriggerAssignment> assignmentFor(SoundboardTrigger trigger) const;
    void storeTrigger(const SoundboardTriggerAssignment& assignment);
    void changeHotkeys(const std::function<void(SoundboardHotkeyStore&)>& change);
    QString userKey(const QString& key) const;
    void rebuild();

    ProviderContainer* container_;
    AliveFlag alive_;
    QString serverId_;
    bool loading_ = true;
    int loadGen_ = 0;
    QString loadError_;
    QString saveError_;
    bool receiveAnimations_ = true;
    std::optional<Entrance> global_;
    QList<Server> serverList_;
    QHash<QString, Entrance> entrances_;
    QList<SoundboardSound> mine_;
    QList<SoundboardTriggerAssignment> triggerList_;
    QList<SoundboardHotkeyEntry> hotkeyList_;
    QList<SoundboardSound> shortcutSounds_;
    KeyedListModel mySoundRows_;
    KeyedListModel serverRows_;
    KeyedListModel triggerRows_;
    KeyedListModel hotkeyRows_;
};

} // namespace ch
