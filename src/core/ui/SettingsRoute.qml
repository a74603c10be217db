import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The settings overlay as a view of a ViewHost (`host`); made from its file on first use.
RoutePopup {
    id: overlayRoute

    required property Item host
    property string title

    parent: host.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    margins: 0
    // 24 on the left and right, 5 % of the window height above and below, 1100 at most.
    readonly property real areaWidth: parent ? parent.width : 0
    readonly property real areaHeight: parent ? parent.height : 0
    width: Math.max(0, Math.min(1100, areaWidth - 48))
    height: Math.max(0, areaHeight * 0.9)
    x: (areaWidth - width) / 2
    y: areaHeight * 0.05
    background: null
    Overlay.modal: Rectangle { color: Theme.settingsBarrierColor }

    Component.onCompleted: host.settingsOverlays += 1
    Component.onDestruction: if (host) host.settingsOverlays -= 1

    contentItem: SettingsOverlayShell {
        id: shell
        property QtObject chRoute: overlayRoute.handle
        // A body that names itself (overlayTitle) keeps the title in the current language
        // when the language changes while the overlay is open.
        title: overlayRoute.bodyItem && overlayRoute.bodyItem.overlayTitle !== undefined
               ? overlayRoute.bodyItem.overlayTitle : overlayRoute.title
        Component.onCompleted: {
            overlayRoute.bodyItem = overlayRoute.host._create(overlayRoute.body, shell.childArea, overlayRoute.bodyProperties)
            if (overlayRoute.bodyItem)
                overlayRoute.bodyItem.anchors.fill = shell.childArea
        }
    }
}
