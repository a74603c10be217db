/*
 * Holds the overlay configuration in memory and mirrors it to the preference store as one JSON
 * text. The public setters copy the current state, change their part and hand the copy back, so
 * listeners see a whole record. Apart from the position, which is saved with a delay, changes go
 * through update(), which sets the state and saves at once.
 */
#include "features/voice/overlay/GameOverlayConfigNotifier.h"

#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace ch {

GameOverlayConfigNotifier::GameOverlayConfigNotifier(Ref& ref, std::optional<QString> userId)
    : Notifier(GameOverlayConfig{}), ref_(ref), store_(ref.read(preferenceStoreProvider)), userId_(std::move(userId))
{
    // The token keeps load() from running on a notifier that was destroyed before the microtask
    // had its turn.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            load();
    });
}

QString GameOverlayConfigNotifier::scopedKey(const std::optional<QString>& userId)
{
    return userId ? PreferenceStore::userKey(*userId, kKey) : kKey;
}

void GameOverlayConfigNotifier::load()
{
    std::optional<QString> text = store_->getString(scopedKey(userId_));
    // Once a signed-in user saves a change, it is stored under that user's own key, which is found
    // first from then on.
    if (!text)
        text = store_->getString(kKey);
    if (!text)
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Text that is not a JSON object leaves the defaults in place. Setting the state directly, not
    // through update(), means that loading writes nothing back.
    if (error.error == QJsonParseError::NoError && doc.isObject())
        setState(GameOverlayConfig::fromJsonText(text->toUtf8()));
}

void GameOverlayConfigNotifier::persist()
{
    // The user signed in at the moment of saving.
    store_->setString(scopedKey(ref_.read(currentUserIdProvider)), QString::fromUtf8(state().toJsonText()));
}

void GameOverlayConfigNotifier::update(GameOverlayConfig next)
{
    setState(next);
    persist();
}

void GameOverlayConfigNotifier::setVariant(OverlayVariant v)
{
    GameOverlayConfig c = state();
    c.variant = v;
    update(c);
}

void GameOverlayConfigNotifier::setStyle(OverlayStyle s)
{
    GameOverlayConfig c = state();
    c.style = s;
    update(c);
}

void GameOverlayConfigNotifier::setStackDirection(OverlayStackDirection d)
{
    GameOverlayConfig c = state();
    c.stackDirection = d;
    update(c);
}

void GameOverlayConfigNotifier::setRecentWindow(int seconds)
{
    GameOverlayConfig c = state();
    if (gameOverlayRecentWindowSeconds.contains(seconds))
        c.recentWindowSecs = seconds;
    update(c);
}

void GameOverlayConfigNotifier::setMaxVisible(int count)
{
    GameOverlayConfig c = state();
    // Limited before it is stored, so neither the state nor the saved text holds a count outside
    // the range.
    c.maxVisible = clampOverlayMaxVisible(count);
    update(c);
}

void GameOverlayConfigNotifier::setAvatarScale(double scale)
{
    GameOverlayConfig c = state();
    c.avatarScale = clampOverlayAvatarScale(scale);
    update(c);
}

void GameOverlayConfigNotifier::setFontScale(double scale)
{
    GameOverlayConfig c = state();
    c.fontScale = clampOverlayFontScale(scale);
    update(c);
}

void GameOverlayConfigNotifier::setMonitor(int index)
{
    GameOverlayConfig c = state();
    c.monitor = index;
    update(c);
}

void GameOverlayConfigNotifier::setPosition(int monitor, double left, double top)
{
    if (!std::isfinite(left) || !std::isfinite(top))
        return; // JSON has no text for them
    GameOverlayConfig c = state();
    c.monitor = monitor;
    c.posLeft = left;
    c.posTop = top;
    // Listeners get the new position at once; only the write to the store waits.
    setState(c);
    // The timer is made on first use and restarted by later moves: moves at 0, 100 and 200 ms give
    // one save at 500 ms. It saves the state of that moment, including other changes made
    // meanwhile.
    if (!positionSave_)
        positionSave_ = Clock::instance().createTimer(std::chrono::milliseconds(300), TimerMode::SingleShot, this,
                                                      [this] { persist(); });
    positionSave_->start();
}

} // namespace ch
