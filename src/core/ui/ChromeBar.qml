import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui

// The title bar of the settings overlay: 48 high, the title cut with an ellipsis, a close
// button at the right, a 1 px line below.
Item {
    id: bar

    property string title

    implicitHeight: 48

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 0

        Label {
            objectName: "chromeBarTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: bar.title
            font: Theme.titleMedium.font
            color: Theme.titleMedium.color
            elide: Text.ElideRight
        }
        CloseButton {
            objectName: "chromeBarClose"
            implicitHeight: 40
            implicitWidth: 40
            iconSize: 18
            splashRadius: 16
            toolTip: qsTr("Close (Esc)")
            onClicked: Ui.popRoot()
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.border
    }
}
