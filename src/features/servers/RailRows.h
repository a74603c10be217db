#pragma once

// What the server rail shows and what its drops do, as pure functions over the layout: the rows
// of the drag rail (gaps, servers, folders), the badge and connection-dot rules, and the layout
// operation of each kind of drop.

#include "features/servers/ServerLayout.h"

#include "core/state/KeyedListModel.h"
#include "core/websocket/GatewayConnectionState.h"
#include "models/Server.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace ch {

// The payload of every drag in the rail: a server (with the folder holding it, if any) or a
// folder.
struct RailDrag {
    std::optional<QString> serverId;
    std::optional<QString> folderId;
    std::optional<QString> fromFolderId;
    bool operator==(const RailDrag&) const = default;
};

// The text of a count badge: "" for 0 or less (no badge), the count up to 99, "99+" beyond.
QString badgeText(int count);

// The connection dot of a server: "" (none), amber or red, by the gateway's state and latency.
QString connectionDotColor(std::optional<GatewayConnectionState> state, std::optional<std::int64_t> latencyMs);
// The status part of a rail tooltip: "42ms", "…" while connected without a latency, else "DC".
QString gatewayStatusText(std::optional<GatewayConnectionState> state, std::optional<std::int64_t> latencyMs);

// Roles of the rail's rows, in order.
QList<QByteArray> railRoleNames();

// What a server row needs besides its record.
struct RailServerFacts {
    int unread = 0;
    QString dotColor;
    QString statusText;
    bool statusOk = false;
};
using RailFactsOf = std::function<RailServerFacts(const Server&)>;

// The rows of the drag rail for a layout: gap 0, entry 0, gap 1, …, gap n; a server that is not
// among the user's servers gives no row (its gap stays); a folder gives one tile when collapsed,
// and when open a header, its members with a gap before each and one after the last.
QList<KeyedRow> railRows(const ServerLayout& layout, const QHash<QString, Server>& servers,
                         const QString& selectedServerId, const RailFactsOf& facts);

// --- Drops -----------------------------------------------------------------------------------
// Each gives the new layout, or none when the drop is refused.
std::optional<ServerLayout> dropOnServer(const ServerLayout& layout, const RailDrag& drag, const QString& targetId,
                                         const QString& folderName, const QString& newFolderId);
std::optional<ServerLayout> dropAtGap(const ServerLayout& layout, const RailDrag& drag, int gap);
std::optional<ServerLayout> dropOnFolder(const ServerLayout& layout, const RailDrag& drag, const QString& folderId);
std::optional<ServerLayout> dropAtMemberGap(const ServerLayout& layout, const RailDrag& drag, const QString& folderId,
                                            int gap);

// A folder colour "#RRGGBB" as the colour text "#AARRGGBB" with the given alpha (255: opaque);
// "" when it is none or not of that form (such a folder shows as one without a colour).
QString folderColorText(const std::optional<QString>& color, int alpha = 255);

} // namespace ch
