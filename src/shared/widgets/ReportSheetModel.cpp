/*
 * Sends a user's report and opens the sheet for it. showReportSheet() passes the entity as text
 * properties and waits for the sheet's result. In the model, submit() needs a category, marks the
 * submission as running and starts run(), which builds the report, awaits the service and ends in
 * submitted() or failed(). The model can be destroyed during that wait, so run() checks its alive
 * token before it touches members again.
 */
#include "shared/widgets/ReportSheetModel.h"

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>
#include <QUrl>

#include <utility>

namespace ch {

QString reportEntityTypeText(ReportEntityType type)
{
    // No default case, so compilers can warn when an enumerator is added without its text; a value
    // outside the enum gives an empty string.
    switch (type) {
    case ReportEntityType::User: return QStringLiteral("user");
    case ReportEntityType::Guild: return QStringLiteral("guild");
    case ReportEntityType::DmMessage: return QStringLiteral("dm_message");
    case ReportEntityType::DmAttachment: return QStringLiteral("dm_attachment");
    case ReportEntityType::CsMessage: return QStringLiteral("cs_message");
    case ReportEntityType::CsAttachment: return QStringLiteral("cs_attachment");
    case ReportEntityType::ForumPost: return QStringLiteral("forum_post");
    case ReportEntityType::ForumComment: return QStringLiteral("forum_comment");
    }
    return {};
}

QVariantList ReportSheetModel::categories() const
{
    // The value goes into the report as it stands; only the label is translated, on each call,
    // from the literal that QT_TR_NOOP marks for extraction.
    static const std::pair<const char*, const char*> table[] = {
        {"csam", QT_TR_NOOP("Child sexual abuse material")},
        {"illegal_content", QT_TR_NOOP("Illegal content")},
        {"terrorism", QT_TR_NOOP("Terrorism / extremism")},
        {"hate_speech", QT_TR_NOOP("Hate speech")},
        {"harassment", QT_TR_NOOP("Harassment / bullying")},
        {"spam", QT_TR_NOOP("Spam")},
        {"misinformation", QT_TR_NOOP("Misinformation")},
        {"other", QT_TR_NOOP("Other")},
    };
    QVariantList out;
    for (const auto& [value, label] : table)
        out.append(QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)}, {QStringLiteral("label"), tr(label)}});
    return out;
}

void ReportSheetModel::toggleCategory(const QString& value)
{
    category_ = category_ == value ? QString() : value;
    emit categoryChanged();
    // canSubmit depends on the category too, and its change is announced by this signal.
    emit submittingChanged();
}

void ReportSheetModel::submit(const QString& detail)
{
    if (!canSubmit())
        return;
    // Set before run() starts, so a second call meanwhile fails canSubmit() and sends nothing.
    submitting_ = true;
    emit submittingChanged();
    run(detail.trimmed());
}

QCoro::Task<void> ReportSheetModel::run(QString detail)
{
    const AliveToken alive = alive_.token();
    ReportSubmission report;
    report.entityType = entityType_;
    report.entityId = entityId_;
    report.category = category_;
    if (!detail.isEmpty())
        report.detail = detail.left(maxDetailLength);
    if (!entityServerId_.isEmpty())
        report.entityServerId = entityServerId_;
    if (!entityChannelId_.isEmpty())
        report.entityChannelId = entityChannelId_;
    const QString fallback = tr("Failed to submit report. Please try again.");
    QString failure;
    try {
        auto api = ProviderContainer::app().read(apiClientProvider)->reports();
        co_await api->submitReport(std::move(report));
    } catch (const ApiError& error) {
        // Status 409 has a text of its own, other HTTP errors go through errorTextFor(), and
        // errors without an HTTP status get the fallback.
        if (const auto* http = error.as<ApiHttpError>())
            failure = http->statusCode != 409 ? errorTextFor(error, fallback) : tr("You've already reported this.");
        else
            failure = fallback;
    } catch (...) {
        failure = fallback;
    }
    if (!alive)
        co_return;  // the sheet was closed meanwhile
    // Cleared before the outcome is announced, so a handler of failed() finds canSubmit() true
    // again while a category is chosen.
    submitting_ = false;
    emit submittingChanged();
    if (failure.isEmpty())
        emit submitted(tr("Your report has been submitted."));
    else
        emit failed(failure);
}

QCoro::Task<bool> showReportSheet(QPointer<QQuickItem> context, QString entityId, ReportEntityType type,
                                  std::optional<QString> entityServerId, std::optional<QString> entityChannelId)
{
    // An absent server or channel becomes an empty string, the model's form for a value that is
    // not sent.
    const QVariantMap properties{
        {QStringLiteral("entityId"), entityId},
        {QStringLiteral("entityType"), reportEntityTypeText(type)},
        {QStringLiteral("entityServerId"), entityServerId.value_or(QString())},
        {QStringLiteral("entityChannelId"), entityChannelId.value_or(QString())},
    };
    ViewResult* result = ViewRoutines::instance()->showAppModalBottomSheet(
        context, QUrl(QStringLiteral("qrc:/CorvidHall/Widgets/ReportSheet.qml")), properties,
        {{QStringLiteral("isScrollControlled"), true}});
    const QVariant value = co_await result->result();
    // An invalid QVariant reads as false, so a result without a value counts as not submitted.
    co_return value.toBool();
}

} // namespace ch
