import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Servers

// The server's custom emoji; people who may manage them upload (pick, crop to a square PNG,
// name) and delete them.
Item {
    id: tab
    objectName: "emojisTab"
    property string serverId
    property Component fileDialog: null

    EmojisTabModel {
        id: emojis
        serverId: tab.serverId
        onCutoutReady: function(emojiId, url, before) {
            Ui.showAppDialog(Qt.resolvedUrl("EmojiPreviewDialog.qml"), { url: url, before: before }).then(function(keep) {
                if (!tab)
                    return
                if (keep === true)
                    emojis.keepCutout(emojiId)
                else
                    emojis.discardCutout(emojiId)
            })
        }
    }
    Component.onCompleted: emojis.load()

    function startUpload() {
        if (!fileDialog)
            fileDialog = Qt.createComponent("qrc:/CorvidHall/Widgets/ImageFileDialog.qml")
        const dialog = fileDialog.createObject(tab)
        if (!dialog)
            return
        dialog.accepted.connect(function() {
            const file = dialog.selectedFile
            dialog.destroy()
            if (!tab)
                return
            const read = ImageFiles.readImage(file)
            if (read.error) {
                Ui.showAppSnackBar(read.error, undefined, "error")
                return
            }
            const gif = EmojisTabModel.isGif(file.toString())
            Ui.pushFullscreenModal("qrc:/CorvidHall/Widgets/ImageCropScreen.qml",
                                   { imageBytes: read.bytes, shape: "square", output: "png" }).then(function(png) {
                if (!png || !tab)
                    return
                Ui.showAppDialog(Qt.resolvedUrl("EmojiNameDialog.qml"),
                                 { gif: gif, removeBackground: gif ? false : emojis.removeBackground }).then(function(result) {
                    if (!result || !tab)
                        return
                    if (!gif)
                        emojis.removeBackground = result.removeBackground
                    emojis.upload(png, result.name, result.removeBackground)
                })
            })
        })
        dialog.rejected.connect(function() { dialog.destroy() })
        dialog.open()
    }

    BusyIndicator { anchors.centerIn: parent; running: emojis.loading; visible: running }
    Column {
        anchors.centerIn: parent
        visible: !emojis.loading && emojis.loadError !== ""
        spacing: 8
        Label { textFormat: Text.PlainText; text: emojis.loadError; color: Theme.error }
        AppTextButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: emojis.load() }
    }

    Flickable {
        anchors.fill: parent
        visible: !emojis.loading && emojis.loadError === ""
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            x: 24; y: 24
            width: Math.max(0, Math.min(640, parent.width - 48))
            spacing: 12
            RowLayout {
                width: parent.width
                Column {
                    Layout.fillWidth: true
                    spacing: 4
                    Label { textFormat: Text.PlainText; text: qsTr("Custom Emoji"); font: Theme.headlineMedium.font; color: Theme.headlineMedium.color }
                    Label { textFormat: Text.PlainText; text: qsTr("Upload emoji to use in this server."); color: Theme.muted }
                }
                BusyButton {
                    objectName: "emojiUpload"
                    visible: emojis.mayManage
                    text: qsTr("Upload")
                    busy: emojis.uploading
                    enabled: !emojis.uploading
                    onClicked: tab.startUpload()
                }
            }
            Label {
                objectName: "emojiUploadError"
                visible: emojis.uploadError !== ""
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: emojis.uploadError
                color: Theme.error
            }
            EmptyState {
                visible: emojis.emojis.length === 0
                width: parent.width
                codePoint: Icons.smile
                title: qsTr("No emoji yet")
                subtitle: emojis.mayManage ? qsTr("Upload your first custom emoji above.")
                                           : qsTr("Admins can upload custom emoji for this server.")
            }
            Repeater {
                model: emojis.emojis
                delegate: Rectangle {
                    id: emojiRow
                    required property var modelData
                    objectName: "emoji_" + modelData.name
                    width: column.width
                    height: 52
                    radius: 6
                    color: Theme.surfaceRaised
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 12
                        Item {
                            width: 40; height: 40
                            Image {
                                id: picture
                                anchors.fill: parent
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                source: /^https?:\/\//.test(emojiRow.modelData.url) ? emojiRow.modelData.url : ""
                            }
                            Icon { anchors.centerIn: parent; visible: picture.status !== Image.Ready; codePoint: Icons.imageOff; size: 18; color: Theme.muted }
                        }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: ":" + emojiRow.modelData.name + ":"
                            color: Theme.text
                        }
                        BusyIndicator { visible: emojiRow.modelData.deleting; running: visible; implicitWidth: 24; implicitHeight: 24 }
                        AppIconButton {
                            visible: emojis.mayManage && !emojiRow.modelData.deleting
                            objectName: "emojiDelete_" + emojiRow.modelData.name
                            codePoint: Icons.trash2
                            iconColor: "#ED4245"
                            toolTip: qsTr("Delete")
                            onClicked: Ui.showAppDialog("qrc:/CorvidHall/Channels/ConfirmDeleteDialog.qml", {
                                title: qsTr("Delete emoji"),
                                body: qsTr("Delete :%1:? This cannot be undone.").arg(emojiRow.modelData.name)
                            }).then(function(ok) {
                                if (ok === true && tab)
                                    emojis.deleteEmoji(emojiRow.modelData.emojiId)
                            })
                        }
                    }
                }
            }
        }
    }
}
