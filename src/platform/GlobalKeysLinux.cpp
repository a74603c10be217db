#include "platform/GlobalKeys.h"

#include "core/voice/LogicalKeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <xcb/xcb.h>

#include <cstdlib>

namespace ch::platform {

namespace {

Q_LOGGING_CATEGORY(lcGlobalKeys, "hotkeys")

constexpr qint64 kUnprintablePlane = 0x100000000;
constexpr int kQtSpecialBase = 0x01000000;
constexpr uint16_t kModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// Caps Lock and Num Lock change the state of a key event: each grab is made with all four.
constexpr uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// The X keysym of a logical key id; 0 when there is none.
xcb_keysym_t keysymOf(qint64 keyId)
{
    if (keyId > 0 && keyId < 0x100)
        return xcb_keysym_t(keyId);
    if (keyId >= 0x100 && keyId < kUnprintablePlane)
        return xcb_keysym_t(0x01000000 | keyId);
    const int qtKey = int(keyId - kUnprintablePlane) + kQtSpecialBase;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return xcb_keysym_t(0xffbe + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Enter: return 0xff8d;
    case Qt::Key_Insert: return 0xff63;
    case Qt::Key_Delete: return 0xffff;
    case Qt::Key_Pause: return 0xff13;
    case Qt::Key_Print: return 0xff61;
    case Qt::Key_Home: return 0xff50;
    case Qt::Key_End: return 0xff57;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    case Qt::Key_PageUp: return 0xff55;
    case Qt::Key_PageDown: return 0xff56;
    case Qt::Key_CapsLock: return 0xffe5;
    case Qt::Key_NumLock: return 0xff7f;
    case Qt::Key_ScrollLock: return 0xff14;
    case Qt::Key_Menu: return 0xff67;
    default: return 0;
    }
}

uint16_t maskOf(const HotkeyBinding& b)
{
    return uint16_t((b.shift ? XCB_MOD_MASK_SHIFT : 0) | (b.ctrl ? XCB_MOD_MASK_CONTROL : 0)
                    | (b.alt ? XCB_MOD_MASK_1 : 0) | (b.meta ? XCB_MOD_MASK_4 : 0));
}

class XcbKeyGrab final : public GlobalKeyGrab, public QAbstractNativeEventFilter {
public:
    XcbKeyGrab(xcb_connection_t* connection, xcb_window_t root) : c_(connection), root_(root)
    {
        qApp->installNativeEventFilter(this);
    }
    ~XcbKeyGrab() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
        release();
    }

    void setHandler(KeyHandler handler) override { handler_ = std::move(handler); }

    void grab(const std::vector<HotkeyBinding>& keys) override
    {
        release();
        if (keys.empty())
            return;
        const QHash<xcb_keysym_t, xcb_keycode_t> codes = keycodes();
        for (const HotkeyBinding& key : keys) {
            const xcb_keycode_t code = codes.value(keysymOf(key.keyId), 0);
            const uint16_t mask = maskOf(key);
            if (code == 0 || grabbed_.contains(grabId(code, mask)))
                continue;
            bool refused = false;
            for (uint16_t lock : kLockVariants) {
                xcb_void_cookie_t cookie = xcb_grab_key_checked(c_, 1, root_, uint16_t(mask | lock), code,
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                if (xcb_generic_error_t* error = xcb_request_check(c_, cookie)) {
                    refused = true;
                    std::free(error);
                }
            }
            if (refused) {
                qCInfo(lcGlobalKeys).noquote() << "[hotkeys]" << key.label()
                                               << "is held by another program; it acts only inside the client";
                ungrab(code, mask);
                continue;
            }
            grabbed_.insert(grabId(code, mask), key);
        }
        xcb_flush(c_);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || grabbed_.isEmpty())
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event != root_)
            return false;
        const auto found = grabbed_.constFind(grabId(key->detail, uint16_t(key->state & kModifierMask)));
        const bool down = type == XCB_KEY_PRESS;
        // A key held down repeats its press: only the first one counts.
        if (down && held_.contains(key->detail))
            return true;
        if (down)
            held_.insert(key->detail);
        else
            held_.remove(key->detail);
        if (found != grabbed_.constEnd() && handler_)
            handler_(*found, down);
        else if (!down && handler_) {
            // Released after a modifier went up first: the key alone still ends a held action.
            for (const HotkeyBinding& b : std::as_const(grabbed_))
                if (keycodeOf(b) == key->detail) {
                    handler_(b, false);
                    break;
                }
        }
        return true;
    }

private:
    static quint32 grabId(xcb_keycode_t code, uint16_t mask) { return (quint32(mask) << 8) | code; }
    xcb_keycode_t keycodeOf(const HotkeyBinding& b) const
    {
        for (auto it = grabbed_.cbegin(); it != grabbed_.cend(); ++it)
            if (it.value() == b)
                return xcb_keycode_t(it.key() & 0xff);
        return 0;
    }

    // The keyboard map: each keysym of the first two levels to the first keycode that makes it.
    QHash<xcb_keysym_t, xcb_keycode_t> keycodes() const
    {
        QHash<xcb_keysym_t, xcb_keycode_t> out;
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, uint8_t(count)), nullptr);
        if (!reply)
            return out;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        for (int i = 0; i < count; ++i)
            for (int level = 0; level < std::min(perCode, 2); ++level) {
                xcb_keysym_t sym = syms[i * perCode + level];
                if (sym >= 'A' && sym <= 'Z')
                    sym += 'a' - 'A';
                if (sym != 0 && !out.contains(sym))
                    out.insert(sym, xcb_keycode_t(setup->min_keycode + i));
            }
        std::free(reply);
        return out;
    }

    void ungrab(xcb_keycode_t code, uint16_t mask)
    {
        for (uint16_t lock : kLockVariants)
            xcb_ungrab_key(c_, code, root_, uint16_t(mask | lock));
    }

    void release()
    {
        for (auto it = grabbed_.cbegin(); it != grabbed_.cend(); ++it)
            ungrab(xcb_keycode_t(it.key() & 0xff), uint16_t(it.key() >> 8));
        if (!grabbed_.isEmpty())
            xcb_flush(c_);
        grabbed_.clear();
        held_.clear();
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    KeyHandler handler_;
    QHash<quint32, HotkeyBinding> grabbed_;
    QSet<xcb_keycode_t> held_;
};

} // namespace

std::shared_ptr<GlobalKeyGrab> createGlobalKeyGrab()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return nullptr;
    return std::make_shared<XcbKeyGrab>(c, screen->root);
}

} // namespace ch::platform
