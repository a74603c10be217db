import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Ui
import CorvidHall.Users

// Where a message goes: one option per other direct message. Closes with the chosen target's
// id; dismissing it gives nothing.
AppDialog {
    id: dialog
    objectName: "forwardDialog"
    title: qsTr("Forward to…")

    // [{ dmChannelId, label }]
    property var targets: []

    Column {
        width: 340
        Repeater {
            model: dialog.targets
            delegate: ItemDelegate {
                required property var modelData
                objectName: "forwardTarget_" + modelData.dmChannelId
                width: 340
                onClicked: ViewRoute.close(modelData.dmChannelId)
                contentItem: Label {
                    text: modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#DCDDDE"
                }
            }
        }
    }
}
