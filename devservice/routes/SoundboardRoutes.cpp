// The soundboard: a server's sounds, settings, entrance sounds, favourites and plays on community
// servers; the user's own sounds and user-wide entrance sound on the global service; and the
// upload slots both hand out, whose files arrive at "/_uploads/soundboard/<key>" on the listener.

#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/ClipAnalysis.h"
#include "devservice/world/GatewayFanout.h"
#include "devservice/world/SoundboardData.h"
#include "devservice/world/VoiceData.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace ch::devservice {
namespace {

using serverroutes::BodyReader;

// uploadToken builds the address from this prefix and registerSoundboardRoutes builds the PUT
// route from it, so both change together.
const QString uploadPrefix = QStringLiteral("/_uploads/soundboard/");
// Used just for the route to serveClip. The addresses in the replies come from
// SoundboardData::mediaUrl, so a new path here has to be matched there.
const QString mediaPrefix = QStringLiteral("/_media/soundboard/");

SoundboardData& board(RequestContext& c)
{
    return c.world().part<SoundboardData>();
}

QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QJsonValue orNull(const std::optional<QJsonObject>& o)
{
    return o ? QJsonValue(*o) : QJsonValue(QJsonValue::Null);
}

// The one JSON form of a sound, used by the lists, the status reads, the edits and, for its url
// fields, by play. Values that do not apply are sent as null instead of being left out, so the set
// of keys is the same for every sound.
QJsonObject soundJson(RequestContext& c, const SoundRecord& s)
{
    QJsonArray peaks;
    for (double p : s.peaks)
        peaks.append(p);
    const bool ofServer = s.ownerType == QLatin1String("server");
    // The lookup can fail even for a server's sound, and then server_id is still filled in while
    // server_name is null.
    const CommunityServer* server = ofServer ? c.world().server(s.ownerId) : nullptr;
    // Until the status is "ready" both url and url_expires_at are null. Once it is, the expiry is
    // counted anew at each call, one hour (3600 s) from now, so two reads of the same sound give
    // different times.
    const bool playable = s.status == QLatin1String("ready");
    return QJsonObject{
        {QStringLiteral("sound_id"), s.soundId},
        {QStringLiteral("owner_type"), s.ownerType},
        {QStringLiteral("owner_id"), s.ownerId},
        {QStringLiteral("server_id"), ofServer ? QJsonValue(s.ownerId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("server_name"), server ? QJsonValue(server->name) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("name"), s.name},
        {QStringLiteral("emoji"), s.emoji},
        {QStringLiteral("content_hash"), s.contentHash},
        {QStringLiteral("duration_ms"), s.durationMs},
        {QStringLiteral("waveform_peaks"), peaks},
        {QStringLiteral("play_count"), s.playCount},
        {QStringLiteral("status"), s.status},
        {QStringLiteral("error_reason"), s.errorReason.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.errorReason)},
        {QStringLiteral("volume"), s.volume},
        {QStringLiteral("animation"), orNull(s.animation)},
        {QStringLiteral("url"), playable ? QJsonValue(SoundboardData::mediaUrl(c.listener.baseUrl, s.soundId)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("url_expires_at"), playable ? QJsonValue(iso(QDateTime::currentDateTimeUtc().addSecs(3600)))
                                                    : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("created_at"), iso(s.createdAt)},
        {QStringLiteral("updated_at"), iso(s.updatedAt)},
        {QStringLiteral("media_kind"), s.mediaKind},
    };
}

// Walks the whole store and keeps its order. Status is not looked at, so a sound that is still
// processing is listed too, with a null url.
QJsonArray soundsOf(RequestContext& c, const QString& ownerType, const QString& ownerId)
{
    QJsonArray out;
    for (const SoundRecord& s : board(c).sounds())
        if (s.ownerType == ownerType && s.ownerId == ownerId)
            out.append(soundJson(c, s));
    return out;
}

QJsonObject limitsJson(const QString& serverId, const SoundboardLimits& l)
{
    return QJsonObject{{QStringLiteral("server_id"), serverId},
                       {QStringLiteral("enabled"), l.enabled},
                       {QStringLiteral("max_plays_per_10s"), l.maxPlaysPer10s},
                       {QStringLiteral("entrance_sounds_enabled"), l.entranceSoundsEnabled},
                       {QStringLiteral("super_animations_enabled"), l.superAnimationsEnabled},
                       {QStringLiteral("max_sounds"), l.maxSounds},
                       {QStringLiteral("max_sound_duration_ms"), l.maxSoundDurationMs},
                       {QStringLiteral("max_sound_file_bytes"), l.maxSoundFileBytes}};
}

QJsonObject entranceJson(const EntranceChoice& e)
{
    return QJsonObject{{QStringLiteral("sound_id"), e.soundId ? QJsonValue(*e.soundId) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("enabled"), e.enabled}};
}

Reply soundNotFound()
{
    return Reply::notFound(QStringLiteral("Sound not found"), QStringLiteral("sound_not_found"));
}

// Declares the server under the given name, or leaves the handler with a reply. It needs a
// RequestContext called c in scope and a route whose path has :serverId, so handlers on other
// paths use c.server() and test for null themselves.
#define CH_BOARD_SERVER(name)                                                                      \
    CH_SERVER_OR_REPLY(name, serverroutes::ownServer(c, c.param(QStringLiteral("serverId"))))

// The result reads the other way round from what one may expect: a value is the refusal to send,
// and an empty optional means the user may go on.
std::optional<Reply> requireManageServer(RequestContext& c, const CommunityServer& server)
{
    return serverroutes::requirePermission(c, server, perm::manageServer);
}

// ---- reading and settings

Reply library(RequestContext& c)
{
    // Favourites are kept per user and server, so the same user gets another list on another
    // server, while my_sounds depends on the user alone. The combos list is always empty, which
    // fits play answering 404 to a combo_id.
    CH_BOARD_SERVER(server);
    QJsonArray favorites;
    for (const FavoriteData& f : board(c).favorites(c.userId, server.serverId))
        favorites.append(QJsonObject{{QStringLiteral("sound_id"), f.soundId}, {QStringLiteral("position"), f.position}});
    return Reply::json(QJsonObject{{QStringLiteral("server_sounds"), soundsOf(c, QStringLiteral("server"), server.serverId)},
                                   {QStringLiteral("my_sounds"), soundsOf(c, QStringLiteral("user"), c.userId)},
                                   {QStringLiteral("combos"), QJsonArray()},
                                   {QStringLiteral("favorites"), favorites}});
}

Reply usableSounds(RequestContext& c)
{
    // The path of this route carries no server id, so the server comes from the request context
    // and may be null.
    CommunityServer* server = c.server();
    if (!server)
        return Reply::notFound();
    return Reply::json(QJsonObject{{QStringLiteral("sounds"), soundsOf(c, QStringLiteral("server"), server->serverId)}});
}

Reply getSettings(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    return Reply::json(limitsJson(server.serverId, board(c).limits(server.serverId)));
}

Reply patchSettings(RequestContext& c)
{
    // The permission is checked before the body is read, so a user without it gets the refusal and
    // no field errors.
    CH_BOARD_SERVER(server);
    if (const auto denied = requireManageServer(c, server))
        return *denied;
    // Every field is optional and is read before anything is written. One bad field therefore
    // fails the whole request and leaves the settings as they were; a field that is not sent stays
    // empty here and is skipped below.
    BodyReader body{c.jsonObject(), {}};
    const auto enabled = body.boolean("enabled");
    const auto plays = body.integer("max_plays_per_10s", 1, 100);
    const auto entrance = body.boolean("entrance_sounds_enabled");
    const auto animations = body.boolean("super_animations_enabled");
    // The upper bound is 10 MiB, 10485760 bytes. The value set here is the one analyzeServerSound
    // measures uploaded clips against.
    const auto bytes = body.integer("max_sound_file_bytes", 1024, 10 * 1024 * 1024);
    if (const auto failed = body.failure())
        return *failed;
    // A reference into the stored limits, so the assignments below take effect at once and the
    // reply shows the values after the change. max_sounds and max_sound_duration_ms appear in that
    // reply but cannot be changed by this request.
    SoundboardLimits& l = board(c).limits(server.serverId);
    if (enabled)
        l.enabled = *enabled;
    if (plays)
        l.maxPlaysPer10s = int(*plays);
    if (entrance)
        l.entranceSoundsEnabled = *entrance;
    if (animations)
        l.superAnimationsEnabled = *animations;
    if (bytes)
        l.maxSoundFileBytes = *bytes;
    return Reply::json(limitsJson(server.serverId, l));
}

// Shared by the server's and the user-wide entrance sound; an empty serverId stands for the
// user-wide one. The stored choice is replaced as a whole, so enabled and global must both be
// sent, while a request without sound_id stores a choice with no sound.
Reply putEntrance(RequestContext& c, const QString& serverId)
{
    BodyReader body{c.jsonObject(), {}};
    const auto soundId = body.text("sound_id", false);
    const auto enabled = body.boolean("enabled");
    const auto global = body.boolean("global");
    if (!enabled)
        body.errors.insert(QStringLiteral("enabled"), QStringLiteral("Required"));
    if (!global)
        body.errors.insert(QStringLiteral("global"), QStringLiteral("Required"));
    if (const auto failed = body.failure())
        return *failed;
    if (soundId) {
        // A user's own sound passes everywhere. A sound of server A passes for A, but not for
        // server B, and not for the user-wide choice, where serverId is empty.
        const SoundRecord* sound = board(c).sound(*soundId);
        // A user's own sound, or a sound of this very server.
        const bool usable = sound && ((sound->ownerType == QLatin1String("user") && sound->ownerId == c.userId)
                                      || (sound->ownerType == QLatin1String("server") && sound->ownerId == serverId
                                          && !serverId.isEmpty()));
        if (!usable)
            return Reply::validation({{QStringLiteral("sound_id"), QStringLiteral("Not a sound you can use here")}});
    }
    // Reached only after all checks, so a refused request keeps the earlier choice. The assignment
    // goes through the reference that entrance returns for this user and server.
    board(c).entrance(c.userId, serverId) = EntranceChoice{soundId, *enabled, *global};
    return Reply::empty(204);
}

Reply getServerEntrance(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    return Reply::json(entranceJson(board(c).entrance(c.userId, server.serverId)));
}

Reply putServerEntrance(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    return putEntrance(c, server.serverId);
}

Reply getUserEntrance(RequestContext& c)
{
    // The empty server id is the key under which putUserEntrance stores the user-wide choice; the
    // two have to stay alike.
    return Reply::json(entranceJson(board(c).entrance(c.userId, QString())));
}

Reply putUserEntrance(RequestContext& c)
{
    return putEntrance(c, QString());
}

Reply putFavorites(RequestContext& c)
{
    CommunityServer* server = c.server();
    if (!server)
        return Reply::notFound();
    // The body is a bare JSON array, not an object with a "favorites" field; that name serves only
    // as the key of the error messages.
    const QJsonValue list = c.json();
    if (!list.isArray())
        return Reply::validation({{QStringLiteral("favorites"), QStringLiteral("Must be a list")}});
    // The new list is built to the side and stored after the loop, so one bad entry leaves the old
    // favourites untouched. The request replaces the whole list, and an empty array clears it.
    QList<FavoriteData> favorites;
    for (const QJsonValue& item : list.toArray()) {
        // An entry that is not an object turns into an empty one here, so it is caught by the type
        // check below and needs no check of its own.
        const QJsonObject o = item.toObject();
        const QJsonValue id = o.value(QStringLiteral("sound_id"));
        const QJsonValue position = o.value(QStringLiteral("position"));
        if (!id.isString() || !position.isDouble())
            return Reply::validation({{QStringLiteral("favorites"), QStringLiteral("Each entry needs sound_id and position")}});
        if (!board(c).sound(id.toString()))
            return Reply::validation({{QStringLiteral("favorites"), QStringLiteral("Unknown sound: ") + id.toString()}});
        favorites.append(FavoriteData{id.toString(), position.toInt()});
    }
    board(c).favorites(c.userId, server->serverId) = favorites;
    return Reply::empty(204);
}

// ---- upload slots, analysis and finalising

Reply uploadToken(RequestContext& c, const QString& ownerType, const QString& ownerId)
{
    // The first of three steps: this call opens a slot under a fresh key, receiveUpload fills it,
    // and finalize turns it into a sound and removes it.
    const QString key = World::newId() + World::newId();
    // The slot remembers the owner and the user who asked, and finalize compares all three. The
    // empty optional means that no file has arrived yet, which is different from a file of zero
    // bytes.
    board(c).staged().insert(key, StagedClip{ownerType, ownerId, c.userId, std::nullopt});
    return Reply::json(QJsonObject{{QStringLiteral("staging_key"), key},
                                   {QStringLiteral("upload_url"), c.listener.baseUrl + uploadPrefix + key}});
}

Reply serverUploadToken(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    return uploadToken(c, QStringLiteral("server"), server.serverId);
}

Reply userUploadToken(RequestContext& c)
{
    return uploadToken(c, QStringLiteral("user"), c.userId);
}

// The presigned address: the unguessable key is the only credential, as with a storage bucket.
Reply receiveUpload(RequestContext& c)
{
    // A key stops working once finalize has used it up, so a late PUT gets the same 403 as one
    // with an unknown key.
    auto it = board(c).staged().find(c.param(QStringLiteral("key")));
    if (it == board(c).staged().end())
        return Reply::error(403, QStringLiteral("Unknown or expired upload address"), QStringLiteral("upload_denied"));
    // The whole request body is the file, with no form around it, unlike in analyze. A second PUT
    // to the same key replaces the first one's bytes.
    it->bytes = c.body;
    return Reply::empty(200);
}

Reply serveClip(RequestContext& c)
{
    // An unknown id and a sound without bytes give the same 404. The content type follows the
    // media_kind given when the sound was made, not a look at the bytes.
    const SoundRecord* sound = board(c).sound(c.param(QStringLiteral("soundId")));
    if (!sound || sound->bytes.isEmpty())
        return soundNotFound();
    return Reply::bytes(sound->bytes, sound->mediaKind == QLatin1String("video") ? "video/mp4" : "audio/wav");
}

// The bytes of the form field "file" of a multipart/form-data body.
std::optional<QByteArray> formFile(const RequestContext& c)
{
    // A small multipart parser that goes from delimiter to delimiter. An empty result covers every
    // failure alike: a different content type, no boundary, a body cut short, or no part called
    // "file".
    const QByteArray type = c.header("Content-Type");
    const qsizetype b = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || b < 0)
        return std::nullopt;
    QByteArray boundary = type.mid(b + 9);
    // The boundary may be quoted in the header. For "abc" in quotes the closing quote is at index
    // 4, so mid(1, 3) gives abc.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = c.body.indexOf(delimiter);
    while (pos >= 0) {
        // The 2 skips the line break after the delimiter, so the part's headers start here. At the
        // closing delimiter it skips the two final dashes instead.
        const qsizetype headStart = pos + delimiter.size() + 2;
        const qsizetype headEnd = c.body.indexOf("\r\n\r\n", headStart);
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // and does not end up in the file's bytes.
        const qsizetype next = c.body.indexOf("\r\n" + delimiter, headEnd);
        // Also the usual way out when no part is called "file": after the last part the loop
        // stands on the closing delimiter, where no further headers follow.
        if (headEnd < 0 || next < 0)
            return std::nullopt;
        const QByteArray head = c.body.mid(headStart, headEnd - headStart);
        // The content starts after the 4 bytes of the blank line. With headEnd at 50 and next at
        // 154 it runs from 54 and is 154 - 50 - 4 = 100 bytes long.
        if (head.contains("name=\"file\""))
            return c.body.mid(headEnd + 4, next - headEnd - 4);
        // Steps over the line break so that pos is on the dashes of the delimiter, just as after
        // the first search.
        pos = next + 2;
    }
    return std::nullopt;
}

// The longest source a clip may be cut from.
constexpr qint64 kMaxSourceMs = 5 * 60 * 1000;

// Looks at a clip without keeping it: the file comes in this request's own form, and no upload
// slot is read or written. The size is checked before the decoding, and a clip of exactly maxBytes
// is accepted.
Reply analyze(RequestContext& c, qint64 maxBytes)
{
    const auto clip = formFile(c);
    if (!clip || clip->isEmpty())
        return Reply::validation({{QStringLiteral("file"), QStringLiteral("A clip is required")}});
    if (clip->size() > maxBytes)
        return Reply::error(413, QStringLiteral("The clip is too large"), QStringLiteral("file_too_large"),
                            QStringLiteral("file"));
    QString why;
    const auto facts = analyseClip(*clip, &why);
    if (!facts)
        return Reply::error(422, QStringLiteral("The file is not an audio clip: ") + why, QStringLiteral("not_audio"),
                            QStringLiteral("file"));
    if (facts->durationMs <= 0)
        return Reply::error(422, QStringLiteral("The clip is empty"), QStringLiteral("empty_clip"), QStringLiteral("file"));
    // This bounds the source, while finalize bounds the piece cut from it. A source of 240000 ms
    // passes here, and trimming it from 10000 to 14000 makes a sound of 4000 ms.
    if (facts->durationMs > kMaxSourceMs)
        return Reply::error(422, QStringLiteral("The clip is too long (at most 5 minutes)"), QStringLiteral("clip_too_long"),
                            QStringLiteral("file"));
    QJsonArray peaks;
    for (double p : facts->peaks)
        peaks.append(p);
    return Reply::json(QJsonObject{{QStringLiteral("duration_ms"), facts->durationMs},
                                   {QStringLiteral("waveform_peaks"), peaks}});
}

Reply analyzeServerSound(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    return analyze(c, board(c).limits(server.serverId).maxSoundFileBytes);
}

Reply analyzeUserSound(RequestContext& c)
{
    // Users have no stored settings, so the default limits apply, and no server's PATCH of its
    // settings changes them. finalizeUserSound does the same.
    return analyze(c, SoundboardLimits{}.maxSoundFileBytes);
}

// An empty result has two meanings, told apart by errors: absent or null adds nothing, while a
// malformed value adds an entry. Callers therefore have to test body.failure() after this call and
// before using the result.
std::optional<QJsonObject> animationOf(const QJsonValue& v, QMap<QString, QString>& errors)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    if (!v.isObject() || !o.value(QStringLiteral("animation_type")).isString()) {
        errors.insert(QStringLiteral("animation"), QStringLiteral("Needs an animation_type"));
        return std::nullopt;
    }
    // Only animation_type and config are copied, so other keys the client sends are dropped. A
    // config that is not an object is left out without an error.
    QJsonObject out{{QStringLiteral("animation_type"), o.value(QStringLiteral("animation_type"))}};
    if (o.value(QStringLiteral("config")).isObject())
        out.insert(QStringLiteral("config"), o.value(QStringLiteral("config")));
    return out;
}

