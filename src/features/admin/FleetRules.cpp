/*
 * Holds the display rules for fleet nodes as functions without state: grouping, labels, colours,
 * number formats and the text for a config value. datastoreLines turns a loosely typed JSON
 * snapshot into a flat list of maps, built by line and bar, whose kind tells the entries apart.
 * Numeric fields that are missing or of another type are skipped instead of shown as zero, which
 * is why the helpers that read them return optionals.
 */
#include "features/admin/FleetRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVariantMap>

#include <cmath>

namespace ch {

namespace {

constexpr char green[] = "#00e676";
constexpr char amber[] = "#ffb74d";
constexpr char red[] = "#ed4245";

// A number of the snapshot; anything else counts as missing.
std::optional<double> number(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Cuts toward zero, so 7.9 gives 7 and -7.9 gives -7. The value passes through a double, exact for
// whole numbers up to 2^53.
std::optional<qint64> integer(const QJsonObject& o, const char* key)
{
    const std::optional<double> v = number(o, key);
    return v ? std::optional<qint64>(qint64(std::trunc(*v))) : std::nullopt;
}

// Objects and arrays become compact JSON on one line, and numbers get up to 15 significant digits.
// Null and undefined both end as "null", so callers that want to skip them must test first.
QString stringForm(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return QStringLiteral("null");
}

QVariantMap line(const char* kind, const QString& label, const QString& value = {}, bool warn = false)
{
    return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("label"), label},
                       {QStringLiteral("value"), value}, {QStringLiteral("warn"), warn}};
}

// Only the drawn ratio is clamped; the colour is chosen from the raw one. With 240 of 200
// connections the bar is full and red, while the detail text still shows 240 / 200.
QVariantMap bar(const QString& label, const QString& detail, double ratio, double warnAt)
{
    QVariantMap m = line("bar", label, detail);
    m.insert(QStringLiteral("ratio"), qBound(0.0, ratio, 1.0));
    m.insert(QStringLiteral("color"), FleetRules::saturationColor(ratio, warnAt));
    return m;
}

// Takes a share from 0 to 1: 0.987 becomes 98.7%. FleetRules::percent instead expects a value
// already in percent.
QString fraction(double v)
{
    return QString::number(v * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace

// Groups keep the order in which their first node appears. Nodes without a cluster id share the
// key "__none__", so they form one group.
QList<FleetGroup> FleetRules::groups(const QList<FleetNode>& nodes)
{
    QList<FleetGroup> out;
    for (const FleetNode& n : nodes) {
        const QString key = n.clusterId.value_or(QStringLiteral("__none__"));
        qsizetype at = -1;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (out[i].key == key)
                at = i;
        if (at < 0) {
            out.append(FleetGroup{key, {}, {}});
            at = out.size() - 1;
        }
        out[at].nodes.append(n);
        out[at].heading = n.clusterName ? *n.clusterName
                          : n.type == QLatin1String("qor") ? tr("QOR")
                                                            : tr("Unclustered");
    }
    return out;
}

QString FleetRules::statusLabel(const QString& status)
{
    if (status == QLatin1String("up"))
        return tr("Up");
    if (status == QLatin1String("degraded"))
        return tr("Degraded");
    // An unknown status is shown as down rather than hidden; statusColor falls back in the same
    // way.
    return tr("Down");
}

QString FleetRules::statusColor(const QString& status)
{
    if (status == QLatin1String("up"))
        return QString::fromLatin1(green);
    if (status == QLatin1String("degraded"))
        return QString::fromLatin1(amber);
    return QString::fromLatin1(red);
}

QString FleetRules::typeColor(const QString& type)
{
    return type == QLatin1String("qor") ? QStringLiteral("#7c4dff") : QStringLiteral("#00b0f4");
}

QString FleetRules::percent(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("—");
    return QString::number(*value, 'f', 0) + QLatin1Char('%');
}

QString FleetRules::errorBadge(qint64 count)
{
    if (count <= 0)
        return {};
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

// Shows the two largest units and cuts off the rest: 93784 seconds are 1 day, 2 hours, 3 minutes
// and 4 seconds and read "1d 2h", 7384 seconds read "2h 3m", and 59 seconds read "0m".
QString FleetRules::uptime(std::optional<qint64> seconds)
{
    if (!seconds)
        return QStringLiteral("—");
    const qint64 days = *seconds / 86400;
    const qint64 hours = (*seconds % 86400) / 3600;
    const qint64 minutes = (*seconds % 3600) / 60;
    if (days > 0)
        return QStringLiteral("%1d %2h").arg(days).arg(hours);
    if (hours > 0)
        return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
    return QStringLiteral("%1m").arg(minutes);
}

QString FleetRules::bytes(qint64 count)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double v = double(count);
    int i = 0;
    // Each step divides by 1024, so 1536 becomes 1.5 KB and 1023 stays 1023 B. The limit of 4
    // keeps i inside units; larger counts stay in TB, such as 5120.0 TB.
    while (v >= 1024 && i < 4) {
        v /= 1024;
        ++i;
    }
    return QString::number(v, 'f', i == 0 ? 0 : 1) + QLatin1Char(' ') + QLatin1String(units[i]);
}

QString FleetRules::saturationColor(double ratio, double warnAt)
{
    // With warnAt at 0.8, 0.79 is green, 0.8 is amber and 0.95 is red. A warnAt of 0.95 or more
    // would leave no amber range.
    if (ratio < warnAt)
        return QString::fromLatin1(green);
    return ratio >= 0.95 ? QString::fromLatin1(red) : QString::fromLatin1(amber);
}

QVariantList FleetRules::datastoreLines(const std::optional<QJsonObject>& snapshot)
{
    QVariantList out;
    if (!snapshot) {
        out.append(line("note", tr("No datastore snapshot.")));
        return out;
    }
    // Only the JSON value true counts; a string "true" or a 1 lets the sections below run.
    if (snapshot->value(QStringLiteral("unavailable")) == QJsonValue(true)) {
        out.append(line("note", tr("Datastore health unavailable for this node.")));
        return out;
    }
    // An absent or null section adds nothing, not even its heading.
    if (snapshot->contains(QStringLiteral("postgres")) && !snapshot->value(QStringLiteral("postgres")).isNull()) {
        const QJsonObject pg = snapshot->value(QStringLiteral("postgres")).toObject();
        out.append(line("heading", QStringLiteral("PostgreSQL")));
        const std::optional<qint64> conns = integer(pg, "connections");
        const std::optional<qint64> maxConns = integer(pg, "max_connections");
        // The limit must be at least 1, which rules out a division by zero. 170 of 200 gives 0.85,
        // past the 0.8 mark, so the bar is amber.
        if (conns && maxConns && *maxConns >= 1)
            out.append(bar(tr("Connections"), QStringLiteral("%1 / %2").arg(*conns).arg(*maxConns),
                           double(*conns) / double(*maxConns), 0.8));
        if (const auto v = number(pg, "cache_hit_ratio"))
            out.append(line("metric", tr("Cache hit ratio"), fraction(*v), *v < 0.9));
        if (const auto v = number(pg, "xact_per_sec"))
            out.append(line("metric", tr("Transactions/sec"), QString::number(*v, 'f', 1)));
        if (const auto v = integer(pg, "deadlocks"))
            out.append(line("metric", tr("Deadlocks"), QString::number(*v), *v > 0));
        const QJsonValue longest = pg.value(QStringLiteral("longest_query"));
        // Tested first because stringForm would write a missing value as "null".
        if (!longest.isNull() && !longest.isUndefined())
            out.append(line("metric", tr("Longest query"), stringForm(longest)));
        if (const auto v = integer(pg, "db_size_bytes"))
            out.append(line("metric", tr("Database size"), bytes(*v)));
        const QJsonArray top = pg.value(QStringLiteral("top_queries")).toArray();
        if (!top.isEmpty()) {
            out.append(line("subheading", tr("Top queries")));
            for (qsizetype i = 0; i < qMin<qsizetype>(5, top.size()); ++i) {
                const QJsonValue q = top.at(i);
                const QString text = q.isObject() && q.toObject().contains(QStringLiteral("query"))
                                         ? stringForm(q.toObject().value(QStringLiteral("query")))
                                         : stringForm(q);
                out.append(line("query", text));
            }
        }
    }
    if (snapshot->contains(QStringLiteral("redis")) && !snapshot->value(QStringLiteral("redis")).isNull()) {
        const QJsonObject rd = snapshot->value(QStringLiteral("redis")).toObject();
        out.append(line("heading", QStringLiteral("Redis")));
        const std::optional<qint64> used = integer(rd, "used_memory_bytes");
        const std::optional<qint64> max = integer(rd, "max_memory_bytes");
        // Without a limit of 1 or more there is nothing to measure against, so the used memory
        // appears as a plain figure instead of a bar.
        if (used && max && *max >= 1)
            out.append(bar(tr("Memory"), bytes(*used) + QStringLiteral(" / ") + bytes(*max), double(*used) / double(*max),
                           0.85));
        else if (used)
            out.append(line("metric", tr("Memory"), bytes(*used)));
        if (const auto v = number(rd, "ops_per_sec"))
            out.append(line("metric", tr("Ops/sec"), QString::number(*v, 'f', 0)));
        if (const auto v = number(rd, "hit_rate"))
            out.append(line("metric", tr("Hit rate"), fraction(*v), *v < 0.9));
        if (const auto v = integer(rd, "connected_clients"))
            out.append(line("metric", tr("Clients"), QString::number(*v)));
        if (const auto v = integer(rd, "evicted_keys"))
            out.append(line("metric", tr("Evictions"), QString::number(*v), *v > 0));
    }
    // A missing host gives an empty object, so loads stays empty and the heading is left out.
    const QJsonObject host = snapshot->value(QStringLiteral("host")).toObject();
    QStringList loads;
    for (const char* key : {"loadavg_1m", "loadavg_5m", "loadavg_15m"})
        if (const auto v = number(host, key))
            loads.append(QString::number(*v, 'f', 2));
    if (!loads.isEmpty()) {
        out.append(line("heading", tr("Host")));
        out.append(line("metric", tr("Load average (1m/5m/15m)"), loads.join(QStringLiteral(" / "))));
    }
    return out;
}

QString FleetRules::configValue(const QString& key, const QJsonValue& value)
{
    // Matches parts of the name in any case, as in db_password or API_KEY. The word key by itself
    // counts only at the end, alone or after an underscore, so signing_key matches and monkey
    // doesn't.
    static const QRegularExpression secret(QStringLiteral("password|secret|token|private|dsn|api_?key|(^|_)key$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The mask has a fixed length, so it doesn't tell how long the value is. Null and booleans are
    // shown even under such a name, which lets the reader see that a value is unset or a switch is
    // off.
    if (secret.match(key).hasMatch() && !value.isNull() && !value.isBool())
        return QStringLiteral("••••••");
    return stringForm(value);
}

} // namespace ch
