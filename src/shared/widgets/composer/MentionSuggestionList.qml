import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The mention suggestions over the composer's input: roles in their colour, then people; a row
// the user may not mention is dimmed, explains why on hover and takes no click. The keyboard's
// highlighted row has the hover colour.
Rectangle {
    id: list
    objectName: "mentionSuggestions"
    property var rows: []
    // The row the keyboard has highlighted (-1: none).
    property int selected: -1
    signal chosen(var candidate)

    height: content.implicitHeight + 12
    radius: 12
    color: "#1E2128"
    border.color: Theme.border
    border.width: 1
    z: 100

    function roleColor(c) {
        if (c === undefined || c === null || c <= 0)
            return "#7C4DFF"
        return "#" + ("000000" + (c & 0xFFFFFF).toString(16)).slice(-6)
    }

    Column {
        id: content
        x: 6
        y: 6
        width: parent.width - 12
        Repeater {
            model: list.rows
            delegate: Rectangle {
                id: row
                objectName: "mentionSuggestionRow"
                required property var modelData
                required property int index
                readonly property bool highlighted: index === list.selected
                readonly property bool isRole: modelData.type === "role"
                width: content.width
                height: 32
                radius: 6
                opacity: modelData.disabled ? 0.5 : 1
                color: highlighted || (hover.hovered && !modelData.disabled) ? "#262B36" : "transparent"
                ToolTip.visible: hover.hovered && modelData.disabled && modelData.disabledReason.length > 0
                ToolTip.text: modelData.disabledReason
                Row {
                    x: 6
                    width: parent.width - 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Item {
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        Icon {
                            anchors.centerIn: parent
                            visible: row.isRole
                            codePoint: Icons.shield
                            size: 16
                            color: list.roleColor(modelData.color)
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: !row.isRole
                            radius: 8
                            color: "#7C4DFF"
                            Text {
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: modelData.label.length > 0 ? modelData.label.charAt(0).toUpperCase() : "?"
                                color: "white"
                                font.pixelSize: 9
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                    Text {
                        id: label
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - 24 - (subtitle.visible ? Math.min(subtitle.implicitWidth, 100) + 8 : 0))
                        text: (row.isRole ? "@" : "") + modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: row.isRole && modelData.color > 0 ? list.roleColor(modelData.color) : "#DCDDDE"
                    }
                    Text {
                        id: subtitle
                        anchors.verticalCenter: parent.verticalCenter
                        visible: modelData.subtitle.length > 0
                        width: Math.min(implicitWidth, parent.width - 24 - label.width - 8)
                        text: modelData.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Theme.muted
                    }
                }
                HoverHandler { id: hover }
                TapHandler {
                    enabled: !modelData.disabled
                    onTapped: list.chosen(modelData)
                }
            }
        }
    }
}
