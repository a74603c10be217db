import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A message under a form field, in the error colour. It keeps the room of one line while empty,
// so that an error appearing or going does not move the fields below it.
Label {
    id: line
    width: parent ? parent.width : implicitWidth
    height: Math.max(implicitHeight, lineMetrics.height + topPadding + bottomPadding)
    color: Theme.error
    font.pixelSize: 12
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    leftPadding: 16
    Accessible.ignored: text.length === 0

    FontMetrics {
        id: lineMetrics
        font: line.font
    }
}
