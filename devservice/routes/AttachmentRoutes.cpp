// Attachment uploads in three steps, as a real storage-backed service runs them: a slot with a
// signed storage address, the PUT of the bytes to that address, and the confirmation; then
// short-lived signed download addresses. The storage addresses are served by the same listener.
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/ByteRanges.h"
#include "devservice/routes/ConversationSupport.h"
#include "devservice/world/DmData.h"
#include "devservice/world/MessageData.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>

namespace ch::devservice {
namespace {

// 26'214'400 is 25 × 1024 × 1024. A file of exactly this size is accepted, and one byte more is
// answered with 413.
constexpr qint64 maxUploadBytes = 26'214'400;
constexpr int slotLifetimeSeconds = 15 * 60;
constexpr int downloadLifetimeSeconds = 60;

MessageData& data(RequestContext& ctx)
{
    return ctx.world().part<MessageData>();
}

// The signature of a storage address: an HMAC over the attachment id, the operation and the
// expiry, keyed by the attachment's own secret.
QString signatureOf(const StoredAttachment& a, const QString& operation, qint64 expires)
{
    // The three fields are joined as in "a1|put|1700000900". Because the operation and the expiry
    // are part of the message, changing either one in an address makes its signature fail. The hex
    // form needs no escaping in a query.
    const QByteArray message = (a.attachmentId + QLatin1Char('|') + operation + QLatin1Char('|') + QString::number(expires)).toUtf8();
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, a.uploadSecret, QCryptographicHash::Sha256).toHex());
}

// The expiry is computed once and then both written into the query and signed, since
// validSignature rebuilds the signature from the query's value. With a lifetime of 60 at second
// 1000 the address carries expires=1060.
QString storageUrl(RequestContext& ctx, const StoredAttachment& a, const QString& operation, int lifetimeSeconds)
{
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + lifetimeSeconds;
    return ctx.listener.baseUrl + QStringLiteral("/_storage/") + a.attachmentId + QStringLiteral("?op=") + operation
        + QStringLiteral("&expires=") + QString::number(expires) + QStringLiteral("&sig=") + signatureOf(a, operation, expires);
}

// Recomputes the signature from the query's own expiry and compares. A missing or non-numeric
// expiry leaves ok false and is refused; the second of expiry itself still counts as valid. The
// route passes the operation it serves, so a "put" address does not open a "get".
bool validSignature(RequestContext& ctx, const StoredAttachment& a, const QString& operation)
{
    bool ok = false;
    const qint64 expires = ctx.queryValue(QStringLiteral("expires")).toLongLong(&ok);
    return ok && ctx.queryValue(QStringLiteral("op")) == operation && expires >= QDateTime::currentSecsSinceEpoch()
        && ctx.queryValue(QStringLiteral("sig")) == signatureOf(a, operation, expires);
}

