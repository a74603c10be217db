/*
 * Turns the JSON payloads of soundboard operations into plain event structs. Each fromJson wraps
 * the object in a FieldReader labelled with the struct's name and pulls the fields out by key. A
 * combo play nests its steps, which are read as records of their own type. Nothing is cached or
 * shared between calls, so every event stands alone.
 */
#include "models/SoundboardEvents.h"

#include "models/FieldReader.h"

namespace ch {

using detail::FieldReader;

SoundboardPlayEvent SoundboardPlayEvent::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardPlayEvent"), o);
    SoundboardPlayEvent e;
    e.channelId = r.text(QStringLiteral("channel_id"));
    e.triggeredBy = r.text(QStringLiteral("triggered_by"));
    e.soundId = r.text(QStringLiteral("sound_id"));
    e.name = r.text(QStringLiteral("name"));
    e.emoji = r.text(QStringLiteral("emoji"));
    e.contentHash = r.text(QStringLiteral("content_hash"));
    e.url = r.text(QStringLiteral("url"));
    e.urlExpiresAt = r.date(QStringLiteral("url_expires_at"));
    // The fallback repeats the member initialiser in the header, so a default-constructed event
    // and a payload without a volume agree on 1.0; change both together.
    e.volume = r.realOr(QStringLiteral("volume"), 1.0);
    e.animation = r.recordOrNone<SoundboardAnimation>(QStringLiteral("animation"));
    e.mediaKind = r.textOr(QStringLiteral("media_kind"), QStringLiteral("audio"));
    e.width = r.wholeOrNone(QStringLiteral("width"));
    e.height = r.wholeOrNone(QStringLiteral("height"));
    return e;
}

SoundboardComboStepEvent SoundboardComboStepEvent::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardComboStepEvent"), o);
    SoundboardComboStepEvent e;
    e.soundId = r.text(QStringLiteral("sound_id"));
    e.contentHash = r.text(QStringLiteral("content_hash"));
    e.url = r.text(QStringLiteral("url"));
    e.urlExpiresAt = r.date(QStringLiteral("url_expires_at"));
    e.emoji = r.text(QStringLiteral("emoji"));
    // The delay counts from the arrival of the operation, not from the previous step: steps with 0
    // and 500 start 500 ms apart, and a third with 700 follows 200 ms later.
    e.delayMs = r.whole(QStringLiteral("delay_ms"));
    e.volume = r.realOr(QStringLiteral("volume"), 1.0);
    e.animation = r.recordOrNone<SoundboardAnimation>(QStringLiteral("animation"));
    return e;
}

SoundboardComboPlayEvent SoundboardComboPlayEvent::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardComboPlayEvent"), o);
    SoundboardComboPlayEvent e;
    e.channelId = r.text(QStringLiteral("channel_id"));
    e.triggeredBy = r.text(QStringLiteral("triggered_by"));
    e.comboId = r.text(QStringLiteral("combo_id"));
    e.name = r.text(QStringLiteral("name"));
    e.emoji = r.text(QStringLiteral("emoji"));
    e.steps = r.records<SoundboardComboStepEvent>(QStringLiteral("steps"));
    return e;
}

SoundboardSoundReadyEvent SoundboardSoundReadyEvent::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardSoundReadyEvent"), o);
    // Aggregate initialisation goes by member order; soundId and status are both QString, so
    // swapping them in the struct would still compile and mix up the values.
    return {r.text(QStringLiteral("sound_id")), r.text(QStringLiteral("status")), r.textOrNone(QStringLiteral("error"))};
}

SoundboardLibraryUpdateEvent SoundboardLibraryUpdateEvent::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardLibraryUpdateEvent"), o);
    // Same positional rule here, with three QStrings in a row.
    return {r.text(QStringLiteral("server_id")), r.text(QStringLiteral("action")), r.text(QStringLiteral("sound_id"))};
}

} // namespace ch
