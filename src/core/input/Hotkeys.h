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
    // Shortcuts of other features (the soundboard's) that act once per key-down with exactly their
    // modifiers, matched beside the voice bindings: a press reports the index of the first one.
    virtual void setShortcuts(std::vector<HotkeyBinding> shortcuts) = 0;
    virtual EventStream<int>& shortcutPresses() = 0;
};

// Keys grabbed from the whole desktop while no client window has the focus (X11 key grabs); what
// the platform offers. A grab that another program holds already is logged and left out.
class GlobalKeyGrab {
public:
    using KeyHandler = std::function<void(const HotkeyBinding& key, bool isDown)>;
    virtual ~GlobalKeyGrab() = default;
    // The keys to grab now (empty: none); each press and release of one reaches the handler.
    virtual void grab(const std::vector<HotkeyBinding>& keys) = 0;
    virtual void setHandler(KeyHandler handler) = 0;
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
    void setBindings(const HotkeyBindings& bindings) override;
    void setShortcuts(std::vector<HotkeyBinding> shortcuts) override;
    EventStream<int>& shortcutPresses() override { return shortcutPresses_; }
    bool isStarted() const { return started_; }
    // While started and no client window has the focus, every bound key is grabbed through it.
    void setGlobalGrab(std::shared_ptr<GlobalKeyGrab> grab);

    // Always false: the key still reaches the focused view.
    bool handleKeyEvent(const QKeyEvent& event);
    // A key the desktop grab delivered: the same rules as a key of the client's own windows, but
    // with the modifiers the grab saw and no text field in question.
    void handleGrabbedKey(const HotkeyBinding& key, bool isDown);

    // The focused object is an editable text (it takes input-method text).
    static bool defaultTextFocused();
    static HotkeyModifiers defaultModifiers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKey(const HotkeyBinding& key, bool isDown);
    void updateGrab();

    HotkeyBindings bindings_;
    std::vector<HotkeyBinding> shortcuts_;
    EventStream<int> shortcutPresses_;
    std::shared_ptr<GlobalKeyGrab> grab_;
    bool started_ = false;
    std::optional<HotkeyAction> heldPtt_;
    EventStream<HotkeyEvent> events_;
    TextFocusProbe textFocused_;
    ModifierProbe modifiers_;
};

// One for the process: the voice session and the soundboard's shortcuts share it.
inline const Provider<std::shared_ptr<InAppHotkeyService>> hotkeyServiceProvider{
    "hotkeyServiceProvider", [](Ref&) { return std::make_shared<InAppHotkeyService>(); }};

} // namespace ch
