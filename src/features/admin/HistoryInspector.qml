import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Users
import CorvidHall.Admin

// The full history of one channel or direct-message channel as the service keeps it, with
// deleted messages, earlier texts and attachments, centred on an anchor message when given.
ModalScaffold {
    id: screen
    objectName: "historyInspector"
    title: qsTr("Context Inspector")

    property string serverId
    property string channelId
    property string dmChannelId
    property string anchorId
    readonly property HistoryInspectorModel model: history

    HistoryInspectorModel {
        id: history
        serverId: screen.serverId
        channelId: screen.channelId
        dmChannelId: screen.dmChannelId
        anchorId: screen.anchorId
        language: Qt.uiLanguage
    }

    Item {
        anchors.fill: parent

        BusyIndicator { anchors.centerIn: parent; visible: history.loading; running: visible }
        AdminFailure {
            anchors.centerIn: parent
            visible: !history.loading && history.error.length > 0
            text: history.error
            onRetry: history.retry()
        }
        Label {
            objectName: "historyUnavailable"
            anchors.centerIn: parent
            visible: !history.loading && history.error.length === 0 && history.unavailableText.length > 0
            text: history.unavailableText
            textFormat: Text.PlainText
            color: Theme.muted
        }

        ColumnLayout {
            anchors.fill: parent
            visible: !history.loading && history.error.length === 0 && history.unavailableText.length === 0
            spacing: 0

            Rectangle {
                visible: history.participants.length > 0
                Layout.fillWidth: true
                implicitHeight: people.implicitHeight + 16
                color: "#171A21"
                Flow {
                    id: people
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8; leftMargin: 12 }
                    spacing: 10
                    Label { text: qsTr("Participants"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    Repeater {
                        model: history.participants
                        delegate: UserRef {
                            required property var modelData
                            userId: modelData.userId
                            name: modelData.handle.length > 0 ? modelData.handle : null
                            avatarSize: 18
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Label {
                    anchors.centerIn: parent
                    visible: history.messages.count === 0
                    text: qsTr("No messages in this channel")
                    textFormat: Text.PlainText
                    color: Theme.muted
                }
                ListView {
                    id: list
                    objectName: "historyList"
                    anchors { fill: parent; margins: 12 }
                    visible: history.messages.count > 0
                    clip: true
                    spacing: 6
                    model: history.messages
                    ScrollBar.vertical: ScrollBar {}
                    header: Item {
                        width: list.width
                        height: history.hasOlder ? 44 : 0
                        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: history.hasOlder && history.loadingMore; running: visible }
                        AppTextButton {
                            objectName: "loadEarlier"
                            anchors.centerIn: parent
                            visible: history.hasOlder && !history.loadingMore
                            text: qsTr("Load earlier")
                            onClicked: history.loadEarlier()
                        }
                    }
                    footer: Item {
                        width: list.width
                        height: history.hasNewer ? 44 : 0
                        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: history.hasNewer && history.loadingMore; running: visible }
                        AppTextButton {
                            objectName: "loadLater"
                            anchors.centerIn: parent
                            visible: history.hasNewer && !history.loadingMore
                            text: qsTr("Load later")
                            onClicked: history.loadLater()
                        }
                    }
                    delegate: Rectangle {
                        id: row
                        objectName: "historyRow"
                        required property string messageId
                        required property string userId
                        required property string handle
                        required property string time
                        required property bool deleted
                        required property bool edited
                        required property string content
                        required property bool noContent
                        required property var attachments
                        required property string deletedLine
                        required property string versionsText
                        required property var versions
                        required property bool expanded
                        required property bool anchor
                        width: list.width
                        implicitHeight: column.implicitHeight + 16
                        radius: 6
                        color: anchor ? Qt.rgba(0.486, 0.302, 1, 0.08) : "#171A21"
                        border.width: anchor ? 1 : 0
                        border.color: "#7C4DFF"
                        ColumnLayout {
                            id: column
                            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                            spacing: 4
                            RowLayout {
                                spacing: 8
                                UserRef { userId: row.userId; serverId: screen.serverId.length > 0 ? screen.serverId : null; name: row.handle.length > 0 ? row.handle : null; avatarSize: 18 }
                                Label { text: row.time; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                                AdminBadge { visible: row.deleted; text: qsTr("deleted"); tint: "#ED4245" }
                                AdminBadge { visible: row.edited; text: qsTr("edited") }
                            }
                            InspectorText {
                                Layout.fillWidth: true
                                visible: row.content.length > 0
                                inspectedServerId: screen.serverId
                                text: row.content
                                textColor: row.deleted ? "#72767D" : "#B9BBBE"
                                opacity: row.deleted ? 0.8 : 1
                                Rectangle { visible: row.deleted; anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: "#72767D" }
                            }
                            Label { visible: row.noContent; text: qsTr("(no content)"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                            Repeater {
                                model: row.attachments
                                delegate: InspectorAttachmentView { required property var modelData; chip: modelData; Layout.fillWidth: true }
                            }
                            Label { visible: row.deletedLine.length > 0; text: row.deletedLine; textFormat: Text.PlainText; font.italic: true; color: Theme.muted; font.pixelSize: 11 }
                            RowLayout {
                                objectName: "versionsToggle"
                                visible: row.versionsText.length > 0
                                spacing: 4
                                Icon { codePoint: row.expanded ? Icons.chevronDown : Icons.chevronRight; size: 14; color: Theme.muted }
                                Label { text: row.versionsText; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                                TapHandler { onTapped: history.toggleVersions(row.messageId) }
                            }
                            Repeater {
                                model: row.expanded ? row.versions : []
                                delegate: Column {
                                    required property var modelData
                                    Layout.leftMargin: 18
                                    spacing: 1
                                    Label { text: modelData.when; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                                    Label { text: modelData.text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12; wrapMode: Text.Wrap }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
