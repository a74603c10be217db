import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// The permission overrides of a channel or category: a title row with a close button over the
// editor. Closing drops unsaved edits.
Pane {
    id: dialog
    objectName: "overrideEditorDialog"

    property string scope: "channel"
    property string serverId
    property string targetId
    property string title
    property string channelType
    property real permissionsVersion: 1

    implicitWidth: 560
    implicitHeight: 640
    width: Math.min(560, parent ? parent.width - 32 : 560)
    height: Math.min(640, parent ? parent.height - 32 : 640)
    padding: 0
    background: Rectangle { color: Theme.dialogBackground; radius: Theme.dialogRadius }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.leftMargin: 20
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: dialog.title
                font: Theme.headlineMedium.font
                color: Theme.headlineMedium.color
                elide: Text.ElideRight
            }
            AppIconButton {
                objectName: "overrideEditorClose"
                codePoint: Icons.x
                toolTip: qsTr("Close")
                onClicked: ViewRoute.close(false)
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }
        OverrideEditorPanel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            scope: dialog.scope
            serverId: dialog.serverId
            targetId: dialog.targetId
            channelType: dialog.channelType
            permissionsVersion: dialog.permissionsVersion
        }
    }
}
