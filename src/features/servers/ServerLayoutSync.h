#pragma once

#include "features/servers/ServerLayout.h"

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

namespace ch {

class ClockTimer;

// Takes over the layout another device saved: every SETTINGS_UPDATED of the global gateway whose
// origin is not this installation becomes the signed-in user's stored layout. Follows every
// replacement of the global client. An event without a layout changes nothing (a partial event
// must not wipe the user's folders). The state carries no meaning.
class ServerLayoutSyncNotifier : public Notifier<bool> {
    Q_OBJECT

public:
    explicit ServerLayoutSyncNotifier(Ref& ref);

    void onSettingsUpdated(const SettingsUpdatedEvent& event);

private:
    void listenTo(const std::shared_ptr<class QorGatewayClient>& client);

    Ref& ref_;
    Subscription subscription_;
};

namespace detail {
std::unique_ptr<ServerLayoutSyncNotifier> buildServerLayoutSyncNotifier(Ref& ref);
}

// Created with the first rail and kept for the life of the container.
inline const NotifierProvider<ServerLayoutSyncNotifier> serverLayoutSyncProvider{
    "serverLayoutSyncProvider", &detail::buildServerLayoutSyncNotifier};

// The saving half, owned by the rail: save(layout) sends the last layout given, with this
// installation's device id, once the user has paused for 300 ms. A saved layout becomes the
// stored layout of the signed-in user, so that a later rebuild of the rail (after a join, say)
// shows it rather than the one from sign-in. A failed save is logged and tried again (after 2,
// then 4 s) unless a newer layout replaced it; a save still pending when the saver goes is sent.
class ServerLayoutSaver : public QObject {
    Q_OBJECT

public:
    explicit ServerLayoutSaver(ProviderContainer& container, QObject* parent = nullptr);
    ~ServerLayoutSaver() override;

    void save(ServerLayout layout);
    bool isPending() const;

signals:
    void saved();

private:
    QCoro::Task<void> send(ServerLayout layout, quint64 generation, int attempt);

    ProviderContainer& container_;
    ClockTimer* timer_ = nullptr;
    std::optional<ServerLayout> pending_;
    quint64 generation_ = 0;
    AliveFlag alive_;
};

} // namespace ch
