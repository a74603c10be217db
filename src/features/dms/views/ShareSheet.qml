import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Router
import CorvidHall.Widgets
import CorvidHall.Users
import CorvidHall.Dms

// Where content shared by another application goes: pick a channel, a direct
// message, a group or a friend, edit the caption, send; then the destination opens. Opened with
// Ui.pushFullscreenModal(ShareSheet, { text, files }).
ModalScaffold {
    id: sheet
    objectName: "shareSheet"
    title: qsTr("Share to CorvidHall")

    property string text
    property var files: []
    property var selected: null
    property bool sending: false

    ShareModel { id: share }

    function send() {
        if (!selected || sending)
            return
        sending = true
        share.send(selected, caption.text, files, function(result) {
            sending = false
            if (!result.ok) {
                Ui.showAppSnackBar(qsTr("Couldn't send — try again"), undefined, "error")
                sheet.selected = result.destination
                return
            }
            if (result.failed && result.failed.length > 0)
                Ui.showAppSnackBar(result.failed.join(", ") + qsTr(" couldn't be uploaded"), undefined, "error")
            Ui.showAppSnackBar(qsTr("Sent to %1").arg(result.label))
            ViewRoute.close(true)
            if (Navigation.router && result.route)
                Navigation.router.go(result.route)
        })
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // The picker.
        AppTextField {
            objectName: "shareSearch"
            Layout.fillWidth: true
            visible: !sheet.selected
            placeholderText: qsTr("Search channels, DMs, friends…")
            onTextChanged: {
                const q = text.trim().toLowerCase()
                if (q !== share.query)
                    share.query = q
            }
        }
        ListView {
            id: sections
            objectName: "shareDestinations"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !sheet.selected
            clip: true
            model: share.rows
            delegate: Loader {
                id: destinationRow
                required property string kind
                required property string label
                required property var identity
                required property string icon
                required property var destination
                width: sections.width
                sourceComponent: kind === "header" ? sectionTitle : destinationTile
                Component {
                    id: sectionTitle
                    Label {
                        textFormat: Text.PlainText
                        text: destinationRow.label
                        topPadding: 12
                        bottomPadding: 4
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: "#8E9297"
                    }
                }
                Component {
                    id: destinationTile
                    ItemDelegate {
                        objectName: "shareRow_" + destinationRow.label
                        onClicked: sheet.selected = destinationRow.destination
                        contentItem: Row {
                            spacing: 10
                            Loader {
                                width: 32
                                height: 32
                                sourceComponent: destinationRow.identity ? avatarComp : iconComp
                                property var row: destinationRow
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: destinationRow.label
                                elide: Text.ElideRight
                                color: "#DCDDDE"
                            }
                        }
                    }
                }
            }
        }
        EmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !sheet.selected && sections.count === 0
            codePoint: PeopleIcons.share
            title: qsTr("No destinations yet")
            subtitle: qsTr("Join a server or start a conversation first.")
        }

        // The caption step.
        RowLayout {
            visible: !!sheet.selected
            Layout.fillWidth: true
            AppIconButton {
                objectName: "shareBack"
                enabled: !sheet.sending
                codePoint: PeopleIcons.arrowLeft
                onClicked: sheet.selected = null
            }
            Label {
                objectName: "shareSelected"
                textFormat: Text.PlainText
                text: sheet.selected ? sheet.selected.label : ""
                color: "#DCDDDE"
                font.weight: Font.DemiBold
            }
        }
        Label {
            visible: !!sheet.selected && sheet.files.length > 0
            textFormat: Text.PlainText
            text: sheet.files.length === 1 ? qsTr("1 attachment") : qsTr("%1 attachments").arg(sheet.files.length)
            color: "#8E9297"
        }
        Flow {
            visible: !!sheet.selected && sheet.files.length > 0
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: sheet.files
                delegate: Rectangle {
                    required property string modelData
                    height: 24
                    width: chip.implicitWidth + 12
                    radius: 12
                    color: "#2F3136"
                    Label {
                        id: chip
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: modelData.split("/").pop()
                        color: "#DCDDDE"
                        font.pixelSize: 11
                    }
                }
            }
        }
        TextArea {
            id: caption
            objectName: "shareCaption"
            visible: !!sheet.selected
            enabled: !sheet.sending
            Layout.fillWidth: true
            Layout.maximumHeight: 120
            text: sheet.text
            placeholderText: qsTr("Add a message…")
            wrapMode: TextEdit.Wrap
        }
        Item { visible: !!sheet.selected; Layout.fillHeight: true }
        AppButton {
            objectName: "shareSend"
            visible: !!sheet.selected
            Layout.alignment: Qt.AlignRight
            enabled: !sheet.sending
            color: "#7C4DFF"
            text: sheet.sending ? qsTr("Sending…") : qsTr("Send")
            onClicked: sheet.send()
        }
    }

    Component {
        id: avatarComp
        UserAvatar { user: parent ? parent.row.identity : null; size: 32 }
    }
    Component {
        id: iconComp
        Rectangle {
            radius: 8
            color: "#2F3136"
            Icon {
                anchors.centerIn: parent
                codePoint: parent.parent && parent.parent.row.icon === "group" ? PeopleIcons.users : PeopleIcons.hash
            }
        }
    }
}
