/*
 * Connects the shell's rules to the application's providers. read() copies the current state into
 * a plain ShellInputs, and watch() calls back when a source of it changes, without passing the new
 * state, so the callback has to read again. The remaining functions pass the shell's decisions on
 * to notifiers and action objects. Nothing is kept here: each call works on the container it is
 * given.
 */
#include "features/shell/ShellSources.h"

#include "core/servers/ServerState.h"
#include "features/common/ChannelContract.h"
#include "features/common/ConversationUnread.h"
#include "features/common/DmListContract.h"
#include "features/common/ServerEventsContract.h"
#include "features/common/VoiceContract.h"
#include "shared/layout/LayoutPrefs.h"

namespace ch {

namespace {

// Shared by read() and watch(), so the value that is read is also the one that is watched.
const auto memberPanelVisible = [](const LayoutPrefs& p) { return p.memberPanelVisible; };

// A task that nobody waits for (it never fails: the notifiers swallow their failures). A task
// runs from its start; dropping it lets it finish on its own.
void start(QCoro::Task<void> task)
{
    Q_UNUSED(task);
}

} // namespace

// Leaves `path` empty. The result holds its own list and map entries, so the rules can work on it
// without the container.
ShellInputs ShellSources::read(ProviderContainer& container)
{
    ShellInputs in;
    const ServerState& servers = container.read(serverProvider);
    in.selectedServerId = servers.selectedServerId;
    // Kept apart from the id, because an id can be selected while no server is found for it.
    in.selectedServerExists = container.read(selectedServerProvider).has_value();
    for (const Server& server : servers.servers)
        in.listedServerIds.append(server.serverId());
    const ChannelState& channels = container.read(sharedChannelsProvider);
    // The type is passed as its name, since the rules compare it with strings such as "voice" and
    // "separator".
    for (const Channel& c : channels.channels)
        in.channels.append(ShellChannel{c.channelId(), c.serverId(), c.name(), enumNameString(c.type())});
    in.channelsLoading = channels.isLoading;
    const LastVisitedChannels& visited = container.read(sharedLastVisitedProvider);
    in.lastVisitedLoaded = visited.isHydrated;
    for (auto it = visited.channels.cbegin(); it != visited.channels.cend(); ++it)
        in.lastVisited.insert(it.key(), it.value());
    in.memberPanelVisible = container.read(layoutPrefsProvider.select(memberPanelVisible));
    // Only a direct message fills these fields; with another kind of conversation, or none, the id
    // stays empty and the group flag false. A direct message missing from the list counts as not
    // being a group until the list has it.
    if (const std::optional<ConversationRef>& active = container.read(activeConversationProvider))
        if (const auto* dm = std::get_if<DmRef>(&*active)) {
            in.activeDmId = dm->dmChannelId;
            const DmChannel* listed = container.read(sharedDmListProvider).find(dm->dmChannelId);
            in.activeDmIsGroup = listed && listed->isGroup();
        }
    return in;
}

// The caller receives the subscriptions and decides how long to hold them. Whatever `changed`
// refers to has to live as long as they do.
std::vector<Subscription> ShellSources::watch(ProviderContainer& container, const std::function<void()>& changed)
{
    // Captures a copy of the callback, so the caller's function object may go away after this
    // call. The old and new values are ignored.
    const auto onChange = [changed](const auto*, const auto&) { changed(); };
    std::vector<Subscription> subs;
    subs.push_back(container.listen(serverProvider, onChange));
    subs.push_back(container.listen(sharedChannelsProvider, onChange));
    subs.push_back(container.listen(sharedLastVisitedProvider, onChange));
    subs.push_back(container.listen(layoutPrefsProvider.select(memberPanelVisible), onChange));
    subs.push_back(container.listen(activeConversationProvider, onChange));
    // Reduces the list to the ids of its group conversations, the part of it that activeDmIsGroup
    // depends on. This matters when the list arrives after the conversation was opened.
    subs.push_back(container.listen(sharedDmListProvider.select([](const DmListState& s) {
        QStringList groups;
        for (const DmChannel& dm : s.dmChannels)
            if (dm.isGroup())
                groups.append(dm.dmChannelId());
        return groups;
    }), onChange));
    // Kept alive while the shell is shown: server events from the gateways reach the list.
    subs.push_back(container.listen(serverEventsFeedProvider, [](const auto*, const auto&) {}));
    return subs;
}

void ShellSources::selectServer(ProviderContainer& container, const QString& serverId)
{
    container.read(serverProvider.notifier()).selectServer(serverId);
}

void ShellSources::clearSelection(ProviderContainer& container)
{
    container.read(serverProvider.notifier()).clearSelection();
}

void ShellSources::loadChannels(ProviderContainer& container, const QString& serverId)
{
    // Returns without waiting for the channels; their arrival shows up through
    // sharedChannelsProvider, which watch() listens to.
    start(container.read(channelActionsProvider)->loadChannels(serverId));
}

void ShellSources::loadChannelsUnlessShown(ProviderContainer& container, const QString& serverId)
{
    // Avoids a second request when the server's channels are already on display or a load is under
    // way. loadChannels() itself has no such check and asks again each time.
    const ChannelState& channels = container.read(sharedChannelsProvider);
    if (!channels.isShown(serverId) && !channels.isLoading)
        loadChannels(container, serverId);
}

void ShellSources::selectChannel(ProviderContainer& container, const QString& channelId)
{
    container.read(channelActionsProvider)->selectChannel(channelId);
}

void ShellSources::subscribeChannel(ProviderContainer& container, const QString& channelId)
{
    // Not awaited either, unlike selectChannel() and recordVisit(), which are plain calls with no
    // task to drop.
    start(container.read(channelActionsProvider)->subscribeChannel(channelId));
}

void ShellSources::recordVisit(ProviderContainer& container, const QString& serverId, const QString& channelId)
{
    container.read(channelActionsProvider)->recordVisit(serverId, channelId);
}

void ShellSources::joinVoice(ProviderContainer& container, const QString& serverId, const QString& channelId)
{
    // The provider's value is itself a function, called here with the two ids.
    container.read(joinServerVoiceProvider)(serverId, channelId);
}

void ShellSources::deselectDm(ProviderContainer& container)
{
    container.read(dmActionsProvider)->deselectDm();
}

} // namespace ch
