import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The heading of a settings section.
Label {
    width: parent ? parent.width : implicitWidth
    font: Theme.headlineMedium.font
    color: Theme.headlineMedium.color
    wrapMode: Text.Wrap
}
