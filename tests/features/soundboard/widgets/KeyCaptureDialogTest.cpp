// The key capture dialog, offscreen under simulated keys: what it shows and offers before and after
// a combination, modifiers and lock keys alone never count, the last combination wins, and a key
// typed while a text field has the focus is still seen.
#include "QmlModules.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

namespace {

// The scene puts a text field next to the dialog so that a test can move the focus away from the
// dialog. The two aliases on the root let C++ reach both items through property() without
// searching for them.
const char* const kScene = R"(
import QtQuick
import QtQuick.Controls
import CorvidHall.SoundboardWidgets
Item {
    width: 480; height: 320
    property alias dialog: dlg
    property alias field: text
    KeyCaptureDialog { id: dlg; soundName: "Caw" }
    TextField { id: text; y: 260; width: 200 }
}
)";

// Builds the scene in a real window and reads the dialog back through its child items. The
// constructor order matters: create the items, set the binding, then show, so a test sees the
// dialog as it opens with that binding.
struct Scene {
    QQuickView view;
    QQuickItem* root = nullptr;
    QQuickItem* dialog = nullptr;

    explicit Scene(const QVariant& current = QVariant())
    {
        // The import of CorvidHall.SoundboardWidgets is looked up in the resources built into the
        // test, so this must come before setData.
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view.engine());
        // Nothing is written under this name. The URL only gives the inline text a base address
        // and a name for error messages.
        component.setData(kScene, QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/KeyCaptureScene.qml")));
        root = qobject_cast<QQuickItem*>(component.create());
        // A QML error ends the run here with its text, since every later line uses root without a
        // check.
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        dialog = root->property("dialog").value<QQuickItem*>();
        // A default-constructed QVariant is not valid, so the property then keeps the dialog's own
        // initial value, which is the case of a sound with no binding.
        if (current.isValid())
            dialog->setProperty("currentBinding", current);
        view.setContent(QUrl(), nullptr, root);
        view.show();
    }
    // Looks up by objectName and gives null when nothing matches. The helpers below use the result
    // directly, so renaming an item in the dialog means renaming it here.
    QQuickItem* child(const char* name) const { return dialog->findChild<QQuickItem*>(QLatin1String(name)); }
    QString shown() const { return child("hotkeyShown")->property("text").toString(); }
    bool saveEnabled() const { return child("hotkeySave")->isEnabled(); }
    bool clearOffered() const { return child("hotkeyClear")->isVisible(); }
    // Sends the press only, with no release, to the window and not to the dialog, so the key takes
    // the normal route through the focus.
    void press(int key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyPress(&view, Qt::Key(key), m); }
};

// Builds the map in the shape of the dialog's currentBinding and shown properties. Alt and meta
// are fixed to false, and all five entries are needed because the maps are compared whole.
QVariantMap binding(qint64 keyId, bool ctrl, bool shift)
{
    return {{QStringLiteral("keyId"), keyId}, {QStringLiteral("ctrl"), ctrl}, {QStringLiteral("shift"), shift},
            {QStringLiteral("alt"), false}, {QStringLiteral("meta"), false}};
}

} // namespace

class KeyCaptureDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, so it is
    // set once before the first scene.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void withoutABindingNothingIsSavedUntilAKeyIsPressed()
    {
        Scene s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QCOMPARE(s.shown(), QStringLiteral("Press any key combination…"));
        QVERIFY(!s.clearOffered());
        QVERIFY(!s.saveEnabled());
        // A modifier pressed alone arrives as a key of its own with its modifier flag set, so the
        // dialog has to tell it apart from a real combination.
        s.press(Qt::Key_Shift, Qt::ShiftModifier);
        s.press(Qt::Key_CapsLock);
        s.press(Qt::Key_NumLock);
        s.press(Qt::Key_ScrollLock);
        QVERIFY(!s.saveEnabled());
        s.press(Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(s.shown(), QStringLiteral("Shift+F2"));
        QVERIFY(s.saveEnabled());
        // Ctrl, then Ctrl+Shift+1 (which arrives as "!"): the last combination counts.
        s.press(Qt::Key_Control, Qt::ControlModifier);
        s.press(Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.shown(), QStringLiteral("Ctrl+Shift+1"));
        // The stored key is '1' (49) and not the '!' (33) that arrived; Shift is kept as a flag
        // instead.
        QCOMPARE(s.dialog->property("shown").toMap(), binding('1', true, true));
        // A repeat of a held key is no new capture.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, QString(), true);
        // The event is built by hand because QTest::keyPress has no parameter for auto-repeat.
        // sendEvent delivers it before returning, so the check can follow at once.
        QCoreApplication::sendEvent(&s.view, &repeat);
        QCOMPARE(s.shown(), QStringLiteral("Ctrl+Shift+1"));
    }

    void aBoundSoundShowsItsCombinationAndOffersClear()
    {
        // This key id needs more than 32 bits, which is why binding() takes a qint64.
        Scene s(binding(0x100000034, true, true));  // Ctrl+Shift+F5
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QCOMPARE(s.shown(), QStringLiteral("Ctrl+Shift+F5"));
        QVERIFY(s.clearOffered());
        QVERIFY(s.saveEnabled());
    }

    void keysTypedIntoATextFieldAreSeenToo()
    {
        Scene s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        auto* field = s.root->property("field").value<QQuickItem*>();
        field->forceActiveFocus();
        // Ctrl+K comes first to show that a later plain key replaces the combination together with
        // its modifiers: the result is "Q", not "Ctrl+Q".
        QTest::keyClick(&s.view, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(&s.view, Qt::Key_Q);
        QCOMPARE(s.shown(), QStringLiteral("Q"));
        // The dialog only watches the key. The field still receives it and holds the lower-case
        // letter.
        QCOMPARE(field->property("text").toString(), QStringLiteral("q"));
    }
};

QTEST_MAIN(KeyCaptureDialogTest)
#include "KeyCaptureDialogTest.moc"
