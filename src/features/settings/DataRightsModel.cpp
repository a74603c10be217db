/*
 * Turns the signed-in user's data requests into rows for QML and runs three asynchronous jobs
 * against the auth API: loading the list, filing a request and opening a download. reload(),
 * submit() and download() check their preconditions and start a detached coroutine. Loading and
 * filing also raise a flag around the wait and end with changed(). Each coroutine holds a QPointer
 * to the model, because the page may be gone when the answer arrives.
 */
#include "features/settings/DataRightsModel.h"

#include <QColor>
#include <QDesktopServices>
#include <QHostAddress>
#include <QPointer>
#include <stdexcept>

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "features/settings/SettingsLog.h"

namespace ch {

DataRightsModel::DataRightsModel(QObject* parent) : SettingsModel(parent) {}

// Passes changes of the signed-in user and the time zone on as changed(), since handle() and
// timezone() read them from the container on each call. Neither change reloads the list.
void DataRightsModel::attached()
{
    QPointer<DataRightsModel> self(this);
    const auto notify = [self](const auto*, const auto&) {
        if (self)
            emit self->changed();
    };
    keep(container().listen(authNotifierProvider, notify));
    keep(container().listen(timezoneProvider, notify));
    reload();
}

QColor DataRightsModel::chipColor(const QString& status)
{
    // The numbers read as 0xAARRGGBB: 0xFF00E676 is red 0, green 230, blue 118. Statuses are
    // compared exactly, so one in another case or unknown here ends up grey.
    if (status == u"completed")
        return QColor(0xFF00E676);
    if (status == u"failed" || status == u"rejected")
        return QColor(0xFFED4245);
    if (status == u"running" || status == u"approved")
        return QColor(0xFF7C4DFF);
    return QColor(0xFF72767D);
}

bool DataRightsModel::isSafeDownloadUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    // QHostAddress parses literal IP addresses only and does no name lookup. A host name therefore
    // gives a null address, and "localhost" has to be compared by name.
    const QHostAddress address(url.host());
    return url.host() == u"localhost" || (!address.isNull() && address.isLoopback());
}

QVariantList DataRightsModel::requests() const
{
    QVariantList list;
    // One point in time for the whole list, so all rows are judged alike. "downloadable" is a
    // snapshot: an expiry shows only when the property is read again.
    const DateTime now = DateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
    for (const DataRequest& r : requests_) {
        list.append(QVariantMap{
            {QStringLiteral("requestId"), r.requestId()},
            {QStringLiteral("kind"), r.kind()},
            {QStringLiteral("isExport"), r.isExport()},
            {QStringLiteral("status"), r.status()},
            {QStringLiteral("requestedAt"), r.requestedAt().toQDateTime().toMSecsSinceEpoch()},
            {QStringLiteral("reviewNote"), r.reviewNote().value_or(QString())},
            {QStringLiteral("downloadable"), r.isDownloadable(now)},
            {QStringLiteral("chipColor"), chipColor(r.status())},
        });
    }
    return list;
}

bool DataRightsModel::hasOpenRequest() const
{
    // False for an empty list, so no notice shows before the first load has finished.
    return std::any_of(requests_.begin(), requests_.end(), [](const DataRequest& r) { return !r.isTerminal(); });
}

QString DataRightsModel::handle() const
{
    const User* user = isAttached() ? authenticatedUser(container().read(authNotifierProvider)) : nullptr;
    return user ? user->globalHandle() : QString();
}

QString DataRightsModel::timezone() const
{
    return isAttached() ? container().read(timezoneProvider).value_or(QString()) : QString();
}

QString DataRightsModel::formatTime(qint64 msSinceEpoch, const QString& language, const QString& timezone) const
{
    // Uses the arguments alone and no model state, so a view gets new text by passing the new
    // language or zone. Any language but "de" gives English.
    const Texts texts(language == u"de" ? Language::German : Language::English);
    const AppDateFormatter formatter(texts, timezone.isEmpty() ? std::nullopt : std::optional<QString>(timezone));
    // The milliseconds are read as UTC, the way requests() wrote them; the zone is left to the
    // formatter.
    return formatter.formatMessageTime(QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC));
}

void DataRightsModel::reload()
{
    if (isAttached())
        startDetached(runLoad());
}

QCoro::Task<void> DataRightsModel::runLoad()
{
    QPointer<DataRightsModel> self(this);
    loading_ = true;
    error_.clear();
    emit changed();
    std::exception_ptr failure;
    // The answer goes into a local list, and requests_ is touched only once the model is known to
    // be alive.
    QList<DataRequest> requests;
    try {
        const std::unique_ptr<AuthApi> api = container().read(apiClientProvider)->auth();
        requests = co_await api->listMyDataRequests();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    loading_ = false;
    // After a failure the rows of the last successful load stay in place beside the error text.
    if (failure)
        error_ = errorTextFor(failure, tr("Could not load your requests"));
    else
        requests_ = requests;
    emit changed();
}

void DataRightsModel::submit(const QString& kind, const QString& password)
{
    // Drops the call while another request is being filed, so a double click sends one request. A
    // kind other than the two known ones never reaches the service.
    if (!isAttached() || submitting_ || (kind != u"export" && kind != u"erasure"))
        return;
    // The typed-out handle guards an erasure; without a signed-in user there is none to type.
    if (kind == u"erasure" && handle().isEmpty())
        return;
    startDetached(runSubmit(kind, password));
}

QCoro::Task<void> DataRightsModel::runSubmit(QString kind, QString password)
{
    QPointer<DataRightsModel> self(this);
    submitting_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        const std::unique_ptr<AuthApi> api = container().read(apiClientProvider)->auth();
        // Both strings are the coroutine's own copies and are moved into the call, as nothing
        // below needs them.
        co_await api->createDataRequest(std::move(kind), std::move(password));
    } catch (...) {
        failure = std::current_exception();
    }
    // With the page gone neither message is shown, though the service may have accepted the
    // request.
    if (!self)
        co_return;
    if (failure) {
        ViewRoutines::instance()->showAppSnackBar(errorTextFor(failure, tr("Could not submit the request")), SnackBarOptions::error());
    } else {
        ViewRoutines::instance()->showAppSnackBar(tr("Request submitted — pending review"), SnackBarOptions::success());
        reload();
    }
    submitting_ = false;
    emit changed();
}

void DataRightsModel::download(const QString& requestId)
{
    if (isAttached())
        startDetached(runDownload(requestId));
}

QCoro::Task<void> DataRightsModel::runDownload(QString requestId)
{
    QPointer<DataRightsModel> self(this);
    std::exception_ptr failure;
    try {
        const std::unique_ptr<AuthApi> api = container().read(apiClientProvider)->auth();
        // Strict parsing makes a malformed address an invalid QUrl, which the check below refuses
        // instead of opening a repaired version.
        const QUrl url(co_await api->dataRequestDownloadUrl(std::move(requestId)), QUrl::StrictMode);
        if (!isSafeDownloadUrl(url)) {
            qCWarning(lcSettings) << "[settings] refused a download address of scheme" << url.scheme();
            // Thrown inside the try, so a refused address takes the same path to the user as a
            // failed request.
            throw std::runtime_error("unsafe download address");
        }
        if (!QDesktopServices::openUrl(url))
            throw std::runtime_error("the browser could not be started");
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the message depends on the page: a download whose address arrives after the page has
    // closed still opens in the browser.
    if (failure && self)
        ViewRoutines::instance()->showAppSnackBar(errorTextFor(failure, tr("Could not start the download")), SnackBarOptions::error());
}

} // namespace ch
