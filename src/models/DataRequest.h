#pragma once

#include "models/Record.h"

namespace ch {

#define CH_DATA_REQUEST_FIELDS(F)                                                               \
    F(QString, requestId, "request_id", required)                                               \
    F(QString, kind, "kind", required)                                                          \
    F(QString, status, "status", required)                                                      \
    F(DateTime, requestedAt, "requested_at", required)                                          \
    F(std::optional<QString>, reviewNote, "review_note", nullable)                              \
    F(std::optional<DateTime>, resultExpiresAt, "result_expires_at", nullable)

// The signed-in user's own request for an export or the erasure of their data.
class DataRequest {
public:
    CH_VALUE_RECORD(DataRequest, CH_DATA_REQUEST_FIELDS)

    // Also checks the keys that are read and not kept: "reviewed_at" must be a date when
    // present, "error" a text or null. Throws DataError.
    static DataRequest fromJson(const QJsonObject& o);

    bool isExport() const { return m_kind == QLatin1String("export"); }
    bool isCompleted() const { return m_status == QLatin1String("completed"); }
    bool isTerminal() const;
    // A completed export whose result has not expired at `now`.
    bool isDownloadable(const DateTime& now) const;
    bool isDownloadable() const;
};

} // namespace ch
