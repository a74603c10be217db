#pragma once

#include "core/state/EventStream.h"
#include "core/state/Providers.h"
#include "core/voice/HotkeyBinding.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace ch {

// In this order.
enum class HotkeyAction { pushToTalk, muteMic, muteHeadset, whisperPtt1, whisperPtt2, whisperPtt3, whisperPtt4, whisperPtt5 };

// Push-to-talk and the five whisper keys act while held; the two mutes are toggles.
bool isPttAction(HotkeyAction action);

struct HotkeyEvent {
    HotkeyAction action;
    bool pressed;  // false: the release of a push-to-talk key
    bool operator==(const HotkeyEvent&) const = default;
};


// The bindings in their order; an unbound action maps to nothing.
using HotkeyBindings = std::vector<std::pair<HotkeyAction, std::optional<HotkeyBinding>>>;

struct HotkeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

// Bindings hold the stored key ids of LogicalKeys.h (as the voice settings keep them). The first
// binding with the event's key decides. A press needs exactly the binding's
// modifiers; a release matches only push-to-talk actions, whatever modifiers are down.
std::optional<HotkeyEvent> matchHotkey(const HotkeyBindings& bindings, qint64 keyId, bool isDown, bool ctrl, bool shift,
                                       bool alt, bool meta);

// What the voice session uses.
class HotkeyService {
public:
    virtual ~HotkeyService() = default;
    virtual EventStream<HotkeyEvent>& events() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setBindings(const HotkeyBindings& bindings) = 0;
};

// Hotkeys from the client's own key events: it sees keys only while a client window has the
// keyboard focus, stays silent while a text field has it, and never consumes a key.
class InAppHotkeyService final : public QObject, public HotkeyService {
    Q_OBJECT
public:
    using TextFocusProbe = std::function<bool()>;
    using ModifierProbe = std::function<HotkeyModifiers()>;

    explicit InAppHotkeyService(TextFocusProbe textFocused = defaultTextFocused,
                                ModifierProbe modifiers = defaultModifiers);
    ~InAppHotkeyService() override;

    EventStream<HotkeyEvent>& events() override { return events_; }
    void start() override;
    void stop() override;
    void setBindings(const HotkeyBindings& bindings) override { bindings_ = bindings; }
    bool isStarted() const { return started_; }

    // Always false: the key still reaches the focused view.
    bool handleKeyEvent(const QKeyEvent& event);

    // The focused object is an editable text (it takes input-method text).
    static bool defaultTextFocused();
    static HotkeyModifiers defaultModifiers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HotkeyBindings bindings_;
    bool started_ = false;
    std::optional<HotkeyAction> heldPtt_;
    EventStream<HotkeyEvent> events_;
    TextFocusProbe textFocused_;
    ModifierProbe modifiers_;
};

inline const Provider<std::shared_ptr<InAppHotkeyService>> hotkeyServiceProvider{
    "hotkeyServiceProvider", [](Ref&) { return std::make_shared<InAppHotkeyService>(); }, AutoDispose};

} // namespace ch
