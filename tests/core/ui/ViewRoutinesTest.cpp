/*
 * Drives ViewRoutines against a real QML window and checks what the user would see: dialogs, snack
 * bars, the settings overlay, menus, sheets and fullscreen pages. A typical test calls showWindow,
 * opens a view through m_ui, waits until its popup reports opened, then clicks or presses keys and
 * waits for the ViewResult to be done. The ViewRoutines instance is shared by all tests while the
 * window is made anew, so cleanup destroys the window and checks that no popup is still counted.
 * Geometry is compared in scene coordinates, which match the window's.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <QCoroTask>

#include <memory>

#include "QmlModules.h"
#include "core/theme/AppTheme.h"
#include "core/ui/ViewRoutines.h"

using ch::SnackBarQueue;
using ch::ViewResult;
using ch::ViewRoutines;

namespace {

// A root window with a 72-wide rail and a content pane that has a host of its own.
const char* const kWindowQml = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Ui

ApplicationWindow {
    id: window
    visible: true
    Material.theme: Material.Dark

    property var log: []
    property Component confirmDialog: Component {
        AppDialog {
            objectName: "confirm"
            property string question: ""
            title: question
            Label { text: "Sure?" }
            actions: [
                Button { objectName: "yes"; text: "Yes"; onClicked: ViewRoute.close("yes") },
                Button { objectName: "no"; text: "No"; onClicked: ViewRoute.close("no") }
            ]
        }
    }
    property Component sheet: Component {
        Rectangle {
            objectName: "sheetBody"
            implicitHeight: 200
            color: "transparent"
            Button { objectName: "pick"; text: "Pick"; onClicked: ViewRoute.close("picked") }
        }
    }
    property Component broken: Component {
        Item { required property int needed }
    }
    property Component settingsPanel: Component {
        Rectangle { objectName: "settingsPanel"; color: "transparent" }
    }
    property Component fullscreen: Component {
        ModalScaffold {
            title: "Edit profile"
            Label { objectName: "fullscreenBody"; text: "Body" }
        }
    }

    function showTappable(text) {
        Ui.showAppSnackBar(text, function() {
            log.push("tapped while " + (Ui.snackBars.phase === SnackBarQueue.Showing ? "showing" : "hidden"))
        })
    }
    function openDialogThen() {
        Ui.showAppDialog(confirmDialog, { question: "Leave?" }).then(function(value) { log.push("closed " + value) })
    }

    Rectangle {
        id: rail
        width: 72
        height: parent.height
        color: Theme.appBar
    }
    Item {
        id: pane
        objectName: "pane"
        x: 72
        width: parent.width - 72
        height: parent.height
        Item { objectName: "paneView"; anchors.fill: parent }
        ViewHost { objectName: "paneHost"; anchors.fill: parent }
    }
    ViewHost { objectName: "rootHost"; root: true; anchors.fill: parent }
}
)QML";

// Callers drop the returned task: a QCoro task starts at once and carries on without it. The
// pointers are written when the view ends, so value and done have to live until then. value is
// stored before done, so a test that has waited for done may read value.
QCoro::Task<> awaitInto(ViewResult* result, QVariant* value, bool* done)
{
    *value = co_await result->result();
    *done = true;
}

// In scene coordinates, which is what QTest::mouseClick needs when it is aimed at the window.
QPointF centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// Popups are handled as plain QObjects here, so their QML properties are read by name. A null
// popup gives null.
QQuickItem* contentOf(QObject* popup)
{
    return popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
}

QQuickItem* bodyOf(QObject* popup)
{
    return popup ? popup->property("bodyItem").value<QQuickItem*>() : nullptr;
}

// x and y are relative to the popup's parent, so they equal window coordinates only if that parent
// starts at the window's corner. The popup must not be null.
QRectF geometryOf(QObject* popup)
{
    return {popup->property("x").toReal(), popup->property("y").toReal(), popup->property("width").toReal(),
            popup->property("height").toReal()};
}

// The item below `root` (in the item tree) whose `value` property is `value`.
QQuickItem* itemWithValue(QQuickItem* root, const QString& value)
{
    if (!root)
        return nullptr;
    // Depth first, and a child is tested before its own children; root itself is not tested. An
    // item without a value property reads as an empty string, so it cannot match a non-empty
    // search.
    for (QQuickItem* child : root->childItems()) {
        if (child->property("value").toString() == value)
            return child;
        if (QQuickItem* found = itemWithValue(child, value))
            return found;
    }
    return nullptr;
}

// In Qt Quick Controls, opened turns true only after the enter transition has ended, so geometry
// read after this is final and no longer sliding or scaling.
bool isOpen(QObject* popup)
{
    return popup && popup->property("opened").toBool();
}

} // namespace

// The view routines with their real QML host, offscreen.
class ViewRoutinesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after the engine so that it is destroyed before it: QML objects must not outlive
    // the engine that made them.
    std::unique_ptr<QQuickWindow> m_window;
    // Set once in initTestCase and not owned. The guard and the snack bar queue behind it keep
    // their state from one test to the next.
    ViewRoutines* m_ui = nullptr;

    // Replaces the current window, if there is one, and returns null when the QML cannot be built,
    // which the callers check with QVERIFY.
    QQuickWindow* showWindow(int width, int height)
    {
        QQmlComponent component(m_engine.get());
        // The made-up URL starts with qrc:/, so warnings from this QML match the pattern set in
        // init and fail the test as well.
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/tests/ViewRoutinesWindow.qml")));
        // The size is passed as initial properties, so the window is built with it and is not
        // resized afterwards.
        QObject* object = component.createWithInitialProperties({{"width", width}, {"height", height}});
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        m_window.reset(qobject_cast<QQuickWindow*>(object));
        // Only a warning: its text does not match the pattern in init, so the test goes on.
        if (m_window && !QTest::qWaitForWindowExposed(m_window.get()))
            qWarning() << "window not exposed";
        return m_window.get();
    }

    // Searches the QObject tree by objectName and gives the first match, or null. Where several
    // items share a name, as snackBarContent does, search below a known parent instead.
    QQuickItem* find(const char* name) { return m_window->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    QStringList log() { return m_window->property("log").toStringList(); }

    QVariant component(const char* name) { return m_window->property(name); }

    // A null item fails the test, but QVERIFY returns from this helper only; the calling test runs
    // on to its next check.
    void click(QQuickItem* item)
    {
        QVERIFY(item);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item).toPoint());
    }

private slots:
    void initTestCase()
    {
        ch::AppTheme::applyDark();
        // The style has to be chosen before the first QML that imports Qt Quick Controls is
        // loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_ui = ViewRoutines::instance();
    }

    // Runs before each test, which is needed because QTest forgets the pattern when a test
    // function ends.
    void init()
    {
        // Binding errors in the host and the frames show up as warnings from their files.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    }

    // Destroying the window ends whatever is still open. Objects released with deleteLater may
    // survive processEvents here, so their delete events are sent explicitly before the guard is
    // checked.
    void cleanup()
    {
        m_window.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_ui->guard()->count(), 0);
    }

    // Needs no window: without a root host a snack bar is dropped, not kept for later, and a
    // dialog's result is already done when the call returns.
    void withoutAHostViewsEndAtOnceAndSnackBarsAreDropped()
    {
        QVERIFY(!m_ui->hasRootHost());
        m_ui->showAppSnackBar(QStringLiteral("Too early"));
        QCOMPARE(m_ui->snackBars()->phase(), SnackBarQueue::Phase::Hidden);
        QCOMPARE(m_ui->snackBars()->waiting(), 0);

        // Held in a QPointer because the result may be deleted once its view has ended. That is
        // why later tests accept either a null pointer or isDone().
        QPointer<ViewResult> result = m_ui->showAppDialog(QUrl(QStringLiteral("qrc:/nothing.qml")));
        QVERIFY(result && result->isDone());
        QVERIFY(!result->value().isValid());
        QCOMPARE(m_ui->guard()->count(), 0);
    }

    void dialogReturnsTheValueItIsClosedWith()
    {
        QVERIFY(showWindow(1280, 800));
        QList<bool> inertCalls;
        m_ui->guard()->setPlatformViewsInertHook([&](bool inert) { inertCalls << inert; });

        QPointer<ViewResult> result = m_ui->showAppDialog(component("confirmDialog"), {{"question", "Delete?"}});
        QVERIFY(result);
        QVariant value;
        bool done = false;
        // Started while the dialog is open, so the value is caught even if the result object goes
        // away after the close.
        awaitInto(result, &value, &done);

        QObject* popup = result->view();
        QTRY_VERIFY(isOpen(popup));
        QCOMPARE(m_ui->guard()->count(), 1);
        QCOMPARE(inertCalls, QList<bool>{true});
        // On the root overlay, centred in the window, over the default barrier.
        QQuickItem* body = bodyOf(popup);
        QVERIFY(body);
        QCOMPARE(body->property("title").toString(), QStringLiteral("Delete?"));
        const QPointF centre = centreOf(body);
        // Half of 1280 by 800, with one unit of slack for rounding.
        QVERIFY(qAbs(centre.x() - 640) <= 1 && qAbs(centre.y() - 400) <= 1);
        QCOMPARE(m_ui->openRootViews(), QList<ViewResult*>{result.data()});

        click(body->findChild<QQuickItem*>(QStringLiteral("yes")));
        QTRY_VERIFY(done);
        QCOMPARE(value.toString(), QStringLiteral("yes"));
        // Compared without waiting: the count must already be back at 0 when the awaiting
        // coroutine resumes.
        QCOMPARE(m_ui->guard()->count(), 0);
        QCOMPARE(inertCalls, (QList<bool>{true, false}));
        // The hook refers to the local list, but the guard outlives this test, so the hook has to
        // go before the list does.
        m_ui->guard()->setPlatformViewsInertHook({});
    }

    void dialogResultReachesQmlCallbacks()
    {
        QVERIFY(showWindow(1280, 800));
        QMetaObject::invokeMethod(m_window.get(), "openDialogThen");
        // The dialog is opened from QML, so there is no ViewResult in hand here; the popup is
        // reached through the list of open root views.
        QTRY_COMPARE(m_ui->openRootViews().size(), 1);
        QObject* popup = m_ui->openRootViews().first()->view();
        QTRY_VERIFY(isOpen(popup));
        click(bodyOf(popup)->findChild<QQuickItem*>(QStringLiteral("no")));
        QTRY_COMPARE(log(), QStringList{QStringLiteral("closed no")});
    }

    // One round closes with Escape, the other with a click at (10, 10), which lies outside the
    // centred dialog and so hits the barrier. Both must end without a value.
    void dialogIsDismissedByEscapeAndByTheBarrier()
    {
        QVERIFY(showWindow(1280, 800));
        for (const bool byEscape : {true, false}) {
            QPointer<ViewResult> result = m_ui->showAppDialog(component("confirmDialog"));
            QTRY_VERIFY(isOpen(result->view()));
            if (byEscape)
                QTest::keyClick(m_window.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_VERIFY(!result || result->isDone());
            if (result)
                QVERIFY(!result->value().isValid());
            // Waits for the count to drop, so that the next round starts with no dialog open.
            QTRY_COMPARE(m_ui->guard()->count(), 0);
        }
    }

    void aContentThatCannotBeBuiltEndsTheViewWithNone()
    {
        QVERIFY(showWindow(1280, 800));
        // A file that does not exist, and a component that cannot be built.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such file")));
        QPointer<ViewResult> missing = m_ui->showAppDialog(QUrl(QStringLiteral("qrc:/nothing/Here.qml")));
        QVERIFY(missing && missing->isDone());

        // This failure logs two warnings, one for the missing property and one for the view that
        // could not be made, and both are required.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Required property needed")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot create the view")));
        QPointer<ViewResult> broken = m_ui->showAppDialog(component("broken"));
        QVERIFY(!broken || broken->isDone());
        QCOMPARE(m_ui->guard()->count(), 0);
        QVERIFY(m_ui->openRootViews().isEmpty());
    }

    void snackBarsQueueAndHide()
    {
        QVERIFY(showWindow(1280, 800));
        SnackBarQueue* queue = m_ui->snackBars();
        // Both bars get 300 ms, long enough to check the first one and short enough to wait for
        // the second and for the end.
        m_ui->showAppSnackBar(QStringLiteral("First"), QJSValue(), QVariant(), 300);
        m_ui->showAppSnackBar(QStringLiteral("Second"), QJSValue(), QStringLiteral("success"), 300);

        // The first text is current as soon as the call returns, and the second one waits behind
        // it.
        QCOMPARE(queue->text(), QStringLiteral("First"));
        QCOMPARE(queue->waiting(), 1);
        QQuickItem* text = find("snackBarText");
        QVERIFY(text);
        QTRY_VERIFY(text->isVisible());
        QCOMPARE(text->property("text").toString(), QStringLiteral("First"));
        // The standard bar is the inverse of the surface.
        QCOMPARE(queue->color(), QColor::fromRgba(ch::AppTheme::snackBarBackground));

        // Without an action a tap does nothing.
        QQuickItem* content = find("snackBarContent");
        // The bar slides in from below. It has arrived when its bottom edge is within one unit of
        // the window's 800, and only then is a click at its centre sure to land on it.
        QTRY_VERIFY(qAbs(content->mapToScene(QPointF(0, content->height())).y() - 800) <= 1);
        click(content);
        QCOMPARE(queue->phase(), SnackBarQueue::Phase::Showing);

        QTRY_COMPARE(queue->text(), QStringLiteral("Second"));
        QCOMPARE(queue->phase(), SnackBarQueue::Phase::Showing);
        QCOMPARE(queue->color(), QColor::fromRgba(ch::AppTheme::success));
        QCOMPARE(queue->waiting(), 0);
        // Hides by itself after its time, also the last one.
        QTRY_COMPARE(queue->phase(), SnackBarQueue::Phase::Hidden);
    }

    // The same failure told twice while it shows, or while it waits, shows once; told again after
    // it left, it shows again.
    void aRepeatedSnackBarShowsOnce()
    {
        QVERIFY(showWindow(1280, 800));
        SnackBarQueue* queue = m_ui->snackBars();
        m_ui->showAppSnackBar(QStringLiteral("Could not edit"), ch::SnackBarOptions::error(std::chrono::milliseconds(200)));
        m_ui->showAppSnackBar(QStringLiteral("Could not edit"), ch::SnackBarOptions::error(std::chrono::milliseconds(200)));
        m_ui->showAppSnackBar(QStringLiteral("Other"), ch::SnackBarOptions::error(std::chrono::milliseconds(200)));
        m_ui->showAppSnackBar(QStringLiteral("Other"), ch::SnackBarOptions::error(std::chrono::milliseconds(200)));
        QCOMPARE(queue->text(), QStringLiteral("Could not edit"));
        // Four calls, two notices: one is showing and one is waiting.
        QCOMPARE(queue->waiting(), 1);
        // Another colour is another notice.
        m_ui->showAppSnackBar(QStringLiteral("Other"), ch::SnackBarOptions::success(std::chrono::milliseconds(200)));
        QCOMPARE(queue->waiting(), 2);
        QTRY_COMPARE(queue->text(), QStringLiteral("Other"));
        m_ui->showAppSnackBar(QStringLiteral("Could not edit"), ch::SnackBarOptions::error(std::chrono::milliseconds(200)));
        // By now the red "Other" is showing and the success one waits. "Could not edit" has left
        // the screen, so it counts as new and makes two waiting.
        QCOMPARE(queue->waiting(), 2);
        // The queue is shared, so what still waits here would show up in the next test.
        queue->clear();
    }

    // A snack bar shown from an open dialog (a miss of the invite dialog) stands whole at the
    // window's bottom, above the dialog and its dim.
    void snackBarOverADialog()
    {
        QVERIFY(showWindow(1280, 800));
        QMetaObject::invokeMethod(m_window.get(), "openDialogThen");
        // Looked up once, so the dialog's button must exist as soon as the call has returned; only
        // its visibility is waited for.
        QQuickItem* yes = find("yes");
        QTRY_VERIFY(yes && yes->isVisible());
        // The 2000 ms outlast the 400 ms pause below, so the bar is still up when its position is
        // checked again.
        m_ui->showAppSnackBar(QStringLiteral("No user found"), QJSValue(), QVariant(), 2000);
        QQuickItem* content = find("snackBarContent");
        QVERIFY(content);
        QTRY_VERIFY(qAbs(content->mapToScene(QPointF(0, content->height())).y() - 800) <= 1);
        // Checks that the bar stays where it arrived instead of merely passing through.
        QTest::qWait(400);
        QVERIFY(qAbs(content->mapToScene(QPointF(0, content->height())).y() - 800) <= 1);
        // Whole: not squeezed into what was left below the window's edge while it slid in.
        QCOMPARE(content->height(), content->implicitHeight());
        QCOMPARE(content->mapToScene(QPointF(0, 0)).y(), 800 - content->implicitHeight());
        QQuickItem* bar = content->parentItem();
        QQuickItem* dialog = yes;
        // z orders only siblings, so climb from the button to the ancestor that shares the bar's
        // parent before comparing the two.
        while (dialog->parentItem() && dialog->parentItem() != bar->parentItem())
            dialog = dialog->parentItem();
        QVERIFY2(bar->z() > dialog->z(), qPrintable(QStringLiteral("%1 <= %2").arg(bar->z()).arg(dialog->z())));
    }

    void tappingASnackBarHidesItThenRunsTheAction()
    {
        QVERIFY(showWindow(1280, 800));
        SnackBarQueue* queue = m_ui->snackBars();
        // The QML action records the queue's phase at the moment it runs. The log entry below
        // therefore proves the order: the bar leaves the Showing phase first, then the action is
        // called.
        QMetaObject::invokeMethod(m_window.get(), "showTappable", Q_ARG(QVariant, QStringLiteral("Open it")));
        m_ui->showAppSnackBar(QStringLiteral("Next"));
        QVERIFY(queue->isTappable());
        QQuickItem* content = find("snackBarContent");
        QTRY_VERIFY(content->isVisible() && content->height() > 0);
        // Wait until the bar has slid in.
        QTRY_VERIFY(qAbs(content->mapToScene(QPointF(0, content->height())).y() - 800) <= 1);

        click(content);
        QCOMPARE(log(), QStringList{QStringLiteral("tapped while hidden")});
        QCOMPARE(queue->phase(), SnackBarQueue::Phase::Hiding);
        // The one behind it follows.
        QTRY_COMPARE(queue->text(), QStringLiteral("Next"));
        // The second bar was shown without an action, so it must not inherit that of the first.
        QVERIFY(!queue->isTappable());
        // Sends off the bar that still shows, because the queue is shared with the tests that
        // follow.
        m_ui->snackBars()->hideCurrent();
    }

    void settingsOverlayGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRectF>("expected");

        // Width is the window's less 24 on each side, capped at 1100; height is nine tenths. For
        // 1600 by 900 the cap leaves 500, so x is 250; the height is 810 with 45 above.
        QTest::newRow("wide window: 1100 at most") << 1600 << 900 << QRectF(250, 45, 1100, 810);
        QTest::newRow("narrow window: 24 each side") << 1000 << 800 << QRectF(24, 40, 952, 720);
        // The cap starts at 1100 + 48 = 1148. One below that, the margins still decide: 1147 - 48
        // = 1099.
        QTest::newRow("just under 1148") << 1147 << 600 << QRectF(24, 30, 1099, 540);
    }

    void settingsOverlayGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRectF, expected);
        QVERIFY(showWindow(width, height));

        QPointer<ViewResult> result =
            m_ui->showSettingsOverlay(component("settingsPanel"), QStringLiteral("User Settings"));
        QObject* popup = result->view();
        QTRY_VERIFY(isOpen(popup));
        QCOMPARE(geometryOf(popup), expected);
        // The overlay counts as a popup, so platform views are inert while it is open.
        QCOMPARE(m_ui->guard()->count(), 1);

        QQuickItem* bar = find("chromeBar");
        QVERIFY(bar);
        QCOMPARE(bar->height(), 48.0);
        QCOMPARE(bar->width(), expected.width());
        QCOMPARE(find("chromeBarTitle")->property("text").toString(), QStringLiteral("User Settings"));
        QCOMPARE(find("chromeBarClose")->property("toolTip").toString(), QStringLiteral("Close (Esc)"));
        // The child takes what the bar leaves.
        QQuickItem* panel = bodyOf(popup);
        QCOMPARE(panel->objectName(), QStringLiteral("settingsPanel"));
        QCOMPARE(panel->height(), expected.height() - 48);
        // In the first row the box starts at (250, 45), so the panel starts at (250, 93) and is
        // 810 - 48 = 762 high.
        QCOMPARE(panel->mapToScene(QPointF(0, 0)), expected.topLeft() + QPointF(0, 48));

        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!result || result->isDone());
        QTRY_COMPARE(m_ui->guard()->count(), 0);
    }

    // Escape is covered by the geometry test; here the close button in the bar must end the view
    // as well.
    void chromeBarCloseButtonPopsTheOverlay()
    {
        QVERIFY(showWindow(1280, 800));
        QPointer<ViewResult> result = m_ui->showSettingsOverlay(component("settingsPanel"), QStringLiteral("Server"));
        QTRY_VERIFY(isOpen(result->view()));
        click(find("chromeBarClose"));
        QTRY_VERIFY(!result || result->isDone());
    }

    // A snack bar shown while the settings overlay is open stands inside the overlay's box, in a
    // band below the child, so that it covers none of the overlay's controls; once the overlay
    // closes the root bar shows it again.
    void snackBarInsideTheSettingsOverlay()
    {
        QVERIFY(showWindow(1000, 800));
        QPointer<ViewResult> result = m_ui->showSettingsOverlay(component("settingsPanel"), QStringLiteral("User Settings"));
        QObject* popup = result->view();
        QTRY_VERIFY(isOpen(popup));
        const QRectF box = geometryOf(popup);
        QQuickItem* panel = bodyOf(popup);
        QVERIFY(panel);

        // The 1500 ms must last through the checks below and the closing of the overlay, because
        // the same notice has to be showing afterwards.
        m_ui->showAppSnackBar(QStringLiteral("Could not save"), QJSValue(), QStringLiteral("error"), 1500);
        QQuickItem* slot = find("settingsSnackSlot");
        QVERIFY(slot);
        // Searched below the slot, since the root bar has an item of the same name and a search
        // from the window could return that one.
        QQuickItem* band = slot->findChild<QQuickItem*>(QStringLiteral("snackBarContent"));
        QVERIFY(band);
        QTRY_VERIFY(band->isVisible());
        // The slot grows with the band and adds 16 to its height: a band 48 high would need a slot
        // of 64.
        QTRY_COMPARE(slot->height(), band->implicitHeight() + 16);
        QCOMPARE(band->findChild<QQuickItem*>(QStringLiteral("snackBarText"))->property("text").toString(),
                 QStringLiteral("Could not save"));

        const QRectF bandRect(band->mapToScene(QPointF(0, 0)), band->size());
        QVERIFY2(box.contains(bandRect), "the band lies inside the overlay's box");
        const qreal panelBottom = panel->mapToScene(QPointF(0, panel->height())).y();
        // The panel has to shrink for the band; its bottom edge may touch the band's top but not
        // pass it.
        QVERIFY2(panelBottom <= bandRect.top(), qPrintable(QStringLiteral("%1 > %2").arg(panelBottom).arg(bandRect.top())));
        // The root bar stays away meanwhile: nothing lies over the overlay's bottom.
        const auto bars = m_window->contentItem()->findChildren<QQuickItem*>(QStringLiteral("snackBarContent"));
        for (QQuickItem* other : bars) {
            if (other != band)
                QVERIFY(!other->isVisible());
        }

        // Closed before the snack bar ends: the root bar takes over at the window's bottom.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!result || result->isDone());
        // Closing the overlay must not end the notice, so the phase is checked before there is
        // time for it to run out.
        QCOMPARE(m_ui->snackBars()->phase(), SnackBarQueue::Phase::Showing);
        QQuickItem* root = nullptr;
        // Looked up again on each try, because the name may still lead to the overlay's band until
        // that is deleted.
        QTRY_VERIFY((root = find("snackBarContent")) && root->isVisible());
        QTRY_VERIFY(qAbs(root->mapToScene(QPointF(0, root->height())).y() - 800) <= 1);
        // The notice has to be over before the overlay is opened again, or the slot would take up
        // room once more.
        QTRY_COMPARE(m_ui->snackBars()->phase(), SnackBarQueue::Phase::Hidden);
        // With the slot gone the child has the whole height again next time.
        result = m_ui->showSettingsOverlay(component("settingsPanel"), QStringLiteral("User Settings"));
        QTRY_VERIFY(isOpen(result->view()));
        QCOMPARE(bodyOf(result->view())->height(), geometryOf(result->view()).height() - 48);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!result || result->isDone());
    }

    void menuOpensAtThePointerAndStaysInTheWindow_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<bool>("fitsAtPointer");
        QTest::newRow("middle") << QPointF(400, 300) << true;
        // Opened at the last pixel the menu has no room, so it must move to stay inside. Only the
        // row that fits demands the exact pointer position.
        QTest::newRow("bottom-right corner") << QPointF(1279, 799) << false;
    }

    void menuOpensAtThePointerAndStaysInTheWindow()
    {
        QFETCH(QPointF, pointer);
        QFETCH(bool, fitsAtPointer);
        QVERIFY(showWindow(1280, 800));

        const QVariantList items{QVariantMap{{"text", "Copy"}, {"value", "copy"}},
                                 QVariantMap{{"text", "Delete"}, {"value", "delete"}, {"color", "#ED4245"}},
                                 QVariantMap{{"text", "Pin"}, {"value", "pin"}, {"enabled", false}}};
        QPointer<ViewResult> result = m_ui->showAppMenu(nullptr, items, {{"globalPosition", pointer}});
        QObject* menu = result->view();
        QTRY_VERIFY(isOpen(menu));
        QCOMPARE(m_ui->guard()->count(), 1);
        const QRectF geometry = geometryOf(menu);
        QVERIFY(geometry.width() > 0 && geometry.height() > 0);
        QVERIFY2(QRectF(0, 0, 1280, 800).contains(geometry), qPrintable(QDebug::toString(geometry)));
        if (fitsAtPointer)
            QCOMPARE(geometry.topLeft(), pointer);

        QVariant value;
        bool done = false;
        // Registered before the click, so that the chosen value is received when the menu closes.
        awaitInto(result, &value, &done);
        // Entries are found by the value they return, not by their label.
        QQuickItem* deleteItem = itemWithValue(contentOf(menu), QStringLiteral("delete"));
        QVERIFY(deleteItem);
        // The colour string given in the item map has to come out equal to the theme's error
        // colour.
        QCOMPARE(deleteItem->property("textColor").value<QColor>(), QColor::fromRgba(ch::AppTheme::error));
        QVERIFY(!itemWithValue(contentOf(menu), QStringLiteral("pin"))->isEnabled());
        click(deleteItem);
        QTRY_VERIFY(done);
        QCOMPARE(value.toString(), QStringLiteral("delete"));
        QTRY_COMPARE(m_ui->guard()->count(), 0);
    }

    // The divider strip between groups draws a line that stands out from the menu.
    void menuDividerDrawsItsLine()
    {
        QVERIFY(showWindow(1280, 800));
        const QVariantList items{QVariantMap{{"text", "Copy"}, {"value", "copy"}}, QVariantMap{{"divider", true}},
                                 QVariantMap{{"text", "Delete"}, {"value", "delete"}}};
        QPointer<ViewResult> result = m_ui->showAppMenu(nullptr, items, {{"globalPosition", QPointF(300, 200)}});
        QObject* menu = result->view();
        QTRY_VERIFY(isOpen(menu));
        auto* divider = contentOf(menu)->findChild<QQuickItem*>(QStringLiteral("menuDivider"));
        QVERIFY(divider);
        QCOMPARE(divider->height(), ch::AppTheme::popupMenuDividerHeight);
        auto* line = divider->property("contentItem").value<QQuickItem*>();
        QVERIFY(line);
        QCOMPARE(line->height(), ch::AppTheme::dividerThickness);
        QVERIFY(line->width() >= divider->width() - 1);

        const QImage frame = m_window->grabWindow();
        const QPointF centre = divider->mapToScene(QPointF(divider->width() / 2, 0));
        // Cut to whole units, so that the sample falls on the row where the line begins.
        const int lineY = int(line->mapToScene(QPointF(0, 0)).y());
        const qreal dpr = frame.devicePixelRatio();
        // The grabbed image is in device pixels, so scene coordinates are scaled first: at a ratio
        // of 2, y = 210 is read from row 420.
        const auto pixel = [&](qreal y) { return QColor(frame.pixel(int(centre.x() * dpr), int(y * dpr))); };
        QCOMPARE(pixel(lineY), QColor::fromRgba(ch::AppTheme::popupMenuDividerColor));
        // Above and below the line: the menu itself.
        QCOMPARE(pixel(lineY - 4), pixel(lineY + 4));
        // Without this the colour checks would also pass if the line had the menu's own colour.
        QVERIFY(pixel(lineY - 4) != pixel(lineY));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!result || result->isDone());
    }

    // A menu is as wide as its widest entry needs, so that a long (German) label is shown whole;
    // a menu of short labels keeps its standard width.
    void menuWidthFollowsTheWidestEntry_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("wider");
        QTest::newRow("short") << QStringLiteral("Copy") << false;
        QTest::newRow("long, with an icon") << QStringLiteral("Kanal-Berechtigungen bearbeiten und verwalten") << true;
    }

    void menuWidthFollowsTheWidestEntry()
    {
        QFETCH(QString, label);
        QFETCH(bool, wider);
        QVERIFY(showWindow(1280, 800));
        const QVariantList items{QVariantMap{{"text", "Edit"}, {"value", "edit"}},
                                 QVariantMap{{"text", label}, {"value", "long"}, {"iconName", "shield"}}};
        QPointer<ViewResult> result = m_ui->showAppMenu(nullptr, items, {{"globalPosition", QPointF(300, 200)}});
        QObject* menu = result->view();
        QTRY_VERIFY(isOpen(menu));
        QQuickItem* entry = itemWithValue(contentOf(menu), QStringLiteral("long"));
        QVERIFY(entry);
        // The icon named in the entry is shown.
        QVERIFY(entry->property("iconCodePoint").toInt() != 0);
        auto* text = entry->findChild<QQuickItem*>(QStringLiteral("menuEntryText"));
        QVERIFY(text);
        QTRY_VERIFY(!text->property("truncated").toBool());
        // 200 is the width that a menu of short labels must not exceed, and the long label has to
        // push the menu beyond it.
        QCOMPARE(geometryOf(menu).width() > 200, wider);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!result || result->isDone());
    }

    void dismissedMenuGivesNone()
    {
        QVERIFY(showWindow(1280, 800));
        // Places the menu by distances, not by a pointer: left and top alone give its corner,
        // (100, 120).
        QPointer<ViewResult> result = m_ui->showAppMenu(
            nullptr, {QVariantMap{{"text", "Copy"}, {"value", "copy"}}},
            {{"position", QVariantMap{{"left", 100}, {"top", 120}, {"right", 0}, {"bottom", 0}}}});
        // Starts with a valid value, so an invalid one at the end proves that the dismissal was
        // reported and not that nothing was written.
        QVariant value = QStringLiteral("unset");
        bool done = false;
        awaitInto(result, &value, &done);
        QTRY_VERIFY(isOpen(result->view()));
        QCOMPARE(geometryOf(result->view()).topLeft(), QPointF(100, 120));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(done);
        QVERIFY(!value.isValid());
    }

    void sheetFromThePaneCoversThePaneOnly()
    {
        QVERIFY(showWindow(1280, 800));
        QQuickItem* paneView = find("paneView");
        QQuickItem* paneHost = find("paneHost");
        QPointer<ViewResult> result = m_ui->showAppModalBottomSheet(paneView, component("sheet"));
        QObject* sheet = result->view();
        QTRY_VERIFY(isOpen(sheet));
        // The context item has no host of its own inside it; the host beside it in the pane is the
        // one chosen, not the root host.
        QCOMPARE(sheet->property("parent").value<QQuickItem*>(), paneHost);
        QCOMPARE(m_ui->guard()->count(), 1);

        // Centred in the pane, 640 at most, at its bottom, with the content's height.
        QQuickItem* content = contentOf(sheet);
        const QPointF topLeft = content->mapToScene(QPointF(0, 0));
        QTRY_COMPARE(topLeft.y() + content->height(), 800.0);
        QCOMPARE(content->width(), 640.0);
        // The pane is 1280 - 72 = 1208 wide, so the sheet starts at 72 + 284 = 356.
        QCOMPARE(topLeft.x(), 72 + (1208 - 640) / 2.0);
        QCOMPARE(content->height(), 200.0);

        // The barrier lies over the pane, not over the rail.
        QQuickItem* barrier = nullptr;
        // The barrier has no name to search for, so it is recognised among the host's visible
        // children by its colour. Changing that colour in the theme is fine, as both sides read
        // the same constant.
        for (QQuickItem* child : paneHost->childItems()) {
            if (child->isVisible() && child->property("color").value<QColor>() == QColor::fromRgba(ch::AppTheme::barrierColor))
                barrier = child;
        }
        QVERIFY(barrier);
        QCOMPARE(QRectF(barrier->mapToScene(QPointF(0, 0)), barrier->size()), QRectF(72, 0, 1208, 800));

        click(bodyOf(sheet)->findChild<QQuickItem*>(QStringLiteral("pick")));
        QTRY_VERIFY(!result || result->isDone());
        QTRY_COMPARE(m_ui->guard()->count(), 0);
    }

    void sheetBarrierDismissesAndScrollControlTakesTheFullHeight()
    {
        QVERIFY(showWindow(1280, 800));
        // Without a context the sheet opens on the root host, over the whole window.
        QPointer<ViewResult> result = m_ui->showAppModalBottomSheet(
            nullptr, component("sheet"), {{"implicitHeight", 2000}}, {{"isScrollControlled", true}});
        QObject* sheet = result->view();
        QTRY_VERIFY(isOpen(sheet));
        // The content asks for 2000; with scroll control the sheet may grow, but no further than
        // the window's 800.
        QCOMPARE(sheet->property("height").toReal(), 800.0);
        m_ui->popRoot();
        QTRY_VERIFY(!result || result->isDone());

        result = m_ui->showAppModalBottomSheet(nullptr, component("sheet"), {{"implicitHeight", 2000}});
        sheet = result->view();
        QTRY_VERIFY(isOpen(sheet));
        // Without scroll control the limit is nine sixteenths of the host: 800 * 9 / 16 = 450.
        QCOMPARE(sheet->property("height").toReal(), 800 * 9 / 16.0);
        // The sheet covers y from 350 to 800, so a click at y = 100 hits the barrier above it.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(640, 100));
        QTRY_VERIFY(!result || result->isDone());
    }

    void fullscreenModalIsAPageWithACloseButton()
    {
        QVERIFY(showWindow(1280, 800));
        QPointer<ViewResult> result = m_ui->pushFullscreenModal(component("fullscreen"));
        QObject* page = result->view();
        QTRY_VERIFY(isOpen(page));
        QTRY_COMPARE(geometryOf(page), QRectF(0, 0, 1280, 800));
        // A page, not a popup.
        QCOMPARE(m_ui->guard()->count(), 0);
        QCOMPARE(find("modalScaffoldTitle")->property("text").toString(), QStringLiteral("Edit profile"));
        QQuickItem* close = find("modalScaffoldClose");
        QCOMPARE(close->property("toolTip").toString(), QStringLiteral("Close"));
        // Escape does not close a page.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        // Gives a wrongly handled Escape time to close the page; without the pause the next check
        // could pass too early.
        QTest::qWait(50);
        QVERIFY(result && !result->isDone());

        click(close);
        QTRY_VERIFY(!result || result->isDone());
        // With the page gone nothing is left on the root host, so there is nothing to pop.
        QVERIFY(!m_ui->popRoot());
    }

    void closingTheHostEndsItsViews()
    {
        QVERIFY(showWindow(1280, 800));
        QPointer<ViewResult> dialog = m_ui->showAppDialog(component("confirmDialog"));
        QVariant value = QStringLiteral("unset");
        bool done = false;
        awaitInto(dialog, &value, &done);
        m_ui->showAppSnackBar(QStringLiteral("Bye"));
        QTRY_VERIFY(isOpen(dialog->view()));
        // Destroys the host under an open dialog and a showing snack bar. The waiting coroutine
        // must still resume, with no value, or its caller would hang.
        m_window.reset();
        QTRY_VERIFY(done);
        QVERIFY(!value.isValid());
        QCOMPARE(m_ui->snackBars()->phase(), SnackBarQueue::Phase::Hidden);
        QVERIFY(!m_ui->hasRootHost());
    }
};

// Windows, key presses and mouse clicks need a GUI application, so the guiless main would not do
// here.
QTEST_MAIN(ViewRoutinesTest)
#include "ViewRoutinesTest.moc"
