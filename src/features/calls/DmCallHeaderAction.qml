import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Calls

// The call action in a direct message's header: "Call" to place a call, the join pill while a
// group call runs without the user, and a disabled in-call mark while the user is in this call.
Item {
    id: action
    objectName: "dmCallHeaderAction"

    property string dmChannelId
    property bool isGroup: false

    readonly property bool inCall: call.active && call.isActiveFor(dmChannelId)
    readonly property bool ongoing: call.ongoingRevision >= 0 && !inCall && call.isOngoing(dmChannelId)

    implicitWidth: inCall ? inCallButton.implicitWidth : ongoing ? joinPill.implicitWidth : callPill.implicitWidth
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight

    DmCallModel {
        id: call
    }

    AppIconButton {
        id: inCallButton
        objectName: "dm_call_button"
        visible: action.inCall
        enabled: false
        anchors.verticalCenter: parent.verticalCenter
        codePoint: Icons.phone
        iconColor: "#7C4DFF"
        toolTip: qsTr("In call")
    }

    // Disabled buttons show no tooltip, so the in-call mark carries its own hover.
    HoverHandler {
        id: inCallHover
        enabled: action.inCall
    }
    ToolTip.visible: action.inCall && inCallHover.hovered
    ToolTip.text: qsTr("In call")

    AbstractButton {
        id: joinPill
        objectName: "dm_call_join_pill"
        visible: action.ongoing
        anchors.verticalCenter: parent.verticalCenter
        height: 28
        leftPadding: 10
        rightPadding: 12
        hoverEnabled: true
        Accessible.name: joinLabel.text
        contentItem: Row {
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.phone
                size: 14
                color: "#7C4DFF"
            }
            Label {
                id: joinLabel
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("In call") + " · " + qsTr("Join")
                color: Theme.text
                font.pixelSize: 13
            }
        }
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, joinPill.hovered ? 0.25 : 0.15)
            border.color: "#7C4DFF"
            border.width: 1
        }
        onClicked: call.join(action.dmChannelId, true)
    }

    AbstractButton {
        id: callPill
        objectName: "dm_call_button"
        visible: !action.inCall && !action.ongoing
        anchors.verticalCenter: parent.verticalCenter
        height: 28
        leftPadding: 10
        rightPadding: 12
        hoverEnabled: true
        Accessible.name: qsTr("Start call")
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Start call")
        ToolTip.delay: 500
        contentItem: Row {
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.phone
                size: 14
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Call")
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
        background: Rectangle {
            radius: height / 2
            color: callPill.down ? Qt.darker("#7C4DFF", 1.2) : callPill.hovered ? Qt.lighter("#7C4DFF", 1.1) : "#7C4DFF"
        }
        onClicked: call.start(action.dmChannelId, action.isGroup)
    }
}
