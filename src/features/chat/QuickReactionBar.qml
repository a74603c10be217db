import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The floating bar of six quick reactions over a message's hover bar; a tap on an emoji reacts
// with it, the "more" button asks for the full picker, a tap anywhere else closes the bar.
Popup {
    id: bar
    property var mine: []
    signal picked(string emoji)
    signal moreRequested()

    readonly property var emoji: ["\u{1F44D}", "\u2764\uFE0F", "\u{1F602}", "\u{1F62E}", "\u{1F622}", "\u{1F525}"]

    width: 228
    height: 44
    padding: 4
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 24
        color: Theme.surface
        border.color: Theme.border
    }
    // Seven 30 px cells fit the 228 px bar.
    contentItem: Row {
        spacing: 1
        leftPadding: 2
        Repeater {
            model: bar.emoji
            delegate: Rectangle {
                width: 30
                height: 30
                radius: 15
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                color: bar.mine.indexOf(modelData) >= 0 ? "#267C4DFF" : "transparent"
                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData; font.family: Theme.emojiFontFamily; font.pixelSize: 20 }
                TapHandler {
                    onTapped: {
                        bar.close()
                        bar.picked(modelData)
                    }
                }
            }
        }
        Rectangle {
            objectName: "moreReactions"
            width: 30
            height: 30
            radius: 15
            anchors.verticalCenter: parent.verticalCenter
            color: moreHover.hovered ? Theme.surfaceRaised : "transparent"
            Icon { anchors.centerIn: parent; codePoint: Icons.smilePlus; size: 18 }
            HoverHandler { id: moreHover }
            TapHandler {
                onTapped: {
                    bar.close()
                    bar.moreRequested()
                }
            }
        }
    }
}
