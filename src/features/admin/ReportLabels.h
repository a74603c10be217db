#pragma once

#include <QString>

namespace ch::reportlabels {

// The texts and colours of report values, shared by the queue, the detail and the inspector.
QString statusLabel(const QString& status);
QString categoryLabel(const QString& category);
QString statusColor(const QString& status);
QString priorityColor(qint64 priority);
// An attachment's scan state as a colour.
QString scanColor(const QString& status);
// "512B", "1.0KB", "1.5MB".
QString compactBytes(qint64 bytes);
// The first eight characters and "…".
QString shortId(const QString& id);

} // namespace ch::reportlabels
