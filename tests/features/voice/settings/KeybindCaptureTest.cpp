// The key capture control, offscreen: capturing with modifiers, key-ups, focus loss and clear.
#include "QmlModules.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

namespace {

// The handler keeps the last binding in got and counts the calls, so a test can tell "cleared"
// (null, one more call) from "not called" ("none"). The second item exists only to take the focus
// away from the control.
const char* const kScene = R"(
import QtQuick
import CorvidHall.VoiceSettings
Item {
    width: 420; height: 120
    property var got: "none"
    property int calls: 0
    property alias capture: cap
    KeybindCapture {
        id: cap
        width: 400; height: 48
        label: "Push to talk"
        onChangedTo: (b) => { parent.got = b; parent.calls++ }
    }
    Rectangle { objectName: "elsewhere"; y: 60; width: 100; height: 40
        TapHandler { onTapped: parent.forceActiveFocus() }
        focus: false; activeFocusOnTab: true }
}
)";

// The item pointers belong to the loaded scene and are good only while this object lives.
struct Scene {
    QQuickView view;
    QQuickItem* root = nullptr;
    QObject* capture = nullptr;
    QQuickItem* button = nullptr;
    QQuickItem* clear = nullptr;

    Scene()
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view.engine());
        // The address only gives the inline text a base and a name for error messages; no such
        // file is written.
        component.setData(kScene, QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/KeybindScene.qml")));
        root = qobject_cast<QQuickItem*>(component.create());
        // A constructor cannot report failure to the test, and the lines below use root without a
        // check, so a scene that does not load ends the run with the QML error.
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        view.setContent(QUrl(), nullptr, root);
        view.show();
        capture = root->property("capture").value<QObject*>();
        // Found by object name; the result is null if the name changes in the QML, which the first
        // test checks before using it.
        button = capture->findChild<QQuickItem*>(QStringLiteral("keybind_capture_button"));
        clear = capture->findChild<QQuickItem*>(QStringLiteral("keybind_clear"));
    }
    QString buttonText() const { return button->property("text").toString(); }
    // Emits the button's signal directly, without a mouse event. The tests then wait for capturing
    // to become true before they send keys.
    void startCapturing() { QMetaObject::invokeMethod(button, "clicked"); }
};

} // namespace

class KeybindCaptureTest : public QObject {
    Q_OBJECT
private slots:
    // The style has to be chosen before the first Quick Controls type is loaded, so it is set
    // before any Scene is made.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void modifiersThenKeyMakeOneBinding()
    {
        Scene s;
        QVERIFY(s.button && s.clear);
        QCOMPARE(s.buttonText(), QStringLiteral("Unbound"));
        QVERIFY(!s.clear->isEnabled());
        s.startCapturing();
        QVERIFY(QTest::qWaitFor([&] { return s.capture->property("capturing").toBool(); }));
        QCOMPARE(s.buttonText(), QStringLiteral("Press a key…"));
        QTest::keyPress(&s.view, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyPress(&s.view, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.root->property("calls").toInt(), 0); // modifiers alone bind nothing
        QVERIFY(s.capture->property("capturing").toBool());
        QTest::keyRelease(&s.view, Qt::Key_Shift, Qt::ControlModifier); // key-ups do nothing
        QTest::keyPress(&s.view, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
        // The first key that is not a modifier completes the binding, together with the modifiers
        // held at that moment.
        QTest::keyPress(&s.view, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.root->property("calls").toInt(), 1);
        const QVariantMap b = s.root->property("got").toMap();
        // Qt's F8 is 0x01000037. Its offset from 0x01000000 is 0x37, and added to 0x100000000 this
        // gives the expected id.
        QCOMPARE(b.value("keyId").toLongLong(), 0x100000037LL);
        QVERIFY(b.value("ctrl").toBool() && b.value("shift").toBool());
        QVERIFY(!b.value("alt").toBool() && !b.value("meta").toBool());
        QVERIFY(!s.capture->property("capturing").toBool());

        // The caller passes the binding back; the button shows its label and clear is enabled.
        s.capture->setProperty("binding", b);
        QCOMPARE(s.buttonText(), QStringLiteral("Ctrl+Shift+F8"));
        QVERIFY(s.clear->isEnabled());
        // Clearing is reported through the same signal, with null as the binding.
        QMetaObject::invokeMethod(s.clear, "clicked");
        QCOMPARE(s.root->property("calls").toInt(), 2);
        QVERIFY(s.root->property("got").isNull());
    }

    void escapeBindsAndFocusLossCancels()
    {
        Scene s;
        s.startCapturing();
        QVERIFY(QTest::qWaitFor([&] { return s.capture->property("capturing").toBool(); }));
        QTest::keyPress(&s.view, Qt::Key_Escape);
        QCOMPARE(s.root->property("calls").toInt(), 1);
        // Escape is an ordinary key here and does not cancel. It is Qt's 0x01000000, so the offset
        // is 0 and the id is 0x100000000.
        QCOMPARE(s.root->property("got").toMap().value("keyId").toLongLong(), 0x100000000LL + (Qt::Key_Escape - 0x01000000));

        s.startCapturing();
        QVERIFY(QTest::qWaitFor([&] { return s.capture->property("capturing").toBool(); }));
        // Moving the focus ends the capture without a report, so the count stays at 1.
        s.root->findChild<QQuickItem*>(QStringLiteral("elsewhere"))->forceActiveFocus();
        QVERIFY(!s.capture->property("capturing").toBool());
        QTest::keyPress(&s.view, Qt::Key_A);
        QCOMPARE(s.root->property("calls").toInt(), 1); // nothing bound after the focus went
    }
};

// A window is shown and receives keys, so a GUI application is needed.
QTEST_MAIN(KeybindCaptureTest)
#include "KeybindCaptureTest.moc"
