#include "core/voice/VoiceSettings.h"

#include "models/Channel.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <nlohmann/json.hpp>

#include <cmath>

namespace ch {

namespace {

using Json = nlohmann::ordered_json;

// Reads one field with the record's rules: missing or null keeps the default, a value of another
// type makes the record unreadable.
class Reader {
public:
    explicit Reader(const QJsonObject& json) : json_(json) {}
    bool ok() const { return ok_; }

    void text(const char* key, QString& out) { if (auto v = get(key, &QJsonValue::isString)) out = v->toString(); }
    void text(const char* key, std::optional<QString>& out) { if (auto v = get(key, &QJsonValue::isString)) out = v->toString(); }
    void flag(const char* key, bool& out) { if (auto v = get(key, &QJsonValue::isBool)) out = v->toBool(); }
    void real(const char* key, double& out) { if (auto v = get(key, &QJsonValue::isDouble)) out = v->toDouble(); }
    void integer(const char* key, int& out)
    {
        if (auto v = get(key, &QJsonValue::isDouble)) {
            if (isInteger(*v))
                out = int(v->toDouble());
            else
                ok_ = false;
        }
    }
    template <class E>
    void enumeration(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> members)
    {
        if (auto v = get(key, &QJsonValue::isString)) {
            for (const auto& [name, value] : members)
                if (v->toString() == QLatin1String(name))
                    out = value; // an unknown name keeps the default
        }
    }
    void binding(const char* key, std::optional<HotkeyBinding>& out)
    {
        if (auto v = get(key, &QJsonValue::isObject)) {
            out = HotkeyBinding::fromJson(v->toObject());
            if (!out)
                ok_ = false;
        }
    }
    // Kept only when it is an integer of at least 1; any other value reads as absent.
    void limit(const char* key, std::optional<int>& out)
    {
        const QJsonValue v = json_.value(QLatin1String(key));
        if (v.isDouble() && isInteger(v) && v.toDouble() >= 1)
            out = int(v.toDouble());
    }

    static bool isInteger(const QJsonValue& v)
    {
        const double d = v.toDouble();
        return std::isfinite(d) && d == std::trunc(d) && std::abs(d) <= 2147483647.0;
    }

private:
    std::optional<QJsonValue> get(const char* key, bool (QJsonValue::*is)() const)
    {
        const QJsonValue v = json_.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!(v.*is)()) {
            ok_ = false;
            return std::nullopt;
        }
        return v;
    }

    const QJsonObject& json_;
    bool ok_ = true;
};

Json bindingJson(const std::optional<HotkeyBinding>& b)
{
    if (!b)
        return nullptr;
    Json j;
    j["keyId"] = b->keyId;
    j["ctrl"] = b->ctrl;
    j["shift"] = b->shift;
    j["alt"] = b->alt;
    j["meta"] = b->meta;
    return j;
}

Json textJson(const std::optional<QString>& s)
{
    return s ? Json(s->toStdString()) : Json(nullptr);
}

} // namespace

QString voiceInputModeName(VoiceInputMode mode)
{
    return mode == VoiceInputMode::pushToTalk ? QStringLiteral("pushToTalk") : QStringLiteral("voiceActivity");
}

QString noiseFilterName(NoiseFilter filter)
{
    switch (filter) {
    case NoiseFilter::off: return QStringLiteral("off");
    case NoiseFilter::deepfilternet: return QStringLiteral("deepfilternet");
    case NoiseFilter::standard: break;
    }
    return QStringLiteral("standard");
}

std::optional<HotkeyBinding> VoiceSettings::whisperPttKey(int slot) const
{
    if (slot < 1 || slot > kWhisperSlots)
        return std::nullopt;
    return whisperPttKeys[size_t(slot - 1)];
}

