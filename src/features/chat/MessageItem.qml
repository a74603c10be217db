import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.MessageViews
import CorvidHall.Chat
import CorvidHall.Users
import CorvidHall.Servers

// One message in the list: avatar and header (a gutter when it continues a group), the quoted
// reply, the forwarded banner, the content with translation footer, edited mark and attachments,
// the reaction pills, and the hover bar and context menu with the actions the message offers.
// Every action goes to the chat screen's model. What a message rarely has, and the hover bar, are
// made only when the message has them or the pointer is on it. A message of the user's still on
// its way (row.outgoing) is dimmed; once failed it says so and offers to send it again or drop it.
Rectangle {
    id: self
    property var row
    property ChatScreenModel chat
    property bool flashing: false
    // The gap under the row's group; the list updates it alone when a message continues the group.
    property bool lastInGroup: row.isLastInGroup === true
    // The user mentions in the text, made with userId, name, serverId, color and fontPx.
    property Component userRefDelegate: null
    signal jumpToReply(string messageId)

    readonly property var outgoing: row.outgoing || null
    readonly property bool actionsAvailable: !row.isDeleted && outgoing === null
    readonly property bool hovered: hover.hovered && hoverArmed && actionsAvailable
    readonly property var offers: row.offers || ({})
    readonly property var translation: row.translation || null
    readonly property bool showingTranslation: translation !== null && translation.status === "held" && !translation.showOriginal
    property bool replyExpanded: false
    // The quick reactions over the hover bar are open (from the bar or the menu).
    property bool reactionsOpen: false
    // The context menu while it is open.
    property var menu: null
    // False from the moment the row is given to another message until the pointer moves over
    // it: the hover of the message it showed before does not carry over.
    property bool hoverArmed: true

    objectName: "messageItem"
    opacity: outgoing !== null && !outgoing.failed ? 0.5 : 1
    height: body.y + body.height + (lastInGroup ? 10 : 1)
    color: flashing ? "#2A2440"
         : row.mentionsMe ? "#241F33" : hovered ? Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.5) : "transparent"

    function deleteMessage() { chat.remove(row.messageId) }

    // The row is about to show another message: nothing the reader opened, expanded, revealed or
    // selected on the previous one stays.
    function resetState() {
        replyExpanded = false
        reactionsOpen = false
        hoverArmed = false
        if (menu) {
            const open = menu
            menu = null
            open.close()
        }
        content.resetState()
    }

    // Reports this message, or one of its attachments, to the global service's moderation.
    function report(entityId, attachment) {
        const kind = chat.isDm ? (attachment ? "dm_attachment" : "dm_message")
                               : (attachment ? "cs_attachment" : "cs_message")
        ChatSheets.showReportSheet(self, entityId, kind, chat.isDm ? {}
                                   : { entityServerId: chat.serverId, entityChannelId: chat.channelId })
    }

    // The full picker: a custom emoji comes back as its token, and reacts with its id.
    function openFullPicker() {
        const messageId = row.messageId
        ChatSheets.showEmojiPickerOverlay(self, function(text) {
            chat.react(messageId, text, chat.emojiIdOf(text))
        }, { serverId: chat.isDm ? "" : chat.serverId, alwaysFullToken: true })
    }

    function openMenu(position) {
        const items = []
        if (offers.react) items.push({ text: qsTr("React"), value: "react" })
        if (offers.reply) items.push({ text: qsTr("Reply"), value: "reply" })
        if (offers.forward) items.push({ text: qsTr("Forward"), value: "forward" })
        if (offers.translate) items.push({ text: qsTr("Translate"), value: "translate" })
        if (offers.report) items.push({ text: qsTr("Report"), value: "report" })
        if (offers.edit) items.push({ text: qsTr("Edit"), value: "edit" })
        if (offers.deleteOwn || offers.deleteAdmin)
            items.push({ text: offers.deleteAdmin ? qsTr("Delete (Admin)") : qsTr("Delete"), value: "delete", color: "#ED4245" })
        if (items.length === 0)
            return
        // The choice applies to the message the menu was opened on, whatever the row shows by then.
        const messageId = row.messageId
        const result = Ui.showAppMenu(self, items, { globalPosition: position })
        menu = result
        result.finished.connect(value => {
            if (menu !== result)
                return
            menu = null
            if (value === "react") self.reactionsOpen = true
            else if (value === "reply") chat.reply(messageId)
            else if (value === "forward") chat.forward(messageId)
            else if (value === "translate") chat.translate(messageId)
            else if (value === "report") self.report(messageId, false)
            else if (value === "edit") chat.edit(messageId)
            else if (value === "delete") chat.remove(messageId)
        })
    }

    // The bar at the left edge of a message that mentions the reader.
    Rectangle {
        visible: self.row.mentionsMe === true
        width: 2
        height: self.height
        color: "#7C4DFF"
    }

    HoverHandler {
        id: hover
        onPointChanged: self.hoverArmed = true
    }
    TapHandler {
        enabled: self.actionsAvailable
        acceptedButtons: Qt.RightButton
        onTapped: point => self.openMenu(self.mapToItem(null, point.position))
    }

    Column {
        id: body
        x: 66
        y: self.row.isGrouped ? 1 : 6
        width: parent.width - x - 8
        spacing: 0

        // The header of a group's first row: the author line, drawn as one text, with the
        // avatar in the gutter to its left. A grouped row has only the gutter and makes none of it.
        Loader {
            active: !self.row.isGrouped
            visible: active
            width: parent.width
            sourceComponent: MessageTextItem {
                id: authorName
                objectName: "authorName"
                readonly property string text: self.row.authorName || ""
                availableWidth: width
                height: implicitHeight + 2
                fontFamily: Theme.fontFamily
                fontPx: 12
                block: MessageViews.authorLine(self.row.authorName, self.row.isOwn === true, self.row.timeText)
                Loader {
                    objectName: "authorAvatar"
                    x: 16 - body.x
                    sourceComponent: self.row.author === undefined ? initialCircle : self.chat.isDm ? dmAvatar : memberAvatar
                }
                // The name (not the time) opens the author's menu on a secondary tap.
                Loader {
                    active: self.row.author !== undefined
                    sourceComponent: UserTarget {
                        objectName: "authorTarget"
                        width: authorName.lineCount >= 0 ? authorName.positionRect(self.row.authorName.length).x : 0
                        height: authorName.height
                        identity: People.fromUser(self.row.author)
                        serverId: self.chat.isDm ? null : self.chat.serverId
                        hoverCard: false
                    }
                }
                // The author's avatar opens their hover card and, on a secondary tap, their
                // menu; its dot follows live presence.
                Component {
                    id: memberAvatar
                    UserTarget {
                        width: 40
                        height: 40
                        identity: People.fromUser(self.row.author)
                        serverId: self.chat.serverId
                        MemberAvatar {
                            serverId: self.chat.serverId
                            userId: self.row.author.userId
                            fallbackName: self.row.author.displayName
                            fallbackAvatarUrl: self.row.author.avatarThumbUrl || ""
                            fallbackAvatarHash: self.row.author.avatarHash || ""
                            size: 40
                            showPresence: true
                        }
                    }
                }
                Component {
                    id: dmAvatar
                    UserTarget {
                        width: 40
                        height: 40
                        identity: People.fromUser(self.row.author)
                        IdentityAvatar {
                            identity: People.fromUser(self.row.author)
                            size: 40
                            showPresence: true
                            livePresence: true
                        }
                    }
                }
                Component {
                    id: initialCircle
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 20
                        color: self.row.isOwn ? "#7C4DFF" : Theme.surface
                        Text {
                            anchors.centerIn: parent
                            text: self.row.initial || ""
                            textFormat: Text.PlainText
                            color: self.row.isOwn ? "white" : "#DCDDDE"
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }

        // The quoted reply and the forwarded banner, made only for messages that have one.
        Loader {
            active: self.row.reply !== undefined || self.row.forwarded !== undefined
            // A Column leaves no room for a Loader made inactive when the row shows another message.
            visible: active
            width: parent.width
            sourceComponent: Column {
                width: parent ? parent.width : 0
                // The quoted reply.
                Loader {
                    active: self.row.reply !== undefined
                    visible: active
                    width: parent.width
                    sourceComponent: Item {
                        width: parent ? parent.width : 0
                        height: quote.height + 4
                        readonly property var reply: self.row.reply
                        readonly property bool jumpable: reply.jumpable
                        Rectangle {
                            id: quote
                            objectName: "replyPreview"
                            width: Math.min(parent.width, quoteColumn.implicitWidth + 16)
                            height: quoteColumn.implicitHeight + 8
                            color: Qt.rgba(0.07, 0.07, 0.08, 0.5)
                            Rectangle { width: 3; height: parent.height; color: jumpable ? "#7C4DFF" : "#72767D" }
                            Column {
                                id: quoteColumn
                                x: 8
                                y: 4
                                width: self.width - body.x - 40
                                spacing: 2
                                Row {
                                    spacing: 4
                                    Icon { codePoint: Icons.reply; size: 12; color: jumpable ? "#7C4DFF" : "#72767D" }
                                    Text {
                                        text: reply.authorName
                                        textFormat: Text.PlainText
                                        font.pixelSize: 11
                                        font.weight: Font.DemiBold
                                        color: jumpable ? "#7C4DFF" : "#72767D"
                                    }
                                    Icon { visible: jumpable; codePoint: Icons.cornerDownRight; size: 10; color: "#B37C4DFF" }
                                }
                                Text {
                                    width: parent.width
                                    text: reply.text
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: reply.isLong && !self.replyExpanded ? 6 : 1000
                                    elide: Text.ElideRight
                                    font.pixelSize: 11
                                    lineHeight: 1.2
                                    color: "#B9BBBE"
                                }
                                Text {
                                    id: toggle
                                    objectName: "replyToggle"
                                    visible: reply.isLong
                                    textFormat: Text.PlainText
                                    text: self.replyExpanded ? "Show less ▲" : "Show more ▼"
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: "#7C4DFF"
                                    TapHandler { onTapped: self.replyExpanded = !self.replyExpanded }
                                }
                            }
                            // A tap on the toggle only flips it; both handlers see the tap.
                            TapHandler {
                                enabled: jumpable
                                onTapped: point => {
                                    const at = toggle.mapFromItem(quote, point.position)
                                    if (!toggle.visible || !toggle.contains(at))
                                        self.jumpToReply(reply.messageId)
                                }
                            }
                            HoverHandler { cursorShape: jumpable ? Qt.PointingHandCursor : Qt.ArrowCursor }
                        }
                    }
                }

                // The forwarded banner.
                Loader {
                    active: self.row.forwarded !== undefined
                    visible: active
                    width: parent.width
                    sourceComponent: Item {
                        width: parent ? parent.width : 0
                        height: banner.height + 4
                        Rectangle {
                            id: banner
                            objectName: "forwardedBanner"
                            width: Math.min(parent.width, bannerColumn.implicitWidth + 16)
                            height: bannerColumn.implicitHeight + 8
                            color: Qt.rgba(0.07, 0.07, 0.08, 0.4)
                            Rectangle { width: 3; height: parent.height; color: "#72767D" }
                            Column {
                                id: bannerColumn
                                x: 8
                                y: 4
                                width: self.width - body.x - 40
                                spacing: 2
                                Row {
                                    spacing: 4
                                    Icon { codePoint: Icons.forward; size: 12 }
                                    Text {
                                        text: qsTr("Forwarded from ") + self.row.forwarded.authorName
                                        textFormat: Text.PlainText
                                        font.pixelSize: 11
                                        font.weight: Font.DemiBold
                                        color: "#72767D"
                                    }
                                }
                                Text {
                                    width: parent.width
                                    text: self.row.forwarded.text
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 11
                                    color: "#B9BBBE"
                                }
                            }
                        }
                    }
                }
            }
        }

        // The text (or its translation); a deleted message shows its mark below instead.
        MessageContent {
            id: content
            visible: !self.row.isDeleted
            width: parent.width - (self.row.showReadMark === true ? 45 : 0)
            text: self.showingTranslation ? self.translation.text : (self.row.content || "")
            csBaseUrl: self.chat.csBaseUrl
            mentions: self.row.mentions || []
            currentUserId: self.chat.currentUserId
            selfHeldRoleIds: self.chat.selfHeldRoleIds
            serverId: self.chat.serverId
            memberNames: self.chat.memberNames
            embeds: self.showingTranslation ? [] : (self.row.embeds || [])
            linkPreviewsEnabled: self.chat.linkPreviewsEnabled && !self.showingTranslation
            isDm: self.chat.isDm
            userRefDelegate: self.userRefDelegate
        }
        // A failed send: what went wrong, and the two ways on.
        Loader {
            active: self.outgoing !== null && self.outgoing.failed === true
            visible: active
            width: parent.width
            sourceComponent: Row {
                objectName: "failedSend"
                topPadding: 4
                spacing: 10
                Icon { codePoint: Icons.alertCircle; size: 13; color: "#ED4245"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "failedSendText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: self.outgoing.error.length > 0 ? self.outgoing.error : qsTr("Not sent")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "#ED4245"
                }
                SendAction {
                    objectName: "retrySend"
                    text: qsTr("Retry")
                    onActivated: self.chat.retrySend(self.outgoing.localId)
                }
                SendAction {
                    objectName: "discardSend"
                    text: qsTr("Discard")
                    onActivated: self.chat.discardSend(self.outgoing.localId)
                }
            }
        }
        // What goes with the text, made only for messages that have any of it: the deleted mark,
        // the translation footer, the edited mark, attachments, reaction pills, and the read mark
        // at the text's bottom right.
        Loader {
            id: extras
            active: self.row.isDeleted === true || self.translation !== null || (self.row.editedText || "").length > 0
                    || (self.row.attachments || []).length > 0 || (self.row.reactions || []).length > 0
                    || self.row.showReadMark === true
            visible: active
            width: parent.width
            sourceComponent: Item {
                width: parent ? parent.width : 0
                height: parts.height
                // Placed from the text itself: a Column does not place a loader of no height,
                // which this is when the read mark is all it shows.
                Icon {
                    objectName: "readMark"
                    visible: self.row.showReadMark === true && !self.row.isDeleted
                    anchors.right: parent.right
                    y: content.y + content.height - extras.y - height
                    size: 13
                    codePoint: Icons.checkCheck
                    color: "#8EA1B5"
                    HoverHandler { id: readHover }
                    ToolTip.visible: readHover.hovered
                    ToolTip.text: self.row.readText || ""
                }
                Column {
                    id: parts
                    width: parent.width
                    Text {
                        visible: self.row.isDeleted === true
                        text: qsTr("Message deleted")
                        font.italic: true
                        font.pixelSize: 14
                        color: "#72767D"
                    }
                    Loader {
                        active: self.translation !== null && !self.row.isDeleted
                        visible: active
                        sourceComponent: Row {
                            topPadding: 4
                            spacing: 4
                            BusyIndicator { width: 10; height: 10; visible: self.translation && self.translation.status === "translating"; running: visible }
                            Icon { visible: self.translation && self.translation.status === "held"; codePoint: Icons.languages; size: 11 }
                            Text {
                                objectName: "translationFooter"
                                text: !self.translation ? ""
                                    : self.translation.status === "translating" ? qsTr("Translate")
                                    : self.translation.status === "failed" ? qsTr("Translation failed")
                                    : qsTr("Translated from ") + self.translation.source
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                color: self.translation && self.translation.status === "failed" ? "#ED4245" : "#72767D"
                            }
                            Text {
                                visible: self.translation && self.translation.status === "held"
                                textFormat: Text.PlainText
                                text: self.translation && self.translation.showOriginal ? qsTr("Translate") : qsTr("Show original")
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: "#7C4DFF"
                                TapHandler { onTapped: self.chat.toggleOriginal(self.row.messageId) }
                            }
                        }
                    }
                    Text {
                        visible: text.length > 0
                        text: self.row.editedText || ""
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: "#72767D"
                    }
                    Loader {
                        active: (self.row.attachments || []).length > 0
                        visible: active
                        width: parent.width
                        sourceComponent: Flow {
                            width: parent ? parent.width : 0
                            topPadding: 6
                            spacing: 8
                            Repeater {
                                model: self.row.attachments || []
                                delegate: AttachmentRenderer {
                                    attachment: modelData
                                    isDm: self.chat.isDm
                                    reportable: self.offers.report === true
                                    onReportRequested: self.report(modelData.attachmentId, true)
                                    windowWidth: self.Window.window ? self.Window.window.width : 1200
                                }
                            }
                        }
                    }

                    // Reaction pills, drawn by one item; one tooltip follows the pill under the pointer.
                    Loader {
                        active: (self.row.reactions || []).length > 0
                        visible: active
                        sourceComponent: ReactionPills {
                            id: pills
                            objectName: "reactionPills"
                            pills: self.row.reactions
                            availableWidth: body.width
                            topPadding: 4
                            onToggled: (key, emojiId) => self.chat.react(self.row.messageId, key, emojiId)
                            // Told whenever the pill under the pointer, its place or its sentence
                            // changes: the tooltip moves over that pill before it shows.
                            onHoveredIndexChanged: {
                                const at = hoveredRect
                                pillTip.x = at.x
                                pillTip.y = at.y
                                pillTip.width = at.width
                                pillTip.height = at.height
                                if (hoveredTooltip.length > 0)
                                    pillTip.ToolTip.show(hoveredTooltip)
                                else
                                    pillTip.ToolTip.hide()
                            }
                            Item { id: pillTip }
                        }
                    }
                }
            }
        }
    }

    // The hover bar over the row's top right corner, made while the row is hovered or its
    // quick reactions are open; it floats, so hovering moves nothing.
    Loader {
        id: hoverBar
        active: self.actionsAvailable && (self.hovered || self.reactionsOpen)
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: -8
        sourceComponent: Rectangle {
            id: bar
            objectName: "hoverActions"
            width: barRow.implicitWidth + 4
            height: 28
            radius: 6
            color: Theme.surface
            border.color: Theme.border
            Row {
                id: barRow
                anchors.centerIn: parent
                // The button under the pointer, whose tooltip shows.
                property Item pointed: null
                property Item tipShown: null
                onPointedChanged: {
                    if (tipShown)
                        tipShown.ToolTip.hide()
                    tipShown = pointed
                    if (pointed)
                        pointed.ToolTip.show(pointed.tip)
                }
                function buttonAt(point) {
                    const at = barRow.mapFromItem(bar, point.position)
                    const button = barRow.childAt(at.x, at.y)
                    return button && button.visible ? button : null
                }
                BarButton { objectName: "replyAction"; codePoint: Icons.reply; tip: qsTr("Reply"); onActivated: self.chat.reply(self.row.messageId) }
                BarButton { objectName: "reactAction"; codePoint: Icons.smilePlus; tip: qsTr("React"); onActivated: self.reactionsOpen = true }
                BarButton { visible: self.offers.edit === true; codePoint: Icons.pencil; tip: qsTr("Edit"); onActivated: self.chat.edit(self.row.messageId) }
                BarButton {
                    objectName: "deleteAction"
                    visible: self.offers.deleteOwn === true || self.offers.deleteAdmin === true
                    codePoint: Icons.trash2
                    tint: "#ED4245"
                    tip: qsTr("Delete")
                    onActivated: self.deleteMessage()
                }
            }
            // One pair of handlers serves every button of the bar.
            HoverHandler {
                onPointChanged: barRow.pointed = hovered ? barRow.buttonAt(point) : null
                onHoveredChanged: if (!hovered) barRow.pointed = null
            }
            TapHandler {
                onTapped: point => {
                    const button = barRow.buttonAt(point)
                    if (button)
                        button.activated()
                }
            }
            // The quick reactions (a popup of colour emoji) are made the first time they
            // open, not with the bar of every row the pointer passes; kept from then on, so
            // that closing them plays out.
            FirstUseLoader {
                width: parent.width
                height: parent.height
                wanted: self.reactionsOpen
                sourceComponent: Item {
                    QuickReactionBar {
                        x: parent.width - width
                        y: -height - 4
                        mine: self.row.myReactions || []
                        visible: self.reactionsOpen
                        onClosed: self.reactionsOpen = false
                        onPicked: emoji => self.chat.react(self.row.messageId, emoji, "")
                        onMoreRequested: self.openFullPicker()
                    }
                }
            }
        }
    }

    // A link-like action of a failed send.
    component SendAction: Text {
        signal activated()
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "#7C4DFF"
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: parent.activated() }
    }

    // One button of the hover bar: its icon; the bar's handlers take the pointer for it.
    component BarButton: Icon {
        property string tip
        property color tint: "#B9BBBE"
        signal activated()
        width: visible ? 25 : 0
        height: 25
        size: 15
        color: tint
    }
}
