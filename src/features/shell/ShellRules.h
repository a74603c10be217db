#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QHash>

#include <optional>

namespace ch {

// What the shell wrapper works out from the location and the state it watches, and the
// navigations it makes from them; pure, so every rule is a table in the tests.

enum class ShellSection { home, servers, settings, admin, mentions };

// A channel as the wrapper needs it, in the order of the channel state's list.
struct ShellChannel {
    QString channelId;
    QString serverId;
    QString name;
    QString type;  // "text", "voice", "separator", "forum", …

    bool isVoice() const { return type == u"voice"; }
    // Neither a voice channel nor a separator.
    bool isNavigable() const { return type != u"voice" && type != u"separator"; }
    bool operator==(const ShellChannel&) const = default;
};

struct ShellInputs {
    QString path;                          // the location without its query
    std::optional<QString> selectedServerId;  // ServerState's selection
    bool selectedServerExists = false;     // the selection names a server of the list
    QStringList listedServerIds;           // the server list
    QList<ShellChannel> channels;          // the channel state's list
    bool channelsLoading = false;
    bool lastVisitedLoaded = false;
    QHash<QString, QString> lastVisited;   // server id → channel id
    bool memberPanelVisible = true;        // the layout preference
    bool activeDmIsGroup = false;          // the conversation on screen is a group direct message
    QString activeDmId;                    // the direct message on screen, empty when none is
};

struct ShellValues {
    ShellSection section = ShellSection::home;
    bool homeActive = true;
    bool adminActive = false;
    bool mentionsActive = false;
    bool settingsActive = false;
    bool serverSettings = false;
    bool showChannelSidebar = false;
    std::optional<QString> locationChannelId;
    std::optional<QString> locationServerId;
    bool inVoiceChannel = false;
    bool locationServerListed = false;
    bool channelsReady = false;
    enum class MemberPanel { none, server, groupDm };
    MemberPanel memberPanel = MemberPanel::none;
    // The panel the page has, whether or not the preference shows it (the tablet opens it on demand).
    MemberPanel memberPanelKind = MemberPanel::none;
    bool showBottomCallBar = false;
};

ShellSection sectionOf(const QString& path);
ShellValues deriveShellValues(const ShellInputs& in);

// The server to select so that the selection follows the location, or none.
std::optional<QString> selectionToFollow(const ShellInputs& in, const ShellValues& v);

// The channel to open for a server location without one (last visited, "general", the first
// navigable channel, the first channel), or none while the pick must wait or is not wanted.
std::optional<QString> channelToPick(const ShellInputs& in, const ShellValues& v);

// A location naming a channel that is no longer there: where to go instead.
struct StaleChannelRepair {
    std::optional<QString> channelId;  // none: to the server's own location
};
std::optional<StaleChannelRepair> staleChannelRepair(const ShellInputs& in, const ShellValues& v);

} // namespace ch
