import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A dialog as a view of a ViewHost (`host`): centred on the host's overlay over a barrier of
// `barrierColor`. Made from its file on first use.
RoutePopup {
    id: dialog

    required property Item host
    property color barrierColor: Theme.barrierColor

    parent: host.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    margins: 24
    background: null
    Overlay.modal: Rectangle { color: dialog.barrierColor }

    contentItem: Item {
        id: dialogContent
        property QtObject chRoute: dialog.handle
        implicitWidth: dialog.bodyItem ? dialog.bodyItem.implicitWidth : 0
        implicitHeight: dialog.bodyItem ? dialog.bodyItem.implicitHeight : 0
        Component.onCompleted: {
            dialog.bodyItem = dialog.host._create(dialog.body, dialogContent, dialog.bodyProperties)
            if (dialog.bodyItem)
                dialog.bodyItem.anchors.fill = dialogContent
        }
    }
}
