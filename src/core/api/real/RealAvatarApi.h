/*
 * Declares the avatar upload, which holds its own guarded client and reports progress through a
 * callback.
 */
#pragma once

#include "core/api/AvatarApi.h"
#include "core/api/GuardedHttpClient.h"

namespace ch {

class RealAvatarApi final : public AvatarApi {
public:
    explicit RealAvatarApi(GuardedHttpClient global);

    QCoro::Task<AvatarUploadResult> uploadAvatar(QByteArray bytes, ProgressCallback onSendProgress) override;

private:
    GuardedHttpClient global_;
};

} // namespace ch
