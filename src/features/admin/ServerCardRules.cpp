#include "features/admin/ServerCardRules.h"

#include <QRegularExpression>

#include <algorithm>

namespace ch {

QHash<QString, const ServerHealth*> ServerCardRules::healthIndex(const QList<ServerHealth>& health)
{
    QHash<QString, const ServerHealth*> index;
    index.reserve(health.size());
    for (const ServerHealth& h : health)
        if (!index.contains(h.serverId()))
            index.insert(h.serverId(), &h);
    return index;
}

ServerFigures ServerCardRules::figuresOf(const Server& server, const ServerHealth* health)
{
    ServerFigures f;
    f.status = health ? health->healthStatus() : server.healthStatus();
    const std::optional<DateTime> ping = health && health->lastPingAt() ? health->lastPingAt() : server.lastPingAt();
    if (ping)
        f.lastPing = ping->toQDateTime();
    f.active = health ? health->isActive() : server.isActive();
    if (health)
        f.pingMs = health->pingMs();
    return f;
}

Badge ServerCardRules::healthBadge(const QString& status)
{
    const QString s = status.toLower();
    if (s == QLatin1String("healthy"))
        return {tr("Online"), QStringLiteral("#00e676")};
    if (s == QLatin1String("unhealthy"))
        return {tr("Offline"), QStringLiteral("#ed4245")};
    return {tr("Unknown"), QStringLiteral("#72767d")};
}

bool ServerCardRules::isPingStale(const std::optional<QDateTime>& lastPing, const QDateTime& now)
{
    return !lastPing || lastPing->secsTo(now) / 60 >= 5;
}

QString ServerCardRules::timeAgo(const std::optional<QDateTime>& lastPing, const QDateTime& now)
{
    if (!lastPing)
        return tr("Never");
    const qint64 secs = lastPing->secsTo(now);
    if (secs / 86400 >= 1)
        return tr("%1d ago").arg(secs / 86400);
    if (secs / 3600 >= 1)
        return tr("%1h ago").arg(secs / 3600);
    return tr("%1m ago").arg(secs / 60);
}

Badge ServerCardRules::pingBadge(const std::optional<QDateTime>& lastPing, std::optional<qint64> pingMs,
                                 const QDateTime& now)
{
    if (isPingStale(lastPing, now))
        return {timeAgo(lastPing, now), QStringLiteral("#ed4245")};
    if (!pingMs)
        return {QStringLiteral("…"), QStringLiteral("#b9bbbe")};
    return {tr("%1ms").arg(*pingMs), *pingMs < 150 ? QStringLiteral("#00e676") : QStringLiteral("#ffb74d")};
}

QList<Server> ServerCardRules::filtered(const QList<Server>& servers, const QList<ServerHealth>& health,
                                        const QString& search, std::optional<bool> active, const QString& sortKey)
{
    const QString needle = search.toLower();
    QList<Server> out;
    for (const Server& s : servers) {
        if (!needle.isEmpty() && !s.name().toLower().contains(needle))
            continue;
        if (active && s.isActive() != *active)
            continue;
        out.append(s);
    }
    if (sortKey == QLatin1String("ping")) {
        const QHash<QString, const ServerHealth*> index = healthIndex(health);
        QList<std::pair<std::optional<qint64>, Server>> keyed;
        keyed.reserve(out.size());
        for (const Server& s : out) {
            const ServerFigures f = figuresOf(s, index.value(s.serverId()));
            keyed.append({f.lastPing ? std::optional<qint64>(f.lastPing->toMSecsSinceEpoch()) : std::nullopt, s});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (!a.first || !b.first)
                return a.first.has_value() && !b.first.has_value();
            return *a.first > *b.first;
        });
        out.clear();
        for (const auto& k : keyed)
            out.append(k.second);
    } else {
        std::stable_sort(out.begin(), out.end(), [](const Server& a, const Server& b) {
            return QString::compare(a.name(), b.name(), Qt::CaseSensitive) < 0;
        });
    }
    return out;
}

QString ServerCardRules::slugFormatError(const QString& slug)
{
    if (slug.size() < 3 || slug.size() > 32)
        return tr("Must be 3-32 characters");
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9-]+$"));
    if (!allowed.match(slug).hasMatch())
        return tr("Only lowercase letters, digits, and hyphens allowed");
    if (slug.startsWith(QLatin1Char('-')) || slug.endsWith(QLatin1Char('-')) || slug.contains(QLatin1String("--")))
        return tr("Cannot start/end with a hyphen or contain consecutive hyphens");
    return {};
}

} // namespace ch
