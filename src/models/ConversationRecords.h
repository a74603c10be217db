#pragma once

// The small answer records of the conversation endpoints: message pages of direct messages,
// unread counts, upload slots and results, call credentials and translations.

#include "models/DateTime.h"
#include "models/Message.h"
#include "models/Record.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The unread state of one direct-message channel.
struct DmUnreadCount {
    int unreadCount = 0;

    bool operator==(const DmUnreadCount&) const = default;
};

// One page of direct messages, oldest or newest first as the service sent them, with the read
// marker of the other person.
struct DmMessagesPage {
    QList<Message> messages;
    std::optional<QString> partnerLastReadMessageId;
    std::optional<DateTime> partnerReadAt;

    bool operator==(const DmMessagesPage&) const = default;

    // "messages" (absent or null: none), "partner_last_read_message_id" (text or null) and
    // "partner_read_at" (a date; absent, null or unreadable: none). Throws DataError for a value
    // of the wrong type and for a message that cannot be read.
    static DmMessagesPage fromJson(const QJsonObject& o);
};

// An upload slot: the attachment's id and where its bytes go.
struct InitUploadResult {
    QString attachmentId;
    QString uploadUrl;

    bool operator==(const InitUploadResult&) const = default;

    // "attachment_id" and "upload_url" are required texts; "expires_at" must be a valid ISO-8601
    // date and time and is not kept. Throws DataError otherwise.
    static InitUploadResult fromJson(const QJsonObject& o);
};

#define CH_AVATAR_UPLOAD_RESULT_FIELDS(F)                                                       \
    F(QString, avatarUrl, "avatar_url", required)                                               \
    F(QString, avatarThumbUrl, "avatar_thumb_url", required)                                    \
    F(QString, avatarHash, "avatar_hash", required)

// The user's new avatar addresses and version after an avatar upload.
class AvatarUploadResult {
    CH_RECORD(AvatarUploadResult, CH_AVATAR_UPLOAD_RESULT_FIELDS)
};

// The media-room access of a direct-message call. The token is a credential: the text form
// leaves it out.
struct CallCredentials {
    QString room;
    QString url;
    QString token;

    bool operator==(const CallCredentials&) const = default;
    QString toString() const;

    // Each key missing or null reads as the empty text; a value of another type throws DataError.
    static CallCredentials fromJson(const QJsonObject& o);
};

// The outcome of starting a call: busy (the other side is in a call), or the credentials.
struct CallStartResult {
    bool busy = false;
    std::optional<CallCredentials> credentials;

    bool operator==(const CallStartResult&) const = default;

    static CallStartResult busyResult() { return {true, std::nullopt}; }
    static CallStartResult started(CallCredentials credentials) { return {false, std::move(credentials)}; }
};

// A machine translation of one message.
struct TranslationResult {
    QString translated;
    QString sourceLang = QStringLiteral("und");

    bool operator==(const TranslationResult&) const = default;

    // "translated" (absent: ""), "source_lang" (absent: "und"); "provider" must be text when
    // present and is not kept. Throws DataError for a value of the wrong type.
    static TranslationResult fromJson(const QJsonObject& o);
};

} // namespace ch
