/*
 * Seeds every server that World holds with playable sounds, then answers the questions asked of
 * them: processing status, play rate, entrance sound and the event that announces it. Clips are
 * synthesised here as WAV bytes, hashed and analysed for peaks, so a seeded record is filled in
 * like a real one. Sounds of servers and users share one list and are told apart by their owner
 * fields. Entrance sounds are picked from the server's limits, then the user's choices, then the
 * sound's status.
 */
#include "devservice/world/SoundboardData.h"

#include "devservice/World.h"
#include "devservice/world/ClipAnalysis.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QtEndian>

#include <cmath>

namespace ch::devservice {
namespace {

// A short sine chirp as a 16-bit mono WAV file, so that seeded sounds really play.
QByteArray chirp(double startHz, double endHz, int millis)
{
    // 600 ms gives 16000 * 600 / 1000 = 9600 samples, two bytes each, so 19200 bytes of PCM.
    const int rate = 16000;
    const int samples = rate * millis / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / samples;
        // The phase is summed step by step, so the pitch can glide without jumps in the wave.
        phase += 2 * M_PI * (startHz + (endHz - startHz) * t) / rate;
        // Fades in over the first twentieth and out over the last (30 ms each in a 600 ms clip),
        // which avoids clicks at the ends.
        const double envelope = std::min(1.0, std::min(t * 20, (1 - t) * 20));
        qToLittleEndian<qint16>(qint16(std::sin(phase) * envelope * 12000), pcm.data() + 2 * i);
    }
    QByteArray wav;
    // WAV fields are little-endian whatever the host's byte order, hence the explicit conversion.
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    // The RIFF size leaves out the first eight bytes: 19200 bytes of samples give 19236 here and a
    // file of 19244.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    // The format chunk: 16 bytes long, PCM, one channel, then sample rate, bytes per second, bytes
    // per sample frame and bits per sample. These must agree with how the samples were written
    // above.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    wav.append(pcm);
    return wav;
}

} // namespace

// Counts down on each call. With processingReads at 2, the first two calls leave the sound
// "processing" and the third settles it as ready or failed. A sound in another status, or without
// a countdown, is left alone.
void SoundboardData::readStatus(SoundRecord& sound)
{
    auto left = m_processing.find(sound.soundId);
    if (sound.status != QLatin1String("processing") || left == m_processing.end())
        return;
    // A negative count is never decremented, so the sound stays in processing for good.
    if (*left < 0)
        return;
    if (*left > 0) {
        --*left;
        return;
    }
    m_processing.erase(left);
    if (processingFailure) {
        sound.status = QStringLiteral("failed");
        sound.errorReason = *processingFailure;
    } else {
        sound.status = QStringLiteral("ready");
    }
    sound.updatedAt = QDateTime::currentDateTimeUtc();
}

