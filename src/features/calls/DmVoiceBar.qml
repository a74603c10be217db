import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Calls

// The running direct-message call under the sidebar: who the call is with and how far it is
// (a tap opens the call stage), and the call's controls, which keep the hang-up in view when the
// bar is narrow. It takes no room while there is no call.
Rectangle {
    id: bar
    objectName: "dm_call_bar"

    DmCallModel {
        id: call
    }

    readonly property bool shown: call.active
    visible: shown
    implicitHeight: shown ? 60 : 0
    height: implicitHeight
    color: Theme.surfaceRaised
    clip: true

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.border
    }

    Item {
        id: expand
        objectName: "dm_call_bar_expand"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: scroller.left
        anchors.rightMargin: 4
        height: parent.height

        Icon {
            id: phoneIcon
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.phone
            size: 16
            color: "#00E676"
        }
        Column {
            anchors.left: phoneIcon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                objectName: "dm_call_bar_title"
                width: parent.width
                textFormat: Text.PlainText
                text: call.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.text
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "dm_call_bar_status"
                width: parent.width
                textFormat: Text.PlainText
                text: call.statusText
                elide: Text.ElideRight
                color: call.phase === "connected" ? "#00E676" : "#FFB74D"
                font.pixelSize: 12
            }
        }
        TapHandler {
            onTapped: Ui.pushFullscreenModal("qrc:/CorvidHall/Calls/DmCallStageScreen.qml")
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    Flickable {
        id: scroller
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(controls.implicitWidth, bar.width * 0.6)
        height: controls.implicitHeight
        contentWidth: controls.implicitWidth
        contentX: Math.max(0, contentWidth - width)
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        DmCallControls {
            id: controls
        }
    }
}
