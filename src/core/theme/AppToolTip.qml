import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A tool tip made in place (where the attached ToolTip properties do not fit), with the same look
// as the shared one.
ToolTip {
    Component.onCompleted: Theme.styleToolTip(this)
}
