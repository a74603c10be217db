#pragma once

#include "core/api/GuardedHttpClient.h"
#include "core/diagnostics/ClientError.h"

#include <QJsonObject>
#include <QList>

namespace ch {

// The result of starting a direct-message call: busy, or the call credentials of the answer.
struct StartCallResult {
    bool busy = false;
    QJsonObject credentials;
};

// The REST client. The area getters (auth, servers, channels, …) join it with their endpoints;
// the operations below are its own.
class ApiClient {
public:
    virtual ~ApiClient() = default;

    virtual QCoro::Task<StartCallResult> startCall(QString dmChannelId) = 0;
    virtual QCoro::Task<QJsonObject> answerCall(QString dmChannelId) = 0;
    virtual QCoro::Task<void> declineCall(QString dmChannelId) = 0;
    virtual QCoro::Task<void> leaveCall(QString dmChannelId) = 0;
    // The translation result object of the answer.
    virtual QCoro::Task<QJsonObject> translateMessage(bool isDm, QString messageId, QString to) = 0;
    // The "url" of the answer, or "" when the body is absent or lacks it.
    virtual QCoro::Task<QString> embedImageUrl(QString embedId, bool isDm) = 0;
    // The number of reports the service accepted.
    virtual QCoro::Task<int> postClientErrors(QList<ClientError> events) = 0;
    virtual QCoro::Task<int> postBatteryReport(QJsonObject report) = 0;
};

} // namespace ch
