import QtQuick
import CorvidHall.Theme
import CorvidHall.Ui

// What a snack bar shows: the queue's current text on its colour, the whole band tappable when
// the snack bar has an action. The root window's snack bar and the settings overlay's show it.
Rectangle {
    id: band
    objectName: "snackBarContent"

    readonly property var queue: Ui.snackBars

    implicitHeight: Math.max(48, snackText.implicitHeight + 28)
    color: queue.color
    radius: 4

    Text {
        id: snackText
        objectName: "snackBarText"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
        textFormat: Text.PlainText
        text: band.queue.text
        color: band.queue.textColor
        font: Theme.font
        wrapMode: Text.Wrap
    }

    MouseArea {
        anchors.fill: parent
        enabled: band.queue.tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: band.queue.tap()
    }
}
