/*
 * Defines the user record and how QML sees it. One field table drives the record macros, which
 * supply the stored members, the JSON reading and copyWith, while the Q_PROPERTY list selects what
 * QML may read. Plain fields are exposed through their accessors directly; optional fields and the
 * status go through small private converters. The voice limit is not a field but is computed from
 * limits at each read.
 */
#pragma once

#include "models/Record.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// Presence or chosen status of a user.
CH_ENUM(UserStatus, online, idle, dnd, offline, invisible);

// Each row gives the type, the accessor name, the JSON key and the rule for an absent value. A row
// named userId yields userId() and m_userId. Row order matters: UserIdentity::toUser calls
// copyWith with designated initialisers (avatarThumbUrl, avatarHash, status), which C++ accepts
// only in declaration order. The upload default is 25 * 1024 * 1024 = 26 214 400 bytes.
#define CH_USER_FIELDS(F)                                                                       \
    F(QString, userId, "user_id", required)                                                     \
    F(QString, globalHandle, "global_handle", required)                                         \
    F(QString, email, "email", orEmpty)                                                         \
    F(std::optional<QString>, avatarUrl, "avatar_url", nullable)                                \
    F(std::optional<QString>, avatarThumbUrl, "avatar_thumb_url", nullable)                     \
    F(std::optional<QString>, avatarHash, "avatar_hash", nullable)                              \
    F(QString, displayName, "display_name", required)                                           \
    F(UserStatus, status, "status", orValue(UserStatus::offline))                               \
    F(std::optional<QString>, statusMessage, "status_message", nullable)                        \
    F(std::optional<DateTime>, createdAt, "created_at", nullable)                               \
    F(std::optional<DateTime>, updatedAt, "updated_at", nullable)                               \
    F(bool, isAdmin, "is_admin", orValue(false))                                                \
    F(QStringList, serverOrder, "server_order", orEmpty)                                        \
    F(QJsonArray, serverLayout, "server_layout", orEmpty)                                       \
    F(QString, dmPrivacy, "dm_privacy", orValue(QStringLiteral("everyone")))                    \
    F(QString, groupAddPrivacy, "group_add_privacy", orValue(QStringLiteral("everyone")))       \
    F(bool, emojiRarityOptOut, "emoji_rarity_opt_out", orValue(false))                          \
    F(QJsonObject, limits, "limits", orEmpty)                                                   \
    F(qint64, maxUploadBytes, "max_upload_bytes", orValue(qint64(26'214'400)))                  \
    F(bool, isBanned, "is_banned", orValue(false))

// Any user's account and profile; also the signed-in account.
class User {
    // A gadget has no change signals, hence CONSTANT throughout: QML sees a changed user when it
    // is given a new value. A new row in the field table does not reach QML until it gets a
    // property here; createdAt, updatedAt, serverLayout and limits have none.
    Q_GADGET
    QML_VALUE_TYPE(user)
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QString globalHandle READ globalHandle CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QVariant avatarUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(QVariant avatarThumbUrl READ qmlAvatarThumbUrl CONSTANT)
    Q_PROPERTY(QVariant avatarHash READ qmlAvatarHash CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString status READ qmlStatus CONSTANT)
    Q_PROPERTY(QVariant statusMessage READ qmlStatusMessage CONSTANT)
    Q_PROPERTY(bool isAdmin READ isAdmin CONSTANT)
    Q_PROPERTY(QStringList serverOrder READ serverOrder CONSTANT)
    Q_PROPERTY(QString dmPrivacy READ dmPrivacy CONSTANT)
    Q_PROPERTY(QString groupAddPrivacy READ groupAddPrivacy CONSTANT)
    Q_PROPERTY(bool emojiRarityOptOut READ emojiRarityOptOut CONSTANT)
    Q_PROPERTY(qint64 maxUploadBytes READ maxUploadBytes CONSTANT)
    Q_PROPERTY(qint64 maxVoiceMs READ maxVoiceMs CONSTANT)
    Q_PROPERTY(bool isBanned READ isBanned CONSTANT)
    CH_RECORD(User, CH_USER_FIELDS)
    CH_RECORD_COPY(User, CH_USER_FIELDS)

    User() = default;
    // Every other field gets the reader's default.
    User(QString userId, QString globalHandle, QString displayName);

    // The longest voice message the user may record: "max_voice_ms" of the limits, else 60 s.
    qint64 maxVoiceMs() const;

private:
    // An absent optional becomes an invalid QVariant, which QML reads as undefined. A present but
    // empty text stays an empty string, so the two remain distinguishable.
    QVariant qmlAvatarUrl() const { return m_avatarUrl ? QVariant(*m_avatarUrl) : QVariant(); }
    QVariant qmlAvatarThumbUrl() const { return m_avatarThumbUrl ? QVariant(*m_avatarThumbUrl) : QVariant(); }
    QVariant qmlAvatarHash() const { return m_avatarHash ? QVariant(*m_avatarHash) : QVariant(); }
    QVariant qmlStatusMessage() const { return m_statusMessage ? QVariant(*m_statusMessage) : QVariant(); }
    // QML gets the status as text, so its bindings do not depend on the numeric values of
    // UserStatus.
    QString qmlStatus() const { return enumNameString(m_status); }
};

} // namespace ch
