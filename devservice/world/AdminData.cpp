#include "devservice/world/AdminData.h"

#include "devservice/World.h"

namespace ch::devservice {

AdminData::AdminData(World& world)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_clusters.append(ClusterRecord{World::newId(), QStringLiteral("Loopback"), QStringLiteral("local"),
                                    QStringLiteral("http://127.0.0.1")});
    for (const CommunityServer& server : world.servers())
        m_nodes.append(NodeRecord{World::newId(), server.name, m_clusters.first().clusterId, QString(), now});
}

ClusterRecord* AdminData::cluster(const QString& clusterId)
{
    for (ClusterRecord& c : m_clusters)
        if (c.clusterId == clusterId)
            return &c;
    return nullptr;
}

NodeRecord* AdminData::node(const QString& nodeId)
{
    for (NodeRecord& n : m_nodes)
        if (n.nodeId == nodeId)
            return &n;
    return nullptr;
}

void AdminData::record(const QString& adminUserId, const QString& action, const QString& targetType,
                       const QString& targetId, const QJsonObject& details)
{
    m_audit.prepend(AuditEntry{World::newId(), adminUserId, action, targetType, targetId, details,
                               QDateTime::currentDateTimeUtc()});
}

}  // namespace ch::devservice
