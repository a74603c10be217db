import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.SoundboardWidgets

// Adding one clip to a server's soundboard or to the user's own sounds: pick, let the service
// analyse it, trim it on the waveform, give it a name and an emoji, upload; the sheet closes with
// a snack bar once the sound is ready.
Item {
    id: sheet
    objectName: "soundUploadSheet"

    property string ownerType: "server"
    property string serverId
    property real maxFileBytes: 0

    SoundUploadModel {
        id: upload
        ownerType: sheet.ownerType
        serverId: sheet.serverId
        maxFileBytes: sheet.maxFileBytes
        onFinished: function(text) {
            Ui.showAppSnackBar(text, undefined, "success")
            ViewRoute.close(true)
        }
    }

    property Component fileDialog: null
    function pick(video) {
        if (!fileDialog)
            fileDialog = Qt.createComponent("SoundFileDialog.qml")
        const dialog = fileDialog.createObject(sheet, { video: video })
        if (!dialog)
            return
        dialog.accepted.connect(function() {
            const file = dialog.selectedFile
            dialog.destroy()
            upload.pickFile(file, video)
        })
        dialog.rejected.connect(function() { dialog.destroy() })
        dialog.open()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(520, parent.width - 32)
            x: (parent.width - width) / 2
            y: 24
            spacing: 14

            ErrorBanner {
                visible: upload.errorMessage.length > 0 && upload.step !== "form"
                Layout.fillWidth: true
                text: upload.errorMessage
            }

            Icon {
                visible: upload.step !== "form"
                Layout.alignment: Qt.AlignHCenter
                codePoint: Icons.eighthNote
                size: 48
                color: Theme.primary
            }
            Label {
                Layout.alignment: upload.step === "form" ? Qt.AlignLeft : Qt.AlignHCenter
                visible: upload.step !== "processing"
                textFormat: Text.PlainText
                text: qsTr("Upload Sound")
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.text
            }

            // idle
            RowLayout {
                visible: upload.step === "idle"
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                AppButton { objectName: "pickAudio"; text: qsTr("Upload Sound"); onClicked: sheet.pick(false) }
                Button {
                    id: videoButton
                    objectName: "pickVideo"
                    text: qsTr("Upload Video")
                    implicitHeight: 40
                    leftPadding: 16
                    rightPadding: 16
                    onClicked: sheet.pick(true)
                    background: Rectangle {
                        radius: 8
                        color: videoButton.hovered ? Qt.rgba(0.49, 0.30, 1, 0.12) : "transparent"
                        border.color: Theme.primary
                        border.width: 1
                    }
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: videoButton.text
                        color: Theme.primary
                        font.weight: Font.Medium
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            // analyzing and processing
            ColumnLayout {
                visible: upload.step === "analyzing" || upload.step === "processing"
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    textFormat: Text.PlainText
                    text: upload.step === "analyzing" ? qsTr("Analyzing...") : qsTr("Processing...")
                    color: Theme.muted
                }
            }

            // form
            Label {
                visible: upload.step === "form"
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                text: upload.fileName
                color: Theme.muted
                font.pixelSize: 12
            }
            TrimEditor {
                visible: upload.step === "form" && (upload.isVideo || upload.hasPeaks)
                Layout.fillWidth: true
                upload: upload
            }
            AppTextButton {
                objectName: "previewButton"
                visible: upload.step === "form" && !upload.isVideo
                text: upload.previewing ? qsTr("Stop") : qsTr("Preview")
                onClicked: upload.previewing ? upload.stopPreview() : upload.preview()
            }
            ColumnLayout {
                visible: upload.step === "form" && !upload.isVideo
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: qsTr("Loudness"); color: Theme.text }
                    Label { objectName: "loudnessText"; textFormat: Text.PlainText; text: upload.loudnessLabel; color: Theme.muted }
                }
                Slider {
                    Layout.fillWidth: true
                    from: -6
                    to: 6
                    stepSize: 0.5
                    snapMode: Slider.SnapAlways
                    value: upload.loudnessDb
                    onMoved: upload.loudnessDb = value
                }
            }
            AppTextField {
                objectName: "uploadName"
                visible: upload.step === "form"
                Layout.fillWidth: true
                label: qsTr("Name")
                maximumLength: 64
                text: upload.name
                onTextEdited: upload.name = text
            }
            RowLayout {
                visible: upload.step === "form"
                spacing: 12
                Rectangle {
                    objectName: "uploadEmoji"
                    width: 48
                    height: 48
                    radius: 8
                    color: Theme.inputFill
                    Label {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: upload.emoji
                        font.family: Theme.emojiFontFamily
                        font.pixelSize: 28
                    }
                    TapHandler {
                        onTapped: ChatSheets.showEmojiPickerOverlay(sheet, function(text) { upload.emoji = text })
                    }
                }
                Label { textFormat: Text.PlainText; text: qsTr("Emoji"); color: Theme.text }
            }
            ErrorBanner {
                visible: upload.errorMessage.length > 0 && upload.step === "form"
                Layout.fillWidth: true
                text: upload.errorMessage
            }
            AppButton {
                objectName: "uploadButton"
                visible: upload.step === "form"
                Layout.alignment: Qt.AlignRight
                text: qsTr("Upload Sound")
                enabled: upload.canUpload
                onClicked: upload.upload()
            }
        }
    }

    component ErrorBanner: Rectangle {
        property alias text: message.text
        implicitHeight: row.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0.93, 0.26, 0.27, 0.15)
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            Icon { codePoint: Icons.alertCircle; size: 16; color: "#ED4245" }
            Label {
                id: message
                objectName: "uploadError"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#ED4245"
            }
        }
    }
}
