/*
 * Turns the server layout into the flat list of keyed rows that the rail shows, and turns drops on
 * those rows into new layouts. railRows() walks the layout and puts a gap row before, between and
 * after the items, with the same pattern inside an open folder. The gap numbers in these rows are
 * the positions that the drop functions take. A drop function returns no layout when the drag does
 * not apply. The inputs are left unchanged.
 */
#include "features/servers/RailRows.h"

#include <QRegularExpression>

namespace ch {

QString badgeText(int count)
{
    // Zero and negative counts give an empty badge; 99 is shown as it is, and 100 becomes "99+".
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QString connectionDotColor(std::optional<GatewayConnectionState> state, std::optional<std::int64_t> latencyMs)
{
    if (!state)
        return {};
    switch (*state) {
    case GatewayConnectionState::connected:
        // The higher limit is tested first, and both are exclusive: 150 ms gives no dot, 151 and
        // 300 give orange, 301 gives red. An unknown latency gives no dot.
        if (latencyMs && *latencyMs > 300)
            return QStringLiteral("#ED4245");
        if (latencyMs && *latencyMs > 150)
            return QStringLiteral("#FFB74D");
        return {};
    case GatewayConnectionState::disconnected:
    case GatewayConnectionState::reconnecting:
        return QStringLiteral("#ED4245");
    case GatewayConnectionState::connecting:
        break;
    }
    return {};
}

QString gatewayStatusText(std::optional<GatewayConnectionState> state, std::optional<std::int64_t> latencyMs)
{
    // An absent state also compares unequal, so no state, connecting and reconnecting all read
    // "DC".
    if (state != GatewayConnectionState::connected)
        return QStringLiteral("DC");
    return latencyMs ? QString::number(*latencyMs) + QStringLiteral("ms") : QStringLiteral("…");
}

QList<QByteArray> railRoleNames()
{
    // The order is a contract: RowBuilder::add() fills the values by position, and railRows()
    // overwrites the badge by its index. A role added or moved here must be added or moved there
    // as well.
    return {"kind", "serverId", "server", "folderId", "fromFolderId", "name", "color", "miniServers",
            "badge", "dotColor", "statusText", "statusOk", "selected", "gap", "inFolder", "lastInFolder"};
}

QString folderColorText(const std::optional<QString>& color, int alpha)
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Exactly six hex digits are accepted, so a missing colour or a short form such as "#FFF"
    // gives an empty text, and the caller uses its fallback colour.
    if (!color || !form.match(*color).hasMatch())
        return {};
    // Qt reads eight digits as alpha first. Alpha 0x59 with "#ff8800" gives "#59FF8800"; the width
    // of 2 pads a small alpha with a zero.
    return QStringLiteral("#%1").arg(alpha, 2, 16, QLatin1Char('0')).toUpper() + color->mid(1).toUpper();
}

namespace {

// Collects the rows of one railRows() call. It holds references to that call's arguments and must
// not outlive it.
struct RowBuilder {
    const QHash<QString, Server>& servers;
    const QString& selected;
    const RailFactsOf& facts;
    QList<KeyedRow> rows;

    // kind, serverId, server, folderId, fromFolderId, name, color, miniServers, badge, dotColor,
    // statusText, statusOk, selected, gap, inFolder, lastInFolder
    void add(QString key, QString kind, const Server* server, const QString& folderId, const QString& fromFolder,
             const QString& name, const QString& color, const QVariantList& mini, int gap, bool inFolder,
             bool lastInFolder)
    {
        // Gap, folder and missing rows have no server and keep the default facts, so the callback
        // is called with known servers only.
        RailServerFacts f;
        if (server)
            f = facts(*server);
        rows.append(KeyedRow{std::move(key),
                             {kind, server ? server->serverId() : QString(),
                              server ? QVariant::fromValue(*server) : QVariant(), folderId, fromFolder, name, color,
                              mini, badgeText(f.unread), f.dotColor, f.statusText, f.statusOk,
                              server && server->serverId() == selected, gap, inFolder, lastInFolder}});
    }

    QVariantList mini(const FolderItem& folder) const
    {
        QVariantList list;
        // Looks at the first four members and skips unknown ones without taking a fifth in their
        // place, so the tile may show fewer than four.
        for (int i = 0; i < folder.children.size() && i < 4; ++i)
            if (const auto it = servers.constFind(folder.children[i]); it != servers.cend())
                list.append(QVariant::fromValue(*it));
        return list;
    }

