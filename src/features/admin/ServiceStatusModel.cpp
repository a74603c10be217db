#include "features/admin/ServiceStatusModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/services/DiagnosticsService.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

#include <QJsonObject>
#include <QPointer>

namespace ch {

ServiceStatusModel::ServiceStatusModel(QObject* parent) : QObject(parent) {}

ProviderContainer* ServiceStatusModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void ServiceStatusModel::componentComplete()
{
    scheduleMicrotask([self = QPointer<ServiceStatusModel>(this)] {
        if (self)
            self->load();
    });
}

QString ServiceStatusModel::componentStatus(const QJsonValue& value)
{
    if (value.isObject()) {
        const QJsonValue status = value.toObject().value(QStringLiteral("status"));
        return status.isString() ? status.toString() : QStringLiteral("unknown");
    }
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QStringLiteral("null");
}

bool ServiceStatusModel::isHealthy(const QString& status)
{
    const QString s = status.toLower();
    return s == QLatin1String("ok") || s == QLatin1String("up") || s == QLatin1String("healthy");
}

void ServiceStatusModel::load()
{
    if (container())
        startGuarded(run());
}

QCoro::Task<void> ServiceStatusModel::run()
{
    QPointer<ServiceStatusModel> self(this);
    loading_ = true;
    failed_ = false;
    emit changed();
    std::shared_ptr<DiagnosticsService> service = container()->read(diagnosticsServiceProvider);
    std::optional<OrderedHealth> health;
    std::optional<diagnostics::SelfTestResponse> selfTest;
    try {
        // Both requests in flight at once.
        QCoro::Task<OrderedHealth> h = service->getHealthDetailedInOrder();
        QCoro::Task<diagnostics::SelfTestResponse> t = service->runSelfTest();
        std::exception_ptr failure;
        try {
            health = co_await std::move(h);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            selfTest = co_await std::move(t);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
    } catch (...) {
        if (!self)
            co_return;
        loading_ = false;
        failed_ = true;
        emit changed();
        co_return;
    }
    if (!self)
        co_return;
    QVariantList pills;
    for (const QString& name : health->componentOrder) {
        const QString status = componentStatus(health->health.components().value(name));
        pills.append(QVariantMap{{QStringLiteral("name"), name.toUpper()}, {QStringLiteral("healthy"), isHealthy(status)}});
    }
    pills_ = pills;
    hasSelfTest_ = true;
    selfTestSuccess_ = selfTest->success();
    tests_ = int(selfTest->results().size());
    passed_ = int(std::count_if(selfTest->results().cbegin(), selfTest->results().cend(),
                                [](const diagnostics::SelfTestResult& r) { return r.passed(); }));
    loading_ = false;
    emit changed();
}

} // namespace ch
