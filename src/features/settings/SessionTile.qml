import QtQuick
import CorvidHall.Theme

// One session: the device icon by its system, the name, system and browser, where it is, when
// it signed in and was last used, and "Revoke" for every session but this one. This client's
// session is tinted green and carries the badge "Current".
// A long list makes a screenful of tiles in one frame, so the tile is a flat set of plain items
// placed by a few bindings (no positioners, no controls): each text is laid out once, and a
// reused tile only lays out the texts whose session differs.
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

    // The icon beside the name and system line, centred on whichever is taller.
    readonly property real headingHeight: Math.max(32, nameText.height + 2 + detailsText.height)
    readonly property real bottomTop: 16 + headingHeight + 12
                                      + (location.length > 0 ? locationText.height + 12 : 0)
    readonly property real timesHeight: signedInLabel.height + signedInText.height
    readonly property real bottomHeight: Math.max(timesHeight, isCurrent ? 0 : revoke.height)

    objectName: "sessionTile_" + sessionId
    implicitHeight: bottomTop + bottomHeight + 16
    radius: Theme.brMd
    color: isCurrent ? Qt.tint(Theme.cardColor, Qt.rgba(0, 0.902, 0.463, 0.05)) : Theme.cardColor
    border.width: isCurrent ? 1.5 : 0
    border.color: Theme.success

    Icon {
        objectName: "deviceIcon"
        x: 16
        y: 16 + (tile.headingHeight - 32) / 2
        codePoint: tile.device === 0 ? Icons.monitor : tile.device === 1 ? Icons.smartphone : Icons.monitorSmartphone
        size: 32
        color: tile.isCurrent ? Theme.success : Theme.primary
    }
    Text {
        id: nameText
        x: 64
        y: 16 + (tile.headingHeight - height - 2 - detailsText.height) / 2
        width: Math.min(implicitWidth, tile.width - 80 - (tile.isCurrent ? badge.width + 8 : 0))
        text: tile.deviceName
        textFormat: Text.PlainText
        font: Theme.titleMedium.font
        color: Theme.text
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Rectangle {
        id: badge
        objectName: "currentBadge"
        anchors { left: nameText.right; leftMargin: 8; verticalCenter: nameText.verticalCenter }
        visible: tile.isCurrent
        width: badgeText.implicitWidth + 12
        height: badgeText.implicitHeight + 4
        radius: Theme.brPill
        color: Qt.rgba(0, 0.902, 0.463, 0.2)
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: qsTr("Current")
            textFormat: Text.PlainText
            color: Theme.success
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }
    Text {
        id: detailsText
        x: 64
        anchors { top: nameText.bottom; topMargin: 2 }
        width: tile.width - 80
        text: tile.details
        textFormat: Text.PlainText
        font: Theme.bodySmall.font
        color: Theme.bodySmall.color
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Icon {
        x: 16
        anchors.verticalCenter: locationText.verticalCenter
        visible: tile.location.length > 0
        codePoint: Icons.mapPin
        size: 14
    }
    Text {
        id: locationText
        objectName: "locationText"
        x: 36
        y: 16 + tile.headingHeight + 12
        width: tile.width - 52
        visible: tile.location.length > 0
        text: tile.location
        textFormat: Text.PlainText
        font: Theme.bodySmall.font
        color: Theme.bodySmall.color
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Text {
        id: signedInLabel
        x: 16
        y: tile.bottomTop + (tile.bottomHeight - tile.timesHeight) / 2
        text: qsTr("Signed in")
        textFormat: Text.PlainText
        font: Theme.labelMedium.font
        color: Theme.labelMedium.color
    }
    Text {
        id: signedInText
        objectName: "signedInText"
        x: 16
        anchors.top: signedInLabel.bottom
        text: tile.signedIn
        textFormat: Text.PlainText
        font: Theme.bodyMedium.font
        color: Theme.text
    }
    Text {
        id: lastActiveLabel
        x: 16 + Math.max(signedInLabel.implicitWidth, signedInText.implicitWidth) + 24
        y: signedInLabel.y
        text: qsTr("Last active")
        textFormat: Text.PlainText
        font: Theme.labelMedium.font
        color: Theme.labelMedium.color
    }
    Text {
        objectName: "lastActiveText"
        x: lastActiveLabel.x
        anchors.top: lastActiveLabel.bottom
        text: tile.lastActive
        textFormat: Text.PlainText
        font: Theme.bodyMedium.font
        color: Theme.text
    }

    // Drawn as the app's text buttons are (red text, a tint while hovered or pressed, a ring
    // with keyboard focus) without a control per tile.
    Rectangle {
        id: revoke
        objectName: "revokeButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: tile.bottomTop + (tile.bottomHeight - height) / 2
        visible: !tile.isCurrent
        width: revokeText.implicitWidth + 24
        height: 36
        radius: Theme.brSm
        color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b,
                       revokeArea.pressed ? 0.16 : revokeArea.containsMouse ? 0.08 : 0)
        border.width: activeFocus ? 2 : 0
        border.color: Theme.error
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: revokeText.text
        Accessible.onPressAction: tile.revokeRequested()
        Keys.onSpacePressed: tile.revokeRequested()
        Keys.onReturnPressed: tile.revokeRequested()
        Keys.onEnterPressed: tile.revokeRequested()

        Text {
            id: revokeText
            anchors.centerIn: parent
            text: qsTr("Revoke")
            textFormat: Text.PlainText
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        MouseArea {
            id: revokeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.revokeRequested()
        }
    }
}
