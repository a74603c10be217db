import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Ui
import CorvidHall.Theme
import CorvidHall.Users

// What the owner does before leaving a group: hand it to a member or delete it.
// Closes with { transferTo } or { delete: true }; Cancel or dismissing gives nothing.
AppDialog {
    id: dialog
    objectName: "ownerLeaveDialog"
    title: qsTr("You are the owner")

    // [{ userId, displayName, globalHandle }]
    property var candidates: []
    property string chosen: ""

    Column {
        width: 360
        spacing: 8
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Transfer ownership or delete the group before leaving.")
            color: "#DCDDDE"
        }
        Label {
            visible: dialog.candidates.length > 0
            text: qsTr("Transfer to")
            font.weight: Font.DemiBold
            color: "#B9BBBE"
        }
        Repeater {
            model: dialog.candidates
            delegate: ItemDelegate {
                required property var modelData
                objectName: "ownerCandidate_" + modelData.userId
                width: 360
                onClicked: dialog.chosen = modelData.userId
                contentItem: Row {
                    spacing: 10
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: dialog.chosen === modelData.userId ? PeopleIcons.check : PeopleIcons.user
                        color: dialog.chosen === modelData.userId ? "#7C4DFF" : "#72767D"
                    }
                    Column {
                        Label { textFormat: Text.PlainText; text: modelData.displayName; color: "#DCDDDE" }
                        Label { textFormat: Text.PlainText; text: modelData.globalHandle; color: "#8E9297"; font.pixelSize: 11 }
                    }
                }
            }
        }
    }

    actions: [
        AppTextButton {
            text: qsTr("Cancel")
            onClicked: ViewRoute.close(undefined)
        },
        AppButton {
            objectName: "ownerDeleteGroup"
            text: qsTr("Delete Group")
            color: "#ED4245"
            onClicked: ViewRoute.close({ delete: true })
        },
        AppButton {
            objectName: "ownerTransfer"
            visible: dialog.chosen.length > 0
            text: qsTr("Transfer Ownership")
            color: "#7C4DFF"
            onClicked: ViewRoute.close({ transferTo: dialog.chosen })
        }
    ]
}
