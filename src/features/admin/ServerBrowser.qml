import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// One community server's categories and channels as the global service knows them, deleted ones
// included; every channel but a voice channel opens its history.
ModalScaffold {
    id: screen
    objectName: "serverBrowser"
    title: qsTr("Server browser")
    property string serverId

    ServerBrowserModel { id: browser; serverId: screen.serverId }

    Item {
        anchors.fill: parent
        BusyIndicator { anchors.centerIn: parent; visible: browser.loading; running: visible }
        Label {
            anchors.centerIn: parent
            visible: !browser.loading && browser.error.length > 0
            text: browser.error
            textFormat: Text.PlainText
            color: "#ED4245"
        }
        Label {
            objectName: "browserUnavailable"
            anchors.centerIn: parent
            visible: !browser.loading && browser.error.length === 0 && browser.unavailableText.length > 0
            text: browser.unavailableText
            textFormat: Text.PlainText
            color: Theme.muted
        }
        ListView {
            id: list
            objectName: "browserList"
            anchors { fill: parent; margins: 16 }
            visible: !browser.loading && browser.error.length === 0 && browser.unavailableText.length === 0
            clip: true
            model: browser.rows
            ScrollBar.vertical: ScrollBar {}
            header: RowLayout {
                width: list.width
                height: 48
                spacing: 10
                Icon { codePoint: Icons.server; size: 22; color: Theme.text }
                Label { text: browser.title; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 20; font.weight: Font.DemiBold }
                AdminBadge { visible: browser.deleted; text: qsTr("deleted"); tint: "#ED4245" }
                Item { Layout.fillWidth: true }
            }
            delegate: Item {
                id: row
                required property var modelData
                readonly property bool category: modelData.kind === "category"
                width: list.width
                height: category ? 34 : 36
                RowLayout {
                    visible: row.category
                    anchors { left: parent.left; bottom: parent.bottom; bottomMargin: 4 }
                    spacing: 6
                    Label {
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: 11
                        font.bold: true
                        font.strikeout: row.modelData.deleted === true
                    }
                    AdminBadge { visible: row.modelData.deleted === true; text: qsTr("deleted"); tint: "#ED4245" }
                }
                Rectangle {
                    objectName: "browserChannel"
                    visible: !row.category
                    anchors.fill: parent
                    radius: 4
                    color: hover.hovered && row.modelData.browsable ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                    HoverHandler { id: hover; cursorShape: row.modelData.browsable ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    TapHandler {
                        enabled: row.modelData.browsable === true
                        onTapped: AdminOpeners.openChannelHistory(screen.serverId, row.modelData.channelId, "")
                    }
                    RowLayout {
                        anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
                        spacing: 8
                        Icon {
                            size: 16
                            color: row.modelData.deleted ? "#72767D" : Theme.text
                            codePoint: row.modelData.type === "voice" ? Icons.volume
                                     : (row.modelData.type === "forum" || row.modelData.type === "board") ? Icons.messagesSquare : Icons.hash
                        }
                        Label {
                            text: row.modelData.name || ""
                            textFormat: Text.PlainText
                            color: row.modelData.deleted ? "#72767D" : Theme.text
                            font.strikeout: row.modelData.deleted === true
                        }
                        AdminBadge { visible: row.modelData.deleted === true; text: qsTr("deleted"); tint: "#ED4245" }
                        Item { Layout.fillWidth: true }
                        Label { text: row.modelData.count || ""; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                        Icon { visible: row.modelData.browsable === true; codePoint: Icons.chevronRight; size: 16; color: Theme.muted }
                    }
                }
            }
        }
    }
}
