import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Users
import CorvidHall.Dms

// The members of a group direct message beside its screen: present members first,
// then the offline ones, each with a section header and count; the owner and the own row marked.
Item {
    id: panel
    objectName: "dmMemberSidebar"

    property string dmChannelId

    DmMembersModel {
        id: members
        dmChannelId: panel.dmChannelId
    }

    readonly property bool known: members.known

    BusyIndicator {
        anchors.centerIn: parent
        visible: !panel.known
        running: visible
        Material.accent: "#7C4DFF"
    }

    Rectangle {
        id: titleBar
        visible: panel.known
        width: parent.width
        height: 48
        color: "transparent"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.dividerColor }
        Label {
            objectName: "dmMemberSidebarTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            textFormat: Text.PlainText
            text: qsTr("Members") + " — " + members.total
            font.weight: Font.DemiBold
            color: "#DCDDDE"
        }
    }

    Label {
        anchors.centerIn: parent
        visible: panel.known && members.rows.count === 0
        text: qsTr("Members")
        color: "#72767D"
    }

    ListView {
        id: list
        visible: panel.known
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: members.rows
        delegate: Loader {
            required property var model
            required property string kind
            width: list.width
            sourceComponent: kind === "header" ? headerRow : tile
            property var row: model
        }
    }

    Component {
        id: headerRow
        Label {
            objectName: "dmMemberSection"
            leftPadding: 16
            topPadding: 12
            bottomPadding: 4
            textFormat: Text.PlainText
            text: parent && parent.row ? parent.row.label : ""
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 0.5
            color: "#8E9297"
        }
    }

    Component {
        id: tile
        Rectangle {
            objectName: "dmMemberTile"
            readonly property var member: parent ? parent.row : null
            height: 44
            color: hover.hovered ? Qt.rgba(0x4F / 255, 0x54 / 255, 0x5C / 255, 0.2) : "transparent"
            HoverHandler { id: hover }
            UserTarget {
                id: avatarTarget
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 35
                height: 35
                identity: member ? member.identity : null
                UserAvatar { user: member ? member.identity : null; size: 35 }
            }
            Label {
                objectName: "dmMemberName"
                anchors.left: avatarTarget.right
                anchors.leftMargin: 10
                anchors.right: ownerBadge.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: member ? member.displayName + (member.isSelf ? qsTr(" (You)") : "") : ""
                elide: Text.ElideRight
                color: member && member.isSelf ? "#DCDDDE" : "#B9BBBE"
            }
            Rectangle {
                id: ownerBadge
                objectName: "dmOwnerBadge"
                visible: !!(member && member.isOwner)
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? ownerText.implicitWidth + 10 : 0
                height: 18
                radius: 4
                color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.2)
                Label {
                    id: ownerText
                    anchors.centerIn: parent
                    text: qsTr("Owner")
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: "#7C4DFF"
                }
            }
        }
    }
}
