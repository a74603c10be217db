#include "features/servers/ServerLayout.h"

#include "features/servers/ServerOrder.h"

#include <QJsonValue>
#include <QLoggingCategory>
#include <QRegularExpression>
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

bool isColor(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return pattern.match(text).hasMatch();
}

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

QJsonObject layoutItemToJson(const LayoutItem& item)
{
    if (const auto* server = std::get_if<ServerItem>(&item))
        return QJsonObject{{kType, QStringLiteral("server")}, {kId, server->id}};
    const auto& folder = std::get<FolderItem>(item);
    return QJsonObject{{kType, QStringLiteral("folder")},
                       {kId, folder.id},
                       {kName, folder.name},
                       {kColor, folder.color ? QJsonValue(*folder.color) : QJsonValue(QJsonValue::Null)},
                       {kCollapsed, folder.collapsed},
                       {kChildren, QJsonArray::fromStringList(folder.children)}};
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
    if (color.isString()) {
        if (isColor(color.toString()))
            folder.color = color.toString();
    } else if (!color.isNull() && !color.isUndefined()) {
        return std::nullopt;
    }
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

QJsonArray encodeLayout(const ServerLayout& layout)
{
    QJsonArray out;
    for (const LayoutItem& item : layout)
        out.append(layoutItemToJson(item));
    return out;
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

ServerLayout mergeIntoFolder(const ServerLayout& layout, const QString& droppedId, const QString& targetId,
                             const QString& folderName, const QString& folderId)
{
    if (droppedId == targetId)
        return layout;
    ServerLayout out = detachServer(layout, droppedId);
    for (LayoutItem& item : out)
        if (const auto* s = std::get_if<ServerItem>(&item); s && s->id == targetId)
            item = FolderItem{folderId, folderName, std::nullopt, false, {targetId, droppedId}};
    return out;
}

namespace {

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

ServerLayout extractFromFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId)
{
    return takeOutOfFolder(layout, serverId, folderId, true);
}

ServerLayout extractFromFolderToGap(const ServerLayout& layout, const QString& serverId, const QString& folderId,
                                    int gap)
{
    ServerLayout out = takeOutOfFolder(layout, serverId, folderId, false);
    out.insert(std::clamp<qsizetype>(gap, 0, out.size()), ServerItem{serverId});
    return out;
}

ServerLayout addToFolder(const ServerLayout& layout, const QString& serverId, const QString& folderId)
{
    for (const LayoutItem& item : layout)
        if (const auto* f = std::get_if<FolderItem>(&item); f && f->id == folderId && f->children.contains(serverId))
            return mapFolder(layout, folderId, [&](FolderItem& folder) {
                folder.children.removeAll(serverId);
                folder.children.append(serverId);
            });
    return mapFolder(detachServer(layout, serverId), folderId, [&](FolderItem& folder) { folder.children.append(serverId); });
}

ServerLayout addToFolderAt(const ServerLayout& layout, const QString& serverId, const QString& folderId, int index)
{
    return mapFolder(detachServer(layout, serverId), folderId, [&](FolderItem& folder) {
        folder.children.insert(std::clamp<qsizetype>(index, 0, folder.children.size()), serverId);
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
