import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Layout
import CorvidHall.Users
import CorvidHall.Dms
import CorvidHall.Chat
import CorvidHall.Calls

// The page of one direct message, one-to-one or group: the header (back, who it is
// with, the call action's place, group management, the member-panel toggle) above the place of
// the conversation. While shown it makes its direct message the active conversation.
//
// `chatPlace` holds the conversation body: the chat screen of the conversation engine for
// DmRef(dmChannelId), under this screen's own header. `callPlace` in the header holds the call
// action (call, join the running group call, or in call).
Item {
    id: screen
    objectName: "dmScreen"

    property string dmChannelId
    property bool showBack: false
    signal back()
    // The shell frame around the screen owns the member panel: its button shows and flips what
    // the frame shows (on a tablet the panel over the page); without a frame, the stored
    // visibility. Looked up again when the screen enters the window.
    readonly property Item shellFrame: {
        void screen.Window.window
        for (let p = parent; p; p = p.parent) {
            if (p.membersShown !== undefined && typeof p.toggleMembers === "function")
                return p
        }
        return null
    }
    readonly property bool membersShown: shellFrame ? shellFrame.membersShown : LayoutPreferences.memberPanelVisible
    function toggleMembers() {
        if (shellFrame)
            shellFrame.toggleMembers()
        else
            LayoutPreferences.setMemberPanelVisible(!LayoutPreferences.memberPanelVisible)
    }

    readonly property alias chatPlace: chatPlace
    readonly property alias callPlace: callPlace
    readonly property var channel: dms.revision >= 0 ? dms.channel(dmChannelId) : ({})
    readonly property bool known: channel && channel.dmChannelId !== undefined
    readonly property bool isGroup: known && channel.isGroup

    DmsModel {
        id: dms
        property int revision: 0
        onChanged: revision++
    }

    // The direct message is the one on screen while this screen is visible in a window that is
    // neither hidden nor minimised: a kept
    // screen shown again (after a server, or behind the friends) marks it anew, and a hidden one
    // lets go of the mark, so that its messages count as unread again and its member panel goes.
    readonly property bool shown: visible && Window.window !== null
                                  && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    property string markedId: ""
    function updateMark(renew) {
        const wanted = shown ? dmChannelId : ""
        if (wanted === markedId && !renew)
            return
        if (markedId.length > 0 && markedId !== wanted)
            dms.clearActive(markedId)
        markedId = wanted
        if (wanted.length > 0)
            dms.setActive(wanted)
    }
    onShownChanged: updateMark(false)
    onDmChannelIdChanged: updateMark(true)
    Component.onCompleted: updateMark(true)
    Component.onDestruction: if (markedId.length > 0) dms.clearActive(markedId)

    // Forwards a message of this direct message to another one the user picks.
    function forwardMessage(messageId) {
        const targets = dms.forwardTargets(screen.dmChannelId)
        if (targets.length === 0) {
            Ui.showAppSnackBar(qsTr("No other conversations"))
            return
        }
        const from = screen.dmChannelId
        Ui.showAppDialog(Qt.resolvedUrl("ForwardDialog.qml"), { targets: targets }).then(function(targetId) {
            if (!targetId || screen.dmChannelId !== from)
                return
            dms.forward(from, messageId, targetId, function(error) {
                if (error && error.length > 0)
                    Ui.showAppSnackBar(error, undefined, "error")
                else
                    Ui.showAppSnackBar(qsTr("Message forwarded"), undefined, undefined, 4000)
            })
        })
    }

    function openMemberSheet() {
        Ui.showAppModalBottomSheet(screen, Qt.resolvedUrl("GroupMemberSheet.qml"), { dmChannelId: screen.dmChannelId },
                                   { isScrollControlled: true, backgroundColor: "#171A21", topRadius: 16 })
    }

    Rectangle {
        id: header
        objectName: "dmHeader"
        width: parent.width
        height: 48
        color: "transparent"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.dividerColor }

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: actions.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            AppIconButton {
                objectName: "dm_back_button"
                visible: screen.showBack
                codePoint: PeopleIcons.arrowLeft
                toolTip: qsTr("Back")
                onClicked: screen.back()
            }
            // A group: the stacked avatars of the first three others; a tap opens the sheet.
            Item {
                visible: screen.isGroup
                anchors.verticalCenter: parent.verticalCenter
                readonly property int drawn: screen.isGroup ? Math.min(3, screen.channel.others.length) : 0
                width: Math.max(22, Math.min(46, (drawn - 1) * 12 + 22))
                height: 22
                Repeater {
                    model: screen.isGroup ? screen.channel.others.slice(0, 3) : []
                    delegate: UserAvatar {
                        required property var modelData
                        required property int index
                        x: index * 12
                        z: index
                        size: 22
                        user: modelData
                    }
                }
                TapHandler { onTapped: screen.openMemberSheet() }
            }
            UserAvatar {
                visible: screen.known && !screen.isGroup && !!screen.channel.partner
                anchors.verticalCenter: parent.verticalCenter
                size: 32
                user: screen.known ? screen.channel.partner : null
            }
            Label {
                objectName: "dmTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - actions.width - 120)
                textFormat: Text.PlainText
                text: screen.known ? screen.channel.screenTitle : ""
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: "#DCDDDE"
                TapHandler {
                    enabled: screen.isGroup
                    onTapped: screen.openMemberSheet()
                }
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Item {
                id: callPlace
                objectName: "dmCallPlace"
                width: childrenRect.width
                height: 32
                DmCallHeaderAction {
                    visible: screen.known
                    dmChannelId: screen.dmChannelId
                    isGroup: screen.isGroup
                }
            }
            AppIconButton {
                objectName: "dm_manage_group"
                visible: screen.isGroup
                codePoint: PeopleIcons.settings
                toolTip: qsTr("Manage Group")
                onClicked: screen.openMemberSheet()
            }
            AppIconButton {
                objectName: "dm_member_panel_toggle"
                visible: screen.isGroup
                codePoint: PeopleIcons.users
                toolTip: qsTr("Members")
                iconColor: screen.membersShown ? "#DCDDDE" : "#72767D"
                onClicked: screen.toggleMembers()
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Item {
            id: chatPlace
            objectName: "chatPlace"
            anchors.fill: parent
            // The conversation key of the body: DmRef(dmChannelId).
            property string dmChannelId: screen.dmChannelId
            property bool isGroup: screen.isGroup
            property string title: screen.known ? screen.channel.screenTitle : ""

            ChatScreen {
                anchors.fill: parent
                visible: screen.known
                isDm: true
                channelId: chatPlace.dmChannelId
                channelName: chatPlace.title
                showHeader: false
                showMembersButton: false
                onForwardMessage: messageId => screen.forwardMessage(messageId)
                knownUsers: {
                    const users = {}
                    const members = screen.known && screen.channel.members ? screen.channel.members : []
                    for (let i = 0; i < members.length; ++i)
                        users[members[i].userId] = members[i].user
                    return users
                }
            }
        }

        // Not (or no longer) in the list: a spinner while it loads, then a hint.
        BusyIndicator {
            anchors.centerIn: parent
            visible: !screen.known && dms.isLoading
            running: visible
        }
        EmptyState {
            objectName: "dmMissing"
            anchors.fill: parent
            visible: !screen.known && !dms.isLoading
            codePoint: PeopleIcons.messageCircle
            title: qsTr("This conversation is not available")
            subtitle: qsTr("It may have been deleted, or you are no longer a member.")
        }
    }
}
