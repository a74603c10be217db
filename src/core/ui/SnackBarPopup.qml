import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// The root messenger's snack bar: full width at the bottom of the root ViewHost (`host`), above
// every other view, showing what the queue shows. Made from its file when the first snack bar
// comes. While a settings overlay is open, the overlay shows the snack bar inside its own box
// (see SettingsOverlayShell) instead, where it covers none of the overlay's controls.
Popup {
    id: snackBar

    required property Item host
    readonly property var queue: Ui.snackBars
    // False until made: the first snack bar then slides in from the edge like every later one.
    property bool _placed: false

    parent: host.overlay
    visible: queue.phase !== SnackBarQueue.Hidden && host.settingsOverlays === 0
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    z: 1000
    x: 0
    width: host.width
    // By the implicit height: while it slides in, the popup is cut to what still fits in the
    // window, and a target taken from that cut height would stop it there.
    y: host.height - (_placed && queue.phase === SnackBarQueue.Showing ? implicitHeight : 0)
    padding: 0
    Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    enter: null
    exit: null
    Component.onCompleted: Qt.callLater(function() { snackBar._placed = true })

    background: null
    contentItem: SnackBarBand { }
}
