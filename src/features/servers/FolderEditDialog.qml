import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Renames and recolours a folder; closes with { save: true, name, color } ("" = no colour) or
// with nothing.
AppDialog {
    id: dialog

    property string folderName
    property string folderColor
    property string chosen: folderColor

    readonly property var swatches: ["", "#5865F2", "#3BA55D", "#FAA61A", "#ED4245", "#EB459E", "#9B59B6"]

    title: qsTr("Edit folder")
    background: Rectangle { color: "#262B36"; radius: 12 }

    Column {
        width: 320
        spacing: 12
        AppTextField {
            id: nameField
            objectName: "folderNameField"
            width: parent.width
            label: qsTr("Folder name")
            text: dialog.folderName
            focus: true
            Component.onCompleted: forceActiveFocus()
        }
        Label { text: qsTr("Color"); color: Theme.muted }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: dialog.swatches
                Rectangle {
                    required property string modelData
                    required property int index
                    objectName: "swatch_" + index
                    width: 28
                    height: 28
                    radius: 14
                    color: modelData.length > 0 ? modelData : "#0F1117"
                    border.width: dialog.chosen.toUpperCase() === modelData.toUpperCase() ? 2 : 0
                    border.color: "white"
                    Icon {
                        anchors.centerIn: parent
                        visible: parent.modelData.length === 0
                        codePoint: Icons.ban
                        size: 14
                        color: "#8E9297"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialog.chosen = parent.modelData
                    }
                }
            }
        }
    }

    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(undefined) },
        AppButton {
            objectName: "folderSave"
            text: qsTr("Save")
            onClicked: ViewRoute.close({ save: true, name: nameField.text, color: dialog.chosen })
        }
    ]
}
