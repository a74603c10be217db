import QtQuick
import QtQuick.Controls

// The popup of one opened view: it builds its content (`body`) with `bodyProperties`, closes with
// the value it was asked to close with, then reports it to its handle.
Popup {
    id: route

    property var handle
    property Component body
    property var bodyProperties
    property var closeValue
    property Item bodyItem: null

    function start() {
        // A content that cannot be built ends the view with none.
        if (!bodyItem) {
            const ended = handle
            handle = null
            ended.finish(undefined)
            destroy()
            return
        }
        open()
    }

    focus: true
    padding: 0

    Connections {
        target: route.handle
        function onCloseRequested(value) {
            route.closeValue = value
            route.close()
        }
    }

    onClosed: {
        if (handle)
            handle.finish(closeValue)
        destroy()
    }
    Component.onDestruction: {
        if (handle)
            handle.finish(undefined)
    }
}
