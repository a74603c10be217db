import QtQuick
import QtQuick.Controls

// Stands in for a page that is not built yet.
Item {
    id: placeholder

    property string pageName
    // The arguments the route gives the real page.
    property var args: ({})

    Label {
        objectName: "placeholderText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, placeholder.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("%1 arrives in a later version").arg(placeholder.pageName)
    }
}
