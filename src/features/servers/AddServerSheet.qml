import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// The add-server sheet: create, join or import a server; each entry closes the sheet first.
Column {
    id: sheet
    width: parent ? parent.width : 400
    padding: 16
    spacing: 4

    Label {
        text: qsTr("Add a Server")
        font: Theme.titleMedium.font
        color: Theme.text
        bottomPadding: 8
    }

    component Entry: ItemDelegate {
        property int codePoint
        property color iconColor: Theme.text
        width: sheet.width - 32
        height: 48
        contentItem: Row {
            spacing: 16
            Icon { anchors.verticalCenter: parent.verticalCenter; codePoint: parent.parent.codePoint; size: 20; color: parent.parent.iconColor }
            Label { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: parent.parent.text; color: Theme.text }
        }
    }

    Entry {
        objectName: "addCreate"
        text: qsTr("Create a Server")
        codePoint: Icons.plus
        iconColor: "#7C4DFF"
        onClicked: { ViewRoute.close(undefined); RailActions.showCreateServerDialog() }
    }
    Entry {
        objectName: "addJoin"
        text: qsTr("Join a Server")
        codePoint: Icons.compass
        onClicked: { ViewRoute.close(undefined); RailActions.showJoinServerDialog() }
    }
    Entry {
        objectName: "addImport"
        text: qsTr("Import from Discord")
        codePoint: Icons.download
        onClicked: { ViewRoute.close(undefined); RailActions.showImportDiscordDialog() }
    }
}
