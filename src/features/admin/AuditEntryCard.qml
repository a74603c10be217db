import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// One operator action: who, what on which target, how long ago, and its details on demand.
Rectangle {
    id: card
    objectName: "auditEntryCard"
    required property string operatorName
    required property string action
    required property string targetType
    required property string targetId
    required property string relativeTime
    required property string details
    required property bool hasDetails
    property bool expanded: false

    height: content.implicitHeight + 24
    radius: Theme.brMd
    color: "#262b36"

    // Outside text is escaped before it is styled.
    function esc(t) {
        return t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        Item {
            width: parent.width
            height: operator.implicitHeight
            Label {
                id: operator
                objectName: "auditOperator"
                anchors { left: parent.left; right: when.left; rightMargin: 8 }
                text: card.operatorName
                textFormat: Text.PlainText
                color: Theme.primary
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                id: when
                anchors.right: parent.right
                text: card.relativeTime
                color: Theme.muted
                font.pixelSize: 12
            }
        }

        Label {
            objectName: "auditSentence"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            color: Theme.text
            text: "<b>" + card.esc(card.action) + "</b>" + card.esc(qsTr(" on ")) + "<i>" + card.esc(card.targetType) + "</i>"
                  + (card.targetId.length > 0 ? " (" + card.esc(card.targetId) + ")" : "")
        }

        AbstractButton {
            objectName: "auditDetailsToggle"
            visible: card.hasDetails
            width: toggleRow.implicitWidth
            height: 24
            onClicked: card.expanded = !card.expanded
            contentItem: Row {
                id: toggleRow
                spacing: 4
                Icon {
                    codePoint: card.expanded ? Icons.chevronDown : Icons.chevronRight
                    size: 14
                    color: Theme.muted
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    textFormat: Text.PlainText
                    text: card.expanded ? qsTr("Hide details") : qsTr("Show details")
                    color: Theme.muted
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Rectangle {
            objectName: "auditDetails"
            visible: card.hasDetails && card.expanded
            width: parent.width
            height: visible ? detailsText.implicitHeight + 16 : 0
            radius: Theme.brSm
            color: "#0f1117"
            TextEdit {
                id: detailsText
                x: 8
                y: 8
                width: parent.width - 16
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: card.details
                color: Theme.text
                font.family: "monospace"
                font.pixelSize: 12
            }
        }
    }
}
