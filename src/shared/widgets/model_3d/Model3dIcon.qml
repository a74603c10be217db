import QtQuick

// The viewer's small line glyphs: "model" (a cube), "download" (an arrow onto a tray) and
// "wireframe" (a triangulated square).
Canvas {
    id: icon
    property string kind: "model"
    property color color: "#B9BBBE"
    property real size: 18
    implicitWidth: size
    implicitHeight: size
    onColorChanged: requestPaint()
    onKindChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const s = width
        ctx.reset()
        ctx.strokeStyle = icon.color
        ctx.lineWidth = Math.max(1.5, s / 12)
        ctx.lineJoin = "round"
        ctx.lineCap = "round"
        ctx.beginPath()
        if (kind === "download") {
            ctx.moveTo(s * 0.5, s * 0.15); ctx.lineTo(s * 0.5, s * 0.65)
            ctx.moveTo(s * 0.28, s * 0.45); ctx.lineTo(s * 0.5, s * 0.67); ctx.lineTo(s * 0.72, s * 0.45)
            ctx.moveTo(s * 0.18, s * 0.85); ctx.lineTo(s * 0.82, s * 0.85)
        } else if (kind === "wireframe") {
            ctx.rect(s * 0.18, s * 0.18, s * 0.64, s * 0.64)
            ctx.moveTo(s * 0.18, s * 0.82); ctx.lineTo(s * 0.82, s * 0.18)
            ctx.moveTo(s * 0.18, s * 0.5); ctx.lineTo(s * 0.5, s * 0.18)
            ctx.moveTo(s * 0.5, s * 0.82); ctx.lineTo(s * 0.82, s * 0.5)
        } else {
            ctx.moveTo(s * 0.5, s * 0.1); ctx.lineTo(s * 0.88, s * 0.3); ctx.lineTo(s * 0.88, s * 0.7)
            ctx.lineTo(s * 0.5, s * 0.9); ctx.lineTo(s * 0.12, s * 0.7); ctx.lineTo(s * 0.12, s * 0.3); ctx.closePath()
            ctx.moveTo(s * 0.12, s * 0.3); ctx.lineTo(s * 0.5, s * 0.5); ctx.lineTo(s * 0.88, s * 0.3)
            ctx.moveTo(s * 0.5, s * 0.5); ctx.lineTo(s * 0.5, s * 0.9)
        }
        ctx.stroke()
    }
}
