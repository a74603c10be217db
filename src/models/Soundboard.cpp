#include "models/Soundboard.h"

#include <cmath>

namespace ch {
namespace {

// Reads the keys of one object the way the generated record readers do: absent and null mean the
// same, a required key must be there with its type, integers are truncated toward zero.
class Reader {
public:
    Reader(const char* record, const QJsonObject& o) : record_(QLatin1String(record)), o_(o) {}

    QString text(const char* key) const
    {
        const QJsonValue v = present(key);
        if (!v.isString())
            fail(key, QStringLiteral("expected a string"));
        return v.toString();
    }
    std::optional<QString> optionalText(const char* key) const
    {
        const QJsonValue v = value(key);
        if (isAbsent(v))
            return std::nullopt;
        if (!v.isString())
            fail(key, QStringLiteral("expected a string"));
        return v.toString();
    }
    qint64 integer(const char* key) const { return toInteger(key, present(key)); }
    std::optional<qint64> optionalInteger(const char* key) const
    {
        const QJsonValue v = value(key);
        if (isAbsent(v))
            return std::nullopt;
        return toInteger(key, v);
    }
    double real(const char* key, double fallback) const
    {
        const QJsonValue v = value(key);
        if (isAbsent(v))
            return fallback;
        if (!v.isDouble())
            fail(key, QStringLiteral("expected a number"));
        return v.toDouble();
    }
    QList<double> reals(const char* key, bool required) const
    {
        const QJsonValue v = required ? present(key) : value(key);
        QList<double> out;
        if (isAbsent(v))
            return out;
        if (!v.isArray())
            fail(key, QStringLiteral("expected an array of numbers"));
        const QJsonArray a = v.toArray();
        out.reserve(a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!a[i].isDouble())
                fail(QByteArray(key) + '[' + QByteArray::number(i) + ']', QStringLiteral("expected a number"));
            out.append(a[i].toDouble());
        }
        return out;
    }
    DateTime date(const char* key) const { return toDate(key, present(key)); }
    std::optional<DateTime> optionalDate(const char* key) const
    {
        const QJsonValue v = value(key);
        if (isAbsent(v))
            return std::nullopt;
        return toDate(key, v);
    }
    template <class R>
    QList<R> records(const char* key) const
    {
        QList<R> out;
        const QJsonValue v = value(key);
        if (isAbsent(v))
            return out;
        if (!v.isArray())
            fail(key, QStringLiteral("expected an array"));
        const QJsonArray a = v.toArray();
        out.reserve(a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString at = QLatin1String(key) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (!a[i].isObject())
                throw DataError(record_, at, QStringLiteral("expected an object"));
            try {
                out.append(R::fromJson(a[i].toObject()));
            } catch (const DataError& e) {
                throw e.nestedIn(record_, at);
            }
        }
        return out;
    }
    template <class R>
    std::optional<R> optionalRecord(const char* key) const
    {
        const QJsonValue v = value(key);
        if (isAbsent(v))
            return std::nullopt;
        if (!v.isObject())
            fail(key, QStringLiteral("expected an object"));
        try {
            return R::fromJson(v.toObject());
        } catch (const DataError& e) {
            throw e.nestedIn(record_, QLatin1String(key));
        }
    }

private:
    static bool isAbsent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }
    QJsonValue value(const char* key) const { return o_.value(QLatin1String(key)); }
    QJsonValue present(const char* key) const
    {
        const QJsonValue v = value(key);
        if (isAbsent(v))
            fail(key, QStringLiteral("required key is missing"));
        return v;
    }
    qint64 toInteger(const char* key, const QJsonValue& v) const
    {
        const double d = v.toDouble();
        if (!v.isDouble() || !std::isfinite(d) || std::abs(d) >= 9.2e18)
            fail(key, QStringLiteral("expected a number"));
        const QVariant exact = v.toVariant();
        return exact.typeId() == QMetaType::LongLong ? exact.toLongLong() : static_cast<qint64>(d);
    }
    DateTime toDate(const char* key, const QJsonValue& v) const
    {
        if (!v.isString())
            fail(key, QStringLiteral("expected an ISO-8601 date text"));
        const auto d = DateTime::parseIso(v.toString());
        if (!d)
            fail(key, QStringLiteral("is not an ISO-8601 date"));
        return *d;
    }
    [[noreturn]] void fail(const QByteArray& key, const QString& reason) const
    {
        throw DataError(record_, QString::fromLatin1(key), reason);
    }

    QString record_;
    const QJsonObject& o_;
};

OrderedJson text(const QString& s) { return detail::utf8(s); }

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
    OrderedJson a = OrderedJson::array();
    for (double d : values)
        a.push_back(d);
    return a;
}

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

SoundboardSound SoundboardSound::fromJson(const QJsonObject& o)
{
    const Reader r("SoundboardSound", o);
    SoundboardSound s;
    s.soundId = r.text("sound_id");
    s.ownerType = r.text("owner_type");
    s.ownerId = r.text("owner_id");
    s.serverId = r.optionalText("server_id");
    s.serverName = r.optionalText("server_name");
    s.name = r.text("name");
    s.emoji = r.text("emoji");
    s.contentHash = r.text("content_hash");
    s.durationMs = r.integer("duration_ms");
    s.waveformPeaks = r.reals("waveform_peaks", false);
    s.playCount = r.optionalInteger("play_count").value_or(0);
    s.status = r.text("status");
    s.errorReason = r.optionalText("error_reason");
    s.volume = r.real("volume", 1.0);
    s.animation = r.optionalRecord<SoundboardAnimation>("animation");
    s.url = r.optionalText("url");
    s.urlExpiresAt = r.optionalDate("url_expires_at");
    s.createdAt = r.date("created_at");
    s.updatedAt = r.date("updated_at");
    s.mediaKind = r.optionalText("media_kind").value_or(QStringLiteral("audio"));
    s.thumbnailUrl = r.optionalText("thumbnail_url");
    s.thumbnailUrlExpiresAt = r.optionalDate("thumbnail_url_expires_at");
    s.width = r.optionalInteger("width");
    s.height = r.optionalInteger("height");
    return s;
}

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

SoundboardLibrary SoundboardLibrary::fromJson(const QJsonObject& o)
{
    const Reader r("SoundboardLibrary", o);
    SoundboardLibrary l;
    l.serverSounds = r.records<SoundboardSound>("server_sounds");
    l.mySounds = r.records<SoundboardSound>("my_sounds");
    l.combos = r.records<SoundboardCombo>("combos");
    l.favorites = r.records<SoundboardFavoriteEntry>("favorites");
    return l;
}

SoundboardSoundCreated SoundboardSoundCreated::fromJson(const QJsonObject& o)
{
    const Reader r("SoundboardSoundCreated", o);
    SoundboardSoundCreated c;
    c.soundId = r.text("sound_id");
    (void)r.text("status");
    return c;
}

SoundboardAnalyzeResponse SoundboardAnalyzeResponse::fromJson(const QJsonObject& o)
{
    const Reader r("SoundboardAnalyzeResponse", o);
    SoundboardAnalyzeResponse a;
    a.durationMs = r.integer("duration_ms");
    a.waveformPeaks = r.reals("waveform_peaks", true);
    return a;
}

OrderedJson SoundboardAnimationRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    o["animation_type"] = text(animationType);
    putIf(o, "config", config);
    return o;
}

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

OrderedJson SoundboardEntranceRequest::toJson() const
{
    OrderedJson o = OrderedJson::object();
    putIf(o, "sound_id", soundId);
    o["enabled"] = enabled;
    o["global"] = global;
    return o;
}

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
