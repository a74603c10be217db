import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

    property bool root: false
    property Item scope: parent

    // Views open on the window's overlay (root) or on the host itself; either way they keep to
    // the host's area: the root view leaves a strip along the window's bottom edge to the build
    // badge.
    readonly property Item overlay: root ? Overlay.overlay : host

    Component.onCompleted: Ui.registerHost(host, scope, root)
    Component.onDestruction: Ui.unregisterHost(host)

    function _create(component, parentItem, properties) {
        const object = component.createObject(parentItem, properties || {})
        if (!object)
            console.warn("ViewHost: cannot create the view:", component.errorString())
        return object
    }

    // Views seldom opened at all (menus, the settings overlay) are made from their own files on
    // first use, so that start-up loads none of their types.
    property var _lazyRoutes: ({})
    function _lazy(file) {
        let component = _lazyRoutes[file]
        if (!component) {
            component = Qt.createComponent(file)
            if (component.status !== Component.Ready)
                console.warn("ViewHost: cannot load", file + ":", component.errorString())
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
        _open(handle, dialogRoute, { body: component, bodyProperties: properties, barrierColor: barrierColor })
    }

    function openSheet(handle, component, properties, options) {
        const o = options || {}
        _open(handle, sheetRoute, {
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
        _open(handle, fullscreenRoute, { body: component, bodyProperties: properties })
    }

    function openSettingsOverlay(handle, component, properties, title) {
        _open(handle, _lazy("SettingsRoute.qml"), { host: host, body: component, bodyProperties: properties, title: title || "" })
    }

    Component {
        id: dialogRoute

        RoutePopup {
            id: dialog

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
                    dialog.bodyItem = host._create(dialog.body, dialogContent, dialog.bodyProperties)
                    if (dialog.bodyItem)
                        dialog.bodyItem.anchors.fill = dialogContent
                }
            }
        }
    }

    Component {
        id: sheetRoute

        RoutePopup {
            id: sheet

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
                NumberAnimation { property: "y"; from: host.height; to: host.height - sheet.height; duration: 250; easing.type: Easing.OutCubic }
            }
            exit: Transition {
                NumberAnimation { property: "y"; to: host.height; duration: 200; easing.type: Easing.InCubic }
            }

            // The barrier covers this host only, so a sheet on a content pane leaves the rest
            // of the window usable.
            property Item barrier: Rectangle {
                parent: host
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
                    sheet.bodyItem = host._create(sheet.body, sheetContent, sheet.bodyProperties)
                    if (sheet.bodyItem)
                        sheet.bodyItem.anchors.fill = sheetContent
                }
            }
        }
    }

    Component {
        id: fullscreenRoute

        RoutePopup {
            id: page

            parent: host.overlay
            x: 0
            y: 0
            width: host.width
            height: host.height
            modal: true
            dim: false
            closePolicy: Popup.NoAutoClose
            background: Rectangle { color: Theme.background }

            // Enters as a dialog does: rising and fading in.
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
                    page.bodyItem = host._create(page.body, pageContent, page.bodyProperties)
                    if (page.bodyItem)
                        page.bodyItem.anchors.fill = pageContent
                }
            }
        }
    }

    // The root messenger's snack bar: full width at the bottom, above every other view.
    Loader {
        active: host.root
        sourceComponent: snackBarComponent
    }

    Component {
        id: snackBarComponent

        // A Loader shows items: the popup rides on one.
        Item {
            Popup {
                id: snackBar

                readonly property var queue: Ui.snackBars

                parent: host.overlay
                visible: host.root && queue.phase !== SnackBarQueue.Hidden
                modal: false
                dim: false
                focus: false
                closePolicy: Popup.NoAutoClose
                z: 1000
                x: 0
                width: host.width
                // By the implicit height: while it slides in, the popup is cut to what still fits
                // in the window, and a target taken from that cut height would stop it there.
                y: host.height - (queue.phase === SnackBarQueue.Showing ? implicitHeight : 0)
                padding: 0
                Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                enter: null
                exit: null

                background: Rectangle {
                    color: snackBar.queue.color
                    radius: 4
                }

                contentItem: Item {
                    objectName: "snackBarContent"
                    implicitHeight: Math.max(48, snackText.implicitHeight + 28)

                    Text {
                        id: snackText
                        objectName: "snackBarText"
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                        text: snackBar.queue.text
                        color: snackBar.queue.textColor
                        font: Theme.font
                        wrapMode: Text.Wrap
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: snackBar.queue.tappable
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: snackBar.queue.tap()
                    }
                }
            }
        }
    }
}
