/*
 * Reads whisper answers in two passes over the same object. The first pass builds a wire record
 * with the full set of expected keys, the second fills the smaller public record. Both work for Qt
 * and simdjson input through the In parameter.
 */
#include "models/Whisper.h"

namespace ch {

// The answer objects as they come, with the keys that are checked and not kept.
namespace {
namespace wire {

#define CH_WHISPER_SESSION_STATE_WIRE(F)                                                        \
    F(QString, sessionId, "session_id", required)                                               \
    F(QString, roomName, "room_name", required)                                                 \
    F(QString, token, "token", required)                                                        \
    F(QString, url, "url", required)                                                            \
    F(QStringList, onlineTargetIds, "online_target_ids", orEmpty)

// Shares its name with the public class in ch; the wire namespace keeps them apart, so the
// qualifier in read() matters.
class WhisperSessionState {
    CH_RECORD(WhisperSessionState, CH_WHISPER_SESSION_STATE_WIRE)
};

#define CH_WHISPER_GROUP_MEMBER_WIRE(F)                                                         \
    F(QString, targetUserId, "target_user_id", required)                                        \
    F(std::optional<qint64>, position, "position", nullable)

class WhisperGroupMember {
    CH_RECORD(WhisperGroupMember, CH_WHISPER_GROUP_MEMBER_WIRE)
};

} // namespace wire
} // namespace

// The wire record is discarded at once; it is read so that a bad session_id, room_name or
// online_target_ids fails the whole answer.
template <class In>
WhisperSessionState WhisperSessionState::read(const typename In::Object& o) {
    (void)detail::readRecord<wire::WhisperSessionState, In>(o);
    return readFields<In>(o);
}
// The template body lives in this source file while the header's inline fromJson overloads call
// both forms, so without these instantiations other translation units would not link.
template WhisperSessionState WhisperSessionState::read<QtIn>(const QtIn::Object&);
template WhisperSessionState WhisperSessionState::read<SimdIn>(const SimdIn::Object&);

template <class In>
WhisperGroupMember WhisperGroupMember::read(const typename In::Object& o) {
    (void)detail::readRecord<wire::WhisperGroupMember, In>(o);
    // Fills targetUserId alone; position was checked by the pass before.
    return readFields<In>(o);
}
template WhisperGroupMember WhisperGroupMember::read<QtIn>(const QtIn::Object&);
template WhisperGroupMember WhisperGroupMember::read<SimdIn>(const SimdIn::Object&);

} // namespace ch
