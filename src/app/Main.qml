import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Router
import CorvidHall.Widgets
import CorvidHall.Update
import CorvidHall.Calls

// The client's one window: the routed pages at the bottom, the page overlays above them, the
// view host for dialogs, sheets, menus and snack bars, and the build badge and update banner
// above everything, dialogs included. The application ends above a strip along the window's
// bottom edge that holds the badge alone, so the badge lies over no control, row or snack bar.
ApplicationWindow {
    id: window

    required property Router router

    width: 1280
    height: 800
    minimumWidth: 200
    minimumHeight: 150
    visible: true
    title: AppBuildInfo.appName
    font: Theme.font
    color: Theme.background

    Item {
        id: application
        objectName: "applicationArea"
        anchors.fill: parent
        anchors.bottomMargin: badge.reservedHeight

        RouterView {
            id: routerView
            anchors.fill: parent
            router: window.router
        }

        // The screen-share and soundboard pictures-in-picture and the incoming-call overlay are
        // laid here, bottom to top, by their features.
        Item {
            id: pageOverlays
            objectName: "pageOverlays"
            anchors.fill: parent
        }

        ViewHost {
            root: true
            anchors.fill: parent
        }

        // An incoming call covers every page, the other overlays and the open dialogs.
        IncomingCallOverlay {}
    }

    Item {
        objectName: "buildLayer"
        parent: Overlay.overlay
        anchors.fill: parent
        z: 1000000

        BuildInfoBadge { id: badge }
        // Made once an update is staged, and named by its file so that the window does not
        // compile it: most runs never show the banner.
        Loader {
            id: updateBanner
            objectName: "updateBannerLoader"
            anchors.fill: parent
            active: AppUpdater.ready
            source: "qrc:/CorvidHall/Widgets/UpdateBanner.qml"
        }
        Binding {
            target: updateBanner.item
            property: "desktopUpdateReady"
            value: AppUpdater.ready
            when: updateBanner.item !== null
        }
        Connections {
            target: updateBanner.item
            function onApplyUpdateRequested() { AppUpdater.apply() }
        }
    }
}
