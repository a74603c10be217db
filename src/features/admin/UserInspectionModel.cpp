#include "features/admin/UserInspectionModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "features/admin/ReportInspectorView.h"

#include <QPointer>

namespace ch {

namespace {
QVariantMap groupMap(const UserContentGroup& g, const AppDateFormatter& fmt)
{
    QVariantList messages;
    for (const UserContentMessage& m : g.messages) {
        QVariantList chips;
        for (const InspectorAttachmentChip& c : m.attachments)
            chips.append(attachmentChipView(c));
        messages.append(QVariantMap{{QStringLiteral("time"), fmt.formatMessageTime(m.createdAt.toQDateTime())},
                                    {QStringLiteral("edited"), m.editedAt.has_value()},
                                    {QStringLiteral("deleted"), m.deletedAt.has_value()},
                                    {QStringLiteral("content"), m.content.value_or(QString())},
                                    {QStringLiteral("attachments"), chips}});
    }
    return QVariantMap{{QStringLiteral("title"), g.serverName ? QLatin1Char('#') + g.channelName : g.channelName},
                       {QStringLiteral("hasServer"), g.serverName.has_value()},
                       {QStringLiteral("deleted"), g.channelDeleted},
                       {QStringLiteral("count"), int(g.messages.size())},
                       {QStringLiteral("messages"), messages}};
}
} // namespace

ProviderContainer* UserInspectionModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void UserInspectionModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    rebuild();
}

void UserInspectionModel::review(const QString& text)
{
    if (container())
        startGuarded(load(text));
}

void UserInspectionModel::summarize()
{
    if (container())
        startGuarded(summarizeNow());
}

QCoro::Task<void> UserInspectionModel::load(QString text)
{
    QPointer<UserInspectionModel> self(this);
    const QString query = text.trimmed();
    if (query.isEmpty() || loading_)
        co_return;
    const int generation = ++loadGeneration_;
    query_ = query;
    loading_ = true;
    error_.clear();
    emit changed();
    std::optional<UserContent> content;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        content = UserContent::fromJson(co_await admin->getUserContent(query));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != loadGeneration_)
        co_return;
    loading_ = false;
    if (content) {
        content_ = std::move(content);
        summary_.reset();
    } else {
        error_ = errorTextFor(failure, tr("Could not load this user"));
    }
    rebuild();
}

QCoro::Task<void> UserInspectionModel::summarizeNow()
{
    QPointer<UserInspectionModel> self(this);
    if (query_.isEmpty() || summarising_)
        co_return;
    const int generation = loadGeneration_;
    const QString query = query_;
    summarising_ = true;
    emit changed();
    std::optional<UserContentSummary> summary;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        summary = UserContentSummary::fromJson(co_await admin->summarizeUserContent(query));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    summarising_ = false;
    // Another user was loaded meanwhile: this summary is not about them.
    if (generation != loadGeneration_) {
        emit changed();
        co_return;
    }
    summary_ = summary;
    if (!summary)
        ViewRoutines::instance()->showAppSnackBar(errorTextFor(failure, tr("Summary failed")), SnackBarOptions::error());
    rebuild();
}

void UserInspectionModel::suggest(const QString& text)
{
    const QString trimmed = text.trimmed();
    const int generation = ++suggestGeneration_;
    if (trimmed.size() < 2) {
        if (!suggestions_.isEmpty()) {
            suggestions_.clear();
            emit changed();
        }
        return;
    }
    if (container())
        startGuarded(runSuggest(trimmed, generation));
}

QCoro::Task<void> UserInspectionModel::runSuggest(QString text, int generation)
{
    QPointer<UserInspectionModel> self(this);
    QVariantList out;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        const std::optional<QString> search = text;
        for (const User& u : co_await admin->listUsers(search))
            out.append(QVariantMap{{QStringLiteral("handle"), u.globalHandle()}, {QStringLiteral("email"), u.email()}});
    } catch (...) {
    }
    // Only the suggestions for the latest text are offered.
    if (!self || generation != suggestGeneration_)
        co_return;
    suggestions_ = out;
    emit changed();
}

void UserInspectionModel::rebuild()
{
    contentMap_.clear();
    summaryMap_.clear();
    if (content_) {
        const bool german = language_.startsWith(QLatin1String("de"));
        const AppDateFormatter fmt(Texts(german ? Language::German : Language::English),
                                   container() ? container()->read(timezoneProvider) : std::optional<QString>());
        QVariantList dms;
        for (const UserContentGroup& g : content_->dmGroups)
            dms.append(groupMap(g, fmt));
        QVariantList clusters;
        for (const auto& [key, groups] : content_->clusters) {
            QVariantList list;
            for (const UserContentGroup& g : groups)
                list.append(groupMap(g, fmt));
            clusters.append(QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("groups"), list}});
        }
        contentMap_ = QVariantMap{
            {QStringLiteral("title"), content_->handle.value_or(content_->userId)},
            {QStringLiteral("total"), QString::number(content_->totalMessages) + tr(" messages")},
            {QStringLiteral("unreachable"), content_->unreachableClusters.isEmpty()
                                                ? QString()
                                                : tr("Partial — unreachable: %1").arg(content_->unreachableClusters.join(QStringLiteral(", ")))},
            {QStringLiteral("dmGroups"), dms},
            {QStringLiteral("clusters"), clusters}};
    }
    if (summary_) {
        const QString text = !summary_->available                      ? tr("The moderation model is not configured yet.")
                           : summary_->summary && !summary_->summary->isEmpty() ? *summary_->summary
                                                                              : tr("Nothing stood out.");
        summaryMap_ = QVariantMap{{QStringLiteral("available"), summary_->available}, {QStringLiteral("text"), text}};
    }
    emit changed();
}

} // namespace ch