// Shared by the server-channel and direct-message routes, which check access to the channel before
// calling. The space and channel stored here later decide which listener knows the attachment and
// who may download it.
Reply initSlot(RequestContext& ctx, const QString& space, const QString& channelId)
{
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    const QString filename = requiredText(body, QStringLiteral("filename"), errors);
    const QString contentType = requiredText(body, QStringLiteral("content_type"), errors);
    const QJsonValue size = body.value(QStringLiteral("size_bytes"));
    // The round trip through qint64 rejects fractions: 10.5 becomes 10, which differs from 10.5.
    // Zero is accepted. An oversized file returns at once, without the field errors gathered so
    // far.
    if (!size.isDouble() || size.toDouble() < 0 || size.toDouble() != double(qint64(size.toDouble())))
        errors.insert(QStringLiteral("size_bytes"), QStringLiteral("Must be a whole number of bytes"));
    else if (qint64(size.toDouble()) > maxUploadBytes)
        return Reply::error(413, QStringLiteral("File too large"), QStringLiteral("file_too_large"), QStringLiteral("size_bytes"));
    const std::optional<QString> kind = optionalText(body, QStringLiteral("kind"), errors);
    if (kind && *kind != QLatin1String("voice") && *kind != QLatin1String("file"))
        errors.insert(QStringLiteral("kind"), QStringLiteral("Unknown kind"));
    const QJsonValue duration = body.value(QStringLiteral("client_duration_ms"));
    if (!duration.isUndefined() && !duration.isNull() && !duration.isDouble())
        errors.insert(QStringLiteral("client_duration_ms"), QStringLiteral("Must be a number"));
    // Field errors are reported together, and before addAttachment, so a refused request leaves no
    // slot behind.
    if (!errors.isEmpty())
        return Reply::validation(errors);

    // A reference to the stored record, so the assignments below fill in the slot itself. The PUT
    // later compares its body with sizeBytes, and the storage GET serves contentType.
    StoredAttachment& a = data(ctx).addAttachment(space, channelId, ctx.userId);
    a.filename = filename;
    a.contentType = contentType;
    a.sizeBytes = qint64(size.toDouble());
    a.kind = kind.value_or(QStringLiteral("file"));
    // An absent or null duration leaves durationMs as addAttachment made it; a fraction is cut
    // off, so 1500.9 is stored as 1500.
    if (duration.isDouble())
        a.durationMs = qint64(duration.toDouble());
    const QDateTime expiresAt = QDateTime::currentDateTimeUtc().addSecs(slotLifetimeSeconds);
    return Reply::json(QJsonObject{{QStringLiteral("attachment_id"), a.attachmentId},
                                   {QStringLiteral("upload_url"), storageUrl(ctx, a, QStringLiteral("put"), slotLifetimeSeconds)},
                                   {QStringLiteral("expires_at"), isoText(expiresAt)}},
                       201);
}

// An attachment stored by this listener: of the global service's space on the global listener,
// of any server the listener hosts on a community listener (one listener may host several
// servers, and the path names none of them); others are unknown here.
StoredAttachment* ownAttachment(RequestContext& ctx)
{
    StoredAttachment* a = data(ctx).attachment(ctx.param(QStringLiteral("attachmentId")));
    if (!a)
        return nullptr;
    // "qor" is the space that the direct-message route gives its slots; in the other slots the
    // space is a server id. The test is needed because the confirm and download routes are
    // registered for both kinds of listener.
    if (ctx.listener.kind != Backend::Community)
        return a->space == QLatin1String("qor") ? a : nullptr;
    // The whole && chain is the condition of the ?:, so the global space is ruled out before the
    // space is looked up as a server id.
    return a->space != QLatin1String("qor") && ctx.world().listenerIdOf(a->space) == ctx.listener.id ? a : nullptr;
}

// Whether the user may download the attachment: its uploader, a member of its server, or a
// member of its direct-message channel.
bool maySee(RequestContext& ctx, const StoredAttachment& a)
{
    // Tested first, so uploaders can still download their own file after leaving the server or
    // channel.
    if (a.ownerId == ctx.userId)
        return true;
    // The space decides how the ids are read: here channelId names a direct-message channel, while
    // below the space itself is the server id. A channel or server that no longer exists gives
    // false.
    if (a.space == QLatin1String("qor")) {
        const DmChannelRecord* channel = ctx.world().part<DmData>().channel(a.channelId);
        return channel && channel->hasMember(ctx.userId);
    }
    const CommunityServer* server = ctx.world().server(a.space);
    return server && server->memberIds.contains(ctx.userId);
}

}  // namespace

