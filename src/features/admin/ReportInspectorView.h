#pragma once

#include "models/AdminReports.h"

#include <QVariantList>
#include <QVariantMap>

namespace ch {

class AppDateFormatter;

// What the report inspector panel draws, made from the inspection of the open report: "kind"
// ("user", "guild", "message", "attachment", "forum_post", "forum_comment" or "unavailable"),
// the report's meta row and the fields of the kind, every text ready to show.
QVariantMap reportInspectorView(const ReportInspector& inspector, const AdminReportDetail& report,
                                const AppDateFormatter& fmt);

// The context page: rows (id, author, time, deleted, content, anchor) and its two cursors.
QVariantMap reportContextView(const ReportContextPage& page, const AppDateFormatter& fmt);

// An attachment chip as the inspectors draw it.
QVariantMap attachmentChipView(const InspectorAttachmentChip& chip);

// "@handle", else the user id (the empty text without either).
QString authorName(const QString& userId, const std::optional<QString>& handle);

} // namespace ch
