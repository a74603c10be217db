import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// The sheet that asks where the picture comes from: the caller's title, then "From Gallery" and
// "Camera". Closes with "gallery" or "camera".
Item {
    id: sheet

    property string title

    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        width: parent.width
        y: 8

        Label {
            x: 16
            width: parent.width - 32
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: sheet.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.titleMedium.font
            color: Theme.titleMedium.color
        }
        Repeater {
            model: [
                { source: "gallery", text: qsTr("From Gallery"), icon: Icons.image },
                { source: "camera", text: qsTr("Camera"), icon: Icons.camera }
            ]
            ItemDelegate {
                objectName: "pick_" + modelData.source
                width: column.width
                height: 52
                leftPadding: 16
                contentItem: Row {
                    spacing: 16
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: modelData.icon
                        size: 20
                        color: Theme.text
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: modelData.text
                        color: Theme.text
                    }
                }
                onClicked: ViewRoute.close(modelData.source)
            }
        }
    }
}
