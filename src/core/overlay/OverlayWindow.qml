import QtQuick
import QtQuick.Window
import CorvidHall.Overlay

// The overlay process's one window (the process gives it the title that finds it): transparent,
// drawing only the speaker row, and sized by the process to what the row needs (14 pixels of room
// on every side for the speaking rings).
Window {
    id: win

    required property OverlayProcessState overlay

    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.Tool | Qt.WindowTransparentForInput
           | Qt.WindowDoesNotAcceptFocus

    function report() { win.overlay.reportContentSize(row.implicitWidth, row.implicitHeight) }

    GameOverlayRow {
        id: row
        objectName: "overlayRow"
        x: 14
        y: 14
        width: implicitWidth
        height: implicitHeight
        entries: win.overlay.entries
        style: win.overlay.style
        fontScale: win.overlay.fontScale
        avatarScale: win.overlay.avatarScale
        bottomUp: win.overlay.bottomUp
        maxVisible: win.overlay.maxVisible
        videoCue: win.overlay.videoCue
        onVideoDone: (userId, path) => win.overlay.videoDone(userId, path)
        onImplicitWidthChanged: Qt.callLater(win.report)
        onImplicitHeightChanged: Qt.callLater(win.report)
    }
}
