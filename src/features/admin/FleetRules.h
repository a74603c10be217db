#pragma once

#include "models/AdminFleet.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace ch {

struct FleetGroup {
    QString key;      // the cluster id, or "__none__"
    QString heading;  // decided by the group's last node
    QList<FleetNode> nodes;
};

// The rules of the fleet panel and its node detail, apart from any view so that tables can test
// them.
class FleetRules {
    Q_DECLARE_TR_FUNCTIONS(FleetRules)
public:
    // Groups in the order of their first node, nodes in reply order.
    static QList<FleetGroup> groups(const QList<FleetNode>& nodes);

    static QString statusLabel(const QString& status);
    static QString statusColor(const QString& status);
    static QString typeColor(const QString& type);
    // "—" for none, else the rounded whole number and "%".
    static QString percent(std::optional<double> value);
    // The count below 100, else "99+"; empty for no errors.
    static QString errorBadge(qint64 count);
    // "1d 1h", "1h 1m", "0m"; "—" for none.
    static QString uptime(std::optional<qint64> seconds);
    // "1023 B", "1.5 KB", up to "TB".
    static QString bytes(qint64 count);

    // The lines of the datastore card from the self-test's snapshot: each a map with "kind"
    // ("note", "heading", "metric", "bar" or "query") and its texts, ratio and colours.
    static QVariantList datastoreLines(const std::optional<QJsonObject>& snapshot);
    // The bar colour of a saturation ratio, decided on the unclamped ratio.
    static QString saturationColor(double ratio, double warnAt);

    // A configuration value shown to the operator: values of keys that name a secret are
    // masked, whatever the service sent.
    static QString configValue(const QString& key, const QJsonValue& value);
};

} // namespace ch