// Seeds from the servers World holds at this moment; a server added later gets no sounds from
// here. The favourites come after the sounds because they are found by searching the finished
// list.
SoundboardData::SoundboardData(World& world)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const CommunityServer& server : world.servers()) {
        const struct {
            const char* name;
            const char* emoji;
            double from, to;
        } seeds[] = {{"Caw", "\U0001F426", 900, 1400},   {"Rimshot", "\U0001F941", 200, 90},
                     {"Ding", "\U0001F514", 1800, 1750}, {"Boing", "\U0001F3C0", 150, 600},
                     {"Whoosh", "\U0001F4A8", 2400, 300}, {"Airhorn", "\U0001F4EF", 440, 470},
                     {"Drumroll", "\U0001F3B6", 120, 160}, {"Tada", "\U0001F389", 520, 1040}};
        for (const auto& seed : seeds) {
            SoundRecord s;
            s.soundId = World::newId();
            s.ownerType = QStringLiteral("server");
            s.ownerId = server.serverId;
            s.uploaderId = server.ownerUserId;
            s.name = QString::fromUtf8(seed.name);
            s.emoji = QString::fromUtf8(seed.emoji);
            s.bytes = chirp(seed.from, seed.to, 600);
            s.contentHash = QString::fromLatin1(QCryptographicHash::hash(s.bytes, QCryptographicHash::Sha256).toHex());
            s.durationMs = 600;
            // If the analysis yields nothing, the sound takes the peaks of a default ClipFacts.
            s.peaks = analyseClip(s.bytes).value_or(ClipFacts{}).peaks;
            s.createdAt = now;
            s.updatedAt = now;
            m_sounds.append(s);
        }
        // One sound for each animation a sound may carry, so every effect can be seen in a voice
        // channel; a few with their own options.
        const struct {
            const char* name;
            const char* emoji;
            const char* type;
            const char* config;  // JSON, or empty
        } animated[] = {
            {"Rain", "\U0001F327\uFE0F", "emoji_rain", ""},           {"Fountain", "\u26F2", "emoji_fountain", ""},
            {"Zoom", "\U0001F50D", "emoji_zoom", ""},                  {"Burst", "\U0001F4A5", "emoji_burst", ""},
            {"Cash", "\U0001F4B5", "money_rain", ""},                  {"Snowfall", "\u2744\uFE0F", "snow", ""},
            {"Autumn", "\U0001F342", "leaves", ""},                    {"Fizz", "\U0001FAE7", "bubbles", ""},
            {"Fireworks", "\U0001F386", "fireworks", ""},              {"Party", "\U0001F38A", "confetti", ""},
            {"Wasted", "\U0001F480", "wasted", ""},                    {"Fight", "\U0001F94A", "vs_screen", ""},
            {"Trophy", "\U0001F3C6", "achievement", R"({"text":"First Caw of the Day"})"},
            {"Respects", "\U0001FAE1", "press_f", ""},
            {"Bulletin", "\U0001F4F0", "breaking_news", R"({"text":"Crows spotted in the workshop"})"},
            {"Drama", "\U0001F3AD", "subtitle", ""},                   {"Nuke", "\u2622\uFE0F", "nuke", ""},
            {"Alert", "\U0001F6A8", "vignette_pulse", ""},             {"Pulse", "\U0001F493", "heartbeat", ""},
            {"Spotlight", "\U0001F526", "spotlight", ""},              {"Glitch", "\U0001F47E", "glitch", ""},
            {"TV Off", "\U0001F4FA", "crt_off", ""},                   {"Matrix", "\U0001F4BB", "matrix", ""},
        };
        double pitch = 300;
        for (const auto& seed : animated) {
            SoundRecord s;
            s.soundId = World::newId();
            s.ownerType = QStringLiteral("server");
            s.ownerId = server.serverId;
            s.uploaderId = server.ownerUserId;
            s.name = QString::fromUtf8(seed.name);
            s.emoji = QString::fromUtf8(seed.emoji);
            QJsonObject animation{{QStringLiteral("animation_type"), QString::fromLatin1(seed.type)}};
            // An empty string means no options, and the "config" key is then left out instead of
            // being sent empty.
            if (*seed.config)
                animation.insert(QStringLiteral("config"), QJsonDocument::fromJson(seed.config).object());
            s.animation = animation;
            // Raised before use, so the first clip sweeps from 360 to 540 Hz and the next from 420
            // to 630. The different pitches give each animated sound of a server its own bytes and
            // so its own hash.
            pitch += 60;
            s.bytes = chirp(pitch, pitch * 1.5, 600);
            s.contentHash = QString::fromLatin1(QCryptographicHash::hash(s.bytes, QCryptographicHash::Sha256).toHex());
            s.durationMs = 600;
            s.peaks = analyseClip(s.bytes).value_or(ClipFacts{}).peaks;
            s.createdAt = now;
            s.updatedAt = now;
            m_sounds.append(s);
        }
    }
    // The demo account has favourites on every server, so the panel opens on something.
    if (const User* demo = world.userByHandle(QStringLiteral("demo"))) {
        for (const CommunityServer& server : world.servers()) {
            int position = 0;
            // Positions start at 1 and follow the seeding order, so "Caw" gets 1 and "Tada" 2. The
            // key must have the same form as in favorites(), or the panel would not find them.
            for (const SoundRecord& s : m_sounds)
                if (s.ownerId == server.serverId && (s.name == QLatin1String("Caw") || s.name == QLatin1String("Tada")))
                    m_favorites[demo->userId + u'|' + server.serverId].append(FavoriteData{s.soundId, ++position});
        }
    }
    // The demo account's own sound, usable on every server.
    if (const User* demo = world.userByHandle(QStringLiteral("demo"))) {
        SoundRecord s;
        s.soundId = World::newId();
        s.ownerType = QStringLiteral("user");
        s.ownerId = demo->userId;
        s.uploaderId = demo->userId;
        s.name = QStringLiteral("Kraa");
        s.emoji = QStringLiteral("\U0001F426\u200D\u2B1B");
        s.bytes = chirp(600, 300, 400);
        s.contentHash = QString::fromLatin1(QCryptographicHash::hash(s.bytes, QCryptographicHash::Sha256).toHex());
        s.durationMs = 400;
        s.peaks = analyseClip(s.bytes).value_or(ClipFacts{}).peaks;
        s.createdAt = now;
        s.updatedAt = now;
        m_sounds.append(s);
    }
}

