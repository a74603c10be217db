/*
 * Turns the raw status, category, priority and size values of reports into the texts and colours
 * the views show. The functions keep no state, so they can be called in any order. Label texts are
 * looked up under the translation context "ReportsTab", and a value without a branch of its own
 * still yields something to draw: its own text or the neutral grey.
 */
#include "features/admin/ReportLabels.h"

#include <QCoreApplication>

namespace ch::reportlabels {

QString statusLabel(const QString& status)
{
    if (status == QLatin1String("pending"))
        return QCoreApplication::translate("ReportsTab", "Pending");
    if (status == QLatin1String("under_review"))
        return QCoreApplication::translate("ReportsTab", "Under Review");
    if (status == QLatin1String("resolved"))
        return QCoreApplication::translate("ReportsTab", "Resolved");
    if (status == QLatin1String("dismissed"))
        return QCoreApplication::translate("ReportsTab", "Dismissed");
    if (status == QLatin1String("withdrawn"))
        return QCoreApplication::translate("ReportsTab", "Withdrawn");
    // An unknown status is shown as it came, underscores included and untranslated.
    return status;
}

QString categoryLabel(const QString& category)
{
    if (category == QLatin1String("csam"))
        return QCoreApplication::translate("ReportsTab", "CSAM");
    if (category == QLatin1String("illegal_content"))
        return QCoreApplication::translate("ReportsTab", "Illegal Content");
    if (category == QLatin1String("terrorism"))
        return QCoreApplication::translate("ReportsTab", "Terrorism");
    if (category == QLatin1String("hate_speech"))
        return QCoreApplication::translate("ReportsTab", "Hate Speech");
    if (category == QLatin1String("harassment"))
        return QCoreApplication::translate("ReportsTab", "Harassment");
    if (category == QLatin1String("spam"))
        return QCoreApplication::translate("ReportsTab", "Spam");
    if (category == QLatin1String("misinformation"))
        return QCoreApplication::translate("ReportsTab", "Misinformation");
    if (category == QLatin1String("other"))
        return QCoreApplication::translate("ReportsTab", "Other");
    // An unknown category stays untranslated but loses its underscores: "self_harm" would read
    // "self harm".
    return QString(category).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString statusColor(const QString& status)
{
    if (status == QLatin1String("pending"))
        return QStringLiteral("#FFB74D");
    if (status == QLatin1String("under_review"))
        return QStringLiteral("#7C4DFF");
    if (status == QLatin1String("resolved"))
        return QStringLiteral("#00E676");
    // Dismissed, withdrawn and unknown statuses share this grey.
    return QStringLiteral("#72767D");
}

QString priorityColor(qint64 priority)
{
    // 1 and 2 share the red and 3 is orange; 0, negative numbers and 4 upwards fall through to the
    // grey.
    if (priority == 1 || priority == 2)
        return QStringLiteral("#ED4245");
    if (priority == 3)
        return QStringLiteral("#FFB74D");
    return QStringLiteral("#72767D");
}

QString scanColor(const QString& status)
{
    if (status == QLatin1String("available"))
        return QStringLiteral("#00E676");
    if (status == QLatin1String("quarantined") || status == QLatin1String("locked"))
        return QStringLiteral("#ED4245");
    if (status == QLatin1String("pending"))
        return QStringLiteral("#FFB74D");
    return QStringLiteral("#72767D");
}

QString compactBytes(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QLatin1Char('B');
    // The limit is 1024 * 1024, so exactly 1048576 bytes already read "1.0MB", while 1536 bytes
    // fall through and read "1.5KB".
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral("MB");
    return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral("KB");
}

QString shortId(const QString& id)
{
    // The ellipsis is added whatever the length: "1234567890" gives "12345678…" and "abc" gives
    // "abc…".
    return id.left(8) + QStringLiteral("…");
}

} // namespace ch::reportlabels
