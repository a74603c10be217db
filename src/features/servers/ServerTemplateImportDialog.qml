import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// Creates a community server from a Discord server template link.
DialogFrame {
    id: dialog
    objectName: "templateImportDialog"

    readonly property ServerTemplateImportDialogModel model: ServerTemplateImportDialogModel {
        onCloseRequested: dialog.ViewRoute.close()
    }

    title: qsTr("Import from Discord")

    Label {
        Layout.fillWidth: true
        text: qsTr("In Discord: Server Settings → Template → Generate, then paste the link here.")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.muted
        font: Theme.bodyMedium.font
    }
    FieldCaption { text: qsTr("TEMPLATE LINK") }
    AppTextField {
        id: linkField
        objectName: "templateLinkField"
        Layout.fillWidth: true
        placeholderText: "discord.new/abc123"
        enabled: !dialog.model.importing
        focus: true
        onTextChanged: dialog.model.linkChanged(text)
        onAccepted: dialog.model.importLink(text)
    }
    Label {
        objectName: "templateShapeWarning"
        Layout.fillWidth: true
        visible: dialog.model.shapeWarning
        text: qsTr("Doesn't look like a Discord template link — we'll let the server decide.")
        wrapMode: Text.Wrap
        color: "#FFB74D"
        font: Theme.bodySmall.font
    }
    RowLayout {
        objectName: "templateImporting"
        Layout.alignment: Qt.AlignHCenter
        visible: dialog.model.importing
        spacing: 8
        BusyIndicator { running: parent.visible; implicitWidth: 20; implicitHeight: 20 }
        Label { text: qsTr("Importing…"); color: Theme.muted; font: Theme.bodyMedium.font }
    }
    ErrorBox {
        objectName: "templateImportError"
        visible: dialog.model.errorText.length > 0
        text: dialog.model.errorText
    }

    actions: [
        AppTextButton {
            objectName: "templateImportCancel"
            text: qsTr("Cancel")
            enabled: !dialog.model.importing
            onClicked: dialog.ViewRoute.close()
        },
        BusyButton {
            objectName: "templateImportSubmit"
            text: qsTr("Import")
            busy: dialog.model.importing
            enabled: !dialog.model.importing
            onClicked: dialog.model.importLink(linkField.text)
        }
    ]
}
