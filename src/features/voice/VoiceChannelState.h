#pragma once

#include "core/media/ScreenshareDebugStats.h"
#include "models/Record.h"
#include "models/Whisper.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

#define CH_VOICE_PARTICIPANT_FIELDS(F)                                                          \
    F(QString, userId, "user_id", required)                                                     \
    F(bool, muted, "muted", orValue(false))                                                     \
    F(bool, deafened, "deafened", orValue(false))                                               \
    F(bool, speaking, "speaking", orValue(false))                                               \
    F(bool, video, "video", orValue(false))                                                     \
    F(bool, screenshare, "screenshare", orValue(false))                                         \
    F(bool, micLive, "micLive", orValue(false))                                                 \
    F(bool, serverMuted, "server_muted", orValue(false))                                        \
    F(bool, serverDeafened, "server_deafened", orValue(false))

// One person of a voice channel's roster as the community server's gateway reports it, with what
// the media room knows locally (who speaks, whose microphone is live) merged in. A truth value
// that is missing or null reads as false; one of another JSON type fails the whole read.
class VoiceParticipant {
    CH_RECORD(VoiceParticipant, CH_VOICE_PARTICIPANT_FIELDS)
    CH_RECORD_COPY(VoiceParticipant, CH_VOICE_PARTICIPANT_FIELDS)

    VoiceParticipant() = default;
    explicit VoiceParticipant(QString userId) : m_userId(std::move(userId)) {}
};

// The screen share's parameters (preset and source) while the user shares.
using ScreenshareQuality = media::ScreenShareRequest;

// A change of the voice state. A field left empty keeps its value (so these can set but never
// clear); `error` is the exception: the copy carries exactly the error given here, so every copy
// that names none drops the stored one. The clear flags empty their field whatever else is given.
struct VoiceStateChange {
    std::optional<QString> channelId{};
    std::optional<QString> serverId{};
    std::optional<bool> connecting{};
    std::optional<bool> connected{};
    std::optional<bool> selfMuted{};
    std::optional<bool> selfDeafened{};
    std::optional<bool> micTestActive{};
    std::optional<bool> mutedBeforeDeafen{};
    std::optional<QList<VoiceParticipant>> participants{};
    std::optional<QString> error{};
    std::optional<QString> connectionQuality{};
    std::optional<bool> whisperActive{};
    std::optional<WhisperSessionState> whisperSession{};
    std::optional<QString> incomingWhisperFrom{};
    std::optional<QString> incomingWhisperName{};
    std::optional<QString> incomingWhisperChannel{};
    std::optional<bool> selfScreensharing{};
    std::optional<ScreenshareQuality> activeScreenshareQuality{};
    bool clearMutedBeforeDeafen = false;
    bool clearWhisperSession = false;
    bool clearIncomingWhisper = false;
    bool clearActiveScreenshareQuality = false;
};

// The one server voice session: where the user is joining or connected, the own microphone,
// headset, test, whisper and screen-share state, the channel's roster and the connection's
// quality. Only the voice state machine makes new ones.
struct VoiceChannelState {
    std::optional<QString> channelId;
    std::optional<QString> serverId;
    bool connecting = false;
    bool connected = false;
    bool selfMuted = false;
    bool selfDeafened = false;
    bool micTestActive = false;
    std::optional<bool> mutedBeforeDeafen;
    QList<VoiceParticipant> participants;
    std::optional<QString> error;
    QString connectionQuality = QStringLiteral("unknown");
    bool whisperActive = false;
    // Shared: the whisper credentials are a plain record, held by identity.
    std::shared_ptr<const WhisperSessionState> whisperSession;
    std::optional<QString> incomingWhisperFrom;
    std::optional<QString> incomingWhisperName;
    std::optional<QString> incomingWhisperChannel;
    bool selfScreensharing = false;
    std::optional<ScreenshareQuality> activeScreenshareQuality;

    // The state before any join and after every leave.
    static const VoiceChannelState& initial();

    VoiceChannelState copyWith(const VoiceStateChange& change) const;
    // Equal field by field (the whisper session by identity).
    bool operator==(const VoiceChannelState&) const = default;
};

} // namespace ch
