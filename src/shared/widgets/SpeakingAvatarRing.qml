import QtQuick
import CorvidHall.Widgets

// The animated green ring around a speaking participant's avatar. Not speaking: just the child.
// One animation of 1800 ms repeats while speaking and stops (back to phase 0) when it ends.
Item {
    id: ring

    property bool speaking: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }

    WaveRing {
        id: wave
        objectName: "speakingRing"
        anchors.centerIn: parent
        width: ring.width + 16
        height: ring.height + 16
        visible: ring.speaking
    }

    NumberAnimation {
        id: spin
        target: wave
        property: "phase"
        from: 0
        to: 2 * Math.PI
        duration: 1800
        loops: Animation.Infinite
        running: ring.speaking
        onRunningChanged: if (!running) wave.phase = 0
    }
}
