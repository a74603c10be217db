import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A popup menu as a view of a ViewHost (`host`): one item per entry, closing with the value of the
// item chosen. An entry gives its icon as a code point (`icon`) or by its name in Icons
// (`iconName`). Made from its file on first use.
Menu {
    id: menu
    objectName: "viewMenu"

    required property Item host
    property var handle
    property var items: []
    property color menuColor
    property real atX: 0
    property real atY: 0
    property var closeValue

    parent: host.overlay
    focus: true
    // A menu near the bottom of the root host moves up rather than into the strip the window
    // keeps free below it.
    bottomMargin: host.root && host.Window.window ? Math.max(0, host.Window.window.height - host.height) : 0
    // At least 200 wide, and as wide as its widest entry (a long label, such as a German one,
    // is shown whole), up to the window's width.
    property real widestEntry: 0
    width: Math.min(Math.max(200, widestEntry + leftPadding + rightPadding),
                    host.Window.window ? host.Window.window.width - 16 : Infinity)
    background: RaisedSurface {
        implicitWidth: 200
        color: menu.menuColor
    }

    Component {
        id: menuItemComponent
        MenuRouteItem {}
    }

    Component {
        id: menuDividerComponent
        // A full-width line in the middle of its strip; the padding leaves the line its pixel
        // (the strip's height alone would squeeze it to nothing).
        MenuSeparator {
            objectName: "menuDivider"
            implicitHeight: Theme.popupMenuDividerHeight
            horizontalPadding: 0
            topPadding: Math.floor((Theme.popupMenuDividerHeight - Theme.dividerThickness) / 2)
            bottomPadding: Theme.popupMenuDividerHeight - Theme.dividerThickness - topPadding
            contentItem: Rectangle {
                implicitHeight: Theme.dividerThickness
                color: Theme.popupMenuDividerColor
            }
        }
    }

    function start() {
        for (let i = 0; i < items.length; ++i) {
            const entry = items[i]
            if (entry.divider === true) {
                menu.addItem(menuDividerComponent.createObject(menu.contentItem))
                continue
            }
            const item = menuItemComponent.createObject(menu.contentItem, {
                text: entry.text !== undefined ? String(entry.text) : "",
                value: entry.value,
                enabled: entry.enabled !== false
            })
            if (entry.color !== undefined)
                item.textColor = entry.color
            if (entry.icon !== undefined)
                item.iconCodePoint = entry.icon
            else if (entry.iconName !== undefined && Icons[entry.iconName] !== undefined)
                item.iconCodePoint = Icons[entry.iconName]
            if (entry.dotColor !== undefined)
                item.dotColor = entry.dotColor
            item.triggered.connect(function() { menu.closeValue = item.value })
            menu.addItem(item)
            menu.widestEntry = Math.max(menu.widestEntry, item.naturalWidth)
        }
        menu.popup(atX, atY)
    }

    Connections {
        target: menu.handle
        function onCloseRequested(value) {
            menu.closeValue = value
            menu.close()
        }
    }
    // The menu closes itself from the chosen entry's trigger before the entry's own handler has
    // set the value: the result is given once that signal has run to its end.
    onClosed: Qt.callLater(menu._finish)
    function _finish() {
        // Finished once: the result may be gone by the time the menu itself is destroyed.
        const result = handle
        handle = null
        if (result)
            result.finish(closeValue)
        destroy()
    }
    Component.onDestruction: {
        if (handle)
            handle.finish(undefined)
    }
}
