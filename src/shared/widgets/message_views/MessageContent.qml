import QtQuick
import CorvidHall.Theme
import CorvidHall.MessageViews

// One message text, drawn from its wire format: rich text blocks with mention chips, emphasis,
// spoilers, links and emoji, code blocks, then the embeds (image and video links, the invite
// card, up to three link cards). Links open only through the safe-link rule; a tap on a user
// mention asks the owner to show the user.
Column {
    id: root
    objectName: "messageContent"

    property string text
    property string csBaseUrl
    property var mentions: []
    property string currentUserId
    property var selfHeldRoleIds: []
    property string serverId
    property var memberNames: ({})
    // Link previews of the message ({embedId, url, title, description, imageKey, siteName, status}).
    property var embeds: []
    property bool linkPreviewsEnabled: true
    // Off: image and video links and invites stay links in the text, so drawing the text fetches
    // nothing (the operators' inspectors show reported content without loading what it links).
    property bool inlineMediaEnabled: true
    property bool isDm: false
    property real fontPx: 14
    property color textColor: "#DCDDDE"
    property var revealedSpoilers: []
    // The inline reference drawn for each user mention, made with userId, name, serverId,
    // color and fontPx; without one, user mentions are plain chips.
    property Component userRefDelegate: null

    readonly property var rendered: MessageViews.render(text, {
        csBaseUrl: csBaseUrl, mentions: mentions, currentUserId: currentUserId,
        selfHeldRoleIds: selfHeldRoleIds, serverId: serverId, memberNames: memberNames,
        fontPx: fontPx, revealedSpoilers: revealedSpoilers })
    readonly property var linkCards: linkPreviewsEnabled && embeds.length > 0 ? MessageViews.linkCards(text, embeds) : []

    // Counts resetState calls: every block forgets its selection and passing marks when it grows.
    property int resets: 0

    // The view is about to show another message: spoilers hide again, selections go.
    function resetState() {
        if (revealedSpoilers.length > 0)
            revealedSpoilers = []
        ++resets
    }

    function activate(link) {
        if (link.startsWith("spoiler:")) {
            const n = Number(link.substring(8))
            const next = revealedSpoilers.slice()
            const at = next.indexOf(n)
            if (at >= 0)
                next.splice(at, 1)
            else
                next.push(n)
            revealedSpoilers = next
        } else {
            MessageViews.openLink(link)
        }
    }

    spacing: 0

    // The common message, one text block, is one item; texts with code blocks are a column of
    // blocks, made with the embeds below them.
    readonly property bool singleText: rendered.blocks.length === 1 && rendered.blocks[0].kind === "text"

    TextBlock {
        visible: root.singleText
        availableWidth: root.width
        part: root.singleText ? root.rendered.blocks[0] : null
    }
    // The blocks of a text that is not one text block, then the embeds (image and video links,
    // the invite card, link cards): made only for texts that have any of them.
    Loader {
        active: (!root.singleText && root.rendered.blocks.length > 0)
                || (root.inlineMediaEnabled && (root.rendered.embeds.length > 0 || root.rendered.inviteCode.length > 0))
                || root.linkCards.length > 0
        // A Column leaves no room for a Loader made inactive when the row shows another message.
        visible: active
        width: root.width
        sourceComponent: Column {
            Repeater {
                model: root.singleText ? [] : root.rendered.blocks
                delegate: Loader {
                    width: root.width
                    sourceComponent: modelData.kind === "code" ? codeBlock : textBlock
                    property var block: modelData
                }
            }
            Repeater {
                model: root.inlineMediaEnabled ? root.rendered.embeds : []
                delegate: Loader {
                    sourceComponent: modelData.kind === "image" ? imageEmbed : videoCard
                    property var embed: modelData
                }
            }
            Loader {
                active: root.inlineMediaEnabled && root.rendered.inviteCode.length > 0
                visible: active
                sourceComponent: InviteEmbed { code: root.rendered.inviteCode; maximumWidth: root.width }
            }
            Repeater {
                model: root.linkCards
                delegate: LinkEmbedCard { objectName: "linkCard"; embed: modelData; isDm: root.isDm; maximumWidth: root.width }
            }
            Component {
                id: textBlock
                TextBlock { availableWidth: parent ? parent.width : 0; part: parent ? parent.block : null }
            }
            Component {
                id: codeBlock
                CodeBlock {
                    width: parent ? parent.width : 0
                    language: block.language
                    code: block.code
                    runs: block.runs
                    property int resets: root.resets
                    onResetsChanged: resetState()
                }
            }
            Component {
                id: imageEmbed
                ImageEmbed { url: embed.url; maximumWidth: root.width }
            }
            Component {
                id: videoCard
                VideoCard { videoId: embed.videoId; maximumWidth: root.width }
            }
        }
    }

    // A text block: one item lays out and draws it. User references are laid over the room the
    // text keeps for them, and made only for blocks that have them.
    component TextBlock: MessageTextItem {
        id: textItem
        // The block as MessageViews.render gives it.
        property var part
        objectName: "messageText"
        height: part ? implicitHeight : 0
        block: part ? part.runs : undefined
        color: root.textColor
        fontFamily: Theme.fontFamily
        fontPx: root.fontPx
        onLinkActivated: link => root.activate(link)
        property int resets: root.resets
        onResetsChanged: clearSelection()
        onHoveredLinkChanged: HoveredLinkTip.follow(textItem, hoveredLink)
        Loader {
            active: textItem.part !== null && textItem.part.hasUserRefs === true && root.userRefDelegate !== null
            sourceComponent: Item {
                Repeater {
                    model: textItem.part.userRefs
                    delegate: Loader {
                        objectName: "mentionUserRef"
                        readonly property var at: textItem.userRefPlaces[index] || null
                        visible: at !== null
                        x: at ? at.x : 0
                        y: at ? at.y + (at.height - height) / 2 : 0
                        sourceComponent: root.userRefDelegate
                        onLoaded: {
                            item.userId = modelData.userId
                            item.name = modelData.name
                            item.serverId = root.serverId.length > 0 ? root.serverId : null
                            item.color = modelData.addressesMe ? "#DCDDDE" : "#7C4DFF"
                            item.fontPx = root.fontPx
                        }
                    }
                }
            }
        }
    }
}
