/*
 * Derives what the shell shows from a location and a snapshot of state, and decides which
 * navigation or selection should follow. deriveShellValues() comes first; the three decision
 * functions take its result together with the same inputs, since they rely on conditions it has
 * already checked. An empty result from them means there is nothing to do for now. Nothing is
 * stored between calls.
 */
#include "features/shell/ShellRules.h"

#include <QRegularExpression>

namespace ch {

namespace {

std::optional<QString> firstCapture(const QRegularExpression& pattern, const QString& path)
{
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

const ShellChannel* findChannel(const QList<ShellChannel>& channels, const QString& id)
{
    for (const ShellChannel& c : channels) {
        if (c.channelId == id)
            return &c;
    }
    return nullptr;
}

// The channel list can still belong to another server than the selected one; its first entry
// stands for the whole list. An empty list gives false.
bool firstChannelBelongsToSelection(const ShellInputs& in)
{
    return in.selectedServerId && !in.channels.isEmpty() && in.channels.constFirst().serverId == *in.selectedServerId;
}

} // namespace

ShellSection sectionOf(const QString& path)
{
    if (path.startsWith(u"/servers"))
        return ShellSection::servers;
    // Whole paths here, prefixes elsewhere: "/servers/s1/settings" was already taken as a servers
    // page, and "/settings/x" ends up as home.
    if (path == u"/settings" || path == u"/sessions")
        return ShellSection::settings;
    if (path.startsWith(u"/admin"))
        return ShellSection::admin;
    if (path.startsWith(u"/mentions"))
        return ShellSection::mentions;
    return ShellSection::home;
}

ShellValues deriveShellValues(const ShellInputs& in)
{
    // Each capture stops at the next slash: "/servers/s1/channels/c2" gives server s1 and channel
    // c2. Being static, the patterns are built once.
    static const QRegularExpression channelPattern(QStringLiteral("/channels/([^/]+)"));
    static const QRegularExpression serverPattern(QStringLiteral("/servers/([^/]+)"));

    ShellValues v;
    v.section = sectionOf(in.path);
    const bool selected = in.selectedServerExists;
    // With an existing server selected, home is active only in the home section. Without one it is
    // also active on servers and settings pages, so "/settings" then sets both homeActive and
    // settingsActive.
    if (selected && v.section != ShellSection::home)
        v.homeActive = false;
    else
        v.homeActive = v.section != ShellSection::admin && v.section != ShellSection::mentions;
    v.adminActive = v.section == ShellSection::admin;
    v.mentionsActive = v.section == ShellSection::mentions;
    v.settingsActive = v.section == ShellSection::settings;
    v.serverSettings = in.path.endsWith(u"/settings") && in.path.startsWith(u"/servers");
    v.showChannelSidebar = v.section == ShellSection::servers && selected && !v.serverSettings;
    v.locationChannelId = firstCapture(channelPattern, in.path);
    v.locationServerId = firstCapture(serverPattern, in.path);
    if (v.showChannelSidebar && v.locationChannelId) {
        const ShellChannel* c = findChannel(in.channels, *v.locationChannelId);
        v.inVoiceChannel = c && c->isVoice();
    }
    v.locationServerListed = v.locationServerId && in.listedServerIds.contains(*v.locationServerId);
    // An empty list that is not loading counts as ready, since a server may have no channels. A
    // filled one must belong to the selection.
    v.channelsReady = selected && !in.channelsLoading
                      && (in.channels.isEmpty() || firstChannelBelongsToSelection(in));

    // The voice case must come first, because a voice channel page also has the channel sidebar
    // and would otherwise get the server panel.
    if (v.inVoiceChannel)
        v.memberPanelKind = ShellValues::MemberPanel::none;
    else if (v.showChannelSidebar)
        v.memberPanelKind = ShellValues::MemberPanel::server;
    else if (in.activeDmIsGroup)
        v.memberPanelKind = ShellValues::MemberPanel::groupDm;
    v.memberPanel = in.memberPanelVisible ? v.memberPanelKind : ShellValues::MemberPanel::none;

    const bool friendsPage = v.homeActive && (in.path == u"/" || in.path == u"/friends");
    v.showBottomCallBar = !v.showChannelSidebar && !friendsPage;
    return v;
}

std::optional<QString> selectionToFollow(const ShellInputs& in, const ShellValues& v)
{
    if (v.section != ShellSection::servers || !v.locationServerListed)
        return std::nullopt;
    // A listed location server implies that locationServerId is set, so equality here means the
    // selection already follows the location.
    if (in.selectedServerId == v.locationServerId)
        return std::nullopt;
    return v.locationServerId;
}

std::optional<QString> channelToPick(const ShellInputs& in, const ShellValues& v)
{
    if (v.section != ShellSection::servers || v.serverSettings || in.path.contains(u"/channels/"))
        return std::nullopt;
    // Waits for the last visits, because a pick made earlier would pass over the remembered
    // channel. The check on the first channel also guarantees a selected server and a non-empty
    // list for the code below.
    if (!in.selectedServerExists || !firstChannelBelongsToSelection(in) || !in.lastVisitedLoaded)
        return std::nullopt;
    // The location names another server (a server just created or joined, before the selection
    // followed it): a channel of the old selection would lead back there.
    if (v.locationServerId && v.locationServerId != in.selectedServerId)
        return std::nullopt;
    QList<const ShellChannel*> navigable;
    for (const ShellChannel& c : in.channels) {
        if (c.isNavigable())
            navigable.append(&c);
    }
    // The remembered channel counts only while it is still listed and navigable; otherwise the
    // choice falls through to "general".
    if (const auto last = in.lastVisited.constFind(*in.selectedServerId); last != in.lastVisited.constEnd()) {
        for (const ShellChannel* c : navigable) {
            if (c->channelId == *last)
                return c->channelId;
        }
    }
    for (const ShellChannel* c : navigable) {
        if (c->name == u"general")
            return c->channelId;
    }
    if (!navigable.isEmpty())
        return navigable.constFirst()->channelId;
    // Reached when the server has nothing but voice channels and separators.
    return in.channels.constFirst().channelId;
}

std::optional<StaleChannelRepair> staleChannelRepair(const ShellInputs& in, const ShellValues& v)
{
    // Without channelsReady, a list still loading or belonging to another server would make a
    // valid channel look gone.
    if (v.section != ShellSection::servers || v.serverSettings || !v.locationChannelId || !v.channelsReady)
        return std::nullopt;
    if (findChannel(in.channels, *v.locationChannelId))
        return std::nullopt;
    for (const ShellChannel& c : in.channels) {
        if (c.isNavigable())
            return StaleChannelRepair{c.channelId};
    }
    if (!in.channels.isEmpty())
        return StaleChannelRepair{in.channels.constFirst().channelId};
    // A repair without a channel differs from no repair: the outer optional is set, so the caller
    // still has to leave the stale location.
    return StaleChannelRepair{std::nullopt};
}

} // namespace ch
