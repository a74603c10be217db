import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Admin

// One report of the queue: priority dot, category, status chip, what was reported and by whom.
Rectangle {
    id: tile
    objectName: "reportTile"
    required property string reportId
    required property string category
    required property string status
    required property string statusColor
    required property string priorityColor
    required property string entityLine
    required property string reporter
    required property bool selected
    signal tapped()

    implicitHeight: column.implicitHeight + 20
    radius: 6
    color: selected ? Qt.rgba(0.486, 0.302, 1, 0.15) : "#171A21"
    border.width: selected ? 1 : 0
    border.color: "#7C4DFF"

    TapHandler { onTapped: tile.tapped() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
        spacing: 4
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Rectangle { width: 6; height: 6; radius: 3; color: tile.priorityColor }
            Label {
                Layout.fillWidth: true
                text: tile.category
                textFormat: Text.PlainText
                font.weight: Font.Bold
                color: Theme.text
                elide: Text.ElideRight
            }
            AdminBadge { objectName: "reportStatusChip"; text: tile.status; tint: tile.statusColor }
        }
        Label {
            Layout.fillWidth: true
            text: tile.entityLine
            textFormat: Text.PlainText
            color: "#72767D"
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Label {
            visible: tile.reporter.length > 0
            Layout.fillWidth: true
            text: qsTr("By: %1").arg(tile.reporter)
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