QByteArray VoiceSettings::toJsonText() const
{
    Json j;
    j["inputDeviceId"] = textJson(inputDeviceId);
    j["outputDeviceId"] = textJson(outputDeviceId);
    j["inputMode"] = voiceInputModeName(inputMode).toStdString();
    j["sensitivity"] = sensitivity; // a double: written as a real number (0.5, 1.0)
    j["noiseFilter"] = noiseFilterName(noiseFilter).toStdString();
    j["echoCancellation"] = echoCancellation;
    j["autoGainControl"] = autoGainControl;
    j["pttKey"] = bindingJson(pttKey);
    j["muteMicKey"] = bindingJson(muteMicKey);
    j["muteHeadsetKey"] = bindingJson(muteHeadsetKey);
    for (int slot = 1; slot <= kWhisperSlots; ++slot)
        j["whisperPttKey" + std::to_string(slot)] = bindingJson(whisperPttKey(slot));
    j["voiceBitrateKbps"] = voiceBitrateKbps ? Json(*voiceBitrateKbps) : Json(nullptr);
    j["joinLeaveSounds"] = joinLeaveSounds;
    j["selfActionSounds"] = selfActionSounds;
    j["screenshareCodec"] = screenshareCodec.toStdString();
    j["screenshareMode"] = screenshareMode.toStdString();
    j["screenshareFps"] = screenshareFps;
    j["screenshareBitrateKbps"] = screenshareBitrateKbps;
    j["screenshareCaptureAudio"] = screenshareCaptureAudio;
    j["gameOverlayEnabled"] = gameOverlayEnabled;
    return QByteArray::fromStdString(j.dump());
}

std::optional<VoiceSettings> VoiceSettings::fromJson(const QJsonObject& json)
{
    VoiceSettings s;
    Reader r(json);
    r.text("inputDeviceId", s.inputDeviceId);
    r.text("outputDeviceId", s.outputDeviceId);
    r.enumeration("inputMode", s.inputMode,
                  {{"voiceActivity", VoiceInputMode::voiceActivity}, {"pushToTalk", VoiceInputMode::pushToTalk}});
    r.real("sensitivity", s.sensitivity);
    r.enumeration("noiseFilter", s.noiseFilter,
                  {{"off", NoiseFilter::off}, {"standard", NoiseFilter::standard}, {"deepfilternet", NoiseFilter::deepfilternet}});
    r.flag("echoCancellation", s.echoCancellation);
    r.flag("autoGainControl", s.autoGainControl);
    r.binding("pttKey", s.pttKey);
    r.binding("muteMicKey", s.muteMicKey);
    r.binding("muteHeadsetKey", s.muteHeadsetKey);
    for (int slot = 1; slot <= kWhisperSlots; ++slot)
        r.binding(("whisperPttKey" + std::to_string(slot)).c_str(), s.whisperPttKeys[size_t(slot - 1)]);
    r.limit("voiceBitrateKbps", s.voiceBitrateKbps);
    r.flag("joinLeaveSounds", s.joinLeaveSounds);
    r.flag("selfActionSounds", s.selfActionSounds);
    r.text("screenshareCodec", s.screenshareCodec);
    r.text("screenshareMode", s.screenshareMode);
    r.integer("screenshareFps", s.screenshareFps);
    r.integer("screenshareBitrateKbps", s.screenshareBitrateKbps);
    r.flag("screenshareCaptureAudio", s.screenshareCaptureAudio);
    r.flag("gameOverlayEnabled", s.gameOverlayEnabled);
    if (!r.ok())
        return std::nullopt;
    return s;
}

std::optional<VoiceSettings> VoiceSettings::fromJsonText(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

ChannelVoiceConfig ChannelVoiceConfig::fromChannel(const Channel& channel)
{
    return {int(channel.voiceBitrateKbps()), channel.voiceStereo(), channel.voiceDtx(), channel.voiceRed()};
}

VoicePublish resolveVoicePublish(const ChannelVoiceConfig& config, const VoiceSettings& settings)
{
    VoicePublish p{config.voiceBitrateKbps, config.voiceDtx, config.voiceRed};
    if (settings.voiceBitrateKbps && *settings.voiceBitrateKbps > 0 && p.kbps >= *settings.voiceBitrateKbps)
        p.kbps = *settings.voiceBitrateKbps;
    return p;
}

} // namespace ch
