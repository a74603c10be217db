#pragma once

#include "models/AdminCompliance.h"

#include <QDateTime>
#include <QString>

namespace ch::retention {

// "purged", "expired" or "active".
QString holdStatusOf(const RetentionEntry& e, const QDateTime& now);
QString holdStatusColor(const QString& status);
QString holdStatusLabel(const QString& status);
QString entityTypeLabel(const QString& type);

// Where the inspector of an entry opens.
struct InspectTarget {
    enum class Kind { None, Server, Dm, Channel } kind = Kind::None;
    QString serverId;
    QString channelId;
    QString anchorId;  // empty: none
};
InspectTarget inspectTargetOf(const RetentionEntry& e);

// What the purge dialog offers and allows: the override box only while the hold runs, the
// legal-clearance box only under a legal hold, and the purge only with every box the entry needs.
struct PurgeRule {
    bool showOverride = false;
    bool showLegalCleared = false;
};
PurgeRule purgeRuleOf(bool expired, bool legalHold);
bool purgeAllowed(bool expired, bool legalHold, bool overrideTicked, bool legalClearedTicked);

} // namespace ch::retention
