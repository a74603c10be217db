#include "features/servers/ServerLayout.h"

#include "features/servers/ServerOrder.h"

#include <QJsonValue>
#include <QLoggingCategory>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

Q_LOGGING_CATEGORY(lcServerLayout, "corvidhall.servers.layout")

namespace ch {

namespace {

const QString kType = QStringLiteral("type");
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kColor = QStringLiteral("color");
const QString kCollapsed = QStringLiteral("collapsed");
const QString kChildren = QStringLiteral("children");

// The folder with fewer members: itself with two or more, a server with one, nothing with none.
void appendFolderOrRest(ServerLayout& out, const FolderItem& folder, QStringList members)
{
    if (members.size() >= 2) {
        FolderItem kept = folder;
        kept.children = std::move(members);
        out.append(std::move(kept));
    } else if (members.size() == 1) {
        out.append(ServerItem{members.first()});
    }
}

template <class F>
ServerLayout mapFolder(const ServerLayout& layout, const QString& folderId, F&& change)
{
    ServerLayout out = layout;
    for (LayoutItem& item : out)
        if (auto* folder = std::get_if<FolderItem>(&item); folder && folder->id == folderId)
            change(*folder);
    return out;
}

} // namespace

OrderedJson layoutItemToJson(const LayoutItem& item)
{
    OrderedJson out = OrderedJson::object();
    if (const auto* server = std::get_if<ServerItem>(&item)) {
        out["type"] = "server";
        out["id"] = server->id.toStdString();
        return out;
    }
    const auto& folder = std::get<FolderItem>(item);
    OrderedJson children = OrderedJson::array();
    for (const QString& id : folder.children)
        children.push_back(id.toStdString());
    out["type"] = "folder";
    out["id"] = folder.id.toStdString();
    out["name"] = folder.name.toStdString();
    out["color"] = folder.color ? OrderedJson(folder.color->toStdString()) : OrderedJson(nullptr);
    out["collapsed"] = folder.collapsed;
    out["children"] = std::move(children);
    return out;
}

std::optional<LayoutItem> layoutItemFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(kId);
    if (!id.isString())
        return std::nullopt;
    if (o.value(kType) != QJsonValue(QStringLiteral("folder")))
        return ServerItem{id.toString()};

    FolderItem folder;
    folder.id = id.toString();
    const QJsonValue name = o.value(kName);
    if (name.isString())
        folder.name = name.toString();
    else if (!name.isNull() && !name.isUndefined())
        return std::nullopt;
    const QJsonValue color = o.value(kColor);
    if (color.isString())
        folder.color = color.toString();
    else if (!color.isNull() && !color.isUndefined())
        return std::nullopt;
    const QJsonValue collapsed = o.value(kCollapsed);
    if (collapsed.isBool())
        folder.collapsed = collapsed.toBool();
    else if (!collapsed.isNull() && !collapsed.isUndefined())
        return std::nullopt;
    const QJsonValue children = o.value(kChildren);
    if (children.isArray()) {
        for (const QJsonValue& child : children.toArray()) {
            if (!child.isString())
                return std::nullopt;
            folder.children.append(child.toString());
        }
    } else if (!children.isNull() && !children.isUndefined()) {
        return std::nullopt;
    }
    return folder;
}

ServerLayout decodeLayout(const QJsonArray& stored)
{
    ServerLayout layout;
    layout.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (std::optional<LayoutItem> item = layoutItemFromJson(stored[i]))
            layout.append(std::move(*item));
        else
            qCDebug(lcServerLayout).noquote() << "[servers] skipping unreadable layout item at" << i;
    }
    return layout;
}

OrderedJson writeLayout(const ServerLayout& layout)
{
    OrderedJson out = OrderedJson::array();
    for (const LayoutItem& item : layout)
        out.push_back(layoutItemToJson(item));
    return out;
}

QJsonArray encodeLayout(const ServerLayout& layout)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(writeLayout(layout).dump())).array();
}

QStringList flattenServerIds(const ServerLayout& layout)
{
    QStringList ids;
    for (const LayoutItem& item : layout) {
        if (const auto* server = std::get_if<ServerItem>(&item))
            ids.append(server->id);
        else
            ids.append(std::get<FolderItem>(item).children);
    }
    return ids;
}

