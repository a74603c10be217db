#include "features/servers/ServerLayoutSync.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/DeviceId.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"
#include "core/websocket/QorGatewayClient.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLayoutSync, "corvidhall.servers.layout-sync")

namespace ch {

namespace {

constexpr std::chrono::milliseconds savePause{300};
constexpr int maxSaveAttempts = 3;

std::chrono::milliseconds retryDelay(int attempt)
{
    return std::chrono::milliseconds(2000 << (attempt - 1));  // 2 s, then 4 s
}

} // namespace

// --- Receiving ------------------------------------------------------------------------------

namespace detail {

std::unique_ptr<ServerLayoutSyncNotifier> buildServerLayoutSyncNotifier(Ref& ref)
{
    return std::make_unique<ServerLayoutSyncNotifier>(ref);
}

} // namespace detail

ServerLayoutSyncNotifier::ServerLayoutSyncNotifier(Ref& ref) : Notifier(true), ref_(ref)
{
    ref.listen(qorGatewayClientProvider, [this](const std::shared_ptr<QorGatewayClient>*,
                                                const std::shared_ptr<QorGatewayClient>& next) { listenTo(next); });
    ref.onDispose([this] { subscription_.cancel(); });
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            listenTo(ref_.read(qorGatewayClientProvider));
    });
}

void ServerLayoutSyncNotifier::listenTo(const std::shared_ptr<QorGatewayClient>& client)
{
    subscription_.cancel();
    if (!client)
        return;
    subscription_ = client->events().listen([this](const GatewayEvent& event) {
        if (const auto* settings = std::get_if<SettingsUpdatedEvent>(&event))
            onSettingsUpdated(*settings);
    });
}

void ServerLayoutSyncNotifier::onSettingsUpdated(const SettingsUpdatedEvent& event)
{
    const QString deviceId = ref_.read(deviceIdProvider);
    if (event.originDeviceId && *event.originDeviceId == deviceId)
        return;  // the echo of this device's own save
    if (!event.hasServerLayout) {
        qCDebug(lcLayoutSync).noquote() << "[servers] settings update without a server layout ignored";
        return;
    }
    ref_.read(authNotifierProvider.notifier()).applyServerLayout(event.serverLayout);
}

// --- Saving ---------------------------------------------------------------------------------

ServerLayoutSaver::ServerLayoutSaver(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container)
{
    timer_ = Clock::instance().createTimer(savePause, TimerMode::SingleShot, this, [this] {
        if (!pending_)
            return;
        ServerLayout layout = std::move(*pending_);
        pending_.reset();
        send(std::move(layout), generation_, 1);
    });
}

ServerLayoutSaver::~ServerLayoutSaver()
{
    alive_.kill();
    // The user's last change is not lost because the rail went away before the pause ended.
    if (pending_) {
        timer_->stop();
        send(std::move(*pending_), generation_, maxSaveAttempts);
    }
}

void ServerLayoutSaver::save(ServerLayout layout)
{
    ++generation_;
    pending_ = std::move(layout);
    timer_->start();
}

bool ServerLayoutSaver::isPending() const
{
    return pending_.has_value();
}

QCoro::Task<void> ServerLayoutSaver::send(ServerLayout layout, quint64 generation, int attempt)
{
    // Only what outlives this object is used after the first suspension: the container, while its
    // alive token says it is there (a save can still be on its way when the container goes), and
    // this object's alive flag.
    ProviderContainer& container = container_;
    const AliveToken containerAlive = container.aliveToken();
    const AliveToken alive = alive_.token();
    const QJsonArray encoded = encodeLayout(layout);
    bool ok = false;
    try {
        const QString deviceId = container.read(deviceIdProvider);
        // A named local: GCC 12 destroys temporaries of a conditional inside a co_await twice.
        std::optional<QString> origin;
        if (!deviceId.isEmpty())
            origin = deviceId;
        std::unique_ptr<AuthApi> auth = container.read(apiClientProvider)->auth();
        OrderedJson written = writeLayout(layout);
        co_await auth->setServerLayout(std::move(written), origin);
        ok = true;
    } catch (const std::exception& e) {
        qCInfo(lcLayoutSync).noquote() << "[servers] saving the server layout failed (attempt" << attempt << "):" << e.what();
    } catch (...) {
        qCInfo(lcLayoutSync).noquote() << "[servers] saving the server layout failed (attempt" << attempt << ")";
    }
    if (ok) {
        // The saved layout is the user's stored layout from now on on this device too.
        if (containerAlive)
            container.read(authNotifierProvider.notifier()).applyServerLayout(encoded);
        if (alive)
            emit saved();
        co_return;
    }
    if (!alive || generation != generation_ || attempt >= maxSaveAttempts || pending_)
        co_return;  // gone, or a newer layout replaced this one
    Clock::instance().singleShot(retryDelay(attempt), this, [this, layout, generation, attempt] {
        if (generation == generation_ && !pending_)
            send(layout, generation, attempt + 1);
    });
}

} // namespace ch
