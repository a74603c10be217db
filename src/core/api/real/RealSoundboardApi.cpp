/*
 * Turns soundboard calls into HTTP requests and their JSON answers into records. Calls about a
 * server's board go through cs_, and those about the user's own sounds mostly through global_,
 * with paths built from two fixed roots. Getting an upload slot, sending the bytes with putClip
 * and finalising the sound are separate calls that nothing here chains, so the caller keeps their
 * order. putClip stands apart: it uses a client of its own and an address that is given to it.
 */
#include "core/api/real/RealSoundboardApi.h"

#include "core/api/ApiPath.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/AnswerReading.h"

#include <QUrl>

namespace ch {
namespace {

// These are set during static initialisation, so code that runs in another file's static
// initialisers must not depend on them.
const QString serversPath = QStringLiteral("/api/v1/servers");
const QString mePath = QStringLiteral("/api/v1/users/me/soundboard");

// For server 7 this gives /api/v1/servers/7/soundboard, and with "settings" as rest
// /api/v1/servers/7/soundboard/settings. The rest is appended as it stands, so pass fixed words
// there and hand ids to apiPath.
QString serverBoard(const QString& serverId, const QString& rest = {})
{
    const QString base = apiPath(serversPath, serverId, QStringLiteral("soundboard"));
    return rest.isEmpty() ? base : base + QLatin1Char('/') + rest;
}

// Packs the clip as a one-part form under the field name "file". The part's type is worked out
// from the file name alone, not from the bytes, so the caller should pass the real name with its
// extension.
HttpBody clipForm(const QByteArray& bytes, const QString& fileName)
{
    return HttpBody::multipart({MultipartField{QStringLiteral("file"), bytes, fileName, audioMime(fileName)}});
}

// The "sounds" list of an object answer; absent or null gives [], a null body fails.
QList<SoundboardSound> soundsOf(const HttpResponse& response, const QString& what)
{
    return answers::listUnderOrEmpty<SoundboardSound>(answers::object(response, what), QStringLiteral("sounds"), what);
}

// Only web addresses are uploaded to: an address chosen by a server must not make the client
// write into a local file or another scheme's handler.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.host().isEmpty();
}

} // namespace

RealSoundboardApi::RealSoundboardApi(GuardedHttpClient cs, GuardedHttpClient global)
    : cs_(std::move(cs)), global_(std::move(global))
{
}

QCoro::Task<SoundboardLibrary> RealSoundboardApi::getSoundboardLibrary(QString serverId)
{
    const HttpResponse response = co_await cs_.get(serverBoard(serverId));
    co_return answers::record<SoundboardLibrary>(response, QStringLiteral("soundboard library"));
}

QCoro::Task<SoundboardServerSettings> RealSoundboardApi::getSoundboardSettings(QString serverId)
{
    const HttpResponse response = co_await cs_.get(serverBoard(serverId, QStringLiteral("settings")));
    co_return answers::record<SoundboardServerSettings>(response, QStringLiteral("soundboard settings"));
}

QCoro::Task<SoundboardServerSettings> RealSoundboardApi::patchSoundboardSettings(QString serverId,
                                                                                 SoundboardSettingsPatch patch)
{
    // The answer is read back as the full settings record, so the caller can take the result as
    // the new state and need not fetch it again.
    const HttpResponse response =
        co_await cs_.patch(serverBoard(serverId, QStringLiteral("settings")), answers::body(patch.toJson()));
    co_return answers::record<SoundboardServerSettings>(response, QStringLiteral("soundboard settings"));
}

// Builds the per-request options that send a call to a particular server address. With no address,
// an empty one or one of blanks alone, the options stay at their defaults and no override is set.
// The trimming serves the test only: the address is inserted as it was given.
static RequestOptions onServer(const std::optional<QString>& csUrl)
{
    RequestOptions options;
    if (csUrl && !csUrl->trimmed().isEmpty())
        options.extra.insert(extra::csBaseUrlOverride, *csUrl);
    return options;
}

QCoro::Task<SoundboardEntranceSettings> RealSoundboardApi::getEntrance(QString serverId, std::optional<QString> csUrl)
{
    // The override travels in the options of this one request, so cs_ itself is not changed and
    // other calls keep their address.
    const HttpResponse response =
        co_await cs_.get(serverBoard(serverId, QStringLiteral("entrance")), {}, onServer(csUrl));
    co_return answers::record<SoundboardEntranceSettings>(response, QStringLiteral("entrance sound"));
}

