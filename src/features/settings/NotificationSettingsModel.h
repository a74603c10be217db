#pragma once

#include <QCoroTask>

#include <memory>

#include "core/state/KeyedListModel.h"
#include "features/settings/SettingsModel.h"

namespace ch {

class SoundService;

// The notifications section: its nine switches and the two sound lists. The switches show the
// stored settings (the rarity switch the signed-in user's opt-out, on while signed out; the link
// previews the per-user flag) and change them through their owners. Picking a sound stores it and
// plays it once as a preview; the model stops the preview when it goes, with its panel.
class NotificationSettingsModel : public SettingsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY changed)
    Q_PROPERTY(bool backgroundServiceEnabled READ backgroundServiceEnabled NOTIFY changed)
    Q_PROPERTY(bool messagePreview READ messagePreview NOTIFY changed)
    Q_PROPERTY(bool categoryMentions READ categoryMentions NOTIFY changed)
    Q_PROPERTY(bool categoryDms READ categoryDms NOTIFY changed)
    Q_PROPERTY(bool categoryFriends READ categoryFriends NOTIFY changed)
    Q_PROPERTY(bool rarityRevealSoundEnabled READ rarityRevealSoundEnabled NOTIFY changed)
    Q_PROPERTY(bool rarityEffects READ rarityEffects NOTIFY changed)
    Q_PROPERTY(bool linkPreviews READ linkPreviews NOTIFY changed)
    // The message sounds and the ringtones, keyed by name, with the roles name, label, selected:
    // a pick moves the check mark between two rows.
    Q_PROPERTY(ch::KeyedListModel* messageSounds READ messageSounds CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* ringtones READ ringtones CONSTANT)

public:
    explicit NotificationSettingsModel(QObject* parent = nullptr);
    ~NotificationSettingsModel() override;

    bool soundEnabled() const;
    bool backgroundServiceEnabled() const;
    bool messagePreview() const;
    bool categoryMentions() const;
    bool categoryDms() const;
    bool categoryFriends() const;
    bool rarityRevealSoundEnabled() const;
    bool rarityEffects() const;
    bool linkPreviews() const;
    KeyedListModel* messageSounds() { return &messageSounds_; }
    KeyedListModel* ringtones() { return &ringtones_; }

    // One switch by its property name ("soundEnabled", …, "linkPreviews").
    Q_INVOKABLE void setSwitch(const QString& name, bool value);
    // Stores the built-in sound `name` for ringing or for messages, then previews it.
    Q_INVOKABLE void pickSound(const QString& name, bool ringtone);

protected:
    void attached() override;

private:
    QList<KeyedRow> soundRows(bool ringtone) const;
    QCoro::Task<void> runPickSound(QString name, bool ringtone);
    QCoro::Task<void> runRarityOptOut(bool optOut);

    std::shared_ptr<SoundService> sounds_;
    KeyedListModel messageSounds_;
    KeyedListModel ringtones_;
};

} // namespace ch
