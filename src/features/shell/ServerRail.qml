import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Shell

// The server rail's place: home, the servers of the list by their icons, mentions, and the
// admin console for operators. The rail with folders and ordering arrives with the servers
// feature; this one only shows the list and carries the four actions.
Item {
    id: rail
    objectName: "serverRail"

    property ShellWrapperModel model
    signal adminRequested()
    signal settingsRequested()

    component RailButton: AbstractButton {
        id: button
        property bool active: false
        property string tip
        width: 72
        height: 56
        hoverEnabled: true
        Accessible.name: tip
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.text: tip
        ToolTip.delay: 300
        // The pill at the left edge marks the active place.
        Rectangle {
            x: 0
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: button.active ? 40 : (button.hovered ? 20 : 0)
            radius: 2
            color: Theme.text
            visible: height > 0
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.topMargin: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        header: Column {
            width: 72
            RailButton {
                objectName: "railHome"
                active: rail.model && rail.model.homeActive
                tip: qsTr("Home")
                onClicked: rail.model.goHome()
                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    radius: parent.active || parent.hovered ? 16 : 24
                    color: parent.active ? Theme.primary : Theme.surfaceRaised
                    Icon {
                        anchors.centerIn: parent
                        codePoint: Icons.messageCircle
                        size: 22
                        color: Theme.text
                    }
                }
            }
            RailButton {
                objectName: "railMentions"
                active: rail.model && rail.model.mentionsActive
                tip: qsTr("Mentions")
                onClicked: rail.model.openMentions()
                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    radius: parent.active || parent.hovered ? 16 : 24
                    color: parent.active ? Theme.primary : Theme.surfaceRaised
                    Icon {
                        anchors.centerIn: parent
                        codePoint: Icons.atSign
                        size: 22
                        color: Theme.text
                    }
                }
            }
            Rectangle {
                x: 24
                width: 24
                height: 2
                radius: 1
                color: Theme.surfaceRaised
            }
            Item { width: 1; height: 8 }
        }
        model: rail.model ? rail.model.servers : []
        delegate: RailButton {
            objectName: "railServer_" + modelData.serverId
            active: rail.model.selectedServerId === modelData.serverId && !rail.model.homeActive
            tip: modelData.name
            onClicked: rail.model.selectServer(modelData.serverId)
            ServerAvatar {
                anchors.centerIn: parent
                server: modelData
                size: 48
                superellipse: true
            }
        }
        footer: Column {
            width: 72
            Item { width: 1; height: 8 }
            RailButton {
                objectName: "railAdmin"
                visible: rail.model && rail.model.isAdmin
                active: rail.model && rail.model.adminActive
                tip: qsTr("Admin Panel")
                onClicked: rail.adminRequested()
                Icon {
                    anchors.centerIn: parent
                    codePoint: Icons.shield
                    size: 22
                    color: parent.hovered ? Theme.text : Theme.muted
                }
            }
            // The user's own entry: the user settings.
            RailButton {
                objectName: "railUserSettings"
                active: rail.model && rail.model.settingsActive
                tip: qsTr("User Settings")
                onClicked: rail.settingsRequested()
                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    radius: 24
                    color: parent.hovered ? Theme.primary : Theme.surfaceRaised
                    Icon {
                        anchors.centerIn: parent
                        codePoint: Icons.user
                        size: 22
                        color: Theme.text
                    }
                }
            }
        }
    }
}
