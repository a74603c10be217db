#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ch {

// A moderation report as the report sheet sends it.
struct ReportSubmission {
    // "user", "guild", "dm_message", "dm_attachment", "cs_message", "cs_attachment", "forum_post"
    // or "forum_comment".
    QString entityType;
    QString entityId;
    QString category;  // the wire name of the chosen report category
    std::optional<QString> detail;  // sent only when not empty
    std::optional<QString> entityServerId;
    std::optional<QString> entityChannelId;
};

// The report area of the REST client, on the global service.
class ReportApi {
public:
    virtual ~ReportApi() = default;

    // POST /api/v1/reports; the answer's "report_id", "" when it has none.
    virtual QCoro::Task<QString> submitReport(ReportSubmission report) = 0;
};

} // namespace ch
