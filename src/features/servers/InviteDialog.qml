import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// Shares a server: its permanent link or a freshly minted invite link, copied or sent as direct
// messages to friends and a handle.
DialogFrame {
    id: dialog
    objectName: "inviteDialog"

    property string serverId
    property string slug

    readonly property InviteDialogModel model: InviteDialogModel {
        serverId: dialog.serverId
        slug: dialog.slug
    }

    title: qsTr("Share an invite")
    maxWidth: 480
    implicitHeight: Math.min(Math.min(720, (Window.window ? Window.window.height : 800) * 0.85),
                             implicitContentHeight + topPadding + bottomPadding)

    Component.onCompleted: model.start()

    // Without a slug the first mint is all there is to see.
    BusyIndicator {
        objectName: "inviteFirstMint"
        Layout.alignment: Qt.AlignHCenter
        visible: dialog.model.firstMintOnly && dialog.model.minting
        running: visible
    }
    ErrorBox {
        objectName: "inviteFirstMintFailed"
        visible: dialog.model.firstMintOnly && dialog.model.mintFailed
        text: qsTr("Couldn't create an invite.")
    }

    ScrollView {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: !dialog.model.firstMintOnly
        contentWidth: availableWidth
        implicitHeight: body.implicitHeight
        clip: true

        ColumnLayout {
            id: body
            width: scroller.availableWidth
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                visible: dialog.model.hasSlug
                spacing: 8
                Repeater {
                    model: [
                        { kind: "serverLink", name: "inviteLinkTypeServerLink", text: qsTr("Server Link") },
                        { kind: "inviteCode", name: "inviteLinkTypeInviteCode", text: qsTr("Invite Code") }
                    ]
                    delegate: Button {
                        required property var modelData
                        readonly property bool chosen: dialog.model.linkKind === modelData.kind
                        objectName: modelData.name
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: modelData.text
                        flat: true
                        onClicked: dialog.model.selectLinkKind(modelData.kind)
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: parent.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: parent.chosen
                            color: parent.chosen ? "white" : Theme.primary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            implicitHeight: 36
                            radius: Theme.brPill
                            color: parent.chosen ? Theme.primary : "transparent"
                            border.width: parent.chosen ? 0 : 1
                            border.color: Theme.primary
                        }
                    }
                }
            }
            Label {
                objectName: "inviteLinkTypeHint"
                Layout.fillWidth: true
                visible: dialog.model.hasSlug
                textFormat: Text.PlainText
                text: dialog.model.linkKind === "serverLink"
                      ? qsTr("Permanent link — always works, never expires.")
                      : qsTr("Optionally limit how many times it can be used, or set it to expire.")
                wrapMode: Text.Wrap
                color: Theme.muted
                font: Theme.bodySmall.font
            }

            RowLayout {
                Layout.fillWidth: true
                visible: dialog.model.activeLink.length > 0
                spacing: 8
                AppTextField {
                    objectName: "inviteLinkField"
                    Layout.fillWidth: true
                    readOnly: true
                    text: dialog.model.activeLink
                    selectByMouse: true
                    // A link longer than the field shows its start, not its end.
                    onTextChanged: cursorPosition = 0
                }
                AppButton {
                    objectName: "inviteCopyLink"
                    text: qsTr("Copy link")
                    onClicked: dialog.model.copyLink()
                }
            }
            BusyIndicator {
                objectName: "inviteLinkBusy"
                Layout.alignment: Qt.AlignHCenter
                visible: dialog.model.activeLink.length === 0 && !dialog.model.mintFailed
                running: visible
                implicitWidth: 28
                implicitHeight: 28
            }
            ErrorBox {
                objectName: "inviteMintFailed"
                visible: dialog.model.activeLink.length === 0 && dialog.model.mintFailed
                text: qsTr("Couldn't create an invite.")
            }

            RowLayout {
                Layout.fillWidth: true
                visible: dialog.model.linkKind === "inviteCode"
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    FieldCaption { text: qsTr("Max uses"); font.capitalization: Font.MixedCase }
                    AppDropdown {
                        objectName: "inviteMaxUsesDropdown"
                        isExpanded: true
                        value: dialog.model.maxUses
                        items: dialog.model.maxUsesChoices
                        handler: function(v) { dialog.model.setMaxUses(v) }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    FieldCaption { text: qsTr("Expires"); font.capitalization: Font.MixedCase }
                    AppDropdown {
                        objectName: "inviteExpiryDropdown"
                        isExpanded: true
                        value: dialog.model.expiry
                        items: dialog.model.expiryChoices
                        handler: function(v) { dialog.model.setExpiry(v) }
                    }
                }
            }

            FieldCaption { text: qsTr("Friends") }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(96, Math.min(260, friendList.contentHeight + 8))
                radius: Theme.brSm
                color: Theme.inputFillColor

                ListView {
                    id: friendList
                    objectName: "inviteFriendList"
                    anchors.fill: parent
                    anchors.margins: 4
                    clip: true
                    visible: dialog.model.pickerState === "loaded"
                    model: dialog.model.friends
                    ScrollBar.vertical: ScrollBar {}
                    delegate: ItemDelegate {
                        id: friendRow
                        required property string userId
                        required property string displayName
                        required property string handle
                        required property bool chosen
                        objectName: "inviteFriend_" + handle
                        width: ListView.view.width
                        required property bool selectable
                        enabled: selectable
                        onClicked: dialog.model.toggleFriend(userId)
                        contentItem: RowLayout {
                            spacing: 8
                            CheckBox {
                                checked: friendRow.chosen
                                enabled: friendRow.selectable
                                Material.accent: Theme.primary
                                onClicked: dialog.model.toggleFriend(friendRow.userId)
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label {
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: friendRow.displayName
                                    elide: Text.ElideRight
                                    color: Theme.text
                                    font: Theme.bodyMedium.font
                                }
                                Label {
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: "@" + friendRow.handle
                                    elide: Text.ElideRight
                                    color: Theme.muted
                                    font: Theme.bodySmall.font
                                }
                            }
                        }
                    }
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: dialog.model.pickerState === "loading"
                    running: visible
                    implicitWidth: 28
                    implicitHeight: 28
                }
                Label {
                    objectName: "inviteNoFriends"
                    anchors.centerIn: parent
                    visible: dialog.model.pickerState === "idle" || dialog.model.pickerState === "failed"
                             || (dialog.model.pickerState === "loaded" && dialog.model.friends.count === 0)
                    text: "—"
                    color: Theme.muted
                }
            }

            FieldCaption { text: qsTr("Invite by handle") }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AppTextField {
                    id: handleField
                    objectName: "inviteHandleField"
                    Layout.fillWidth: true
                    placeholderText: "e.g. alice#1234"
                    text: dialog.model.handleText
                    onTextChanged: dialog.model.handleText = text
                    onAccepted: dialog.model.send()
                }
                BusyButton {
                    objectName: "inviteSend"
                    text: qsTr("Send as DM")
                    busy: dialog.model.sending
                    enabled: dialog.model.canSend
                    onClicked: dialog.model.send()
                }
            }
        }
    }

    actions: [
        AppTextButton {
            objectName: "inviteClose"
            text: "Close"
            onClicked: dialog.ViewRoute.close()
        }
    ]
}