    int unreadOf(const FolderItem& folder) const
    {
        int sum = 0;
        // Counts every known member, not just the four on the tile, so the collapsed folder hides
        // no unread messages.
        for (const QString& id : folder.children)
            if (const auto it = servers.constFind(id); it != servers.cend())
                sum += facts(*it).unread;
        return sum;
    }
};

} // namespace

QList<KeyedRow> railRows(const ServerLayout& layout, const QHash<QString, Server>& servers,
                         const QString& selectedServerId, const RailFactsOf& facts)
{
    RowBuilder b{servers, selectedServerId, facts, {}};
    // Runs one step past the end for the closing gap: two items give gap 0, item, gap 1, item, gap
    // 2.
    for (int i = 0; i <= layout.size(); ++i) {
        b.add(QStringLiteral("gap:%1").arg(i), QStringLiteral("gap"), nullptr, {}, {}, {}, {}, {}, i, false, false);
        if (i == layout.size())
            break;
        if (const auto* item = std::get_if<ServerItem>(&layout[i])) {
            // A server missing from the hash gets no row, but its gap was already added. Gap
            // numbers therefore still match positions in the layout, not the count of visible
            // rows.
            if (const auto it = servers.constFind(item->id); it != servers.cend())
                b.add(QStringLiteral("server:") + item->id, QStringLiteral("server"), &*it, {}, {}, it->name(), {}, {},
                      -1, false, false);
            continue;
        }
        const auto& folder = std::get<FolderItem>(layout[i]);
        if (folder.collapsed) {
            // The tile: the folder colour at 35 %, the rail colour without one.
            QString tile = folderColorText(folder.color, 0x59);
            b.add(QStringLiteral("folder:") + folder.id, QStringLiteral("folder"), nullptr, folder.id, {}, folder.name,
                  tile.isEmpty() ? QStringLiteral("#0F1117") : tile, b.mini(folder), -1, false, false);
            // add() had no server to take a count from, so the sum for the folder is put in
            // afterwards. Index 8 is "badge" in railRoleNames().
            b.rows.last().values[8] = badgeText(b.unreadOf(folder));
            continue;
        }
        // The open panel: the folder colour at 18 %, the dark tile colour without one.
        QString color = folderColorText(folder.color, 0x2E);
        if (color.isEmpty())
            color = QStringLiteral("#171A21");
        b.add(QStringLiteral("fhead:") + folder.id, QStringLiteral("folderHeader"), nullptr, folder.id, {}, folder.name,
              color, b.mini(folder), -1, true, false);
        // An open folder with two members gives a header, three member gaps and two member rows.
        // The last gap carries lastInFolder, as it ends the panel.
        for (int k = 0; k <= folder.children.size(); ++k) {
            const bool last = k == folder.children.size();
            b.add(QStringLiteral("fgap:%1:%2").arg(folder.id).arg(k), QStringLiteral("memberGap"), nullptr, folder.id,
                  {}, {}, color, {}, k, true, last);
            if (last)
                break;
            const QString& id = folder.children[k];
            // Unlike at the top level, an unknown member gets a "missing" row here, which names
            // its folder and position k but no server.
            if (const auto it = servers.constFind(id); it != servers.cend())
                b.add(QStringLiteral("server:") + id, QStringLiteral("server"), &*it, folder.id, folder.id, it->name(),
                      color, {}, k, true, false);
            else
                b.add(QStringLiteral("fmissing:%1:%2").arg(folder.id, id), QStringLiteral("missing"), nullptr,
                      folder.id, folder.id, {}, color, {}, k, true, false);
        }
    }
    return b.rows;
}

std::optional<ServerLayout> dropOnServer(const ServerLayout& layout, const RailDrag& drag, const QString& targetId,
                                         const QString& folderName, const QString& newFolderId)
{
    // A dragged folder, or a server dropped on itself, changes nothing.
    if (!drag.serverId || *drag.serverId == targetId)
        return std::nullopt;
    ServerLayout next = layout;
    // The server leaves its old folder first, so the merge starts from a layout in which that has
    // already happened.
    if (drag.fromFolderId)
        next = extractFromFolder(next, *drag.serverId, *drag.fromFolderId);
    return mergeIntoFolder(next, *drag.serverId, targetId, folderName, newFolderId);
}

std::optional<ServerLayout> dropAtGap(const ServerLayout& layout, const RailDrag& drag, int gap)
{
    // This test must come before the plain server case, since a server dragged out of a folder has
    // no top-level position to move from.
    if (drag.serverId && drag.fromFolderId)
        return extractFromFolderToGap(layout, *drag.serverId, *drag.fromFolderId, gap);
    if (drag.serverId)
        return moveTopLevelToGap(layout, gap, drag.serverId);
    if (drag.folderId)
        return moveTopLevelToGap(layout, gap, std::nullopt, drag.folderId);
    return std::nullopt;
}

std::optional<ServerLayout> dropOnFolder(const ServerLayout& layout, const RailDrag& drag, const QString& folderId)
{
    // Only servers can go into a folder; a dragged folder is refused, so folders do not nest.
    if (!drag.serverId)
        return std::nullopt;
    return addToFolder(layout, *drag.serverId, folderId);
}

std::optional<ServerLayout> dropAtMemberGap(const ServerLayout& layout, const RailDrag& drag, const QString& folderId,
                                            int gap)
{
    if (!drag.serverId)
        return std::nullopt;
    // A drag from the top level has no fromFolderId and so compares unequal, which leads to the
    // insertion below. Within the same folder it is a reorder.
    if (drag.fromFolderId == folderId) {
        for (const LayoutItem& item : layout)
            if (const auto* folder = std::get_if<FolderItem>(&item); folder && folder->id == folderId)
                return reorderWithinFolder(layout, folderId, int(folder->children.indexOf(*drag.serverId)), gap);
        // The folder is no longer in the layout, so there is nothing to reorder.
        return std::nullopt;
    }
    return addToFolderAt(layout, *drag.serverId, folderId, gap);
}

} // namespace ch
