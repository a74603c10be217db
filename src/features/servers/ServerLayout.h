#pragma once

// The user's arrangement of the server rail: an ordered list of top-level entries, each one
// server or one folder of servers. Pure values and operations: every operation returns a new
// layout and leaves its input alone.
//
// Invariants the operations keep and reconcileLayout restores: a server occurs once in the whole
// layout, and a folder holds at least two servers (one left: the folder gives way to that server
// at its place; none: the folder goes).

#include "models/Record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace ch {

struct ServerItem {
    QString id;
    bool operator==(const ServerItem&) const = default;
};

struct FolderItem {
    QString id;
    QString name;
    std::optional<QString> color;  // "#RRGGBB" (any other stored text is kept), or none
    bool collapsed = false;
    QStringList children;  // member server ids, top to bottom
    bool operator==(const FolderItem&) const = default;
};

using LayoutItem = std::variant<ServerItem, FolderItem>;
using ServerLayout = QList<LayoutItem>;

// --- JSON form --------------------------------------------------------------------------------
// {"type": "server", "id"} / {"type": "folder", "id", "name", "color", "collapsed", "children"},
// keys in that order, "color" written as null when there is none.
OrderedJson layoutItemToJson(const LayoutItem& item);
// "type" "folder" reads a folder; anything else a server. None when the item cannot be read:
// not an object, an "id" that is no text, a "name", "color", "collapsed" or "children" of the
// wrong kind. A colour text is kept as stored, also one that is not "#RRGGBB" (the rail draws
// none for it), so that a save never erases another device's colour.
std::optional<LayoutItem> layoutItemFromJson(const QJsonValue& value);
// The readable items of a stored layout; an unreadable one is skipped (and logged), so one bad
// item synced from another device never breaks the rail.
ServerLayout decodeLayout(const QJsonArray& stored);
// The layout as written on the wire (key order kept), and the same as Qt JSON for the user record.
OrderedJson writeLayout(const ServerLayout& layout);
QJsonArray encodeLayout(const ServerLayout& layout);

// --- Operations -------------------------------------------------------------------------------
// A gap index g lies before entry g (0 ≤ g ≤ n). Every edit keeps each server of its input
// exactly once: an edit that cannot apply (a folder or server that is not where it names it)
// returns the layout unchanged.
QStringList flattenServerIds(const ServerLayout& layout);
ServerLayout layoutFromOrder(const QStringList& serverIds, const QStringList& order);
// The local layout itself when it holds exactly the current servers; otherwise the stored layout
// (or, when none is stored, the order list) pruned to the current servers, with servers it does
// not name appended in server-list order.
ServerLayout reconcileLayout(const QStringList& order, const std::optional<ServerLayout>& local,
                             const QStringList& currentServerIds, const ServerLayout& stored);
// Without other ids and repeats: the first occurrence in flattened order wins.
ServerLayout pruneLayout(const ServerLayout& layout, const QSet<QString>& keep);
ServerLayout detachServer(const ServerLayout& layout, const QString& serverId);

// Exactly one of serverId and folderId names the top-level entry to move.
ServerLayout moveTopLevelToGap(const ServerLayout& layout, int gap, const std::optional<QString>& serverId,
                               const std::optional<QString>& folderId = std::nullopt);
// A new folder [target, dropped] at the place of the top-level server `targetId`.
ServerLayout mergeIntoFolder(const ServerLayout& layout, const QString& droppedId, const QString& targetId,
                             const QString& folderName, const QString& folderId);
ServerLayout extractFromFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId);
ServerLayout extractFromFolderToGap(const ServerLayout& layout, const QString& serverId, const QString& folderId,
                                    int gap);
ServerLayout addToFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId);
// A member of the folder moves to the member gap `index`, as with reorderWithinFolder.
ServerLayout addToFolderAt(const ServerLayout& layout, const QString& serverId, const QString& folderId, int index);
ServerLayout reorderWithinFolder(const ServerLayout& layout, const QString& folderId, int from, int to);
ServerLayout renameFolder(const ServerLayout& layout, const QString& folderId, const QString& name);
ServerLayout setFolderColor(const ServerLayout& layout, const QString& folderId, const std::optional<QString>& color);
ServerLayout setCollapsed(const ServerLayout& layout, const QString& folderId, bool collapsed);
// A random UUID version 4 text.
QString newFolderId();

} // namespace ch
