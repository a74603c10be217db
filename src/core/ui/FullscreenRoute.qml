import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A full-screen view of a ViewHost (`host`), covering the host's area and entering as a dialog
// does: rising and fading in. Made from its file on first use.
RoutePopup {
    id: page

    required property Item host

    parent: host.overlay
    x: 0
    y: 0
    width: host.width
    height: host.height
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: Theme.background }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { property: "y"; from: page.height * 0.1; to: 0; duration: 250; easing.type: Easing.OutCubic }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; to: 0; duration: 150 }
            NumberAnimation { property: "y"; to: page.height * 0.1; duration: 200; easing.type: Easing.InCubic }
        }
    }

    contentItem: Item {
        id: pageContent
        property QtObject chRoute: page.handle
        Component.onCompleted: {
            page.bodyItem = page.host._create(page.body, pageContent, page.bodyProperties)
            if (page.bodyItem)
                page.bodyItem.anchors.fill = pageContent
        }
    }
}
