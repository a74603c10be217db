#pragma once

// What the console reads about the service's fleet: every node with its latest reading, one
// node's metric history, and the central log of the back-end processes. A value of the wrong JSON
// type or a date that is not ISO-8601 fails the whole reply; integers drop their fraction; absent
// lists are empty.

#include "models/DateTime.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// A node's most recent reading.
struct FleetNodeLatest {
    std::optional<double> cpuPercent;
    std::optional<double> ramPercent;
    std::optional<double> diskPercent;
    std::optional<qint64> pingMs;

    static FleetNodeLatest fromJson(const QJsonObject& o);
};

// One node: an instance of the global service ("qor") or a community-server node ("cs").
struct FleetNode {
    QString nodeId;
    QString type = QStringLiteral("cs");
    std::optional<QString> clusterId;
    std::optional<QString> clusterName;
    std::optional<QString> hostname;
    std::optional<QString> publicUrl;
    // "up", "degraded"; anything else counts as down.
    QString status = QStringLiteral("down");
    std::optional<QString> version;
    std::optional<qint64> uptimeSecs;
    std::optional<qint64> connectedUsers;
    std::optional<DateTime> lastHeartbeat;
    std::optional<FleetNodeLatest> latest;
    qint64 errorCount24h = 0;

    static FleetNode fromJson(const QJsonObject& o);
};

// The fleet reply; an empty body reads as an empty object.
struct FleetResponse {
    QList<FleetNode> nodes;

    static FleetResponse fromJson(const QJsonObject& o);
};

// One sample of a node's metric history.
struct NodeMetricPoint {
    DateTime ts;
    std::optional<double> cpuPercent;
    std::optional<double> ramPercent;
    std::optional<double> diskPercent;
    std::optional<qint64> pingMs;

    static NodeMetricPoint fromJson(const QJsonObject& o);
};

struct NodeMetricsResponse {
    QList<NodeMetricPoint> points;

    static NodeMetricsResponse fromJson(const QJsonObject& o);
};

// One line of the central log.
struct ServerLogEntry {
    QString id;
    DateTime ts;
    QString service = QStringLiteral("unknown");
    QString level = QStringLiteral("info");
    std::optional<QString> target;
    QString message;
    QJsonObject fields;
    std::optional<QString> host;
    std::optional<QString> clusterId;
    std::optional<QString> serverId;

    static ServerLogEntry fromJson(const QJsonObject& o);
};

// One page of the log; no cursor: there is no further page.
struct ServerLogPage {
    QList<ServerLogEntry> logs;
    std::optional<QString> nextCursor;

    static ServerLogPage fromJson(const QJsonObject& o);
};

} // namespace ch
