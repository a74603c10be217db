#pragma once

#include "models/AdminRecords.h"
#include "models/Server.h"
#include "models/User.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The console's shared state: dashboard figures, users and their sessions, registered servers
// with their live health, storage, the audit log and the active rate-limit blocks. Replaced whole
// by AdminNotifier; `next()` is the one way to derive a changed copy.
struct AdminState {
    // One flag for the metrics, users, servers, storage, first audit page and rate-limit loads.
    bool isLoading = false;
    std::optional<QString> metricsError;
    std::optional<QString> usersError;
    std::optional<QString> serversError;
    std::optional<QString> auditLogsError;
    std::optional<QString> storageError;
    std::optional<QString> sessionsError;
    QHash<QString, UserSessionsPage> userSessionsCache;
    bool isLoadingSessionsAction = false;
    std::optional<AdminMetrics> metrics;
    QList<User> users;
    QList<Server> servers;
    QList<ServerHealth> serversHealth;
    QList<StorageStats> storage;
    QList<CsClusterStorage> csStorage;
    std::optional<QString> storageUploader;
    QList<AdminAttachment> attachments;
    QList<AuditLogEntry> auditLogs;
    qint64 auditLogTotal = 0;
    bool isLoadingMoreAudit = false;
    QList<RateLimitEntry> rateLimits;
    // Lasts one change only: every change that does not set it clears it.
    std::optional<QString> rateLimitsError;

    // A copy for the next change: everything kept but the rate-limit failure.
    AdminState next() const
    {
        AdminState n = *this;
        n.rateLimitsError.reset();
        return n;
    }
};

} // namespace ch
