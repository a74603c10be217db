import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Calls

// An incoming direct-message call over the whole window: who calls, Decline and Accept. It
// shows nothing unless a call rings, and takes every pointer press while it does.
Item {
    id: overlay
    objectName: "incomingCallOverlay"
    anchors.fill: parent
    visible: ring.ringing
    z: 1000

    IncomingCallModel {
        id: ring
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.9)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        objectName: "incomingCallCard"
        anchors.centerIn: parent
        width: Math.min(420, overlay.width - 32)
        height: column.implicitHeight + 48
        radius: Theme.brMd
        color: Theme.surfaceRaised

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12

            UserAvatar {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 64
                user: ring.callerIdentity
            }
            Label {
                objectName: "incomingCallName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: ring.callerName
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.text
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Incoming call")
                color: Theme.muted
            }
            Flow {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, declineButton.implicitWidth + acceptButton.implicitWidth + spacing)
                spacing: 12
                AppButton {
                    id: declineButton
                    objectName: "incomingCallDecline"
                    text: qsTr("Decline")
                    Accessible.name: text
                    color: "#ED4245"
                    onClicked: ring.decline()
                }
                AppButton {
                    id: acceptButton
                    objectName: "incomingCallAccept"
                    text: qsTr("Accept")
                    Accessible.name: text
                    onClicked: ring.accept()
                }
            }
        }
    }
}
