#pragma once

#include "core/api/ApiClient.h"
#include "core/api/HttpClientFactory.h"
#include "core/api/SelectedCsUrl.h"

#include <memory>

namespace ch {

// The REST client over the two backends: the global client (bearer interceptor), the bare global
// client (no interceptor; the token refresh alone uses it) and the community-server client (the
// base-URL step, then the bearer interceptor), plus the guarded wrappers of the first and last.
class RealApiClient final : public ApiClient {
public:
    RealApiClient(ProviderContainer& container, BaseUrlResolver resolver, const QString& globalBaseUrl);

    const std::shared_ptr<HttpClient>& globalClient() const { return global_; }
    const std::shared_ptr<HttpClient>& bareGlobalClient() const { return bareGlobal_; }
    const std::shared_ptr<HttpClient>& csClient() const { return cs_; }
    const BaseUrlResolver& resolver() const { return resolver_; }
    // Guarded wrappers for area objects (each call a new wrapper over the same client).
    GuardedHttpClient guardedGlobal() const { return GuardedHttpClient(global_); }
    GuardedHttpClient guardedCs() const { return GuardedHttpClient(cs_); }

    std::unique_ptr<AuthApi> auth() override;
    std::unique_ptr<ServerApi> servers() override;
    std::unique_ptr<ChannelApi> channels() override;
    std::unique_ptr<MessageApi> messages() override;
    std::unique_ptr<DmApi> dms() override;
    std::unique_ptr<FriendApi> friends() override;
    std::unique_ptr<ForumApi> forum() override;
    std::unique_ptr<MentionApi> mentions() override;
    std::unique_ptr<AttachmentApi> attachments() override;
    std::unique_ptr<AvatarApi> avatar() override;
    std::unique_ptr<ReportApi> reports() override;
    std::unique_ptr<AdminApi> admin() override;
    std::unique_ptr<SoundboardApi> soundboard() override;
    std::unique_ptr<WhisperApi> whisper() override;

    QCoro::Task<CallStartResult> startCall(QString dmChannelId) override;
    QCoro::Task<CallCredentials> answerCall(QString dmChannelId) override;
    QCoro::Task<void> declineCall(QString dmChannelId) override;
    QCoro::Task<void> leaveCall(QString dmChannelId) override;
    QCoro::Task<TranslationResult> translateMessage(bool isDm, QString messageId, QString to) override;
    QCoro::Task<QString> embedImageUrl(QString embedId, bool isDm) override;
    QCoro::Task<int> postClientErrors(QList<ClientError> events) override;
    QCoro::Task<int> postBatteryReport(QJsonObject report) override;

private:
    GuardedHttpClient& qor();
    GuardedHttpClient& cs();

    BaseUrlResolver resolver_;
    std::shared_ptr<HttpClient> global_;
    std::shared_ptr<HttpClient> bareGlobal_;
    std::shared_ptr<HttpClient> cs_;
    std::optional<GuardedHttpClient> qor_;
    std::optional<GuardedHttpClient> csGuarded_;
};

inline const Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    "apiClientProvider", [](Ref& ref) -> std::shared_ptr<ApiClient> {
        ProviderContainer* container = &ref.container();
        return std::make_shared<RealApiClient>(
            *container, [container] { return activeCsBaseUrl(*container); }, globalServiceUrl().toString());
    }};

inline const Provider<std::shared_ptr<AttachmentApi>> attachmentApiProvider{
    "attachmentApiProvider", [](Ref& ref) -> std::shared_ptr<AttachmentApi> {
        return ref.watch(apiClientProvider)->attachments();
    }};

} // namespace ch
