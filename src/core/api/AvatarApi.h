#pragma once

#include "core/api/Transport.h"
#include "models/ConversationRecords.h"

#include <QByteArray>
#include <QCoroTask>

namespace ch {

// The avatar area of the REST client, on the global service. Failures arrive as ApiError kinds.
class AvatarApi {
public:
    virtual ~AvatarApi() = default;

    // Uploads the encoded image as the user's avatar, labelled "avatar.jpg" / image/jpeg (the
    // caller encodes JPEG). `onSendProgress` gets (bytes sent, bytes total) while it goes out.
    virtual QCoro::Task<AvatarUploadResult> uploadAvatar(QByteArray bytes, ProgressCallback onSendProgress = {}) = 0;
};

} // namespace ch
