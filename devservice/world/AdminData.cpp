/*
 * Keeps the operators' records in plain lists and finds them by linear search. The constructor
 * fills in one cluster and its nodes, and the other methods work on the same lists that the
 * header's accessors hand out by reference.
 */
#include "devservice/world/AdminData.h"

#include "devservice/World.h"

#include <QCryptographicHash>

namespace ch::devservice {

AdminData::AdminData(World& world)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_clusters.append(ClusterRecord{World::newId(), QStringLiteral("Loopback"), QStringLiteral("local"),
                                    QStringLiteral("http://127.0.0.1")});
    // Covers the servers that exist at this moment. The empty string is the key field: no node
    // starts with a key enrolled.
    for (const CommunityServer& server : world.servers())
        m_nodes.append(NodeRecord{World::newId(), server.name, m_clusters.first().clusterId, QString(), now});
}

QString AdminData::fingerprintOf(const QJsonObject& event)
{
    const QString firstFrame = event.value(QStringLiteral("stackTrace")).toString().section(QLatin1Char('\n'), 0, 0);
    // The zero characters keep the parts apart: without them "ab" + "c" and "a" + "bc" would share
    // a group.
    const QByteArray key = (event.value(QStringLiteral("errorType")).toString() + QChar(0)
                            + event.value(QStringLiteral("message")).toString() + QChar(0) + firstFrame)
                               .toUtf8();
    // A fingerprint goes into paths: hex digits only.
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QList<RateLimitBlock>& AdminData::rateLimits()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A block that expires exactly now is already dropped.
    m_rateLimits.removeIf([&](const RateLimitBlock& b) { return b.expiresAt <= now; });
    return m_rateLimits;
}

// The pointer leads into the list, so use it before clusters are added or removed.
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
    // Newest entries come first.
    m_audit.prepend(AuditEntry{World::newId(), adminUserId, action, targetType, targetId, details,
                               QDateTime::currentDateTimeUtc()});
}

}  // namespace ch::devservice
