import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// One setting with a switch: the title, an optional subtitle under it and the switch at the end.
// `value` shows the stored value; a click only reports the wish through `changeRequested`.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property bool value: false
    signal changeRequested(bool value)

    width: parent ? parent.width : implicitWidth
    leftPadding: 16
    rightPadding: 8
    topPadding: 10
    bottomPadding: 10
    onClicked: changeRequested(!value)
    Accessible.name: title
    Accessible.role: Accessible.CheckBox
    Accessible.checked: value

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)
        Column {
            id: texts
            anchors { left: parent.left; right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 2
            Label {
                width: parent.width
                textFormat: Text.PlainText
                text: row.title
                font: Theme.bodyLarge.font
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                visible: row.subtitle.length > 0
                textFormat: Text.PlainText
                text: row.subtitle
                font: Theme.bodySmall.font
                color: Theme.bodySmall.color
                wrapMode: Text.Wrap
            }
        }
        AppSwitch {
            id: toggle
            objectName: "switch"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            value: row.value
            onChangeRequested: function(wanted) { row.changeRequested(wanted) }
        }
    }
}
