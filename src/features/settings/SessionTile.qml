import QtQuick
import CorvidHall.Theme

// One session: the device icon by its system, the name, system and browser, where it is, when
// it signed in and was last used, and "Revoke" for every session but this one. This client's
// session is tinted green and carries the badge "Current".
// Built from positioners and plain text rather than layouts: a long list creates a screenful of
// tiles in one frame.
Rectangle {
    id: tile

    required property string sessionId
    required property string deviceName
    required property string details
    required property string location
    required property string signedIn
    required property string lastActive
    required property bool isCurrent
    required property int device
    signal revokeRequested()

    objectName: "sessionTile_" + sessionId
    implicitHeight: content.height + 32
    radius: Theme.brMd
    color: isCurrent ? Qt.tint(Theme.cardColor, Qt.rgba(0, 0.902, 0.463, 0.05)) : Theme.cardColor
    border.width: isCurrent ? 1.5 : 0
    border.color: Theme.success

    Column {
        id: content
        x: 16
        y: 16
        width: tile.width - 32
        spacing: 12

        Item {
            width: content.width
            height: Math.max(deviceIcon.height, heading.height)
            Icon {
                id: deviceIcon
                objectName: "deviceIcon"
                anchors.verticalCenter: parent.verticalCenter
                codePoint: tile.device === 0 ? Icons.monitor : tile.device === 1 ? Icons.smartphone : Icons.monitorSmartphone
                size: 32
                color: tile.isCurrent ? Theme.success : Theme.primary
            }
            Column {
                id: heading
                anchors { left: deviceIcon.right; leftMargin: 16; right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 2
                Row {
                    spacing: 8
                    Text {
                        id: nameText
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, heading.width - (badge.visible ? badge.width + 8 : 0))
                        text: tile.deviceName
                        font: Theme.titleMedium.font
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Rectangle {
                        id: badge
                        objectName: "currentBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tile.isCurrent
                        width: badgeText.implicitWidth + 12
                        height: badgeText.implicitHeight + 4
                        radius: Theme.brPill
                        color: Qt.rgba(0, 0.902, 0.463, 0.2)
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: qsTr("Current")
                            color: Theme.success
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                    }
                }
                Text {
                    width: heading.width
                    text: tile.details
                    font: Theme.bodySmall.font
                    color: Theme.bodySmall.color
                    elide: Text.ElideRight
                }
            }
        }

        Row {
            objectName: "locationRow"
            visible: tile.location.length > 0
            spacing: 6
            Icon { id: pin; anchors.verticalCenter: parent.verticalCenter; codePoint: Icons.mapPin; size: 14 }
            Text {
                objectName: "locationText"
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - pin.width - 6
                text: tile.location
                font: Theme.bodySmall.font
                color: Theme.bodySmall.color
                elide: Text.ElideRight
            }
        }

        Item {
            width: content.width
            height: Math.max(times.height, revoke.visible ? revoke.height : 0)
            Row {
                id: times
                anchors.verticalCenter: parent.verticalCenter
                spacing: 24
                Column {
                    Text { text: qsTr("Signed in"); font: Theme.labelMedium.font; color: Theme.labelMedium.color }
                    Text { objectName: "signedInText"; text: tile.signedIn; font: Theme.bodyMedium.font; color: Theme.text }
                }
                Column {
                    Text { text: qsTr("Last active"); font: Theme.labelMedium.font; color: Theme.labelMedium.color }
                    Text { objectName: "lastActiveText"; text: tile.lastActive; font: Theme.bodyMedium.font; color: Theme.text }
                }
            }
            AppTextButton {
                id: revoke
                objectName: "revokeButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: !tile.isCurrent
                text: qsTr("Revoke")
                textColor: Theme.error
                onClicked: tile.revokeRequested()
            }
        }
    }
}