// Null for an unknown id. The pointer goes into the list, so appending a sound may invalidate it.
SoundRecord* SoundboardData::sound(const QString& soundId)
{
    for (SoundRecord& s : m_sounds)
        if (s.soundId == soundId)
            return &s;
    return nullptr;
}

// A sliding window over the accepted plays, oldest first. With a limit of 5 and plays at 0, 1, 2,
// 3 and 4 s, a sixth at 9 s is refused; at 10 s the first has dropped out and one more fits.
// Refused plays are not recorded, so repeated tries don't lengthen the wait.
bool SoundboardData::allowPlay(const QString& serverId, int maxPer10s, const QDateTime& now)
{
    std::deque<QDateTime>& plays = m_plays[serverId];
    while (!plays.empty() && plays.front().msecsTo(now) >= 10'000)
        plays.pop_front();
    if (int(plays.size()) >= maxPer10s)
        return false;
    plays.push_back(now);
    return true;
}

const SoundRecord* SoundboardData::entranceSound(const QString& serverId, const QString& userId)
{
    if (!limits(serverId).entranceSoundsEnabled)
        return nullptr;
    // The server's own choice is tried first, then the user-wide one under the empty server id. A
    // choice that is off or names no sound passes on to the next.
    for (const QString& scope : {serverId, QString()}) {
        const EntranceChoice& choice = entrance(userId, scope);
        if (!choice.enabled || !choice.soundId)
            continue;
        const SoundRecord* s = sound(*choice.soundId);
        // The first choice that is on decides: if its sound is gone or not ready, nothing plays
        // and the user-wide choice is not tried.
        return s && s->status == QLatin1String("ready") ? s : nullptr;
    }
    return nullptr;
}

QString SoundboardData::mediaUrl(const QString& baseUrl, const QString& soundId)
{
    // The path brings its own leading slash, so baseUrl is expected without a trailing one.
    return baseUrl + QStringLiteral("/_media/soundboard/") + soundId;
}

// Builds the JSON body only; sending it is up to the caller. The expiry is set an hour ahead in
// UTC, counted from this call.
QJsonObject SoundboardData::entranceEvent(const SoundRecord& sound, const QString& channelId, const QString& userId,
                                          const QString& baseUrl)
{
    return QJsonObject{
        {QStringLiteral("channel_id"), channelId},
        {QStringLiteral("triggered_by"), userId},
        {QStringLiteral("sound_id"), sound.soundId},
        {QStringLiteral("name"), sound.name},
        {QStringLiteral("emoji"), sound.emoji},
        {QStringLiteral("content_hash"), sound.contentHash},
        {QStringLiteral("url"), mediaUrl(baseUrl, sound.soundId)},
        {QStringLiteral("url_expires_at"),
         QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODateWithMs)},
        {QStringLiteral("volume"), sound.volume},
        {QStringLiteral("media_kind"), sound.mediaKind},
    };
}

}  // namespace ch::devservice