QCoro::Task<void> RealSoundboardApi::putEntrance(QString serverId, SoundboardEntranceRequest request,
                                                 std::optional<QString> csUrl)
{
    co_await cs_.put(serverBoard(serverId, QStringLiteral("entrance")), answers::body(request.toJson()), {},
                     onServer(csUrl));
}

QCoro::Task<SoundboardUploadToken> RealSoundboardApi::getSoundboardUploadToken(QString serverId)
{
    const HttpResponse response = co_await cs_.post(serverBoard(serverId, QStringLiteral("upload-token")));
    co_return answers::record<SoundboardUploadToken>(response, QStringLiteral("upload slot"));
}

QCoro::Task<SoundboardAnalyzeResponse> RealSoundboardApi::analyzeSound(QString serverId, QByteArray bytes,
                                                                       QString fileName)
{
    // The clip itself is sent in this request, unlike finalizeSound, which sends a JSON
    // description.
    const HttpResponse response =
        co_await cs_.post(serverBoard(serverId, QStringLiteral("analyze")), clipForm(bytes, fileName));
    co_return answers::record<SoundboardAnalyzeResponse>(response, QStringLiteral("clip analysis"));
}

QCoro::Task<SoundboardSoundCreated> RealSoundboardApi::finalizeSound(QString serverId,
                                                                     SoundboardFinalizeRequest request)
{
    const HttpResponse response =
        co_await cs_.post(serverBoard(serverId, QStringLiteral("sounds")), answers::body(request.toJson()));
    co_return answers::record<SoundboardSoundCreated>(response, QStringLiteral("finalised sound"));
}

QCoro::Task<void> RealSoundboardApi::patchSound(QString serverId, QString soundId, SoundboardPatchSoundRequest request)
{
    // Nesting the two helpers gives /api/v1/servers/7/soundboard/sounds/42 for server 7 and sound
    // 42: serverBoard adds the fixed word and apiPath the id.
    co_await cs_.patch(apiPath(serverBoard(serverId, QStringLiteral("sounds")), soundId),
                       answers::body(request.toJson()));
}

QCoro::Task<void> RealSoundboardApi::deleteSound(QString serverId, QString soundId)
{
    co_await cs_.del(apiPath(serverBoard(serverId, QStringLiteral("sounds")), soundId));
}

QCoro::Task<SoundboardSound> RealSoundboardApi::getSoundStatus(QString soundId)
{
    // This path names no server, so the sound is looked up wherever cs_ sends the request. Unlike
    // getEntrance, the call offers no address override.
    const HttpResponse response = co_await cs_.get(apiPath(QStringLiteral("/api/v1/soundboard/sounds"), soundId));
    co_return answers::record<SoundboardSound>(response, QStringLiteral("sound"));
}

QCoro::Task<void> RealSoundboardApi::playSound(QString serverId, QString channelId, SoundboardPlayRequest request)
{
    // Playing is addressed to a channel, so the path runs through channels and does not come from
    // serverBoard: /api/v1/servers/7/channels/9/soundboard/play.
    const QString path = apiPath(serversPath, serverId, QStringLiteral("channels"), channelId,
                                 QStringLiteral("soundboard"), QStringLiteral("play"));
    co_await cs_.post(path, answers::body(request.toJson()));
}

QCoro::Task<void> RealSoundboardApi::putFavorites(QList<SoundboardFavoriteEntry> entries)
{
    // Starting from an explicit array makes an empty list go out as [] and not as null. The
    // entries keep the caller's order.
    OrderedJson list = OrderedJson::array();
    for (const SoundboardFavoriteEntry& entry : entries)
        list.push_back(entry.toJson());
    // The path has the same root as the user's own sounds, yet the request goes over cs_, not
    // global_. PUT sends the whole list, so a caller that adds one favourite must include the
    // existing ones.
    co_await cs_.put(mePath + QStringLiteral("/favorites"), answers::body(list));
}

QCoro::Task<QList<SoundboardSound>> RealSoundboardApi::getUsableSounds()
{
    const HttpResponse response = co_await cs_.get(QStringLiteral("/api/v1/me/usable-sounds"));
    co_return soundsOf(response, QStringLiteral("usable sounds"));
}