ServerLayout layoutFromOrder(const QStringList& serverIds, const QStringList& order)
{
    ServerLayout layout;
    for (const QString& id : applyServerOrder(serverIds, order))
        layout.append(ServerItem{id});
    return layout;
}

ServerLayout pruneLayout(const ServerLayout& layout, const QSet<QString>& keep)
{
    QSet<QString> placed;
    const auto take = [&](const QString& id) {
        if (!keep.contains(id) || placed.contains(id))
            return false;
        placed.insert(id);
        return true;
    };
    ServerLayout out;
    for (const LayoutItem& item : layout) {
        if (const auto* server = std::get_if<ServerItem>(&item)) {
            if (take(server->id))
                out.append(*server);
            continue;
        }
        const auto& folder = std::get<FolderItem>(item);
        QStringList members;
        for (const QString& id : folder.children)
            if (take(id))
                members.append(id);
        appendFolderOrRest(out, folder, std::move(members));
    }
    return out;
}

ServerLayout reconcileLayout(const QStringList& order, const std::optional<ServerLayout>& local,
                             const QStringList& currentServerIds, const ServerLayout& stored)
{
    const QSet<QString> current(currentServerIds.begin(), currentServerIds.end());
    if (local) {
        const QStringList localIds = flattenServerIds(*local);
        const QSet<QString> localSet(localIds.begin(), localIds.end());
        if (localSet == current)
            return *local;
    }
    const ServerLayout base = stored.isEmpty() ? layoutFromOrder(currentServerIds, order) : stored;
    ServerLayout out = pruneLayout(base, current);
    const QStringList placedIds = flattenServerIds(out);
    const QSet<QString> placed(placedIds.begin(), placedIds.end());
    for (const QString& id : currentServerIds)
        if (!placed.contains(id))
            out.append(ServerItem{id});
    return out;
}

ServerLayout detachServer(const ServerLayout& layout, const QString& serverId)
{
    ServerLayout out;
    for (const LayoutItem& item : layout) {
        if (const auto* server = std::get_if<ServerItem>(&item)) {
            if (server->id != serverId)
                out.append(*server);
            continue;
        }
        const auto& folder = std::get<FolderItem>(item);
        if (!folder.children.contains(serverId)) {
            out.append(folder);
            continue;
        }
        QStringList members = folder.children;
        members.removeAll(serverId);
        appendFolderOrRest(out, folder, std::move(members));
    }
    return out;
}

ServerLayout moveTopLevelToGap(const ServerLayout& layout, int gap, const std::optional<QString>& serverId,
                               const std::optional<QString>& folderId)
{
    qsizetype from = -1;
    for (qsizetype i = 0; i < layout.size() && from < 0; ++i) {
        if (serverId) {
            if (const auto* s = std::get_if<ServerItem>(&layout[i]); s && s->id == *serverId)
                from = i;
        } else if (folderId) {
            if (const auto* f = std::get_if<FolderItem>(&layout[i]); f && f->id == *folderId)
                from = i;
        }
    }
    if (from < 0)
        return layout;
    ServerLayout out = layout;
    LayoutItem moved = out.takeAt(from);
    out.insert(std::clamp<qsizetype>(from < gap ? gap - 1 : gap, 0, out.size()), std::move(moved));
    return out;
}

namespace {

const FolderItem* findFolder(const ServerLayout& layout, const QString& folderId)
{
    for (const LayoutItem& item : layout)
        if (const auto* folder = std::get_if<FolderItem>(&item); folder && folder->id == folderId)
            return folder;
    return nullptr;
}

bool holdsServer(const ServerLayout& layout, const QString& serverId)
{
    return flattenServerIds(layout).contains(serverId);
}

bool holdsTopLevelServer(const ServerLayout& layout, const QString& serverId)
{
    return std::any_of(layout.begin(), layout.end(), [&](const LayoutItem& item) {
        const auto* server = std::get_if<ServerItem>(&item);
        return server && server->id == serverId;
    });
}

// The layout with `serverId` taken out of folder `folderId`; with `besideFolder`, it then stands
// right after the folder's place.
ServerLayout takeOutOfFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId,
                             bool besideFolder)
{
    ServerLayout out;
    for (const LayoutItem& item : layout) {
        const auto* folder = std::get_if<FolderItem>(&item);
        if (!folder || folder->id != folderId) {
            out.append(item);
            continue;
        }
        QStringList members = folder->children;
        members.removeAll(serverId);
        appendFolderOrRest(out, *folder, std::move(members));
        if (besideFolder)
            out.append(ServerItem{serverId});
    }
    return out;
}

} // namespace

