#pragma once

#include "core/auth/AuthNotifier.h"
#include "core/overlay/GameOverlayConfig.h"
#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace ch {

class ClockTimer;
class PreferenceStore;

// The signed-in user's speaker-overlay configuration. Starts at the defaults, reads
// "<user id>:game_overlay_config" (or, for a user without one, the bare key) in a microtask, and
// writes the whole record after every change, the state first. Position changes are saved 300 ms
// after the last one, since a slider sends many.
class GameOverlayConfigNotifier : public Notifier<GameOverlayConfig> {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("game_overlay_config");

    GameOverlayConfigNotifier(Ref& ref, std::optional<QString> userId);

    void setVariant(OverlayVariant variant);
    void setStyle(OverlayStyle style);
    void setStackDirection(OverlayStackDirection direction);
    // A window other than 30, 15 or 5 keeps the current one (and still saves).
    void setRecentWindow(int seconds);
    void setMaxVisible(int count);
    void setAvatarScale(double scale);
    void setFontScale(double scale);
    // Not clamped: the process picks the nearest monitor it has.
    void setMonitor(int index);
    void setPosition(int monitor, double left, double top);

    static QString scopedKey(const std::optional<QString>& userId);

private:
    void load();
    void update(GameOverlayConfig next);
    void persist();

    Ref& ref_;
    std::shared_ptr<PreferenceStore> store_;
    std::optional<QString> userId_;
    QPointer<ClockTimer> positionSave_;
};

// Rebuilt (back to the defaults, then the stored record) whenever the signed-in user changes.
inline const NotifierProvider<GameOverlayConfigNotifier> gameOverlayConfigProvider{
    "gameOverlayConfigProvider",
    [](Ref& ref) { return std::make_unique<GameOverlayConfigNotifier>(ref, ref.watch(currentUserIdProvider)); }};

} // namespace ch
