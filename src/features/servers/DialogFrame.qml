import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme

// The frame of the dialogs of joining and creating servers: the dialog colour, corners 12, a
// centred title, the content in a column and a row of actions at the bottom right.
Pane {
    id: frame

    property string title
    property real maxWidth: 440
    default property alias content: column.data
    property alias actions: actionRow.data

    implicitWidth: maxWidth
    padding: 24
    // A Pane is a focus scope: without this the field marked `focus` gets no keys when the
    // dialog opens.
    focus: true
    background: Rectangle {
        color: Theme.dialogBackground
        radius: Theme.dialogRadius
    }

    ColumnLayout {
        id: outer
        anchors.fill: parent
        spacing: 16

        Label {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: frame.title
            horizontalAlignment: Text.AlignHCenter
            font: Theme.headlineMedium.font
            color: Theme.headlineMedium.color
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8
        }
        RowLayout {
            id: actionRow
            Layout.alignment: Qt.AlignRight
            spacing: 8
        }
    }
}
