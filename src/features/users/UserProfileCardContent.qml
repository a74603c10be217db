import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Users

// The body of the hover card and of the profile dialog: the avatar (140) with the
// live presence dot, the name and "@handle", and one full-width button per action but "profile";
// "message" filled in the accent colour, destructive ones red. Pressing an action closes first,
// then runs the action from the place that opened the card while that place is still shown.
Flickable {
    id: card
    objectName: "userProfileCardContent"

    property var actionContext
    property Item originContext: null
    signal closeRequested()

    readonly property var identity: actionContext ? actionContext.identity : null
    readonly property var cardActions: actionContext ? People.actions(actionContext, true) : []

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 32
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            IdentityAvatar {
                identity: card.identity
                size: 140
                showPresence: true
                livePresence: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "profileName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.identity ? card.identity.displayName : ""
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: "#DCDDDE"
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "profileHandle"
                    Layout.fillWidth: true
                    visible: !!(card.identity && card.identity.globalHandle)
                    textFormat: Text.PlainText
                    text: visible ? "@" + card.identity.globalHandle : ""
                    font.pixelSize: 11
                    color: "#8E9297"
                    elide: Text.ElideRight
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: card.cardActions
                // The house's text button, left-aligned with its icon; "message" filled in the
                // accent colour with white text.
                delegate: AppTextButton {
                    id: actionButton
                    required property var modelData
                    readonly property bool filled: modelData.id === "message"
                    objectName: "profileAction_" + modelData.id
                    Layout.fillWidth: true
                    text: modelData.label
                    textColor: filled ? "white" : (modelData.destructive ? "#ED4245" : "#B9BBBE")
                    contentItem: Row {
                        spacing: 10
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: actionButton.modelData.icon
                            size: 18
                            color: actionButton.textColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 28
                            textFormat: Text.PlainText
                            text: actionButton.text
                            font: actionButton.font
                            color: actionButton.textColor
                            elide: Text.ElideRight
                        }
                    }
                    background: Rectangle {
                        implicitHeight: 36
                        radius: Theme.brSm
                        color: actionButton.filled
                               ? (actionButton.down ? Qt.darker("#7C4DFF", 1.15)
                                                    : actionButton.hovered ? Qt.lighter("#7C4DFF", 1.1) : "#7C4DFF")
                               : Qt.rgba(actionButton.textColor.r, actionButton.textColor.g, actionButton.textColor.b,
                                         actionButton.down ? 0.16 : actionButton.hovered ? 0.08 : 0)
                        border.width: actionButton.visualFocus ? 2 : 0
                        border.color: actionButton.filled ? "white" : actionButton.textColor
                    }
                    onClicked: {
                        const origin = card.originContext
                        const id = modelData.id
                        const context = card.actionContext
                        card.closeRequested()
                        People.runAction(origin ? origin : card, id, context)
                    }
                }
            }
        }
    }
}
