#pragma once

// What the clients report and the console reads back: battery drain aggregated per platform and
// build, and client errors grouped by fingerprint with their recent events. A value of the wrong
// JSON type or a date that is not ISO-8601 fails the whole reply; absent lists are empty.

#include "models/DateTime.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// One aggregate of battery reports.
struct BatteryStatRow {
    QString platform = QStringLiteral("unknown");
    QString build = QStringLiteral("unknown");
    qint64 sampleCount = 0;
    std::optional<double> avgDropPctPerHour;  // percent of battery per hour
    std::optional<double> avgReconnects;

    static BatteryStatRow fromJson(const QJsonObject& o);
};

// The battery statistics reply; an empty body reads as an empty object.
struct BatteryStatsPage {
    QList<BatteryStatRow> stats;

    static BatteryStatsPage fromJson(const QJsonObject& o);
};

// One group of client error reports that share a fingerprint.
struct ClientErrorGroup {
    QString fingerprint;
    DateTime firstSeen;
    DateTime lastSeen;
    qint64 count = 0;
    qint64 distinctUsers = 0;
    std::optional<QString> sampleMessage;
    std::optional<QString> lastBuild;
    std::optional<QString> lastPlatform;
    std::optional<QString> lastAppEnv;
    std::optional<QString> lastUserId;
    std::optional<DateTime> resolvedAt;  // set: the group is resolved
    std::optional<QString> notes;

    static ClientErrorGroup fromJson(const QJsonObject& o);
};

// The group list reply; "count" must be a number when present and is not kept.
struct ClientErrorGroupPage {
    QList<ClientErrorGroup> groups;

    static ClientErrorGroupPage fromJson(const QJsonObject& o);
};

// One report of a group.
struct ClientErrorEvent {
    DateTime ts;
    std::optional<QString> userId;
    std::optional<QString> userHandle;
    std::optional<QString> build;
    std::optional<QString> platform;
    std::optional<QString> stack;

    static ClientErrorEvent fromJson(const QJsonObject& o);
};

// A group with its sample stack and recent events.
struct ClientErrorGroupDetail : ClientErrorGroup {
    std::optional<QString> sampleStack;
    QList<ClientErrorEvent> events;

    static ClientErrorGroupDetail fromJson(const QJsonObject& o);
};

// The reply of resolving or reopening: only checked, nothing is kept.
struct ClientErrorResolveResult {
    static ClientErrorResolveResult fromJson(const QJsonObject& o);
};

} // namespace ch
