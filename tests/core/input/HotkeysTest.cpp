// The matching table of in-app hotkeys, the push-to-talk hold rules, and a text field keeping
// its keys in a real window.
#include "core/input/Hotkeys.h"
#include "core/state/Microtask.h"
#include "core/voice/LogicalKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace ch;
using A = HotkeyAction;

// Lets a data table hold the optional event as a column and QFETCH read it back.
Q_DECLARE_METATYPE(std::optional<HotkeyEvent>)

namespace {

// The stored key id of a Qt key, which bindings hold.
qint64 lk(int qtKey)
{
    // The result is dereferenced unchecked, so pass only keys that have a stored id.
    return *logicalkeys::fromQtKey(qtKey);
}

// The flags after the key are Ctrl, then Shift. An action set to nullopt has no key. Order
// matters: when two bindings share a key, the earlier one decides.
HotkeyBindings defaultBindings()
{
    return {
        {A::pushToTalk, HotkeyBinding{lk(Qt::Key_V)}},
        {A::muteMic, HotkeyBinding{lk(Qt::Key_M), true}},
        {A::muteHeadset, std::nullopt},
        {A::whisperPtt1, HotkeyBinding{lk(Qt::Key_1), false, true}},
        {A::whisperPtt2, HotkeyBinding{lk(Qt::Key_M)}},  // shares the mute key: never reached
    };
}

// What the desktop grab was last asked to hold, and a way to deliver one of its keys.
class FakeGrab final : public GlobalKeyGrab {
public:
    // Each call replaces the whole list, so held shows the latest request and an empty list means
    // that nothing is grabbed.
    void grab(const std::vector<HotkeyBinding>& keys) override { held = keys; }
    void setHandler(KeyHandler h) override { handler = std::move(h); }
    std::vector<HotkeyBinding> held;
    KeyHandler handler;
};

} // namespace

class HotkeysTest : public QObject {
    Q_OBJECT

    HotkeyModifiers modifiers;
    // The service reads this and modifiers through callbacks at the time of a key, so a test can
    // change them between two key events.
    bool textFocused = false;
    std::unique_ptr<InAppHotkeyService> service;
    QList<HotkeyEvent> seen;
    Subscription subscription;

    void key(QEvent::Type type, int key, bool autoRepeat = false)
    {
        // The event carries no modifiers: the service asks its callback for them, so set the
        // modifiers member before sending a key. Draining afterwards delivers what the service
        // queued for its listeners before the test looks at the result.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        service->handleKeyEvent(event);
        drainMicrotasks();
    }
    void press(int k) { key(QEvent::KeyPress, k); }
    // Collects the shortcut numbers emitted while keys runs; a number is the position in the list
    // given to setShortcuts. It drains once more because a test may call the grab's handler
    // directly, which bypasses key().
    QList<int> shortcutsOf(const std::function<void()>& keys)
    {
        QList<int> pressed;
        const Subscription s = service->shortcutPresses().listen([&](int i) { pressed << i; });
        keys();
        drainMicrotasks();
        return pressed;
    }
    void release(int k) { key(QEvent::KeyRelease, k); }

private slots:
    void init()
    {
        modifiers = {};
        textFocused = false;
        seen.clear();
        // A new service for each test and data row, so no held key or shortcut list carries over.
        service = std::make_unique<InAppHotkeyService>([this] { return textFocused; }, [this] { return modifiers; });
        service->setBindings(defaultBindings());
        subscription = service->events().listen([this](const HotkeyEvent& e) { seen << e; });
        service->start();
    }

    void match_data()
    {
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<std::optional<HotkeyEvent>>("expected");
        const auto none = std::optional<HotkeyEvent>();
        QTest::newRow("ptt press") << lk(Qt::Key_V) << true << false << false << std::optional(HotkeyEvent{A::pushToTalk, true});
        QTest::newRow("ptt release") << lk(Qt::Key_V) << false << false << false << std::optional(HotkeyEvent{A::pushToTalk, false});
        // A press needs exactly the bound modifiers, so an extra Ctrl stops it. The release in the
        // next row ignores modifiers; otherwise pressing Ctrl during a hold would leave the
        // microphone open.
        QTest::newRow("ptt press with ctrl") << lk(Qt::Key_V) << true << true << false << none;
        QTest::newRow("ptt release with ctrl still down")
            << lk(Qt::Key_V) << false << true << false << std::optional(HotkeyEvent{A::pushToTalk, false});
        QTest::newRow("Ctrl+M mutes") << lk(Qt::Key_M) << true << true << false << std::optional(HotkeyEvent{A::muteMic, true});
        // The search does not go on to whisperPtt2, although a plain M would fit that binding.
        QTest::newRow("M alone: the first binding of M decides, and it needs Ctrl") << lk(Qt::Key_M) << true << false << false << none;
        QTest::newRow("Ctrl+Shift+M") << lk(Qt::Key_M) << true << true << true << none;
        // A toggle acts on the press alone; only push-to-talk actions have a release event.
        QTest::newRow("releasing a toggle") << lk(Qt::Key_M) << false << true << false << none;
        QTest::newRow("whisper with shift") << lk(Qt::Key_1) << true << false << true
                                            << std::optional(HotkeyEvent{A::whisperPtt1, true});
        QTest::newRow("whisper released after shift") << lk(Qt::Key_1) << false << false << false
                                                      << std::optional(HotkeyEvent{A::whisperPtt1, false});
        QTest::newRow("unbound key") << lk(Qt::Key_X) << true << false << false << none;
    }

