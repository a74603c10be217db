#pragma once

#include "models/AdminRecords.h"
#include "models/Server.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The figures of one server card: its own record merged with the first health entry of the
// same server, when there is one.
struct ServerFigures {
    QString status;
    std::optional<QDateTime> lastPing;
    bool active = true;
    std::optional<qint64> pingMs;
};

struct Badge {
    QString text;
    QString color;
};

// The rules of the servers panel, apart from any view so that tables can test them.
class ServerCardRules {
    Q_DECLARE_TR_FUNCTIONS(ServerCardRules)
public:
    // The first health entry of each server id.
    static QHash<QString, const ServerHealth*> healthIndex(const QList<ServerHealth>& health);
    static ServerFigures figuresOf(const Server& server, const ServerHealth* health);

    // "Online", "Offline" or "Unknown" by the status in lower case.
    static Badge healthBadge(const QString& status);
    // Stale without a ping or from 5 whole minutes on.
    static bool isPingStale(const std::optional<QDateTime>& lastPing, const QDateTime& now);
    static Badge pingBadge(const std::optional<QDateTime>& lastPing, std::optional<qint64> pingMs, const QDateTime& now);
    // "Never", whole days "3d ago", hours "2h ago", else minutes "5m ago".
    static QString timeAgo(const std::optional<QDateTime>& lastPing, const QDateTime& now);

    // Local search on the name (lower case, not trimmed), the server record's own active flag,
    // then by name in code-unit order or by last ping, newest first and missing ones last.
    static QList<Server> filtered(const QList<Server>& servers, const QList<ServerHealth>& health, const QString& search,
                                  std::optional<bool> active, const QString& sortKey);

    // The format fault of a trimmed, lower-case slug, or an empty text.
    static QString slugFormatError(const QString& slug);
};

} // namespace ch
