import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A message under a form field, in the error colour; takes no room when empty.
Label {
    width: parent ? parent.width : implicitWidth
    visible: text.length > 0
    color: Theme.error
    font.pixelSize: 12
    wrapMode: Text.Wrap
    leftPadding: 16
}
