#include "core/input/Hotkeys.h"

#include "core/voice/LogicalKeys.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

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
        if (!isDown) {
            if (isPttAction(action))
                return HotkeyEvent{action, false};
            return std::nullopt;
        }
        if (binding->ctrl == ctrl && binding->shift == shift && binding->alt == alt && binding->meta == meta)
            return HotkeyEvent{action, true};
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
    started_ = true;
}

void InAppHotkeyService::stop()
{
    if (started_) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        started_ = false;
    }
    heldPtt_.reset();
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
    if (event.isAutoRepeat() || (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease))
        return false;
    if (textFocused_ && textFocused_())
        return false;
    const std::optional<qint64> keyId = logicalkeys::fromQtKey(event.key(), event.nativeScanCode());
    if (!keyId)
        return false;
    const HotkeyModifiers m = modifiers_ ? modifiers_() : HotkeyModifiers{};
    const std::optional<HotkeyEvent> match =
        matchHotkey(bindings_, *keyId, event.type() == QEvent::KeyPress, m.ctrl, m.shift, m.alt, m.meta);
    if (!match)
        return false;
    if (isPttAction(match->action)) {
        if (match->pressed) {
            if (heldPtt_)
                return false;
            heldPtt_ = match->action;
        } else {
            if (heldPtt_ != match->action)
                return false;
            heldPtt_.reset();
        }
    }
    events_.add(*match);
    return false;
}

bool InAppHotkeyService::defaultTextFocused()
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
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
