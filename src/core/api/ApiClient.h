#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/api/AuthApi.h"
#include "core/api/ServerApi.h"
#include "core/api/ChannelApi.h"
#include "core/api/MessageApi.h"
#include "core/api/DmApi.h"
#include "core/api/FriendApi.h"
#include "core/api/ForumApi.h"
#include "core/api/MentionApi.h"
#include "core/api/AttachmentApi.h"
#include "core/api/AvatarApi.h"
#include "core/api/ReportApi.h"
#include "core/api/AdminApi.h"
#include "core/api/SoundboardApi.h"
#include "core/api/WhisperApi.h"
#include "core/diagnostics/ClientError.h"
#include "models/ConversationRecords.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace ch {

// The REST client. The area getters (auth, servers, channels, …) join it with their endpoints;
// the operations below are its own.
class ApiClient {
public:
    virtual ~ApiClient() = default;

    // A new area object on every call, over the same clients.
    virtual std::unique_ptr<AuthApi> auth() = 0;
    virtual std::unique_ptr<ServerApi> servers() = 0;
    virtual std::unique_ptr<ChannelApi> channels() = 0;
    virtual std::unique_ptr<MessageApi> messages() = 0;
    virtual std::unique_ptr<DmApi> dms() = 0;
    virtual std::unique_ptr<FriendApi> friends() = 0;
    virtual std::unique_ptr<ForumApi> forum() = 0;
    virtual std::unique_ptr<MentionApi> mentions() = 0;
    virtual std::unique_ptr<AttachmentApi> attachments() = 0;
    virtual std::unique_ptr<AvatarApi> avatar() = 0;
    virtual std::unique_ptr<ReportApi> reports() = 0;
    virtual std::unique_ptr<AdminApi> admin() = 0;
    virtual std::unique_ptr<SoundboardApi> soundboard() = 0;
    virtual std::unique_ptr<WhisperApi> whisper() = 0;

    // Direct-message calls, on the global service. Failures arrive as ApiError kinds.
    // 200 and 409 are both answers: 409, or "busy": true, gives the busy result.
    virtual QCoro::Task<CallStartResult> startCall(QString dmChannelId) = 0;
    // An answer without a body gives credentials of three empty texts.
    virtual QCoro::Task<CallCredentials> answerCall(QString dmChannelId) = 0;
    virtual QCoro::Task<void> declineCall(QString dmChannelId) = 0;
    virtual QCoro::Task<void> leaveCall(QString dmChannelId) = 0;
    // A direct message on the global service, a channel message on the selected community
    // server. An answer without a body gives an empty translation of language "und".
    virtual QCoro::Task<TranslationResult> translateMessage(bool isDm, QString messageId, QString to) = 0;
    // The "url" of the answer, or "" when the body is absent or lacks it.
    virtual QCoro::Task<QString> embedImageUrl(QString embedId, bool isDm) = 0;
    // The number of reports the service accepted.
    virtual QCoro::Task<int> postClientErrors(QList<ClientError> events) = 0;
    virtual QCoro::Task<int> postBatteryReport(QJsonObject report) = 0;
};

} // namespace ch
