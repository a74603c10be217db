import QtQuick

// The microphone test's level against the voice-activity threshold: the fill turns green where
// the gate would open (level at or above the threshold); the light mark shows the threshold.
Item {
    id: bar

    // The latest level, 0..1.
    property real level: 0
    property real threshold: 0.5
    readonly property real shownLevel: isNaN(level) ? 0 : Math.max(0, Math.min(1, level))
    readonly property bool open: shownLevel >= threshold

    implicitHeight: 16
    width: parent ? parent.width : 200
    height: 16

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "#0F1117"
    }
    Rectangle {
        objectName: "micMeterFill"
        width: bar.width * bar.shownLevel
        height: bar.height
        radius: 4
        color: bar.open ? "#00E676" : "#7C4DFF"
    }
    Rectangle {
        objectName: "micMeterThreshold"
        x: bar.width * Math.max(0, Math.min(1, bar.threshold)) - 1
        width: 2
        height: bar.height
        color: "#DCDDDE"
    }
}
