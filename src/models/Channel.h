#pragma once

#include "models/QmlValue.h"
#include "models/Record.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The kind of a channel. An unknown kind fails the channel: there is no fallback kind.
CH_ENUM(ChannelType, text, voice, announcement, forum, board, separator);

#define CH_CHANNEL_FIELDS(F)                                                                    \
    F(QString, channelId, "channel_id", required)                                               \
    F(QString, serverId, "server_id", required)                                                 \
    F(std::optional<QString>, categoryId, "category_id", nullable)                              \
    F(ChannelType, type, "type", required)                                                      \
    F(QString, name, "name", required)                                                          \
    F(std::optional<QString>, topic, "topic", nullable)                                         \
    F(qint64, position, "position", required)                                                   \
    F(qint64, topLevelPosition, "top_level_position", orValue(qint64(0)))                       \
    F(qint64, slowmodeSeconds, "slowmode_seconds", orValue(qint64(0)))                          \
    F(bool, nsfw, "nsfw", orValue(false))                                                       \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(qint64, userLimit, "user_limit", orValue(qint64(0)))                                      \
    F(bool, passwordProtected, "password_protected", orValue(false))                            \
    F(std::optional<qint64>, maxUploadBytesOverride, "max_upload_bytes_override", nullable)     \
    F(std::optional<QStringList>, allowedCategoriesOverride, "allowed_categories_override", nullable) \
    F(qint64, permissionsVersion, "permissions_version", orValue(qint64(1)))                    \
    F(qint64, myPermissions, "my_permissions", orValue(qint64(0)))                              \
    F(qint64, unreadCount, "unread_count", orValue(qint64(0)))                                  \
    F(qint64, voiceBitrateKbps, "voice_bitrate_kbps", orValue(qint64(48)))                      \
    F(bool, voiceStereo, "voice_stereo", orValue(false))                                        \
    F(bool, voiceDtx, "voice_dtx", orValue(true))                                               \
    F(bool, voiceRed, "voice_red", orValue(false))                                              \
    F(std::optional<bool>, allowVoiceMessagesOverride, "allow_voice_messages_override", nullable)

// One channel of a community server: its place in the channel tree (position inside its
// category; topLevelPosition when categoryId holds no value), its voice settings, the upload and
// voice-message settings it overrides against its server, and the signed-in user's permission
// bits and unread count in it. allowedCategoriesOverride tells "no override" (no value) from
// "nothing allowed" (an empty list).
class Channel {
    Q_GADGET
    QML_VALUE_TYPE(channel)
    Q_PROPERTY(QString channelId READ channelId CONSTANT)
    Q_PROPERTY(QString serverId READ serverId CONSTANT)
    Q_PROPERTY(QVariant categoryId READ qmlCategoryId CONSTANT)
    Q_PROPERTY(QString type READ qmlType CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariant topic READ qmlTopic CONSTANT)
    Q_PROPERTY(qint64 position READ position CONSTANT)
    Q_PROPERTY(qint64 topLevelPosition READ topLevelPosition CONSTANT)
    Q_PROPERTY(qint64 slowmodeSeconds READ slowmodeSeconds CONSTANT)
    Q_PROPERTY(bool nsfw READ nsfw CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(qint64 userLimit READ userLimit CONSTANT)
    Q_PROPERTY(bool passwordProtected READ passwordProtected CONSTANT)
    Q_PROPERTY(QVariant maxUploadBytesOverride READ qmlMaxUploadBytesOverride CONSTANT)
    Q_PROPERTY(QVariant allowedCategoriesOverride READ qmlAllowedCategoriesOverride CONSTANT)
    Q_PROPERTY(qint64 permissionsVersion READ permissionsVersion CONSTANT)
    Q_PROPERTY(qint64 myPermissions READ myPermissions CONSTANT)
    Q_PROPERTY(qint64 unreadCount READ unreadCount CONSTANT)
    Q_PROPERTY(qint64 voiceBitrateKbps READ voiceBitrateKbps CONSTANT)
    Q_PROPERTY(bool voiceStereo READ voiceStereo CONSTANT)
    Q_PROPERTY(bool voiceDtx READ voiceDtx CONSTANT)
    Q_PROPERTY(bool voiceRed READ voiceRed CONSTANT)
    Q_PROPERTY(QVariant allowVoiceMessagesOverride READ qmlAllowVoiceMessagesOverride CONSTANT)
    CH_RECORD(Channel, CH_CHANNEL_FIELDS)
    CH_RECORD_COPY(Channel, CH_CHANNEL_FIELDS)

private:
    QVariant qmlCategoryId() const { return qml::value(m_categoryId); }
    QVariant qmlTopic() const { return qml::value(m_topic); }
    QVariant qmlMaxUploadBytesOverride() const { return qml::value(m_maxUploadBytesOverride); }
    QVariant qmlAllowedCategoriesOverride() const { return qml::value(m_allowedCategoriesOverride); }
    QVariant qmlAllowVoiceMessagesOverride() const { return qml::value(m_allowVoiceMessagesOverride); }
    QString qmlType() const { return enumNameString(m_type); }
    QDateTime qmlCreatedAt() const { return qml::value(m_createdAt); }
};

#define CH_CHANNEL_CATEGORY_FIELDS(F)                                                           \
    F(QString, categoryId, "category_id", required)                                             \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, name, "name", required)                                                          \
    F(qint64, position, "position", required)                                                   \
    F(std::optional<QString>, parentCategoryId, "parent_category_id", nullable)

// One category of the channel tree; position is its place among the top-level entries. The
// parent id is kept and written back; the tree does not nest categories by it.
class ChannelCategory {
    Q_GADGET
    QML_VALUE_TYPE(channelCategory)
    Q_PROPERTY(QString categoryId READ categoryId CONSTANT)
    Q_PROPERTY(QString serverId READ serverId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(qint64 position READ position CONSTANT)
    Q_PROPERTY(QVariant parentCategoryId READ qmlParentCategoryId CONSTANT)
    CH_RECORD(ChannelCategory, CH_CHANNEL_CATEGORY_FIELDS)
    CH_RECORD_COPY(ChannelCategory, CH_CHANNEL_CATEGORY_FIELDS)

private:
    QVariant qmlParentCategoryId() const { return qml::value(m_parentCategoryId); }
};

#define CH_CHANNEL_OVERRIDE_FIELDS(F)                                                           \
    F(QString, subjectType, "subject_type", required)                                           \
    F(QString, subjectId, "subject_id", required)                                               \
    F(qint64, allow, "allow", required)                                                         \
    F(qint64, deny, "deny", required)

// The permission bits granted (allow) and taken (deny) for one subject on a channel or a
// category. Its JSON form is one element of the "overrides" of an override update.
class ChannelOverride {
    CH_RECORD(ChannelOverride, CH_CHANNEL_OVERRIDE_FIELDS)

    ChannelOverride() = default;
    ChannelOverride(QString subjectType, QString subjectId, qint64 allow, qint64 deny);
};

} // namespace ch
