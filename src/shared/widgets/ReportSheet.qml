import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets

// The report sheet: a category chip (required), optional details of at most 2000 characters,
// and "Submit report". Closes with true once the report went through; a failure keeps the sheet
// open with everything entered.
Item {
    id: sheet
    objectName: "reportSheet"

    property alias entityId: reportModel.entityId
    property alias entityType: reportModel.entityType
    property alias entityServerId: reportModel.entityServerId
    property alias entityChannelId: reportModel.entityChannelId
    readonly property ReportSheetModel model: reportModel

    implicitHeight: column.implicitHeight + 24 + Qt.inputMethod.keyboardRectangle.height

    ReportSheetModel {
        id: reportModel
        onSubmitted: text => {
            ViewRoute.close(true)
            Ui.showAppSnackBar(text, undefined, "#7C4DFF")
        }
        onFailed: text => Ui.showAppSnackBar(text, undefined, "#ED4245")
    }

    Column {
        id: column
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Theme.border
        }
        Label {
            text: qsTr("Report")
            font: Theme.titleMedium.font
            color: Theme.titleMedium.color
        }
        Label {
            text: qsTr("Category")
            color: Theme.muted
            font.pixelSize: 13
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: sheet.model.categories
                delegate: Rectangle {
                    objectName: "reportCategory_" + modelData.value
                    readonly property bool chosen: sheet.model.category === modelData.value
                    width: chipRow.implicitWidth + 24
                    height: 32
                    radius: 8
                    color: chosen ? "#337C4DFF" : "transparent"
                    border.color: chosen ? "#7C4DFF" : Theme.border
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        Icon {
                            visible: parent.parent.chosen
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: Icons.check
                            size: 14
                            color: Theme.text
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: modelData.label
                            color: Theme.text
                            font.pixelSize: 13
                        }
                    }
                    TapHandler { onTapped: sheet.model.toggleCategory(modelData.value) }
                }
            }
        }
        Label {
            text: qsTr("Additional details (optional)")
            color: Theme.muted
            font.pixelSize: 13
        }
        ScrollView {
            width: parent.width
            // Up to three lines, then it scrolls.
            height: Math.min(details.implicitHeight, details.font.pixelSize * 3 * 1.4 + details.topPadding + details.bottomPadding)
            TextArea {
                id: details
                objectName: "reportDetails"
                placeholderText: qsTr("Describe what's wrong…")
                wrapMode: TextEdit.Wrap
                color: Theme.text
                background: Rectangle { radius: 8; color: Theme.inputFillColor }
                // TextArea has no length limit of its own: cut what goes past it.
                onTextChanged: {
                    if (length > sheet.model.maxDetailLength) {
                        const at = cursorPosition
                        remove(sheet.model.maxDetailLength, length)
                        cursorPosition = Math.min(at, length)
                    }
                }
            }
        }
        Label {
            objectName: "reportCounter"
            anchors.right: parent.right
            textFormat: Text.PlainText
            text: details.length + "/" + sheet.model.maxDetailLength
            color: Theme.muted
            font.pixelSize: 11
        }
        AppButton {
            objectName: "reportSubmit"
            width: parent.width
            text: sheet.model.submitting ? "" : qsTr("Submit report")
            enabled: sheet.model.canSubmit
            onClicked: sheet.model.submit(details.text)
            BusyIndicator {
                anchors.centerIn: parent
                width: 24
                height: 24
                running: sheet.model.submitting
                visible: running
            }
        }
    }
}
