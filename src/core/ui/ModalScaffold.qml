import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui

// The frame of a full-screen view (pushFullscreenModal): a page on the page background with a
// title bar that has no back button and one close button.
//
//   ModalScaffold { title: qsTr("Edit profile"); ProfileForm { anchors.fill: parent } }
Page {
    id: scaffold

    // The view's content.
    default property alias body: bodyArea.data

    background: Rectangle { color: Theme.background }

    header: ToolBar {
        implicitHeight: 56
        Material.elevation: 0
        background: Rectangle { color: Theme.surface }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4
            spacing: 0

            Label {
                objectName: "modalScaffoldTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: scaffold.title
                font: Theme.titleMedium.font
                color: Theme.titleMedium.color
                elide: Text.ElideRight
            }
            CloseButton {
                objectName: "modalScaffoldClose"
                toolTip: qsTr("Close")
                onClicked: Ui.popRoot()
            }
        }
    }

    Item {
        id: bodyArea
        anchors.fill: parent
    }
}
