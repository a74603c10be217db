import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme

// One bit of an override: its label, then deny, inherit and allow; the current one in its own
// colour. A disabled row still shows the stored state and ignores presses.
Item {
    id: row
    property string label
    property string bit
    property int triState: 0
    signal change(int value)

    implicitHeight: 40

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.label
            color: row.enabled ? Theme.text : Theme.muted
            elide: Text.ElideRight
        }
        Repeater {
            model: [
                { value: -1, icon: Icons.x, tip: "Deny", on: "#ED4245" },
                { value: 0, icon: Icons.minus, tip: "Inherit", on: "#B5BAC1" },
                { value: 1, icon: Icons.check, tip: "Allow", on: "#3BA55D" }
            ]
            delegate: AppIconButton {
                required property var modelData
                objectName: "tri_" + row.bit + "_" + modelData.value
                codePoint: modelData.icon
                toolTip: modelData.tip
                enabled: true
                iconColor: row.triState === modelData.value ? modelData.on : (row.enabled ? "#6D717A" : "#45484F")
                onClicked: if (row.enabled) row.change(modelData.value)
            }
        }
    }
}
