/*
 * Converts the soundboard records that are handled by hand between their structs and JSON. Answers
 * come in through a FieldReader, which applies the rule chosen for each key, and request bodies go
 * out through toJson(). Two helpers keep two meanings of an unset optional apart: orNull() writes
 * the key with null, as SoundboardSound does, while putIf() leaves the key out, as the request
 * bodies do. Swapping them changes what is sent.
 */
#include "models/Soundboard.h"

#include "models/FieldReader.h"

namespace ch {
namespace {

using detail::FieldReader;

OrderedJson text(const QString& s) { return detail::utf8(s); }

// The test is whether the optional holds a value, not what the value is: false, 0 and an empty
// text are written. The branches are if constexpr because a branch such as v->toJson() would not
// compile for a bool or a number. A new type that JSON cannot take directly needs its own branch
// before the last one.
template <class T>
void putIf(OrderedJson& o, const char* key, const std::optional<T>& v)
{
    if (!v)
        return;
    if constexpr (std::is_same_v<T, QString>)
        o[key] = text(*v);
    else if constexpr (std::is_same_v<T, QJsonObject>)
        o[key] = detail::jsonFromQt(QJsonValue(*v));
    else if constexpr (std::is_same_v<T, SoundboardAnimationRequest>)
        o[key] = v->toJson();
    else
        o[key] = *v;
}

OrderedJson reals(const QList<double>& values)
{
    // Starting from array() makes an empty list come out as [] and not as null.
    OrderedJson a = OrderedJson::array();
    for (double d : values)
        a.push_back(d);
    return a;
}

// Returns a value for the caller to assign, so the key is present either way. Dates go out as ISO
// text, and plain numbers fall through to the last branch.
template <class T>
OrderedJson orNull(const std::optional<T>& v)
{
    if (!v)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return text(*v);
    else if constexpr (std::is_same_v<T, DateTime>)
        return text(v->toIsoString());
    else if constexpr (std::is_same_v<T, SoundboardAnimation>)
        return v->toJson();
    else
        return *v;
}

} // namespace

// Optional keys are treated in two ways. Some get a default, so that a sound without "play_count",
// "volume" and "media_kind" has 0 plays, volume 1.0 and the kind "audio". Others, such as "width"
// and "url", stay unset, which keeps an unknown width apart from 0. Both creation and update dates
// are required, while the expiry dates are not.
SoundboardSound SoundboardSound::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardSound"), o);
    SoundboardSound s;
    s.soundId = r.text(QStringLiteral("sound_id"));
    s.ownerType = r.text(QStringLiteral("owner_type"));
    s.ownerId = r.text(QStringLiteral("owner_id"));
    s.serverId = r.textOrNone(QStringLiteral("server_id"));
    s.serverName = r.textOrNone(QStringLiteral("server_name"));
    s.name = r.text(QStringLiteral("name"));
    s.emoji = r.text(QStringLiteral("emoji"));
    s.contentHash = r.text(QStringLiteral("content_hash"));
    s.durationMs = r.whole(QStringLiteral("duration_ms"));
    s.waveformPeaks = r.reals(QStringLiteral("waveform_peaks"), false);
    s.playCount = r.wholeOrNone(QStringLiteral("play_count")).value_or(0);
    s.status = r.text(QStringLiteral("status"));
    s.errorReason = r.textOrNone(QStringLiteral("error_reason"));
    s.volume = r.realOr(QStringLiteral("volume"), 1.0);
    s.animation = r.recordOrNone<SoundboardAnimation>(QStringLiteral("animation"));
    s.url = r.textOrNone(QStringLiteral("url"));
    s.urlExpiresAt = r.dateOrNone(QStringLiteral("url_expires_at"));
    s.createdAt = r.date(QStringLiteral("created_at"));
    s.updatedAt = r.date(QStringLiteral("updated_at"));
    s.mediaKind = r.textOrNone(QStringLiteral("media_kind")).value_or(QStringLiteral("audio"));
    s.thumbnailUrl = r.textOrNone(QStringLiteral("thumbnail_url"));
    s.thumbnailUrlExpiresAt = r.dateOrNone(QStringLiteral("thumbnail_url_expires_at"));
    s.width = r.wholeOrNone(QStringLiteral("width"));
    s.height = r.wholeOrNone(QStringLiteral("height"));
    return s;
}

