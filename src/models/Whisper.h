#pragma once

#include "models/Record.h"

namespace ch {

#define CH_WHISPER_SESSION_STATE_FIELDS(F)                                                      \
    F(QString, token, "token", required)                                                        \
    F(QString, url, "url", required)

// The media-room credentials of a whisper session (plain record). The answer must also carry
// "session_id" and "room_name" as texts, and "online_target_ids" as a list of texts or not at
// all; those are checked and not kept. The token is a credential: keep it out of log lines (no
// PlainRef alias, whose text form would print it).
class WhisperSessionState {
    CH_PLAIN_RECORD(WhisperSessionState, CH_WHISPER_SESSION_STATE_FIELDS)

    template <class In>
    static WhisperSessionState read(const typename In::Object& o);
    static WhisperSessionState fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static WhisperSessionState fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }
};

#define CH_WHISPER_GROUP_MEMBER_FIELDS(F) F(QString, targetUserId, "target_user_id", required)

// One member of a whisper group (plain record): the user whispered to. A "position", where
// present, must be a number; it is not kept.
class WhisperGroupMember {
    CH_PLAIN_RECORD(WhisperGroupMember, CH_WHISPER_GROUP_MEMBER_FIELDS)

    template <class In>
    static WhisperGroupMember read(const typename In::Object& o);
    static WhisperGroupMember fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static WhisperGroupMember fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }
};
using WhisperGroupMemberRef = PlainRef<WhisperGroupMember>;
CH_PLAIN_REF_READER(WhisperGroupMember)

} // namespace ch
