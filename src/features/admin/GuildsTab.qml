import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// Every community server registered with the global service, as cards with their live health,
// searchable, filterable and sortable here, with the switch, removal and the vanity slug.
Item {
    id: tab
    objectName: "guildsTab"

    readonly property GuildsModel model: guilds
    GuildsModel { id: guilds }

    BusyIndicator { anchors.centerIn: parent; visible: guilds.phase === "spinner"; running: visible }

    Column {
        objectName: "guildsFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        visible: guilds.phase === "failed"
        spacing: 12
        Icon { codePoint: Icons.alertCircle; size: 48; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
        Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: guilds.error; color: Theme.text; font.pixelSize: 16 }
        AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: guilds.reload() }
    }

    ColumnLayout {
        anchors { fill: parent; margins: 16 }
        visible: guilds.phase === "list"
        spacing: 10

        AppTextField {
            id: search
            objectName: "guildsSearch"
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            placeholderText: qsTr("Search by server name...")
            leftPadding: 36
            rightPadding: 36
            onTextChanged: guilds.search = text
            Icon { codePoint: Icons.search; size: 16; color: Theme.muted; x: 12; anchors.verticalCenter: parent.verticalCenter }
            AppIconButton {
                visible: search.text.length > 0
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                codePoint: Icons.x; iconSize: 14; toolTip: qsTr("Clear")
                onClicked: search.text = ""
            }
        }

        Flickable {
            Layout.fillWidth: true
            implicitHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: chips
                spacing: 8
                Repeater {
                    model: [{ v: "all", t: qsTr("All") }, { v: "active", t: qsTr("Active") }, { v: "inactive", t: qsTr("Inactive") }]
                    Chip { required property var modelData; text: modelData.t; selected: guilds.activeFilter === modelData.v; onTapped: guilds.activeFilter = modelData.v }
                }
                Rectangle { width: 1; height: 24; color: "#3a3f4b"; anchors.verticalCenter: parent.verticalCenter }
                Repeater {
                    model: [{ v: "name", t: qsTr("Name"), i: Icons.menu }, { v: "ping", t: qsTr("Last Ping"), i: Icons.clock }]
                    Chip { required property var modelData; text: modelData.t; iconCode: modelData.i; selected: guilds.sortKey === modelData.v; onTapped: guilds.sortKey = modelData.v }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "guildsEmpty"
                anchors.centerIn: parent
                visible: guilds.cards.count === 0
                spacing: 10
                Icon { codePoint: Icons.server; size: 48; color: "#72767d"; anchors.horizontalCenter: parent.horizontalCenter }
                Label { textFormat: Text.PlainText; text: qsTr("No guilds found"); color: Theme.muted; anchors.horizontalCenter: parent.horizontalCenter }
                AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Refresh"); onClicked: guilds.reload() }
            }

            ListView {
                id: list
                objectName: "guildsList"
                anchors.fill: parent
                visible: guilds.cards.count > 0
                clip: true
                spacing: 10
                model: guilds.cards
                ScrollBar.vertical: ScrollBar {}
                delegate: ServerCard { width: list.width - 12; model: guilds }
            }
        }
    }

    component Chip: Rectangle {
        id: chip
        property string text
        property int iconCode: 0
        property bool selected
        signal tapped()
        width: chipRow.implicitWidth + 20
        height: 30
        radius: 15
        color: selected ? Qt.rgba(0.486, 0.302, 1, 0.18) : "#2b2f38"
        border.color: selected ? "#7c4dff" : "#3a3f4b"
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Icon { visible: chip.iconCode !== 0; codePoint: chip.iconCode; size: 14; color: chip.selected ? "#7c4dff" : Theme.muted; anchors.verticalCenter: parent.verticalCenter }
            Label { textFormat: Text.PlainText; text: chip.text; color: chip.selected ? "#7c4dff" : Theme.text; font.weight: chip.selected ? Font.Bold : Font.Normal; anchors.verticalCenter: parent.verticalCenter }
        }
        TapHandler { onTapped: chip.tapped() }
    }
}
