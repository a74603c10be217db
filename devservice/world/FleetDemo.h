#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace ch::devservice {

class World;
struct NodeRecord;

// What the fleet of the local service reports about itself: one instance of the global service
// beside the community-server nodes, each with readings, a metric history, a self-test with a
// datastore snapshot, and the central log of all of them. The figures are made up but stable: the
// same node gives the same readings, so that a screenshot or a test reads the same twice.
namespace fleet {

// The global service's own instance; its id never names a community-server node.
inline constexpr char qorNodeId[] = "qor-primary";

// Every node as the fleet list shows it: the global service's instance first.
QJsonArray nodes(World& world, const QDateTime& now);
bool knows(World& world, const QString& nodeId);
// Samples over "1h" (one a minute), "24h" (one every 5 minutes) or "7d" (one an hour).
QJsonArray metricPoints(const QString& nodeId, const QString& window, const QDateTime& now);
QJsonObject selfTest(World& world, const QString& nodeId, const QDateTime& now);

// The central log, newest first; ids are stable across requests ("log-" + its age rank).
QList<QJsonObject> logEntries(World& world, const QDateTime& now);

}  // namespace fleet

// Two more clusters' worth of nodes (one of them clusterless), so the fleet has groups to show.
void seedFleetDemo(World& world);

}  // namespace ch::devservice
