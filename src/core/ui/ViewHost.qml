import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Where the view routines (the `Ui` singleton) open their views. The root view places one
// `ViewHost { root: true; anchors.fill: parent }` in its window: dialogs, full-screen views, the
// settings overlay and snack bars open on that window's overlay, and it is the fallback for
// bottom sheets and menus. A content pane may place `ViewHost { anchors.fill: parent }` as its
// last child: bottom sheets and menus opened from views inside the pane (`scope`, the host's
// parent by default) then cover the pane only.
Item {
    id: host
    LoggingCategory { id: uiLog; name: "corvidhall.ui" }

    property bool root: false
    property Item scope: parent

    // Views open on the window's overlay (root) or on the host itself; either way they keep to
    // the host's area: the root view leaves a strip along the window's bottom edge to the build
    // badge.
    readonly property Item overlay: root ? Overlay.overlay : host
    // How many settings overlays are open here: they show the snack bar inside themselves.
    property int settingsOverlays: 0

    Component.onCompleted: {
        Ui.registerHost(host, scope, root)
        _placeSnackBar()
    }
    Component.onDestruction: Ui.unregisterHost(host)

    function _create(component, parentItem, properties) {
        const object = component.createObject(parentItem, properties || {})
        if (!object)
            console.warn(uiLog, "ViewHost: cannot create the view:", component.errorString())
        return object
    }

    // Every view (dialogs, sheets, menus, the settings overlay, the snack bar) is made from its own
    // file on first use, so that start-up loads none of their types (popups bring the style's
    // elevation effects with them).
    property var _lazyRoutes: ({})
    function _lazy(file) {
        let component = _lazyRoutes[file]
        if (!component) {
            component = Qt.createComponent(file)
            if (component.status !== Component.Ready)
                console.warn(uiLog, "ViewHost: cannot load", file + ":", component.errorString())
            _lazyRoutes[file] = component
        }
        return component
    }

    function _open(handle, route, properties) {
        const popup = route.createObject(host.overlay, Object.assign({ handle: handle }, properties))
        if (!popup) {
            handle.finish(undefined)
            return
        }
        handle.attachView(popup)
        popup.start()
    }

    function openDialog(handle, component, properties, barrierColor) {
        _open(handle, _lazy("DialogRoute.qml"), { host: host, body: component, bodyProperties: properties, barrierColor: barrierColor })
    }

    function openSheet(handle, component, properties, options) {
        const o = options || {}
        _open(handle, _lazy("SheetRoute.qml"), {
            host: host,
            body: component,
            bodyProperties: properties,
            sheetColor: o.backgroundColor !== undefined ? o.backgroundColor : Theme.bottomSheetBackground,
            scrollControlled: o.isScrollControlled === true,
            topRadius: o.topRadius !== undefined ? o.topRadius : Theme.bottomSheetTopRadius
        })
    }

    function openMenu(handle, items, options, unused) {
        const o = options || {}
        const position = o.position || { left: 0, top: 0 }
        _open(handle, _lazy("MenuRoute.qml"), {
            host: host,
            items: items || [],
            menuColor: o.color !== undefined ? o.color : Theme.popupMenuColor,
            atX: position.left,
            atY: position.top
        })
    }

    function openFullscreen(handle, component, properties, unused) {
        _open(handle, _lazy("FullscreenRoute.qml"), { host: host, body: component, bodyProperties: properties })
    }

    function openSettingsOverlay(handle, component, properties, title) {
        _open(handle, _lazy("SettingsRoute.qml"), { host: host, body: component, bodyProperties: properties, title: title || "" })
    }

    // The root messenger's snack bar, made when the first one comes.
    property QtObject _snackBar: null
    function _placeSnackBar() {
        if (root && !_snackBar && Ui.snackBars.phase !== SnackBarQueue.Hidden)
            _snackBar = _lazy("SnackBarPopup.qml").createObject(host.overlay, { host: host })
    }
    Connections {
        target: host.root && !host._snackBar ? Ui.snackBars : null
        function onCurrentChanged() { host._placeSnackBar() }
    }
}
