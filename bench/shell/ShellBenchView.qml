import QtQuick
import CorvidHall.Router

Item {
    required property Router router
    RouterView {
        anchors.fill: parent
        router: parent.router
    }
}
