import QtQuick
import CorvidHall.Theme

// A small determinate circular progress: an arc from the top, clockwise, over a faint track.
Canvas {
    id: ring

    property real value: 0

    width: 36
    height: 36
    onValueChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const r = Math.min(width, height) / 2 - 3
        ctx.reset()
        ctx.lineWidth = 4
        ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.25)
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.strokeStyle = "white"
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.max(0, Math.min(1, value)))
        ctx.stroke()
    }
}
