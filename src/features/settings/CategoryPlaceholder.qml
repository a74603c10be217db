import QtQuick
import CorvidHall.Theme
import CorvidHall.Widgets

// The panel of a category whose screen arrives later (voice, soundboard, overlay).
Item {
    id: placeholder
    objectName: "categoryPlaceholder"

    property int codePoint: 0
    property string title

    implicitHeight: 320

    EmptyState {
        anchors.fill: parent
        codePoint: placeholder.codePoint
        title: placeholder.title
        subtitle: qsTr("These settings arrive in a later version")
    }
}
