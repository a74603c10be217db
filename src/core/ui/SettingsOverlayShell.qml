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

    // One shadow as rings of falling opacity around the box: `blur` wide, `offset` down.
    component Shadow: Item {
        id: shadow
        property real blur
        property real offset
        property real strength
        readonly property int steps: 6
        anchors.fill: parent
        anchors.topMargin: offset
        anchors.bottomMargin: -offset
        Repeater {
            model: shadow.steps
            Rectangle {
                required property int index
                readonly property real spread: shadow.blur * (index + 1) / shadow.steps / 2
                anchors.fill: parent
                anchors.margins: -spread
                radius: Theme.brMd + spread
                color: "black"
                opacity: shadow.strength / shadow.steps * (1 - index / shadow.steps)
            }
        }
    }

    // Black 50 % 20 down with blur 60, black 20 % 4 down with blur 12.
    Shadow { blur: 60; offset: 20; strength: 0.5 }
    Shadow { blur: 12; offset: 4; strength: 0.2 }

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