    void match()
    {
        QFETCH(qint64, key);
        QFETCH(bool, down);
        QFETCH(bool, ctrl);
        QFETCH(bool, shift);
        QFETCH(std::optional<HotkeyEvent>, expected);
        QCOMPARE(matchHotkey(defaultBindings(), key, down, ctrl, shift, false, false), expected);
    }

    void holdingPushToTalkEmitsOnePressAndOneRelease()
    {
        press(Qt::Key_V);
        // The last argument marks the press as an auto-repeat, which a held key sends until it is
        // let go. Two repeats add nothing, so four key events give two hotkey events.
        key(QEvent::KeyPress, Qt::Key_V, true);
        key(QEvent::KeyPress, Qt::Key_V, true);
        release(Qt::Key_V);
        QCOMPARE(seen, (QList<HotkeyEvent>{{A::pushToTalk, true}, {A::pushToTalk, false}}));
    }

    void onlyOnePushToTalkKeyIsHeldAtATime()
    {
        press(Qt::Key_V);
        modifiers.shift = true;
        // Shift+1 would start whisperPtt1 by itself, as the match table shows. With V still held,
        // neither its press nor its release is emitted, and the later release of V still ends the
        // first hold.
        press(Qt::Key_1);
        release(Qt::Key_1);
        modifiers.shift = false;
        release(Qt::Key_V);
        QCOMPARE(seen, (QList<HotkeyEvent>{{A::pushToTalk, true}, {A::pushToTalk, false}}));
    }

    void aFocusedTextFieldSilencesHotkeys()
    {
        textFocused = true;
        press(Qt::Key_V);
        release(Qt::Key_V);
        QVERIFY(seen.isEmpty());
    }

    void stopForgetsTheHeldKeyWithoutARelease()
    {
        press(Qt::Key_V);
        service->stop();
        // The release comes while the service is stopped and is lost. Had stop kept V as held, the
        // press after the restart would count as part of the old hold and the second event would
        // be missing.
        release(Qt::Key_V);
        service->start();
        press(Qt::Key_V);
        QCOMPARE(seen, (QList<HotkeyEvent>{{A::pushToTalk, true}, {A::pushToTalk, true}}));
    }

