import QtQuick
import CorvidHall.Theme

// The client's tool tip look, put on a tool tip made elsewhere: `apply` sets its values, and
// ToolTipTheming gives it a `bubble` as background and a `label` as content (the style's shared tool tip behind
// the attached ToolTip properties, and AppToolTip): a dark bubble with a thin border in the
// theme's colours, the text in the theme's face, a little above its item. Made once per engine,
// the first time a tool tip is made (see ToolTipTheming).
QtObject {
    id: look

    readonly property Component bubble: Component {
        Rectangle {
            objectName: "toolTipBubble"
            color: Theme.appBar
            border.width: 1
            border.color: Theme.border
            radius: Theme.brSm
        }
    }

    readonly property Component label: Component {
        Text {
            property var tip
            objectName: "toolTipText"
            textFormat: Text.PlainText
            text: tip ? tip.text : ""
            font: tip ? tip.font : Theme.font
            color: Theme.text
            wrapMode: Text.Wrap
        }
    }

    // `shared`: the style's shared tool tip, which also moves closer to its item than the style
    // puts it; a tool tip made in place keeps the place its maker gave it.
    function apply(tip, shared) {
        if (shared)
            tip.y = Qt.binding(function() { return -tip.implicitHeight - 6 })
        tip.font = Qt.font({ family: Theme.fontFamily, pixelSize: 13, weight: Font.Medium })
        tip.margins = 8
        tip.topPadding = 6
        tip.bottomPadding = 6
        tip.leftPadding = 10
        tip.rightPadding = 10
    }
}
