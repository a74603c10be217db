import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The emoji-shortcode suggestions over the composer's input: the server's custom emoji under
// their heading, then the built-in shortcodes; the highlighted row is the one Enter or Tab takes.
Rectangle {
    id: list
    objectName: "emojiSuggestions"
    property var rows: []
    property int customCount: 0
    property int selected: 0
    signal chosen(var row)

    height: content.implicitHeight + 12
    radius: 12
    color: "#1E2128"
    border.color: Theme.border
    border.width: 1
    z: 100

    Column {
        id: content
        x: 6
        y: 6
        width: parent.width - 12
        Label {
            visible: list.customCount > 0
            height: 24
            leftPadding: 6
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: qsTr("Server Emoji").toUpperCase()
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.muted
        }
        Repeater {
            model: list.rows
            delegate: Rectangle {
                objectName: "emojiSuggestionRow"
                required property var modelData
                required property int index
                readonly property bool highlighted: index === list.selected
                width: content.width
                height: 32
                radius: 6
                color: highlighted ? "#262B36" : "transparent"
                Row {
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Item {
                        width: 24
                        height: 24
                        Image {
                            anchors.fill: parent
                            visible: modelData.custom === true
                            source: modelData.custom === true ? modelData.url : ""
                            sourceSize: Qt.size(48, 48)
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: modelData.custom !== true
                            textFormat: Text.PlainText
                            text: modelData.custom === true ? "" : modelData.emoji
                            font.family: Theme.emojiFontFamily
                            font.pixelSize: 20
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: ":" + modelData.name + ":"
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: 12
                    }
                }
                TapHandler { onTapped: list.chosen(modelData) }
            }
        }
    }
}
