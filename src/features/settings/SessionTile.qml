import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme

// One session: the device icon by its system, the name, system and browser, where it is, when
// it signed in and was last used, and "Revoke" for every session but this one. This client's
// session is tinted green and carries the badge "Current".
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
    implicitHeight: content.implicitHeight + 32
    radius: Theme.brMd
    color: isCurrent ? Qt.tint(Theme.cardColor, Qt.rgba(0, 0.902, 0.463, 0.05)) : Theme.cardColor
    border.width: isCurrent ? 1.5 : 0
    border.color: Theme.success

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 12

        RowLayout {
            spacing: 16
            Icon {
                objectName: "deviceIcon"
                codePoint: tile.device === 0 ? Icons.monitor : tile.device === 1 ? Icons.smartphone : Icons.monitorSmartphone
                size: 32
                color: tile.isCurrent ? Theme.success : Theme.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 8
                    Label {
                        Layout.fillWidth: implicitWidth > width
                        Layout.maximumWidth: implicitWidth
                        text: tile.deviceName
                        font: Theme.titleMedium.font
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Rectangle {
                        objectName: "currentBadge"
                        visible: tile.isCurrent
                        implicitWidth: badgeText.implicitWidth + 12
                        implicitHeight: badgeText.implicitHeight + 4
                        radius: Theme.brPill
                        color: Qt.rgba(0, 0.902, 0.463, 0.2)
                        Label {
                            id: badgeText
                            anchors.centerIn: parent
                            text: qsTr("Current")
                            color: Theme.success
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                Label {
                    Layout.fillWidth: true
                    text: tile.details
                    font: Theme.bodySmall.font
                    color: Theme.bodySmall.color
                    elide: Text.ElideRight
                }
            }
        }

        RowLayout {
            objectName: "locationRow"
            visible: tile.location.length > 0
            spacing: 6
            Icon { codePoint: Icons.mapPin; size: 14 }
            Label {
                objectName: "locationText"
                Layout.fillWidth: true
                text: tile.location
                font: Theme.bodySmall.font
                color: Theme.bodySmall.color
                elide: Text.ElideRight
            }
        }

        RowLayout {
            spacing: 24
            Column {
                Label { text: qsTr("Signed in"); font: Theme.labelMedium.font; color: Theme.labelMedium.color }
                Label { objectName: "signedInText"; text: tile.signedIn; font: Theme.bodyMedium.font; color: Theme.text }
            }
            Column {
                Label { text: qsTr("Last active"); font: Theme.labelMedium.font; color: Theme.labelMedium.color }
                Label { objectName: "lastActiveText"; text: tile.lastActive; font: Theme.bodyMedium.font; color: Theme.text }
            }
            Item { Layout.fillWidth: true }
            AppTextButton {
                objectName: "revokeButton"
                visible: !tile.isCurrent
                text: qsTr("Revoke")
                textColor: Theme.error
                onClicked: tile.revokeRequested()
            }
        }
    }
}
