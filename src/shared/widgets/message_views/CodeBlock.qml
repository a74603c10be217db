import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.MessageViews

// A fenced code block: the language label and a copy button above the highlighted code, which
// scrolls sideways. After a copy the button shows a check mark for 1.5 s.
Item {
    id: root
    objectName: "codeBlock"
    property string language
    property string code
    // The highlighted code as MessageViews.render gives it (its "runs").
    property var runs
    property bool copied: false
    readonly property bool overflows: codeText.implicitWidth + 20 > width

    implicitHeight: frame.height + 8

    function resetState() {
        copiedTimer.stop()
        copied = false
    }

    Timer {
        id: copiedTimer
        interval: 1500
        onTriggered: root.copied = false
    }

    Rectangle {
        id: frame
        y: 4
        width: parent.width
        height: column.implicitHeight
        radius: 6
        color: "#1E1F22"
        clip: true
        Column {
            id: column
            width: parent.width
            Item {
                width: parent.width
                height: 28
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.language
                    textFormat: Text.PlainText
                    color: "#72767D"
                    font.pixelSize: 11
                }
                Icon {
                    objectName: "copyCode"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                    codePoint: root.copied ? Icons.check : Icons.copy
                    color: root.copied ? "#00E676" : "#72767D"
                    TapHandler {
                        onTapped: {
                            MessageViews.copyText(root.code)
                            root.copied = true
                            copiedTimer.restart()
                        }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: "#2B2D31" }
            // The code as it fits; a block with longer lines scrolls sideways instead, and only
            // then carries a flickable and its scroll bar.
            Rectangle {
                width: parent.width
                // Rounded to the nearest pixel, as code has always been measured.
                height: Math.round(codeText.contentHeight) + 16
                color: "#282C34"
                CodeText {
                    id: codeText
                    x: 10
                    y: 8
                    visible: !root.overflows
                }
                Loader {
                    active: root.overflows
                    anchors.fill: parent
                    sourceComponent: Flickable {
                        contentWidth: codeText.implicitWidth + 20
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
                        CodeText {
                            x: 10
                            y: 8
                        }
                    }
                }
            }
        }
    }

    // The code unwrapped, in its own lines; it takes no pointer, so that a long block scrolls
    // sideways under a drag.
    component CodeText: MessageTextItem {
        block: root.runs
        availableWidth: -1
        color: "#ABB2BF"
        fontFamily: "monospace"
        fontPx: 13
        lineHeight: 1.2
        selectable: false
    }
}
