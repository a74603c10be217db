import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// Someone shares their screen and nobody here watches it yet: a dark tile with the offer to
// watch. The pill itself does not react; a tap on the tile reaches the stage.
Rectangle {
    id: tile
    objectName: "stream_preview_tile_" + userId

    property string userId
    property string name

    radius: Theme.brMd
    color: "#0F1117"
    clip: true

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 48
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
        }
    }
    Rectangle {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 22
        height: 22
        radius: 11
        color: "#7C4DFF"
        Icon {
            anchors.centerIn: parent
            codePoint: Icons.monitor
            size: 14
            color: "white"
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: pill.implicitWidth + 20
        height: 28
        radius: 14
        color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.92)
        Row {
            id: pill
            anchors.centerIn: parent
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.monitor
                size: 14
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Watch stream")
                font.pixelSize: 11
                font.bold: true
                color: "white"
            }
        }
    }
    Label {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: parent.width - 16
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: tile.name
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "white"
    }
}
