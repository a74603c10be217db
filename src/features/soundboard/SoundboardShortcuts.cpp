/*
 * Keeps keyboard shortcuts and automatic triggers as JSON arrays in the preference store, one text
 * per server and kind. Both stores share readList and writeList, which leave the fields to the
 * record's own fromJson and toJson. A change is a full round: load the list, edit it in memory,
 * write the whole text back. No list is held between calls, so checkTrigger works on what was
 * saved last.
 */
#include "features/soundboard/SoundboardShortcuts.h"

#include "core/storage/PreferenceStore.h"
#include "features/soundboard/SoundboardLog.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ch {

namespace {

OrderedJson textOrNull(const std::optional<QString>& v)
{
    return v ? OrderedJson(v->toStdString()) : OrderedJson(nullptr);
}

// A text or null; a missing key counts as null. False for any other type.
bool readId(const QJsonObject& json, const char* key, std::optional<QString>& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    // Succeeds without touching out, so the caller's empty optional stays; a wrong type is the one
    // case that makes the caller refuse the whole record.
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

// The stored array's objects, or nothing when the text is not a JSON array.
std::optional<QJsonArray> storedArray(const PreferenceStore& prefs, const QString& key)
{
    const std::optional<QString> text = prefs.getString(key);
    // A server with nothing stored gets an empty array without a warning; std::nullopt is kept for
    // text that cannot be used.
    if (!text)
        return QJsonArray();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        qCWarning(lcSoundboardShortcuts).noquote() << "the stored value of" << key << "is not a list; read as empty";
        return std::nullopt;
    }
    return doc.array();
}

template <class T>
QList<T> readList(const PreferenceStore& prefs, const QString& key)
{
    QList<T> out;
    const std::optional<QJsonArray> array = storedArray(prefs, key);
    if (!array)
        return out;
    for (qsizetype i = 0; i < array->size(); ++i) {
        const QJsonValue v = array->at(i);
        // A non-object and an object that fromJson refuses both end as std::nullopt, so a bad
        // element costs only itself: of three with a bad second, the first and third are returned
        // in order.
        std::optional<T> item = v.isObject() ? T::fromJson(v.toObject()) : std::nullopt;
        if (item)
            out.append(std::move(*item));
        else
            qCWarning(lcSoundboardShortcuts).noquote() << "element" << i << "of" << key << "cannot be read; left out";
    }
    return out;
}

// Replaces the whole stored text. When the list came from readList, elements that were left out
// there are gone from the preferences after this call.
template <class T>
void writeList(PreferenceStore& prefs, const QString& key, const QList<T>& list)
{
    OrderedJson array = OrderedJson::array();
    for (const T& item : list)
        array.push_back(item.toJson());
    prefs.setString(key, QString::fromStdString(array.dump()));
}

OrderedJson bindingJson(const HotkeyBinding& b)
{
    return OrderedJson{{"keyId", b.keyId}, {"ctrl", b.ctrl}, {"shift", b.shift}, {"alt", b.alt}, {"meta", b.meta}};
}

} // namespace

// ---- records ----

OrderedJson SoundboardHotkeyEntry::toJson() const
{
    OrderedJson j;
    j["binding"] = bindingJson(binding);
    j["sound_id"] = textOrNull(soundId);
    j["combo_id"] = textOrNull(comboId);
    return j;
}

std::optional<SoundboardHotkeyEntry> SoundboardHotkeyEntry::fromJson(const QJsonObject& json)
{
    const QJsonValue b = json.value(QStringLiteral("binding"));
    if (!b.isObject())
        return std::nullopt;
    const std::optional<HotkeyBinding> binding = HotkeyBinding::fromJson(b.toObject());
    if (!binding)
        return std::nullopt;
    SoundboardHotkeyEntry e{*binding, std::nullopt, std::nullopt};
    if (!readId(json, "sound_id", e.soundId) || !readId(json, "combo_id", e.comboId))
        return std::nullopt;
    return e;
}

OrderedJson SoundboardTriggerAssignment::toJson() const
{
    OrderedJson j;
    j["trigger"] = std::string(enumName(trigger));
    // An unset id leaves its key out, whereas a shortcut writes null; readId takes both forms
    // alike.
    if (soundId)
        j["sound_id"] = soundId->toStdString();
    if (comboId)
        j["combo_id"] = comboId->toStdString();
    j["enabled"] = enabled;
    if (targetUserId)
        j["target_user_id"] = targetUserId->toStdString();
    return j;
}

