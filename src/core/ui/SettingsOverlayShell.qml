import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import CorvidHall.Theme

// The frame of the settings overlay: a surface box with corners 12 and two shadows, the chrome
// bar on top and the child below it, clipped to the corners.
Item {
    id: shell

    property string title
    // Where the child goes; it fills what the chrome bar leaves.
    readonly property Item childArea: childSlot

    // Two shadows: black 50 % 20 down with blur 60, black 20 % 4 down with blur 12.
    RectangularGlow {
        anchors.fill: box
        anchors.topMargin: 20
        anchors.bottomMargin: -20
        glowRadius: 60
        spread: 0
        cornerRadius: box.radius + glowRadius
        color: "#80000000"
    }
    RectangularGlow {
        anchors.fill: box
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        glowRadius: 12
        spread: 0
        cornerRadius: box.radius + glowRadius
        color: "#33000000"
    }

    Rectangle {
        id: box
        objectName: "settingsOverlayBox"
        anchors.fill: parent
        color: Theme.surface
        radius: Theme.brMd
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: box.width
                height: box.height
                radius: box.radius
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ChromeBar {
                objectName: "chromeBar"
                Layout.fillWidth: true
                title: shell.title
            }
            Item {
                id: childSlot
                objectName: "settingsOverlayChild"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