// Turns a filled slot into a sound. The checks run from the body to the slot to the number of
// sounds, and nothing is changed until all have passed, so after a refusal the client can correct
// the request and use the same key again.
Reply finalize(RequestContext& c, const QString& ownerType, const QString& ownerId, const SoundboardLimits& limits)
{
    const QJsonObject json = c.jsonObject();
    BodyReader body{json, {}};
    const auto key = body.text("staging_key", false);
    const auto name = body.text("name", false);
    const auto emoji = body.text("emoji", false);
    const auto start = body.integer("trim_start_ms");
    const auto end = body.integer("trim_end_ms");
    const auto owner = body.text("owner_type");
    const auto mediaKind = body.text("media_kind");
    const auto animation = animationOf(json.value(QStringLiteral("animation")), body.errors);
    // A field that is present but malformed keeps the message it already has; only a field with no
    // entry yet is reported as "Required".
    for (const char* required : {"staging_key", "name", "emoji", "trim_start_ms", "trim_end_ms", "owner_type"})
        if (!body.has(required) && !body.errors.contains(QLatin1String(required)))
            body.errors.insert(QLatin1String(required), QStringLiteral("Required"));
    if (!json.value(QStringLiteral("loudness_offset_db")).isDouble())
        body.errors.insert(QStringLiteral("loudness_offset_db"), QStringLiteral("Must be a number"));
    // The owner is decided by the route, not by the body. The field has to agree with it, so
    // "user" sent to a server's route is an error.
    if (owner && *owner != ownerType)
        body.errors.insert(QStringLiteral("owner_type"), QStringLiteral("Must be ") + ownerType);
    // This and the next check write to the same key but do not collide, since an end at or before
    // the start gives no positive length. From 1000 to 6500 is 5500 ms, and a cut of exactly the
    // limit passes.
    if (start && end && *end <= *start)
        body.errors.insert(QStringLiteral("trim_end_ms"), QStringLiteral("Must be after the start"));
    if (start && end && *end - *start > limits.maxSoundDurationMs)
        body.errors.insert(QStringLiteral("trim_end_ms"), QStringLiteral("The sound is too long"));
    // The dereferences of key, name, emoji, start and end below depend on this return, because a
    // missing one has put an entry into errors by now.
    if (const auto failed = body.failure())
        return *failed;
    // A key of another user or another owner gets the same answer as one that does not exist. The
    // iterator is used until the bytes are copied, so the slot must not be removed before that.
    const auto staged = board(c).staged().constFind(*key);
    if (staged == board(c).staged().constEnd() || staged->ownerType != ownerType || staged->ownerId != ownerId
        || staged->userId != c.userId)
        return Reply::validation({{QStringLiteral("staging_key"), QStringLiteral("Unknown upload")}});
    // The slot stays open here, so the client can still send the file and then repeat this
    // request.
    if (!staged->bytes)
        return Reply::validation({{QStringLiteral("staging_key"), QStringLiteral("The file was not uploaded")}});
    int count = 0;
    // Each comparison adds 0 or 1. Sounds still in processing count as well, and with a limit of 2
    // the third sound is refused.
    for (const SoundRecord& s : board(c).sounds())
        count += s.ownerType == ownerType && s.ownerId == ownerId;
    if (count >= limits.maxSounds)
        return Reply::error(409, QStringLiteral("The soundboard is full"), QStringLiteral("too_many_sounds"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SoundRecord s;
    s.soundId = World::newId();
    s.ownerType = ownerType;
    s.ownerId = ownerId;
    s.uploaderId = c.userId;
    s.name = name->trimmed();
    s.emoji = *emoji;
    s.bytes = *staged->bytes;
    s.contentHash = QString::fromLatin1(QCryptographicHash::hash(s.bytes, QCryptographicHash::Sha256).toHex());
    // The length comes from the trim points alone: 2000 to 5000 gives 3000 ms. Nothing is cut
    // here, so the bytes, the hash and the peaks are those of the whole upload.
    s.durationMs = *end - *start;
    // The client may have skipped analyze, so the clip is examined again. If that fails, the sound
    // is still made, with the peaks of an empty ClipFacts.
    s.peaks = analyseClip(s.bytes).value_or(ClipFacts{}).peaks;
    // In this state soundJson gives no url and play refuses the sound.
    s.status = QStringLiteral("processing");
    s.animation = animation;
    s.mediaKind = mediaKind.value_or(QStringLiteral("audio"));
    s.createdAt = now;
    s.updatedAt = now;
    // A slot is good for one sound. It goes only now, after its bytes have been copied into the
    // record.
    board(c).staged().remove(*key);
    board(c).sounds().append(s);
    // Processing takes a few status reads, as cutting and transcoding would elsewhere.
    board(c).startProcessing(s.soundId);
    // Both values come from the local record, not from the copy in the store, so the reply says
    // "processing" whatever startProcessing did to the stored one.
    return Reply::json(QJsonObject{{QStringLiteral("sound_id"), s.soundId}, {QStringLiteral("status"), s.status}}, 201);
}

Reply finalizeServerSound(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    return finalize(c, QStringLiteral("server"), server.serverId, board(c).limits(server.serverId));
}

Reply finalizeUserSound(RequestContext& c)
{
    return finalize(c, QStringLiteral("user"), c.userId, SoundboardLimits{});
}

// ---- one sound

// The server sound of the path; uploaders and those who manage the server may change it.
SoundRecord* serverSound(RequestContext& c, const CommunityServer& server)
{
    // A sound of another server or of a user gives null, so callers answer 404 just as for an
    // unknown id. The permission to change it is checked by the callers, not here.
    SoundRecord* s = board(c).sound(c.param(QStringLiteral("soundId")));
    return s && s->ownerType == QLatin1String("server") && s->ownerId == server.serverId ? s : nullptr;
}

SoundRecord* ownSound(RequestContext& c)
{
    // Ownership is the whole permission check for a user's sound: somebody else's gives null and
    // so a 404, never a 403.
    SoundRecord* s = board(c).sound(c.param(QStringLiteral("soundId")));
    return s && s->ownerType == QLatin1String("user") && s->ownerId == c.userId ? s : nullptr;
}

// The shared edit for server and user sounds; the caller has already found the record and checked
// the right to change it. s is the stored record, so all fields are validated before the first one
// is written.
Reply patch(RequestContext& c, SoundRecord& s)
{
    const QJsonObject json = c.jsonObject();
    BodyReader body{json, {}};
    const auto name = body.text("name", false);
    const auto emoji = body.text("emoji", false);
    const QJsonValue volume = json.value(QStringLiteral("volume"));
    // Both ends, 0 and 2, are allowed. An absent volume is fine, but an explicit null is not
    // undefined and counts as an error.
    if (!volume.isUndefined() && (!volume.isDouble() || volume.toDouble() < 0 || volume.toDouble() > 2))
        body.errors.insert(QStringLiteral("volume"), QStringLiteral("Must be a number from 0 to 2"));
    const auto animation = animationOf(json.value(QStringLiteral("animation")), body.errors);
    if (const auto failed = body.failure())
        return *failed;
    if (name)
        s.name = name->trimmed();
    if (emoji)
        s.emoji = *emoji;
    if (volume.isDouble())
        s.volume = volume.toDouble();
    // Absent and null both arrive as empty, so either one keeps the present animation.
    if (animation)
        s.animation = animation;
    // The time moves on even when the body held no field to change.
    s.updatedAt = QDateTime::currentDateTimeUtc();
    return Reply::json(soundJson(c, s));
}

Reply patchServerSound(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    SoundRecord* s = serverSound(c, server);
    if (!s)
        return soundNotFound();
    // The uploader passes without a permission check. For others a value from requireManageServer
    // means refusal; its own reply is dropped in favour of the message below.
    if (s->uploaderId != c.userId && requireManageServer(c, server))
        return Reply::forbidden(QStringLiteral("Only the uploader or a server manager may edit this sound"));
    return patch(c, *s);
}

Reply deleteServerSound(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    SoundRecord* s = serverSound(c, server);
    if (!s)
        return soundNotFound();
    if (s->uploaderId != c.userId && requireManageServer(c, server))
        return Reply::forbidden(QStringLiteral("Only the uploader or a server manager may delete this sound"));
    // The id is copied first because s points to a record in the list, and removeIf moves records
    // while it is still comparing.
    const QString id = s->soundId;
    board(c).sounds().removeIf([&](const SoundRecord& r) { return r.soundId == id; });
    return Reply::empty(204);
}

Reply serverSoundStatus(RequestContext& c)
{
    // This path has no server id either, so a missing server ends in the same 404 as a missing
    // sound.
    CommunityServer* server = c.server();
    SoundRecord* s = server ? serverSound(c, *server) : nullptr;
    if (!s)
        return soundNotFound();
    // This read has an effect: processing moves forward through readStatus, which just this
    // handler and userSoundStatus call. A client that only fetches the lists would not advance it.
    // It has to run before soundJson so that the reply shows the new status.
    board(c).readStatus(*s);
    return Reply::json(soundJson(c, *s));
}

Reply userSoundStatus(RequestContext& c)
{
    SoundRecord* s = ownSound(c);
    if (!s)
        return soundNotFound();
    board(c).readStatus(*s);
    return Reply::json(soundJson(c, *s));
}

Reply listUserSounds(RequestContext& c)
{
    return Reply::json(QJsonObject{{QStringLiteral("sounds"), soundsOf(c, QStringLiteral("user"), c.userId)}});
}

Reply patchUserSound(RequestContext& c)
{
    SoundRecord* s = ownSound(c);
    if (!s)
        return soundNotFound();
    return patch(c, *s);
}

Reply deleteUserSound(RequestContext& c)
{
    SoundRecord* s = ownSound(c);
    if (!s)
        return soundNotFound();
    // Copied for the same reason as in deleteServerSound: s points into the list that is being
    // changed.
    const QString id = s->soundId;
    board(c).sounds().removeIf([&](const SoundRecord& r) { return r.soundId == id; });
    return Reply::empty(204);
}

// ---- playing for everyone in a voice channel

Reply play(RequestContext& c)
{
    CH_BOARD_SERVER(server);
    // A channel of another type, such as a text channel, is answered like one that does not exist.
    const Channel* channel = serverroutes::channelOf(server, c.param(QStringLiteral("channelId")));
    if (!channel || channel->type != QLatin1String("voice"))
        return Reply::notFound(QStringLiteral("Voice channel not found"), QStringLiteral("channel_not_found"));
    const SoundboardLimits& limits = board(c).limits(server.serverId);
    if (!limits.enabled)
        return Reply::forbidden(QStringLiteral("The soundboard is turned off on this server"),
                                QStringLiteral("soundboard_disabled"));
    const auto inChannel = [&](const VoiceMember& m) { return m.userId == c.userId; };
    // A copy of the roster, used for the membership check alone; the event goes to the roster as
    // read again at the end.
    const QList<VoiceMember> roster = c.world().part<VoiceData>().roster(channel->channelId);
    if (std::none_of(roster.cbegin(), roster.cend(), inChannel))
        return Reply::forbidden(QStringLiteral("Join the voice channel to play sounds"), QStringLiteral("not_in_voice"));
    const QJsonObject json = c.jsonObject();
    // Any combo_id that is a string ends here, even if a sound_id is sent along with it.
    if (json.value(QStringLiteral("combo_id")).isString())
        return Reply::notFound(QStringLiteral("Combo not found"), QStringLiteral("combo_not_found"));
    const SoundRecord* sound = board(c).sound(json.value(QStringLiteral("sound_id")).toString());
    // The sound must have finished processing. A user's own sound can be played on any server
    // whose voice channel they are in, but a server's sound only on that server.
    const bool usable = sound && sound->status == QLatin1String("ready")
                        && ((sound->ownerType == QLatin1String("server") && sound->ownerId == server.serverId)
                            || (sound->ownerType == QLatin1String("user") && sound->ownerId == c.userId));
    if (!usable)
        return soundNotFound();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Asked last, so a request refused for another reason never gets as far as allowPlay. The key
    // is the server, not the user, so all its members share one allowance.
    if (!board(c).allowPlay(server.serverId, limits.maxPlaysPer10s, now))
        return Reply::rateLimited(10, QStringLiteral("Too many sounds at once"));
    // Looked up again because sound points to a const record and the count needs a writable one.
    board(c).sound(sound->soundId)->playCount++;
    // Built only for its url and url_expires_at, which are not null here because the status was
    // found to be "ready" above.
    const QJsonObject described = soundJson(c, *sound);
    // A number in the request applies to this play alone and is not stored. With 0.5 sent and 1.2
    // stored the event carries 0.5; without a number it carries 1.2.
    const QJsonValue volume = json.value(QStringLiteral("volume"));
    QJsonObject event{
        {QStringLiteral("channel_id"), channel->channelId},
        {QStringLiteral("triggered_by"), c.userId},
        {QStringLiteral("sound_id"), sound->soundId},
        {QStringLiteral("name"), sound->name},
        {QStringLiteral("emoji"), sound->emoji},
        {QStringLiteral("content_hash"), sound->contentHash},
        {QStringLiteral("url"), described.value(QStringLiteral("url"))},
        {QStringLiteral("url_expires_at"), described.value(QStringLiteral("url_expires_at"))},
        {QStringLiteral("volume"), volume.isDouble() ? volume.toDouble() : sound->volume},
        {QStringLiteral("media_kind"), sound->mediaKind},
    };
    // When animations are off, or the sound has none, the key is missing from the event, whereas
    // soundJson would send null.
    if (limits.superAnimationsEnabled && sound->animation)
        event.insert(QStringLiteral("animation"), *sound->animation);
    // Everyone in the voice channel hears it, the sender included.
    for (const VoiceMember& member : c.world().part<VoiceData>().roster(channel->channelId))
        publishUserEvent(c, member.userId, QStringLiteral("SOUNDBOARD_PLAY"), event);
    return Reply::empty(204);
}

}  // namespace

// Binds each handler to a service, a method and a path. The names after the colons are what the
// handlers ask c.param for, so renaming :serverId, :channelId, :soundId or :key here breaks the
// handler behind it.
void registerSoundboardRoutes(Router& router)
{
    const auto cs = Backend::Community;
    const auto g = Backend::Global;
    const auto in = Access::SignedIn;
    const QString server = QStringLiteral("/api/v1/servers/:serverId/soundboard");
    router.add(cs, "GET", server, in, library);
    router.add(cs, "GET", server + QStringLiteral("/settings"), in, getSettings);
    router.add(cs, "PATCH", server + QStringLiteral("/settings"), in, patchSettings);
    router.add(cs, "GET", server + QStringLiteral("/entrance"), in, getServerEntrance);
    router.add(cs, "PUT", server + QStringLiteral("/entrance"), in, putServerEntrance);
    router.add(cs, "POST", server + QStringLiteral("/upload-token"), in, serverUploadToken);
    router.add(cs, "POST", server + QStringLiteral("/analyze"), in, analyzeServerSound);
    router.add(cs, "POST", server + QStringLiteral("/sounds"), in, finalizeServerSound);
    router.add(cs, "PATCH", server + QStringLiteral("/sounds/:soundId"), in, patchServerSound);
    router.add(cs, "DELETE", server + QStringLiteral("/sounds/:soundId"), in, deleteServerSound);
    // This path and the two /me paths below carry no server id, which is why their handlers take
    // the server from c.server().
    router.add(cs, "GET", QStringLiteral("/api/v1/soundboard/sounds/:soundId"), in, serverSoundStatus);
    router.add(cs, "POST", QStringLiteral("/api/v1/servers/:serverId/channels/:channelId/soundboard/play"), in, play);
    router.add(cs, "PUT", QStringLiteral("/api/v1/users/me/soundboard/favorites"), in, putFavorites);
    router.add(cs, "GET", QStringLiteral("/api/v1/me/usable-sounds"), in, usableSounds);

    // The same kinds of routes for the user's own sounds, on the global service. Their handlers
    // use the signed-in user's id as the owner and need no server.
    const QString me = QStringLiteral("/api/v1/users/me/soundboard");
    router.add(g, "GET", me, in, listUserSounds);
    router.add(g, "GET", me + QStringLiteral("/sounds/:soundId"), in, userSoundStatus);
    router.add(g, "PATCH", me + QStringLiteral("/sounds/:soundId"), in, patchUserSound);
    router.add(g, "DELETE", me + QStringLiteral("/sounds/:soundId"), in, deleteUserSound);
    router.add(g, "GET", me + QStringLiteral("/entrance"), in, getUserEntrance);
    router.add(g, "PUT", me + QStringLiteral("/entrance"), in, putUserEntrance);
    router.add(g, "POST", me + QStringLiteral("/upload-token"), in, userUploadToken);
    router.add(g, "POST", me + QStringLiteral("/analyze"), in, analyzeUserSound);
    router.add(g, "POST", me + QStringLiteral("/sounds"), in, finalizeUserSound);

    // The file addresses answer on either service and without sign-in, since they are handed out
    // as complete URLs. For uploads, receiveUpload checks the key instead.
    router.add(Backend::Any, "PUT", uploadPrefix + QStringLiteral(":key"), Access::Public, receiveUpload);
    router.add(Backend::Any, "GET", mediaPrefix + QStringLiteral(":soundId"), Access::Public, serveClip);
}

}  // namespace ch::devservice
