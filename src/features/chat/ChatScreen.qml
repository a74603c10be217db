import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.MessageViews
import CorvidHall.Chat
import CorvidHall.Composer
import CorvidHall.Widgets

// The page of one text conversation: the header with the channel's name, the message list, the
// typing line and the composer's place. Made with a conversation key: a server channel
// (serverId, channelId) or a direct message (isDm, channelId), so that the direct-message screen
// shares it.
Item {
    id: screen
    LoggingCategory { id: chatLog; name: "corvidhall.chat" }
    objectName: "chatScreen"

    property string serverId
    property string channelId
    property bool isDm: false
    property string channelName: channelId
    property string channelType: "text"
    property bool showMembersButton: true
    // Off where the host draws its own header (the direct-message screen).
    property bool showHeader: true
    // The people the host knows, user id -> User (a direct message's members): their rows show
    // their names and avatars.
    property var knownUsers: ({})
    onKnownUsersChanged: chat.setKnownUsers(knownUsers)
    // The member panel's state is the shell's; the toggle asks the shell to flip it.
    property bool memberPanelVisible: true
    signal toggleMembers()
    // Forward was chosen on a message (direct messages only).
    signal forwardMessage(string messageId)

    readonly property ChatScreenModel model: chat

    ChatScreenModel {
        id: chat
        onForwardRequested: messageId => screen.forwardMessage(messageId)
        serverId: screen.isDm ? "" : screen.serverId
        channelId: screen.channelId
        isDm: screen.isDm
        language: Qt.uiLanguage
        // A page kept behind another tab, or in a hidden or minimised window, is not read.
        shown: screen.visible && screen.Window.window !== null
               && screen.Window.visibility !== Window.Hidden && screen.Window.visibility !== Window.Minimized
    }

    // The spin reveal of the best of `rolls`, over the whole window; nothing for no rolls.
    function showRaritySpinReveal(rolls) {
        const best = RarityReveal.pick(rolls || [])
        if (best.tier === undefined)
            return null
        const window = screen.Window.window
        const layer = window ? window.contentItem : screen
        if (!revealComponent)
            revealComponent = Qt.createComponent("RaritySpinReveal.qml")
        const reveal = revealComponent.createObject(layer, { roll: best, soundEnabled: RarityReveal.soundEnabled() })
        if (!reveal)
            console.warn(chatLog, "ChatScreen: cannot show the reveal:", revealComponent.errorString())
        return reveal
    }
    // Made from its own file on the first reveal (it brings the glow effect module).
    property Component revealComponent: null

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: header
        width: parent.width
        height: screen.showHeader ? 48 : 0
        visible: screen.showHeader
        color: Theme.background
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: membersButton.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                size: 20
                codePoint: screen.isDm ? Icons.atSign
                         : screen.channelType === "voice" ? Icons.volume2
                         : screen.channelType === "announcement" ? Icons.megaphone
                         : screen.channelType === "forum" ? Icons.layers3 : Icons.hash
            }
            Label {
                objectName: "channelTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                text: MessageViews.withShortcodes(screen.channelName)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.titleMedium.font
                color: Theme.text
            }
        }
        AppIconButton {
            id: membersButton
            objectName: "membersToggle"
            visible: screen.showMembersButton
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 36 : 0
            codePoint: Icons.users
            toolTip: qsTr("Members")
            // Highlighted while the member panel shows.
            checked: screen.memberPanelVisible
            onClicked: screen.toggleMembers()
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }
    }

    MessageList {
        id: list
        anchors.top: header.bottom
        anchors.bottom: typing.top
        width: parent.width
        chat: chat
    }

    TypingIndicator {
        id: typing
        anchors.bottom: composer.top
        width: parent.width
        text: chat.typingText
    }

    // One composer per conversation: a new channel gets a fresh one, and the text left in the
    // old one is kept as that conversation's draft.
    Loader {
        id: composer
        objectName: "composerPlace"
        anchors.bottom: parent.bottom
        width: parent.width
        height: item ? item.implicitHeight : 64
        property string conversation: (screen.isDm ? "dm:" : screen.serverId + ":") + screen.channelId
        onConversationChanged: { active = false; active = screen.channelId.length > 0 }
        active: screen.channelId.length > 0
        sourceComponent: conversationComposer
    }

    Component {
        id: conversationComposer
        MessageComposer {
            id: messageComposer
            width: composer.width
            model: composerModel
            controller: composerModel.controller
            hintName: screen.channelName
            editingMessage: composerModel.editingMessage
            replyingTo: composerModel.replyingTo
            authorNames: composerModel.authorNames
            pendingAttachments: composerModel.pendingAttachments
            canWrite: composerModel.canWrite
            canAttach: composerModel.canAttach
            allEmoji: composerModel.allEmoji
            serverId: screen.isDm ? "" : screen.serverId
            emojiBaseUrl: composerModel.emojiBaseUrl
            voiceMessagesEnabled: composerModel.voiceMessagesEnabled
            maxVoiceMs: composerModel.maxVoiceMs
            showGamble: true
            includeRoleMentions: composerModel.includeRoleMentions
            mentionsEnabled: composerModel.hasMentionSource
            mentionCandidates: function(query, done) { done(composerModel.mentionCandidates(query)) }
            voiceBar: Component {
                VoiceMessageBar {
                    serverId: screen.isDm ? "" : screen.serverId
                    channelId: screen.channelId
                    isDm: screen.isDm
                    composer: composerModel
                }
            }
            tray: Component {
                PendingAttachmentTray {
                    pending: composerModel.pendingAttachments
                    onRemove: localId => composerModel.removePending(localId)
                    onClearAll: composerModel.clearPending()
                }
            }
            onCancelEdit: composerModel.cancelEdit()
            onCancelReply: composerModel.cancelReply()
            onAddFiles: files => composerModel.addFiles(files)
            onEditLastRequested: composerModel.editLastOwn()

            ChatComposerModel {
                id: composerModel
                serverId: screen.isDm ? "" : screen.serverId
                channelId: screen.channelId
                isDm: screen.isDm
                onRaritiesRolled: rolls => screen.showRaritySpinReveal(rolls)
            }
        }
    }
}
