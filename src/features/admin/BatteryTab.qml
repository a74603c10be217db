import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Admin

// Battery drain per platform and build as the global service aggregates the clients' reports.
Item {
    id: tab
    objectName: "batteryTab"

    readonly property BatteryModel model: battery
    BatteryModel { id: battery }

    ColumnLayout {
        anchors { fill: parent; margins: 16 }
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: qsTr("Battery Telemetry"); color: Theme.text; font.pixelSize: 16; font.weight: Font.Bold }
            AppTextButton {
                objectName: "batteryRefresh"
                text: qsTr("Refresh")
                enabled: !battery.loading
                onClicked: battery.load()
                contentItem: Row {
                    spacing: 6
                    Icon { codePoint: Icons.refreshCw; size: 16; color: Theme.primary; opacity: parent.parent.enabled ? 1 : 0.4; anchors.verticalCenter: parent.verticalCenter }
                    Label { textFormat: Text.PlainText; text: qsTr("Refresh"); color: Theme.primary; opacity: parent.parent.enabled ? 1 : 0.4; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator { anchors.centerIn: parent; visible: battery.loading; running: visible }
            Label {
                objectName: "batteryError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 520)
                visible: !battery.loading && battery.error.length > 0
                text: battery.error
                textFormat: Text.PlainText
                color: "#ed4245"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            EmptyState {
                objectName: "batteryEmpty"
                anchors.fill: parent
                visible: !battery.loading && battery.error.length === 0 && battery.rows.count === 0
                codePoint: Icons.battery
                title: qsTr("No battery reports yet.")
            }
            Rectangle {
                objectName: "batteryTable"
                visible: !battery.loading && battery.error.length === 0 && battery.rows.count > 0
                anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 8 }
                height: Math.min(parent.height - 8, table.contentHeight + heading.height + 1)
                radius: Theme.brMd
                color: Theme.cardColor
                clip: true

                TableRow {
                    id: heading
                    width: parent.width
                    cells: [qsTr("Platform"), qsTr("Build"), qsTr("Drain/hr"), qsTr("Reconnects"), qsTr("Samples")]
                    heading: true
                }
                Rectangle { id: rule; anchors.top: heading.bottom; width: parent.width; height: 1; color: Theme.dividerColor }
                ListView {
                    id: table
                    anchors { top: rule.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                    model: battery.rows
                    clip: true
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Column {
                        required property int index
                        required property string platform
                        required property string build
                        required property string drain
                        required property string reconnects
                        required property string samples
                        width: table.width
                        Rectangle { visible: index > 0; width: parent.width; height: 1; color: Theme.dividerColor }
                        TableRow { objectName: "batteryRow"; width: parent.width; cells: [platform, build, drain, reconnects, samples] }
                    }
                }
            }
        }
    }

    // Columns share the width 2 : 2 : 1 : 1 : 1; the figures are right-aligned.
    component TableRow: Item {
        id: row
        property var cells: []
        property bool heading: false
        height: 40
        Row {
            anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
            Repeater {
                model: row.cells
                delegate: Label {
                    required property string modelData
                    required property int index
                    width: (row.width - 24) * (index < 2 ? 2 : 1) / 7
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: index < 2 ? Text.AlignLeft : Text.AlignRight
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.heading ? Theme.muted : "#dcddde"
                    font.pixelSize: row.heading ? 12 : 13
                }
            }
        }
    }
}
