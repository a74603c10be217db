#pragma once

#include "core/overlay/GameOverlayConfig.h"
#include "core/overlay/OverlayRecords.h"
#include "core/state/EventStream.h"
#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace ch {

// The speaker overlay as the voice side sees it. Its one implementation runs the overlay child
// process (with the overlay settings); the voice bar and the overlay settings only need this.
class GameOverlay {
public:
    virtual ~GameOverlay() = default;
    // The recognised messages of the overlay process.
    virtual EventStream<OverlayEvent>& events() = 0;
    // The configuration of the next start; every update() sends it along.
    virtual GameOverlayConfig config() const = 0;
    virtual void setConfig(const GameOverlayConfig& config) = 0;
    // True starts the process unless it runs; false stops it.
    virtual QCoro::Task<void> setEnabled(bool enabled) = 0;
    virtual void update(const QList<OverlaySpeaker>& entries) = 0;
    virtual void playVideo(const QString& userId, const QString& path, int durationMs, std::optional<int> width,
                           std::optional<int> height, double displayWidth) = 0;
    virtual QCoro::Task<void> dispose() = 0;
};

// Whether the overlay can be shown; the overlay binding replaces it with every capability event.
class OverlayCapabilityNotifier : public Notifier<OverlayCapability> {
    Q_OBJECT
public:
    OverlayCapabilityNotifier() : Notifier(OverlayCapability{}) {}
    void apply(const OverlayCapabilityEvent& e) { setState({e.supported, e.reason, e.monitorCount}); }
    void set(const OverlayCapability& capability) { setState(capability); }
};

inline const NotifierProvider<OverlayCapabilityNotifier> overlayCapabilityProvider{
    "overlayCapabilityProvider", [](Ref&) { return std::make_unique<OverlayCapabilityNotifier>(); }};

} // namespace ch
