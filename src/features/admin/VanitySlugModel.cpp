#include "features/admin/VanitySlugModel.h"

#include "features/admin/AdminNotifier.h"
#include "features/admin/ServerCardRules.h"

#include "core/api/AdminApi.h"
#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QPointer>

namespace ch {

VanitySlugModel::VanitySlugModel(QObject* parent) : QObject(parent) {}

ProviderContainer* VanitySlugModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void VanitySlugModel::setCurrentSlug(const QString& slug)
{
    const bool first = currentSlug_.isNull();
    currentSlug_ = slug.isNull() ? QStringLiteral("") : slug;
    if (!edited_ || first)
        text_ = currentSlug_;
    emit changed();
}

void VanitySlugModel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    edited_ = true;
    emit changed();
}

void VanitySlugModel::save(bool overrideReserved)
{
    const QString slug = text_.trimmed().toLower();
    if (!slug.isEmpty()) {
        const QString fault = ServerCardRules::slugFormatError(slug);
        if (!fault.isEmpty()) {
            error_ = fault;
            emit changed();
            return;
        }
    }
    if (!container() || saving_)
        return;
    saving_ = true;
    error_.clear();
    emit changed();
    startGuarded(runSave(serverId_, slug, overrideReserved));
}

QCoro::Task<void> VanitySlugModel::runSave(QString serverId, QString slug, bool overrideReserved)
{
    QPointer<VanitySlugModel> self(this);
    std::exception_ptr failure;
    bool reserved = false;
    std::optional<QString> stored;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        const std::optional<QString> wanted = slug.isEmpty() ? std::nullopt : std::optional<QString>(slug);
        stored = co_await admin->setVanitySlug(serverId, wanted, overrideReserved);
    } catch (const ApiError& e) {
        const ApiHttpError* http = e.as<ApiHttpError>();
        reserved = http && http->statusCode == 409 && http->code == QStringLiteral("slug_reserved");
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        ProviderContainer* c = container();
        co_await c->read(adminProvider.notifier()).loadServers();
        if (!self)
            co_return;
        saving_ = false;
        edited_ = false;
        // The field shows the slug as the service stored it.
        text_ = stored.value_or(QString());
        emit changed();
        ViewRoutines::instance()->showAppSnackBar(slug.isEmpty() ? tr("Vanity slug cleared") : tr("Vanity slug saved"),
                                                  SnackBarOptions::success());
        co_return;
    }
    saving_ = false;
    if (reserved) {
        emit changed();
        emit reservedAsked(slug);
        co_return;
    }
    // Not the format text: a network or parse failure is no fault of the slug.
    error_ = errorTextFor(failure, tr("Could not save vanity slug"));
    emit changed();
}

} // namespace ch
