/*
 * Uploads the picture as a one-part multipart form through the guarded global client and returns
 * the parsed answer.
 */
#include "core/api/real/RealAvatarApi.h"

#include "core/api/real/AnswerReading.h"

namespace ch {

RealAvatarApi::RealAvatarApi(GuardedHttpClient global)
    : global_(std::move(global))
{
}

QCoro::Task<AvatarUploadResult> RealAvatarApi::uploadAvatar(QByteArray bytes, ProgressCallback onSendProgress)
{
    // The part is labelled avatar.jpg and image/jpeg whatever the bytes are, so callers must pass
    // JPEG data.
    const HttpBody body = HttpBody::multipart(
        {MultipartField{QStringLiteral("file"), bytes, QStringLiteral("avatar.jpg"), QByteArrayLiteral("image/jpeg")}});
    const HttpResponse response =
        co_await global_.post(QStringLiteral("/api/v1/me/avatar"), body, {}, {}, std::move(onSendProgress));
    co_return AvatarUploadResult::fromJson(answers::object(response, QStringLiteral("AvatarUploadResult")));
}

} // namespace ch