    // Soundboard shortcuts beside the voice bindings: exact modifiers, the first of two equal
    // bindings, Shift's symbol taken as its key.
    void shortcutMatching_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QList<int>>("expected");
        // Position 3 in the list is bound to plain F1 too, yet only 0 is expected: the first of
        // two equal bindings wins.
        QTest::newRow("F1") << int(Qt::Key_F1) << false << false << QList<int>{0};
        QTest::newRow("Ctrl+F1 is not F1") << int(Qt::Key_F1) << true << false << QList<int>{1};
        QTest::newRow("Shift+F1 is bound to nothing") << int(Qt::Key_F1) << false << true << QList<int>{};
        // With Shift down, the key event names the symbol and not the digit. It must be turned
        // back into 1 to match position 2.
        QTest::newRow("Ctrl+Shift+1 arrives as '!'") << int(Qt::Key_Exclam) << true << true << QList<int>{2};
        QTest::newRow("Ctrl+1 is not Ctrl+Shift+1") << int(Qt::Key_1) << true << false << QList<int>{};
        // muteMic has Ctrl+M as well; a voice binding does not keep the key from a shortcut.
        QTest::newRow("Ctrl+M plays and also mutes") << int(Qt::Key_M) << true << false << QList<int>{4};
    }

    void shortcutMatching()
    {
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(bool, shift);
        QFETCH(QList<int>, expected);
        // The order here gives the numbers expected in the table, so a new binding belongs at the
        // end.
        service->setShortcuts({HotkeyBinding{lk(Qt::Key_F1)}, HotkeyBinding{lk(Qt::Key_F1), true},
                               HotkeyBinding{lk(Qt::Key_1), true, true}, HotkeyBinding{lk(Qt::Key_F1)},
                               HotkeyBinding{lk(Qt::Key_M), true}});
        modifiers.ctrl = ctrl;
        modifiers.shift = shift;
        // Pressing and releasing also shows that a release adds no number of its own.
        QCOMPARE(shortcutsOf([&] {
                     press(key);
                     release(key);
                 }),
                 expected);
    }

    void aHeldShortcutPlaysOnceAndAgainAfterRelease()
    {
        service->setShortcuts({HotkeyBinding{lk(Qt::Key_F2)}});
        const QList<int> pressed = shortcutsOf([&] {
            press(Qt::Key_F2);
            key(QEvent::KeyPress, Qt::Key_F2, true);
            key(QEvent::KeyPress, Qt::Key_F2, true);
            release(Qt::Key_F2);
            press(Qt::Key_F2);
        });
        // One number for the first press, none for the two repeats, one for the press after the
        // release. No voice action is bound to F2, so seen stays empty.
        QCOMPARE(pressed, (QList<int>{0, 0}));
        QCOMPARE(seen, QList<HotkeyEvent>{});
    }

    void shortcutsAreSilentWhileTypingAndWhenStopped()
    {
        service->setShortcuts({HotkeyBinding{lk(Qt::Key_F2)}});
        textFocused = true;
        QCOMPARE(shortcutsOf([&] { press(Qt::Key_F2); }), QList<int>{});
        textFocused = false;
        // The shared pointer handed to the service becomes the owner; the raw one is kept only to
        // look at the grab, and is valid for as long as the service holds it.
        FakeGrab* grab = new FakeGrab;
        service->setGlobalGrab(std::shared_ptr<GlobalKeyGrab>(grab));
        service->stop();
        QVERIFY(grab->held.empty());
        // The grab can still call the handler after stop, for instance with a key already on its
        // way, and that must emit nothing.
        QCOMPARE(shortcutsOf([&] { grab->handler(HotkeyBinding{lk(Qt::Key_F2)}, true); }), QList<int>{});
    }

    // A key the desktop grab delivers acts as a key of the client's own window, but with the
    // modifiers the grab saw and no text field in question.
    void grabbedKeysFollowTheSameRules()
    {
        service->setShortcuts({HotkeyBinding{lk(Qt::Key_F3), true}});
        auto grab = std::make_shared<FakeGrab>();
        service->setGlobalGrab(grab);
        QVERIFY(grab->handler);
        // The keys are grabbed only while the client is not the active application, so the list
        // can be checked only in that state.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
            // The voice bindings and the shortcut, all of them while no client window has the focus.
            QCOMPARE(grab->held.size(), size_t(5));
            // Four actions have a key, as muteHeadset has none, and the shortcut makes five.
            // Shortcuts come after the voice bindings.
            QCOMPARE(grab->held.back(), (HotkeyBinding{lk(Qt::Key_F3), true}));
        }
        // Set to show that text focus does not silence grabbed keys, unlike those sent through
        // press().
        textFocused = true;
        QList<int> pressed = shortcutsOf([&] {
            grab->handler(HotkeyBinding{lk(Qt::Key_F3), true}, true);
            // F3 without Ctrl fits no binding, so of the two F3 presses only the first gives a
            // number.
            grab->handler(HotkeyBinding{lk(Qt::Key_F3)}, true);
            grab->handler(HotkeyBinding{lk(Qt::Key_V)}, true);
            grab->handler(HotkeyBinding{lk(Qt::Key_V)}, false);
        });
        QCOMPARE(pressed, QList<int>{0});
        QCOMPARE(seen, (QList<HotkeyEvent>{{A::pushToTalk, true}, {A::pushToTalk, false}}));
    }

    // Key events of a real window: a focused text field gets every key typed and no hotkey
    // fires; with the focus elsewhere the same key is a hotkey.
    void textFieldsKeepTheirKeysInAWindow()
    {
        // Built without callbacks, so the service finds the focused item and the modifiers by
        // itself, from the running application.
        InAppHotkeyService real;
        real.setBindings(defaultBindings());
        QList<HotkeyEvent> events;
        const Subscription s = real.events().listen([&](const HotkeyEvent& e) { events << e; });
        real.start();

        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                        "Window { width: 300; height: 200; visible: true\n"
                        "  Column { TextField { objectName: 'field'; width: 200 }\n"
                        "           Button { objectName: 'button'; text: 'b' } } }");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        window->requestActivate();
        // Key focus needs an active window; without this wait the field might not have it when the
        // key is typed.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* field = window->findChild<QQuickItem*>(QStringLiteral("field"));
        field->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_V);
        drainMicrotasks();
        QCOMPARE(field->property("text").toString(), QStringLiteral("v"));
        // The letter reached the field, and neither the press nor the release of the click became
        // a hotkey.
        QVERIFY(events.isEmpty());

        window->findChild<QQuickItem*>(QStringLiteral("button"))->forceActiveFocus();
        // keyClick sends a press and a release, which gives the two events expected below. The
        // field still holding a single "v" shows that this second key did not reach it.
        QTest::keyClick(window, Qt::Key_V);
        drainMicrotasks();
        QCOMPARE(events, (QList<HotkeyEvent>{{A::pushToTalk, true}, {A::pushToTalk, false}}));
        QCOMPARE(field->property("text").toString(), QStringLiteral("v"));
    }
};

// The window test needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(HotkeysTest)
#include "HotkeysTest.moc"