// Unset fields are written as null, so the object has the same keys for every sound. Defaults
// taken while reading become real values: a sound read without "play_count" is written with 0. A
// new field has to be added here and in fromJson() alike, or it is lost on the way through JSON.
OrderedJson SoundboardSound::toJson() const
{
    OrderedJson o = OrderedJson::object();
    o["sound_id"] = text(soundId);
    o["owner_type"] = text(ownerType);
    o["owner_id"] = text(ownerId);
    o["server_id"] = orNull(serverId);
    o["server_name"] = orNull(serverName);
    o["name"] = text(name);
    o["emoji"] = text(emoji);
    o["content_hash"] = text(contentHash);
    o["duration_ms"] = durationMs;
    o["waveform_peaks"] = reals(waveformPeaks);
    o["play_count"] = playCount;
    o["status"] = text(status);
    o["error_reason"] = orNull(errorReason);
    o["volume"] = volume;
    o["animation"] = orNull(animation);
    o["url"] = orNull(url);
    o["url_expires_at"] = orNull(urlExpiresAt);
    o["created_at"] = text(createdAt.toIsoString());
    o["updated_at"] = text(updatedAt.toIsoString());
    o["media_kind"] = text(mediaKind);
    o["thumbnail_url"] = orNull(thumbnailUrl);
    o["thumbnail_url_expires_at"] = orNull(thumbnailUrlExpiresAt);
    o["width"] = orNull(width);
    o["height"] = orNull(height);
    return o;
}

// The same records call serves SoundboardSound, read by hand above, and the combo and favourite
// classes made by CH_RECORD. The two sound lists stay separate, so the origin of a sound is also
// known from its list.
SoundboardLibrary SoundboardLibrary::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardLibrary"), o);
    SoundboardLibrary l;
    l.serverSounds = r.records<SoundboardSound>(QStringLiteral("server_sounds"));
    l.mySounds = r.records<SoundboardSound>(QStringLiteral("my_sounds"));
    l.combos = r.records<SoundboardCombo>(QStringLiteral("combos"));
    l.favorites = r.records<SoundboardFavoriteEntry>(QStringLiteral("favorites"));
    return l;
}

SoundboardSoundCreated SoundboardSoundCreated::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardSoundCreated"), o);
    SoundboardSoundCreated c;
    c.soundId = r.text(QStringLiteral("sound_id"));
    (void)r.text(QStringLiteral("status"));
    return c;
}

SoundboardAnalyzeResponse SoundboardAnalyzeResponse::fromJson(const QJsonObject& o)
{
    const FieldReader r(QStringLiteral("SoundboardAnalyzeResponse"), o);
    SoundboardAnalyzeResponse a;
    a.durationMs = r.whole(QStringLiteral("duration_ms"));
    a.waveformPeaks = r.reals(QStringLiteral("waveform_peaks"), true);
    return a;
}

// A request made by from() has config set, so the key is sent even when the animation's config is
// empty. It is left out when the request was built without one.
OrderedJson SoundboardAnimationRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    o["animation_type"] = text(animationType);
    putIf(o, "config", config);
    return o;
}

// The keys are written independently of one another, so whoever fills the request decides whether
// it names a sound, a combo or an external address. With nothing set the result is an empty
// object, not null.
OrderedJson SoundboardPlayRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    putIf(o, "sound_id", soundId);
    putIf(o, "combo_id", comboId);
    putIf(o, "external_url", externalUrl);
    putIf(o, "name", name);
    putIf(o, "emoji", emoji);
    putIf(o, "content_hash", contentHash);
    putIf(o, "volume", volume);
    putIf(o, "animation", animation);
    return o;
}

// The trim bounds and the loudness offset are plain numbers and are sent even at 0; the animation
// and the media kind appear when set.
OrderedJson SoundboardFinalizeRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    o["staging_key"] = text(stagingKey);
    o["name"] = text(name);
    o["emoji"] = text(emoji);
    o["trim_start_ms"] = trimStartMs;
    o["trim_end_ms"] = trimEndMs;
    o["loudness_offset_db"] = loudnessOffsetDb;
    o["owner_type"] = text(ownerType);
    putIf(o, "animation", animation);
    putIf(o, "media_kind", mediaKind);
    return o;
}

// A key that is present is a change, and switching something off is one too: with enabled set to
// false and nothing else set, the body is {"enabled":false}.
OrderedJson SoundboardSettingsPatch::toJson() const
{
    OrderedJson o = OrderedJson::object();
    putIf(o, "enabled", enabled);
    putIf(o, "max_plays_per_10s", maxPlaysPer10s);
    putIf(o, "entrance_sounds_enabled", entranceSoundsEnabled);
    putIf(o, "super_animations_enabled", superAnimationsEnabled);
    putIf(o, "max_sound_file_bytes", maxSoundFileBytes);
    return o;
}

// enabled and global are sent even when false. Without a chosen sound, "sound_id" is left out, not
// sent as null.
OrderedJson SoundboardEntranceRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    putIf(o, "sound_id", soundId);
    o["enabled"] = enabled;
    o["global"] = global;
    return o;
}

// An unset animation adds no key, so this body has no form that sends "animation" as null.
OrderedJson SoundboardPatchSoundRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    putIf(o, "name", name);
    putIf(o, "emoji", emoji);
    putIf(o, "volume", volume);
    putIf(o, "animation", animation);
    return o;
}

} // namespace ch
