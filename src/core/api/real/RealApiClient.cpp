/*
 * Builds three HTTP clients and hands them out, raw or guarded, to one API object per area. Each
 * factory method returns a new object owned by the caller. The calls at the end need no area
 * object: they go straight through qor() or cs(), two wrappers made on first use and then kept.
 * Call and diagnostics requests use the global client, while translation and embed images choose
 * the client by the isDm flag.
 */
#include "core/api/real/RealApiClient.h"

#include "core/api/ApiPath.h"
#include "core/api/real/AnswerReading.h"
#include "core/api/real/RealAuthApi.h"
#include "core/api/real/RealServerApi.h"
#include "core/api/real/RealChannelApi.h"
#include "core/api/real/RealMessageApi.h"
#include "core/api/real/RealDmApi.h"
#include "core/api/real/RealFriendApi.h"
#include "core/api/real/RealForumApi.h"
#include "core/api/real/RealMentionApi.h"
#include "core/api/real/RealAttachmentApi.h"
#include "core/api/real/RealAvatarApi.h"
#include "core/api/real/RealReportApi.h"
#include "core/api/real/RealAdminApi.h"
#include "core/api/real/RealSoundboardApi.h"
#include "core/api/real/RealWhisperApi.h"

#include <QJsonArray>

namespace ch {
namespace {

// Base of the four call routes below; the channel id and the action are added by apiPath.
const QString dmsPath = QStringLiteral("/api/v1/dms");

// Turns a diagnostics answer into a number of accepted items. With a fallback of 5, status 204
// gives 0, a body with accepted 3 gives 3, and a body that isn't a JSON object gives 5, since
// toObject() is then empty.
int acceptedCount(const HttpResponse& response, int fallback)
{
    // A 204 has no body, so without this check the fallback would be returned as if everything had
    // been accepted.
    if (response.statusCode == 204)
        return 0;
    // A count with a fraction counts its whole part; an answer without a count, the fallback.
    return int(answers::integerOr(response.data.toObject(), QStringLiteral("accepted"), fallback));
}

} // namespace

// The initializers run in the order the members are declared, so resolver_ must stay declared
// before cs_. By the time cs_ is built the parameter has been moved from, which is why the member
// is passed. The community-server client gets an empty base URL because the resolver supplies it.
RealApiClient::RealApiClient(ProviderContainer& container, BaseUrlResolver resolver, const QString& globalBaseUrl)
    : resolver_(std::move(resolver)),
      global_(HttpClientFactory::create(globalBaseUrl, container)),
      bareGlobal_(HttpClientFactory::create(globalBaseUrl, container, false)),
      cs_(HttpClientFactory::create(QString(), container, true, resolver_))
{
}

// Creates the wrapper on the first call and returns the same one afterwards, unlike
// guardedGlobal(), which makes a new one each time. The reference is valid as long as this object
// lives.
GuardedHttpClient& RealApiClient::qor()
{
    if (!qor_)
        qor_.emplace(global_);
    return *qor_;
}

GuardedHttpClient& RealApiClient::cs()
{
    if (!csGuarded_)
        csGuarded_.emplace(cs_);
    return *csGuarded_;
}

// Gets the clients themselves, not guarded wrappers, and is the one area that receives the bare
// client.
std::unique_ptr<AuthApi> RealApiClient::auth()
{
    return std::make_unique<RealAuthApi>(global_, bareGlobal_);
}

std::unique_ptr<ServerApi> RealApiClient::servers()
{
    return std::make_unique<RealServerApi>(guardedGlobal(), guardedCs(), resolver_);
}

std::unique_ptr<ChannelApi> RealApiClient::channels()
{
    return std::make_unique<RealChannelApi>(guardedCs());
}

std::unique_ptr<MessageApi> RealApiClient::messages()
{
    return std::make_unique<RealMessageApi>(guardedCs());
}

std::unique_ptr<DmApi> RealApiClient::dms()
{
    return std::make_unique<RealDmApi>(guardedGlobal());
}

std::unique_ptr<FriendApi> RealApiClient::friends()
{
    return std::make_unique<RealFriendApi>(guardedGlobal());
}

std::unique_ptr<ForumApi> RealApiClient::forum()
{
    return std::make_unique<RealForumApi>(guardedCs());
}

// Community-server wrapper first, global second, the reverse of servers(). Both have the same
// type, so a swap would compile and send requests to the wrong backend.
std::unique_ptr<MentionApi> RealApiClient::mentions()
{
    return std::make_unique<RealMentionApi>(guardedCs(), guardedGlobal());
}

// Takes both raw clients, community-server first.
std::unique_ptr<AttachmentApi> RealApiClient::attachments()
{
    return std::make_unique<RealAttachmentApi>(cs_, global_);
}

std::unique_ptr<AvatarApi> RealApiClient::avatar()
{
    return std::make_unique<RealAvatarApi>(guardedGlobal());
}

std::unique_ptr<ReportApi> RealApiClient::reports()
{
    return std::make_unique<RealReportApi>(guardedGlobal());
}

std::unique_ptr<AdminApi> RealApiClient::admin()
{
    return std::make_unique<RealAdminApi>(guardedGlobal());
}

std::unique_ptr<SoundboardApi> RealApiClient::soundboard()
{
    return std::make_unique<RealSoundboardApi>(guardedCs(), guardedGlobal());
}

std::unique_ptr<WhisperApi> RealApiClient::whisper()
{
    return std::make_unique<RealWhisperApi>(guardedCs());
}

// Busy can arrive in two ways: as status 409, or as status 200 with busy set to true in the body.
// Both give busyResult(); any other 200 body is read as call credentials.
QCoro::Task<CallStartResult> RealApiClient::startCall(QString dmChannelId)
{
    RequestOptions options;
    // 409 is listed so that it comes back as a response for the check below.
    options.acceptStatus = RequestOptions::acceptOnly({200, 409});
    const HttpResponse response = co_await qor().post(apiPath(dmsPath, dmChannelId, QStringLiteral("call")), {}, {}, options);
    if (response.statusCode == 409)
        co_return CallStartResult::busyResult();
    const QJsonObject body = response.data.toObject();
    // A missing or non-boolean busy value reads as false, so the call then counts as started.
    if (body.value(QStringLiteral("busy")).toBool())
        co_return CallStartResult::busyResult();
    co_return CallStartResult::started(CallCredentials::fromJson(body));
}

QCoro::Task<CallCredentials> RealApiClient::answerCall(QString dmChannelId)
{
    const HttpResponse response =
        co_await qor().post(apiPath(dmsPath, dmChannelId, QStringLiteral("call"), QStringLiteral("answer")));
    co_return CallCredentials::fromJson(response.data.toObject());
}

// The answer isn't read, but the await still matters: the task finishes after the request does,
// and an exception from it reaches the caller.
QCoro::Task<void> RealApiClient::declineCall(QString dmChannelId)
{
    co_await qor().post(apiPath(dmsPath, dmChannelId, QStringLiteral("call"), QStringLiteral("decline")));
}

QCoro::Task<void> RealApiClient::leaveCall(QString dmChannelId)
{
    co_await qor().post(apiPath(dmsPath, dmChannelId, QStringLiteral("call"), QStringLiteral("leave")));
}

// One flag picks both route and client, and the two must agree: a direct message goes to the dm
// route through qor(), any other message through cs().
QCoro::Task<TranslationResult> RealApiClient::translateMessage(bool isDm, QString messageId, QString to)
{
    const HttpBody body = HttpBody::json(QJsonObject{{QStringLiteral("to"), to}});
    const QString prefix = isDm ? QStringLiteral("/api/v1/dm/messages") : QStringLiteral("/api/v1/messages");
    const QString path = apiPath(prefix, messageId, QStringLiteral("translate"));
    const HttpResponse response = co_await (isDm ? qor() : cs()).post(path, body);
    co_return TranslationResult::fromJson(response.data.toObject());
}

// Yields an empty string when the answer has no url string, so callers should check for that.
QCoro::Task<QString> RealApiClient::embedImageUrl(QString embedId, bool isDm)
{
    const QString prefix = isDm ? QStringLiteral("/api/v1/dm/embeds") : QStringLiteral("/api/v1/embeds");
    const QString path = apiPath(prefix, embedId, QStringLiteral("image"));
    const HttpResponse response = co_await (isDm ? qor() : cs()).get(path);
    co_return response.data.toObject().value(QStringLiteral("url")).toString();
}

// An empty list returns 0 without sending a request.
QCoro::Task<int> RealApiClient::postClientErrors(QList<ClientError> events)
{
    if (events.isEmpty())
        co_return 0;
    // Each report in its own key order, so the body is written by hand around them.
    QByteArray body = "{\"events\":[";
    // The comma goes before every item but the first, so two reports a and b give
    // {"events":[a,b]}. Going through QJsonObject instead would sort the keys of each report.
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (i > 0)
            body += ',';
        body += events[i].toJsonString();
    }
    body += "]}";
    const HttpResponse response =
        co_await qor().post(QStringLiteral("/api/v1/diagnostics/client-errors"), HttpBody::rawJson(body));
    // Without a count in the answer, all reports sent are taken as accepted.
    co_return acceptedCount(response, int(events.size()));
}

// One report is sent, so the fallback is 1; here the body is a QJsonObject because no key order
// has to be kept.
QCoro::Task<int> RealApiClient::postBatteryReport(QJsonObject report)
{
    const HttpResponse response =
        co_await qor().post(QStringLiteral("/api/v1/diagnostics/battery"), HttpBody::json(report));
    co_return acceptedCount(response, 1);
}

} // namespace ch
