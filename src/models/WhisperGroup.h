#pragma once

#include "models/Record.h"
#include "models/Whisper.h"

namespace ch {

#define CH_WHISPER_GROUP_FIELDS(F)                                                              \
    F(QString, groupId, "group_id", required)                                                   \
    F(QString, name, "name", required)                                                          \
    F(QString, targetType, "target_type", orValue(QStringLiteral("users")))                     \
    F(QStringList, targetChannelIds, "target_channel_ids", orEmpty)                             \
    F(qint64, position, "position", orValue(qint64(0)))                                         \
    F(QList<WhisperGroupMemberRef>, members, "members", orEmpty)

// A whisper group of a voice server: a named push-to-talk target, either a set of users
// (targetType "users", the members) or channels (targetChannelIds). Read only: its members
// are plain records without a JSON form of their own.
class WhisperGroup {
    CH_VALUE_RECORD(WhisperGroup, CH_WHISPER_GROUP_FIELDS)
    CH_RECORD_READER(WhisperGroup)
    CH_RECORD_COPY(WhisperGroup, CH_WHISPER_GROUP_FIELDS)
};

} // namespace ch
