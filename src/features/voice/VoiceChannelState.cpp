/*
 * Builds the next voice state as a changed copy and leaves the old one untouched. For nearly all
 * fields an empty change means "keep", so emptying one takes a separate clear flag.
 */
#include "features/voice/VoiceChannelState.h"

namespace ch {

namespace {

template <class T>
void keepOr(T& target, const std::optional<T>& change)
{
    if (change)
        target = *change;
}

// For fields that are optional in the state itself: an empty change keeps the old value instead of
// erasing it.
template <class T>
void keepOr(std::optional<T>& target, const std::optional<T>& change)
{
    if (change)
        target = change;
}

} // namespace

const VoiceChannelState& VoiceChannelState::initial()
{
    static const VoiceChannelState state;
    return state;
}

VoiceChannelState VoiceChannelState::copyWith(const VoiceStateChange& c) const
{
    VoiceChannelState out = *this;
    keepOr(out.channelId, c.channelId);
    keepOr(out.serverId, c.serverId);
    keepOr(out.connecting, c.connecting);
    keepOr(out.connected, c.connected);
    keepOr(out.selfMuted, c.selfMuted);
    keepOr(out.selfDeafened, c.selfDeafened);
    keepOr(out.micTestActive, c.micTestActive);
    keepOr(out.mutedBeforeDeafen, c.mutedBeforeDeafen);
    keepOr(out.participants, c.participants);
    // Assigned without keepOr: an error lasts only until the next copyWith that does not pass it
    // again.
    out.error = c.error;
    keepOr(out.connectionQuality, c.connectionQuality);
    keepOr(out.whisperActive, c.whisperActive);
    // A fresh object, so earlier states that share the old session pointer keep their values.
    if (c.whisperSession)
        out.whisperSession = std::make_shared<const WhisperSessionState>(*c.whisperSession);
    keepOr(out.incomingWhisperFrom, c.incomingWhisperFrom);
    keepOr(out.incomingWhisperName, c.incomingWhisperName);
    keepOr(out.incomingWhisperChannel, c.incomingWhisperChannel);
    keepOr(out.selfScreensharing, c.selfScreensharing);
    keepOr(out.activeScreenshareQuality, c.activeScreenshareQuality);
    // The clear flags come after the assignments, so clearing wins when a change carries both.
    if (c.clearMutedBeforeDeafen)
        out.mutedBeforeDeafen.reset();
    if (c.clearWhisperSession)
        out.whisperSession.reset();
    if (c.clearIncomingWhisper) {
        out.incomingWhisperFrom.reset();
        out.incomingWhisperName.reset();
        out.incomingWhisperChannel.reset();
    }
    if (c.clearActiveScreenshareQuality)
        out.activeScreenshareQuality.reset();
    return out;
}

} // namespace ch