ServerLayout mergeIntoFolder(const ServerLayout& layout, const QString& droppedId, const QString& targetId,
                             const QString& folderName, const QString& folderId)
{
    // The target must stand on its own at the top level, and the dropped server be in the layout.
    if (droppedId == targetId || !holdsTopLevelServer(layout, targetId) || !holdsServer(layout, droppedId))
        return layout;
    ServerLayout out = detachServer(layout, droppedId);
    for (LayoutItem& item : out)
        if (const auto* s = std::get_if<ServerItem>(&item); s && s->id == targetId)
            item = FolderItem{folderId, folderName, std::nullopt, false, {targetId, droppedId}};
    return out;
}

ServerLayout extractFromFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId)
{
    const FolderItem* folder = findFolder(layout, folderId);
    if (!folder || !folder->children.contains(serverId))
        return layout;
    return takeOutOfFolder(layout, serverId, folderId, true);
}

ServerLayout extractFromFolderToGap(const ServerLayout& layout, const QString& serverId, const QString& folderId,
                                    int gap)
{
    const FolderItem* folder = findFolder(layout, folderId);
    if (!folder || !folder->children.contains(serverId))
        return layout;
    ServerLayout out = takeOutOfFolder(layout, serverId, folderId, false);
    out.insert(std::clamp<qsizetype>(gap, 0, out.size()), ServerItem{serverId});
    return out;
}

ServerLayout addToFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId)
{
    const FolderItem* folder = findFolder(layout, folderId);
    if (!folder || !holdsServer(layout, serverId))
        return layout;
    if (folder->children.contains(serverId))
        return mapFolder(layout, folderId, [&](FolderItem& f) {
            f.children.removeAll(serverId);
            f.children.append(serverId);
        });
    // The server may leave a folder of two, which then gives way to its other member; the target
    // folder keeps its members either way.
    return mapFolder(detachServer(layout, serverId), folderId, [&](FolderItem& f) { f.children.append(serverId); });
}

ServerLayout addToFolderAt(const ServerLayout& layout, const QString& serverId, const QString& folderId, int index)
{
    const FolderItem* folder = findFolder(layout, folderId);
    if (!folder || !holdsServer(layout, serverId))
        return layout;
    // Detaching a member of a two-member folder would dissolve the folder it is dropped into.
    if (const qsizetype from = folder->children.indexOf(serverId); from >= 0)
        return reorderWithinFolder(layout, folderId, int(from), index);
    return mapFolder(detachServer(layout, serverId), folderId, [&](FolderItem& f) {
        f.children.insert(std::clamp<qsizetype>(index, 0, f.children.size()), serverId);
    });
}

ServerLayout reorderWithinFolder(const ServerLayout& layout, const QString& folderId, int from, int to)
{
    return mapFolder(layout, folderId, [&](FolderItem& folder) {
        if (from < 0 || from >= folder.children.size())
            return;
        const QString moved = folder.children.takeAt(from);
        folder.children.insert(std::clamp<qsizetype>(from < to ? to - 1 : to, 0, folder.children.size()), moved);
    });
}

ServerLayout renameFolder(const ServerLayout& layout, const QString& folderId, const QString& name)
{
    return mapFolder(layout, folderId, [&](FolderItem& folder) { folder.name = name; });
}

ServerLayout setFolderColor(const ServerLayout& layout, const QString& folderId, const std::optional<QString>& color)
{
    return mapFolder(layout, folderId, [&](FolderItem& folder) { folder.color = color; });
}

ServerLayout setCollapsed(const ServerLayout& layout, const QString& folderId, bool collapsed)
{
    return mapFolder(layout, folderId, [&](FolderItem& folder) { folder.collapsed = collapsed; });
}

QString newFolderId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace ch
