import QtQuick
import CorvidHall.Layout

Item {
    AppShell {
        anchors.fill: parent
        rail: Item {}
        sidebar: Item {}
        memberPanel: Item {}
        content: Item {}
    }
}