QCoro::Task<QList<SoundboardSound>> RealSoundboardApi::getUserSounds()
{
    // From here on the calls concern the user's own board and go over global_, so they need no
    // server id.
    const HttpResponse response = co_await global_.get(mePath);
    co_return soundsOf(response, QStringLiteral("own sounds"));
}

QCoro::Task<SoundboardSound> RealSoundboardApi::getUserSoundStatus(QString soundId)
{
    // The user's own sounds are found below their own root; getSoundStatus uses another path and
    // another client for the rest.
    const HttpResponse response = co_await global_.get(apiPath(mePath + QStringLiteral("/sounds"), soundId));
    co_return answers::record<SoundboardSound>(response, QStringLiteral("sound"));
}

QCoro::Task<SoundboardEntranceSettings> RealSoundboardApi::getGlobalEntrance()
{
    const HttpResponse response = co_await global_.get(mePath + QStringLiteral("/entrance"));
    co_return answers::record<SoundboardEntranceSettings>(response, QStringLiteral("entrance sound"));
}

QCoro::Task<void> RealSoundboardApi::putGlobalEntrance(SoundboardEntranceRequest request)
{
    co_await global_.put(mePath + QStringLiteral("/entrance"), answers::body(request.toJson()));
}

QCoro::Task<SoundboardUploadToken> RealSoundboardApi::getUserUploadToken()
{
    const HttpResponse response = co_await global_.post(mePath + QStringLiteral("/upload-token"));
    co_return answers::record<SoundboardUploadToken>(response, QStringLiteral("upload slot"));
}

QCoro::Task<SoundboardAnalyzeResponse> RealSoundboardApi::analyzeUserSound(QByteArray bytes, QString fileName)
{
    const HttpResponse response = co_await global_.post(mePath + QStringLiteral("/analyze"), clipForm(bytes, fileName));
    co_return answers::record<SoundboardAnalyzeResponse>(response, QStringLiteral("clip analysis"));
}

QCoro::Task<SoundboardSoundCreated> RealSoundboardApi::finalizeUserSound(SoundboardFinalizeRequest request)
{
    const HttpResponse response =
        co_await global_.post(mePath + QStringLiteral("/sounds"), answers::body(request.toJson()));
    co_return answers::record<SoundboardSoundCreated>(response, QStringLiteral("finalised sound"));
}

QCoro::Task<void> RealSoundboardApi::patchUserSound(QString soundId, SoundboardPatchSoundRequest request)
{
    co_await global_.patch(apiPath(mePath + QStringLiteral("/sounds"), soundId), answers::body(request.toJson()));
}

QCoro::Task<void> RealSoundboardApi::deleteUserSound(QString soundId)
{
    co_await global_.del(apiPath(mePath + QStringLiteral("/sounds"), soundId));
}

// Sends the clip's bytes straight to the upload address. The client is built here from two
// time-outs alone, so what is set up on cs_ or global_ plays no part. It is a local of the
// coroutine and so lives until the awaited transfer ends.
QCoro::Task<void> RealSoundboardApi::putClip(QString uploadUrl, QByteArray bytes, QString contentType)
{
    HttpOptions base;
    base.sendTimeout = std::chrono::seconds(120);
    base.receiveTimeout = std::chrono::seconds(120);
    HttpClient client{base};
    RequestOptions options;
    // The length must be taken before the bytes are moved into the body below. Read afterwards, a
    // 5000-byte clip could be announced with a length of 0.
    options.headers = {{"Content-Type", contentType.toUtf8()}, {"Content-Length", QByteArray::number(bytes.size())}};
    // Success is 200 to 299: a 204 passes, while a 304 or a 403 does not.
    options.acceptStatus = [](int status) { return status >= 200 && status < 300; };
    HttpRequest request =
        client.prepare("PUT", uploadUrl, HttpBody::bytesOf(std::move(bytes), contentType.toUtf8()), {}, options);
    // The check comes after prepare because the exception carries the prepared request, and before
    // fetch so that nothing is sent to a refused address. The caller gets a TransportFailure of
    // kind Cancelled.
    if (!isWebAddress(QUrl(uploadUrl))) {
        throw TransportFailure(std::move(request), std::nullopt, QStringLiteral("Upload address is not a web address"),
                               FailureKind::Cancelled);
    }
    // The request is handed over here and must not be used after this line.
    auto sending = client.fetch(std::move(request));
    co_await std::move(sending);
}

} // namespace ch
