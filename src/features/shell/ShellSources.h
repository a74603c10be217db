#pragma once

#include "core/state/ProviderContainer.h"
#include "features/shell/ShellRules.h"

#include <functional>

namespace ch {

// Where the shell wrapper reads what it watches and calls what it changes, in one place: the
// server and channel state, the last visited channels, the layout preference.
struct ShellSources {
    // The inputs of the current state (the location is filled in by the caller).
    static ShellInputs read(ProviderContainer& container);
    // Subscribes `changed` to every provider the inputs come from.
    static std::vector<Subscription> watch(ProviderContainer& container, const std::function<void()>& changed);

    static void selectServer(ProviderContainer& container, const QString& serverId);
    static void clearSelection(ProviderContainer& container);
    static void loadChannels(ProviderContainer& container, const QString& serverId);
    static void loadChannelsUnlessShown(ProviderContainer& container, const QString& serverId);
    static void selectChannel(ProviderContainer& container, const QString& channelId);
    static void subscribeChannel(ProviderContainer& container, const QString& channelId);
    // Joins the server's voice channel (nothing when already in or joining it).
    static void joinVoice(ProviderContainer& container, const QString& serverId, const QString& channelId);
    static void recordVisit(ProviderContainer& container, const QString& serverId, const QString& channelId);
    static void deselectDm(ProviderContainer& container);
};

} // namespace ch