// The routes move one record along: init creates it, the storage PUT sets received and "uploaded",
// confirm sets "ready", and only then does download hand out a "get" address. A step taken too
// early is answered with 409.
void registerAttachmentRoutes(Router& router)
{
    router.add(Backend::Community, "POST", QStringLiteral("/api/v1/channels/:channelId/attachments/init"),
               Access::SignedIn, [](RequestContext& ctx) {
                   // The refusal has to be returned before access.channel is used below.
                   const ChannelAccess access = serverChannel(ctx, ctx.param(QStringLiteral("channelId")));
                   if (access.refusal)
                       return *access.refusal;
                   return initSlot(ctx, access.channel->serverId, access.channel->channelId);
               });
    router.add(Backend::Global, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/attachments/init"), Access::SignedIn,
               [](RequestContext& ctx) {
                   const DmChannelRecord* channel =
                       ctx.world().part<DmData>().channel(ctx.param(QStringLiteral("dmChannelId")));
                   // A channel that does not exist and one the user is not in get the same answer,
                   // so the reply does not reveal which ids exist.
                   if (!channel || !channel->hasMember(ctx.userId))
                       return Reply::notFound(QStringLiteral("Unknown direct-message channel"), QStringLiteral("unknown_channel"));
                   return initSlot(ctx, QStringLiteral("qor"), channel->dmChannelId);
               });
    router.add(Backend::Any, "POST", QStringLiteral("/api/v1/attachments/:attachmentId/confirm"), Access::SignedIn,
               [](RequestContext& ctx) {
                   StoredAttachment* a = ownAttachment(ctx);
                   if (!a || a->ownerId != ctx.userId)
                       return Reply::notFound(QStringLiteral("Unknown attachment"), QStringLiteral("unknown_attachment"));
                   // The flag is tested rather than the bytes, so an empty file announced with
                   // size 0 can be confirmed once its PUT has arrived.
                   if (!a->received)
                       return Reply::error(409, QStringLiteral("Nothing was uploaded yet"), QStringLiteral("upload_missing"));
                   // There is no scanner here: a confirmed upload is ready at once.
                   a->status = QStringLiteral("ready");
                   return Reply::json(QJsonObject{{QStringLiteral("status"), a->status}});
               });
    router.add(Backend::Any, "GET", QStringLiteral("/api/v1/attachments/:attachmentId/download"), Access::SignedIn,
               [](RequestContext& ctx) {
                   StoredAttachment* a = ownAttachment(ctx);
                   if (!a || !maySee(ctx, *a))
                       return Reply::notFound(QStringLiteral("Unknown attachment"), QStringLiteral("unknown_attachment"));
                   if (a->status != QLatin1String("ready"))
                       return Reply::error(409, QStringLiteral("The attachment is still being processed"),
                                           QStringLiteral("attachment_not_ready"));
                   return Reply::json(QJsonObject{
                       {QStringLiteral("url"), storageUrl(ctx, *a, QStringLiteral("get"), downloadLifetimeSeconds)}});
               });

    // The storage itself: signed addresses, no bearer.
    router.add(Backend::Any, "PUT", QStringLiteral("/_storage/:attachmentId"), Access::Public, [](RequestContext& ctx) {
        // No user is known here, so the signature alone grants access. The record must be found
        // first because the key is its own secret; an unknown id gets the same 403 as a bad
        // signature.
        StoredAttachment* a = data(ctx).attachment(ctx.param(QStringLiteral("attachmentId")));
        if (!a || !validSignature(ctx, *a, QStringLiteral("put")))
            return Reply::forbidden(QStringLiteral("Signature does not match"), QStringLiteral("signature_mismatch"));
        // The body must match the announced size exactly. As initSlot has already held that size
        // to the upload limit, the limit needs no second check here.
        if (ctx.body.size() != a->sizeBytes)
            return Reply::error(400, QStringLiteral("The body does not have the announced size"), QStringLiteral("size_mismatch"));
        a->bytes = ctx.body;
        a->received = true;
        // A repeated PUT, possible while the address is valid, replaces the bytes and takes a
        // "ready" attachment back to "uploaded", so it must be confirmed again before download
        // gives out new addresses.
        a->status = QStringLiteral("uploaded");
        return Reply::empty(200);
    });
    router.add(Backend::Any, "GET", QStringLiteral("/_storage/:attachmentId"), Access::Public, [](RequestContext& ctx) {
        StoredAttachment* a = data(ctx).attachment(ctx.param(QStringLiteral("attachmentId")));
        if (!a || !validSignature(ctx, *a, QStringLiteral("get")))
            return Reply::forbidden(QStringLiteral("Signature does not match"), QStringLiteral("signature_mismatch"));
        // The status is not looked at here, because "get" addresses are signed only in the
        // download route, after its check for "ready".
        return rangedBytes(ctx, a->bytes, a->contentType.toUtf8());
    });
}

}  // namespace ch::devservice
