/*
 * Turns key presses and releases into hotkey events and shortcut indexes. Keys arrive by two
 * paths, the application event filter and a desktop grab, and both end in onKey, which checks the
 * shortcuts first and then the bindings through matchHotkey. updateGrab must run after a change of
 * the started state, bindings, shortcuts, grab or application state, since it works out the whole
 * list of grabbed keys afresh from them. heldPtt_ remembers the one push-to-talk action in
 * progress, so that a release is passed on only for the press that was reported.
 */
#include "core/input/Hotkeys.h"

#include "core/voice/LogicalKeys.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

#include <algorithm>

namespace ch {

bool isPttAction(HotkeyAction action)
{
    return action != HotkeyAction::muteMic && action != HotkeyAction::muteHeadset;
}

std::optional<HotkeyEvent> matchHotkey(const HotkeyBindings& bindings, qint64 keyId, bool isDown, bool ctrl, bool shift,
                                       bool alt, bool meta)
{
    for (const auto& [action, binding] : bindings) {
        if (!binding || binding->keyId != keyId)
            continue;
        // A release ignores modifiers because they may go up before the key: push-to-talk on
        // Ctrl+K still ends when K comes up after Ctrl.
        if (!isDown) {
            if (isPttAction(action))
                return HotkeyEvent{action, false};
            return std::nullopt;
        }
        if (binding->ctrl == ctrl && binding->shift == shift && binding->alt == alt && binding->meta == meta)
            return HotkeyEvent{action, true};
        // The search stops at the first binding with this key even when its modifiers differ, so a
        // later binding of the same key is not reached.
        return std::nullopt;
    }
    return std::nullopt;
}

InAppHotkeyService::InAppHotkeyService(TextFocusProbe textFocused, ModifierProbe modifiers)
    : textFocused_(std::move(textFocused)), modifiers_(std::move(modifiers))
{
}

InAppHotkeyService::~InAppHotkeyService()
{
    stop();
}

void InAppHotkeyService::start()
{
    if (started_)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &InAppHotkeyService::updateGrab,
                Qt::UniqueConnection);
    // Set before updateGrab, which asks for no keys while the service is not started.
    started_ = true;
    updateGrab();
}

void InAppHotkeyService::stop()
{
    if (started_) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        // Cleared first, so that updateGrab passes an empty list and the desktop keys are let go.
        started_ = false;
        updateGrab();
    }
    heldPtt_.reset();
}

void InAppHotkeyService::setBindings(const HotkeyBindings& bindings)
{
    bindings_ = bindings;
    updateGrab();
}

void InAppHotkeyService::setShortcuts(std::vector<HotkeyBinding> shortcuts)
{
    shortcuts_ = std::move(shortcuts);
    updateGrab();
}

void InAppHotkeyService::setGlobalGrab(std::shared_ptr<GlobalKeyGrab> grab)
{
    // The old grab gives up its keys before it is replaced, as it may live on through another
    // shared pointer.
    if (grab_)
        grab_->grab({});
    grab_ = std::move(grab);
    if (grab_)
        grab_->setHandler([this](const HotkeyBinding& key, bool isDown) { handleGrabbedKey(key, isDown); });
    updateGrab();
}

// The desktop grab holds the bound keys only while the client has no focused window: inside it
// the client's own key events serve, and other programs keep their keys while it is in front.
void InAppHotkeyService::updateGrab()
{
    if (!grab_)
        return;
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    std::vector<HotkeyBinding> keys;
    if (started_ && !active) {
        for (const auto& [action, binding] : bindings_)
            if (binding)
                keys.push_back(*binding);
        keys.insert(keys.end(), shortcuts_.begin(), shortcuts_.end());
    }
    grab_->grab(keys);
}

bool InAppHotkeyService::eventFilter(QObject* watched, QEvent* event)
{
    // Every key event passes the application filter once for each object it is delivered to; the
    // window's copy is the one that counts.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWindowType())
        handleKeyEvent(*static_cast<QKeyEvent*>(event));
    return false;
}

bool InAppHotkeyService::handleKeyEvent(const QKeyEvent& event)
{
    // A held key sends repeated presses; skipping them keeps a mute toggle from firing again and
    // again.
    if (event.isAutoRepeat() || (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease))
        return false;
    if (textFocused_ && textFocused_())
        return false;
    const std::optional<qint64> keyId = logicalkeys::fromQtKey(event.key(), event.nativeScanCode());
    if (!keyId)
        return false;
    const HotkeyModifiers m = modifiers_ ? modifiers_() : HotkeyModifiers{};
    onKey(HotkeyBinding{*keyId, m.ctrl, m.shift, m.alt, m.meta}, event.type() == QEvent::KeyPress);
    return false;
}

void InAppHotkeyService::handleGrabbedKey(const HotkeyBinding& key, bool isDown)
{
    if (started_)
        onKey(key, isDown);
}

void InAppHotkeyService::onKey(const HotkeyBinding& key, bool isDown)
{
    if (isDown) {
        const auto shortcut = std::find(shortcuts_.begin(), shortcuts_.end(), key);
        // A shortcut match does not end the method, so the same press can also set off a voice
        // binding.
        if (shortcut != shortcuts_.end())
            shortcutPresses_.add(int(shortcut - shortcuts_.begin()));
    }
    const std::optional<HotkeyEvent> match =
        matchHotkey(bindings_, key.keyId, isDown, key.ctrl, key.shift, key.alt, key.meta);
    if (!match)
        return;
    if (isPttAction(match->action)) {
        // One push-to-talk action runs at a time: while whisperPtt1 is held, a press of pushToTalk
        // is dropped, and so is its later release, because it differs from heldPtt_.
        if (match->pressed) {
            if (heldPtt_)
                return;
            heldPtt_ = match->action;
        } else {
            if (heldPtt_ != match->action)
                return;
            heldPtt_.reset();
        }
    }
    events_.add(*match);
}

bool InAppHotkeyService::defaultTextFocused()
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    // The focused object answers for itself, so an item that accepts input-method text counts
    // whatever its class, while a read-only one does not and leaves the hotkeys working.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImReadOnly);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool() && !query.value(Qt::ImReadOnly).toBool();
}

HotkeyModifiers InAppHotkeyService::defaultModifiers()
{
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return {m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier),
            m.testFlag(Qt::MetaModifier)};
}

} // namespace ch
