import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme

// A message in red on a faint red box, centred.
Rectangle {
    id: box

    property alias text: label.text

    Layout.fillWidth: true
    implicitHeight: label.implicitHeight + 20
    radius: Theme.brSm
    color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.12)
    border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.4)
    border.width: 1

    Label {
        id: label
        objectName: box.objectName + "Text"
        anchors.fill: parent
        anchors.margins: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: Theme.error
        font: Theme.bodyMedium.font
    }
}