std::optional<SoundboardTriggerAssignment> SoundboardTriggerAssignment::fromJson(const QJsonObject& json)
{
    const QJsonValue name = json.value(QStringLiteral("trigger"));
    if (!name.isString())
        return std::nullopt;
    SoundboardTriggerAssignment a;
    a.trigger = enumFromName<SoundboardTrigger>(name.toString()).value_or(SoundboardTrigger::anyJoin);
    if (!readId(json, "sound_id", a.soundId) || !readId(json, "combo_id", a.comboId)
        || !readId(json, "target_user_id", a.targetUserId))
        return std::nullopt;
    const QJsonValue enabled = json.value(QStringLiteral("enabled"));
    // Missing and null both leave the default of true. Other types are not converted: the text
    // "false" or the number 0 refuses the whole record.
    if (!enabled.isUndefined() && !enabled.isNull()) {
        if (!enabled.isBool())
            return std::nullopt;
        a.enabled = enabled.toBool();
    }
    return a;
}

// ---- stores ----

QString SoundboardHotkeyStore::key(const QString& serverId)
{
    return QStringLiteral("soundboard_hotkeys_") + serverId;
}

QList<SoundboardHotkeyEntry> SoundboardHotkeyStore::load(const QString& serverId) const
{
    return readList<SoundboardHotkeyEntry>(prefs_, key(serverId));
}

void SoundboardHotkeyStore::upsert(const QString& serverId, const SoundboardHotkeyEntry& entry)
{
    QList<SoundboardHotkeyEntry> list = load(serverId);
    // With F1 on sound a and F2 on sound b, storing F1 for b removes both entries and leaves a
    // single one. The tests that the new ids are set matter because two absent ids compare equal:
    // without them, storing one combo shortcut would drop every other entry that has no sound.
    list.removeIf([&](const SoundboardHotkeyEntry& e) {
        return e.binding == entry.binding || (entry.soundId && e.soundId == entry.soundId)
               || (entry.comboId && e.comboId == entry.comboId);
    });
    list.append(entry);
    save(serverId, list);
}

void SoundboardHotkeyStore::remove(const QString& serverId, const QString& soundId)
{
    QList<SoundboardHotkeyEntry> list = load(serverId);
    // An absent id never equals a text, so entries without a sound stay.
    list.removeIf([&](const SoundboardHotkeyEntry& e) { return e.soundId == soundId; });
    save(serverId, list);
}

void SoundboardHotkeyStore::save(const QString& serverId, const QList<SoundboardHotkeyEntry>& list)
{
    writeList(prefs_, key(serverId), list);
}

QString SoundboardTriggerStore::key(const QString& serverId)
{
    return QStringLiteral("soundboard_triggers_") + serverId;
}

QList<SoundboardTriggerAssignment> SoundboardTriggerStore::load(const QString& serverId) const
{
    return readList<SoundboardTriggerAssignment>(prefs_, key(serverId));
}

void SoundboardTriggerStore::upsert(const QString& serverId, const SoundboardTriggerAssignment& assignment)
{
    QList<SoundboardTriggerAssignment> list = load(serverId);
    // Trigger and target together identify an assignment. Overwriting it in place keeps its
    // position, which decides the winner in checkTrigger when several assignments match.
    auto same = std::find_if(list.begin(), list.end(), [&](const SoundboardTriggerAssignment& a) {
        return a.trigger == assignment.trigger && a.targetUserId == assignment.targetUserId;
    });
    if (same != list.end())
        *same = assignment;
    else
        list.append(assignment);
    save(serverId, list);
}

void SoundboardTriggerStore::save(const QString& serverId, const QList<SoundboardTriggerAssignment>& list)
{
    writeList(prefs_, key(serverId), list);
}

std::optional<SoundboardTriggerAssignment> checkTrigger(PreferenceStore& prefs, const QString& serverId,
                                                        SoundboardTrigger trigger,
                                                        const std::optional<QString>& joiningUserId)
{
    for (const SoundboardTriggerAssignment& a : SoundboardTriggerStore(prefs).load(serverId)) {
        if (!a.enabled || a.trigger != trigger)
            continue;
        // For other triggers a stored target is ignored. With specificUserJoins stored for u1 and
        // then u2, a join by u2 skips the first and returns the second.
        if (trigger == SoundboardTrigger::specificUserJoins && a.targetUserId != joiningUserId)
            continue;
        return a;
    }
    return std::nullopt;
}

} // namespace ch
