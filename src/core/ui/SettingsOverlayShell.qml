import QtQuick
import QtQuick.Layouts
import CorvidHall.Theme

// The frame of the settings overlay: a surface box with corners 12 and two soft shadows, the
// chrome bar on top and the child below it. Shadows and the rounded edge are plain rectangles
// (no effect layers), so opening the overlay costs no offscreen pass: the child clips to its
// rectangle and keeps its own backgrounds clear of the corners.
Item {
    id: shell

    property string title
    // Where the child goes; it fills what the chrome bar leaves.
    readonly property Item childArea: childSlot

    // Black 50 % 20 down with blur 60, black 20 % 4 down with blur 12.
    ElevationShadow { blur: 60; offset: 20; strength: 0.5 }
    ElevationShadow { blur: 12; offset: 4; strength: 0.2 }

    Rectangle {
        id: box
        objectName: "settingsOverlayBox"
        anchors.fill: parent
        color: Theme.surface
        radius: Theme.brMd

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
                clip: true
            }
        }
    }
}
