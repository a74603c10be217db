import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A bottom sheet as a view of a ViewHost (`host`): it rises from the host's bottom edge over a
// barrier that covers this host only, so a sheet on a content pane leaves the rest of the window
// usable. Made from its file on first use.
RoutePopup {
    id: sheet

    required property Item host
    property color sheetColor
    property bool scrollControlled: false
    property real topRadius: 12
    readonly property real maxHeight: scrollControlled ? host.height : host.height * 9 / 16

    parent: host
    modal: false
    dim: false
    closePolicy: Popup.CloseOnEscape
    width: Math.min(host.width, 640)
    height: Math.min(maxHeight, implicitHeight)
    x: (host.width - width) / 2
    y: host.height - height

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.host.height; to: sheet.host.height - sheet.height; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.host.height; duration: 200; easing.type: Easing.InCubic }
    }

    property Item barrier: Rectangle {
        parent: sheet.host
        anchors.fill: parent
        z: 1
        color: Theme.barrierColor
        opacity: sheet.visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: sheet.close()
            onWheel: function(wheel) { wheel.accepted = true }
        }
    }
    Component.onDestruction: barrier.destroy()

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: sheet.sheetColor
            radius: sheet.topRadius
        }
        // Square bottom corners.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: Math.min(parent.height, sheet.topRadius)
            color: sheet.sheetColor
        }
    }

    contentItem: Item {
        id: sheetContent
        property QtObject chRoute: sheet.handle
        implicitWidth: sheet.bodyItem ? sheet.bodyItem.implicitWidth : 0
        implicitHeight: sheet.bodyItem ? sheet.bodyItem.implicitHeight : 0
        clip: true
        Component.onCompleted: {
            sheet.bodyItem = sheet.host._create(sheet.body, sheetContent, sheet.bodyProperties)
            if (sheet.bodyItem)
                sheet.bodyItem.anchors.fill = sheetContent
        }
    }
}
