import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme

// The frame of a dialog opened with showAppDialog: the dialog colour, corners 12, a title, the
// content and a row of actions at the end.
//
//   AppDialog {
//       title: qsTr("Leave server?")
//       Label { text: qsTr("You can join again with an invite.") }
//       actions: [
//           Button { text: qsTr("Cancel"); flat: true; onClicked: ViewRoute.close(false) },
//           AppButton { text: qsTr("Leave"); onClicked: ViewRoute.close(true) }
//       ]
//   }
Pane {
    id: dialog

    property string title
    default property alias content: contentArea.data
    property alias actions: actionRow.data

    implicitWidth: Math.max(280, Math.min(560, implicitContentWidth + leftPadding + rightPadding))
    padding: 24
    background: Rectangle {
        color: Theme.dialogBackground
        radius: Theme.dialogRadius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Label {
            Layout.fillWidth: true
            visible: dialog.title.length > 0
            textFormat: Text.PlainText
            text: dialog.title
            font: Theme.headlineMedium.font
            color: Theme.headlineMedium.color
            wrapMode: Text.Wrap
        }
        Item {
            id: contentArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        RowLayout {
            id: actionRow
            Layout.alignment: Qt.AlignRight
            visible: children.length > 0
            spacing: 8
        }
    }
}
