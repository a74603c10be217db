import QtQuick
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui

// The frame of the settings overlay: a surface box with corners 12 and two soft shadows, the
// chrome bar on top and the child below it. A snack bar shown while the overlay is open floats in
// a band at the bottom of the box that the child makes room for, so it hides none of the child's
// controls. Shadows and the rounded edge are plain rectangles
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
            Item {
                id: snackSlot
                objectName: "settingsSnackSlot"
                readonly property bool shown: Ui.snackBars.phase === SnackBarQueue.Showing
                Layout.fillWidth: true
                Layout.preferredHeight: shown ? band.implicitHeight + 16 : 0
                Behavior on Layout.preferredHeight { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                visible: Layout.preferredHeight > 0
                clip: true

                SnackBarBand {
                    id: band
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: implicitHeight
                }
            }
        }
    }
}
