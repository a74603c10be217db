/*
 * Routes battery reports through a mutex-guarded slot to a sink that checks consent and sign-in
 * for each report before posting it. The sender itself holds nothing: building it fills the slot
 * and disposing its provider empties it.
 */
#include "core/services/BatteryReports.h"

#include "core/api/real/RealApiClient.h"
#include "core/services/DiagnosticsConsent.h"
#include "core/services/ServicesLog.h"
#include "core/services/SignInStatus.h"

#include <QMutex>

namespace ch {

namespace {

struct Slot {
    QMutex mutex;
    BatterySink sink;
};

Slot& slot()
{
    static Slot s;
    return s;
}

QCoro::Task<void> postBattery(std::shared_ptr<ApiClient> api, QJsonObject report)
{
    // Nobody waits for this task, so a failure has to end here.
    try {
        co_await api->postBatteryReport(std::move(report));
    } catch (...) {
        qCDebug(lcReports).noquote() << "[reports] a battery report was not accepted";
    }
}

} // namespace

void setBatterySink(BatterySink sink)
{
    QMutexLocker lock(&slot().mutex);
    slot().sink = std::move(sink);
}

void unsetBatterySink()
{
    setBatterySink({});
}

bool hasBatterySink()
{
    QMutexLocker lock(&slot().mutex);
    return static_cast<bool>(slot().sink);
}

void submitBatteryReport(const QJsonObject& report)
{
    // The sink is copied out and called without the lock, as the mutex is not recursive and a sink
    // that set or cleared the slot would block itself.
    BatterySink sink;
    {
        QMutexLocker lock(&slot().mutex);
        sink = slot().sink;
    }
    if (sink)
        sink(report);
}

BatteryReportSender buildBatteryReportSender(Ref& ref)
{
    ProviderContainer* container = &ref.container();
    const std::shared_ptr<SignInStatus> signIn = ref.read(signInStatusProvider);
    setBatterySink([container, signIn](const QJsonObject& report) {
        if (!container->read(diagnosticsConsentProvider) || !signIn->isSignedIn())
            return;
        auto posting = postBattery(container->read(apiClientProvider), report);
    });
    // The sink holds a bare container pointer, so it must go when the provider does.
    ref.onDispose([] { unsetBatterySink(); });
    return {};
}

} // namespace ch
