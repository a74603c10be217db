#pragma once

// What other features ask of server voice, without linking it.

#include "core/state/ProviderContainer.h"
#include "core/voice/VoiceSettings.h"
#include "features/common/FeatureContract.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace ch {

// Whether the user is connected to a server voice channel; false while voice has not started
// (asking never starts it).
using ServerVoiceConnected = std::function<bool()>;

inline const Provider<ServerVoiceConnected> serverVoiceConnectedProvider{
    "serverVoiceConnectedProvider", [](Ref&) -> ServerVoiceConnected { unwiredContract("serverVoiceConnectedProvider"); }};

// Joins a server voice channel; a failed join shows its error in the voice state.
using JoinServerVoice = std::function<void(const QString& serverId, const QString& channelId)>;

inline const Provider<JoinServerVoice> joinServerVoiceProvider{
    "joinServerVoiceProvider", [](Ref&) -> JoinServerVoice { unwiredContract("joinServerVoiceProvider"); }};

// Leaves server voice (nothing when not connected).
using LeaveServerVoice = std::function<QCoro::Task<void>()>;

inline const Provider<LeaveServerVoice> leaveServerVoiceProvider{
    "leaveServerVoiceProvider", [](Ref&) -> LeaveServerVoice { unwiredContract("leaveServerVoiceProvider"); }};

// The user's voice settings (devices, input mode, processing), as the voice settings store holds them.
inline const Provider<VoiceSettings> sharedVoiceSettingsProvider{
    "sharedVoiceSettingsProvider", [](Ref&) -> VoiceSettings { unwiredContract("sharedVoiceSettingsProvider"); }};

// Forgets the chosen input device (it went away), so that the system default is used.
using ForgetInputDevice = std::function<void()>;

inline const Provider<ForgetInputDevice> forgetInputDeviceProvider{
    "forgetInputDeviceProvider", [](Ref&) -> ForgetInputDevice { unwiredContract("forgetInputDeviceProvider"); }};

// ---- what server voice reads of a direct-message call ----

enum class VoiceSessionKind { server, dm };

// What views that only need "is there a call, and how are the own controls" read: built from
// server voice when it is connecting or connected, else from a running direct-message call.
struct VoiceSessionView {
    VoiceSessionKind kind = VoiceSessionKind::server;
    bool connecting = false;
    bool calling = false;
    bool selfMuted = false;
    bool selfDeafened = false;
    bool cameraOn = false;
    bool screensharing = false;
    bool operator==(const VoiceSessionView&) const = default;
};

// The view of a running direct-message call, or none while its phase is idle. The call feature
// supplies it; without it there is no call.
inline const Provider<std::optional<VoiceSessionView>> dmCallSessionViewProvider{
    "dmCallSessionViewProvider", [](Ref&) { return std::optional<VoiceSessionView>(); }};

// Ends a running direct-message call when server voice connects (one call at a time). The call
// feature supplies it; without it there is no call to end.
inline const Provider<std::function<void()>> endDmCallForServerVoiceProvider{
    "endDmCallForServerVoiceProvider", [](Ref&) { return std::function<void()>{}; }};

} // namespace ch
