#pragma once

#include "core/state/Providers.h"
#include "core/voice/HotkeyBinding.h"
#include "features/common/SoundboardTrigger.h"
#include "models/Record.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

class PreferenceStore;

// One keyboard shortcut: the key with its exact modifiers and what it plays (the sound, else the
// combo). JSON {"binding", "sound_id", "combo_id"}, all three always written.
struct SoundboardHotkeyEntry {
    HotkeyBinding binding;
    std::optional<QString> soundId;
    std::optional<QString> comboId;

    bool operator==(const SoundboardHotkeyEntry&) const = default;
    OrderedJson toJson() const;
    // nullopt when the binding is missing or unreadable, or an id is neither text nor null.
    static std::optional<SoundboardHotkeyEntry> fromJson(const QJsonObject& json);
};

// One automatic trigger. JSON "trigger", "sound_id" (when set), "combo_id" (when set), "enabled",
// "target_user_id" (when set), in this order. A trigger name the client does not know reads as
// anyJoin; a missing "enabled" as true.
struct SoundboardTriggerAssignment {
    SoundboardTrigger trigger = SoundboardTrigger::anyJoin;
    std::optional<QString> soundId;
    std::optional<QString> comboId;
    bool enabled = true;
    std::optional<QString> targetUserId;

    bool operator==(const SoundboardTriggerAssignment&) const = default;
    OrderedJson toJson() const;
    // nullopt when "trigger" is not a text or another key has the wrong type.
    static std::optional<SoundboardTriggerAssignment> fromJson(const QJsonObject& json);
};

// The shortcuts of one server, kept on this computer under "soundboard_hotkeys_" + the server id
// (not per account). Every call reads the store again. A stored element that cannot be read is
// left out (and logged) so that the others still work and the panel can still repair the list.
class SoundboardHotkeyStore {
public:
    explicit SoundboardHotkeyStore(PreferenceStore& prefs) : prefs_(prefs) {}

    static QString key(const QString& serverId);
    QList<SoundboardHotkeyEntry> load(const QString& serverId) const;
    // Drops every entry with the same binding, or the same sound, or the same combo, then appends.
    void upsert(const QString& serverId, const SoundboardHotkeyEntry& entry);
    void remove(const QString& serverId, const QString& soundId);

private:
    void save(const QString& serverId, const QList<SoundboardHotkeyEntry>& list);
    PreferenceStore& prefs_;
};

// The triggers of one server, under "soundboard_triggers_" + the server id. Text that is not a JSON
// array reads as no triggers; an element that cannot be read is left out (and logged).
class SoundboardTriggerStore {
public:
    explicit SoundboardTriggerStore(PreferenceStore& prefs) : prefs_(prefs) {}

    static QString key(const QString& serverId);
    QList<SoundboardTriggerAssignment> load(const QString& serverId) const;
    // Replaces the first element with the same trigger and target in place, or appends.
    void upsert(const QString& serverId, const SoundboardTriggerAssignment& assignment);
    void save(const QString& serverId, const QList<SoundboardTriggerAssignment>& list);

private:
    PreferenceStore& prefs_;
};

// The first enabled assignment of the trigger in stored order; for specificUserJoins only one whose
// target is the joining user (both absent count as equal).
std::optional<SoundboardTriggerAssignment> checkTrigger(PreferenceStore& prefs, const QString& serverId,
                                                        SoundboardTrigger trigger,
                                                        const std::optional<QString>& joiningUserId);

// Grows by one after every change of the stored shortcuts, so that a live listener loads again.
class HotkeyStampNotifier final : public Notifier<qint64> {
    Q_OBJECT
public:
    HotkeyStampNotifier() : Notifier(0) {}
    void increment() { setState(state() + 1); }
};

inline const NotifierProvider<HotkeyStampNotifier> soundboardHotkeyStampProvider{
    "soundboardHotkeyStampProvider", [](Ref&) { return std::make_unique<HotkeyStampNotifier>(); }};

} // namespace ch
