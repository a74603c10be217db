import QtQuick
import CorvidHall.Theme
import CorvidHall.MessageViews

// One message text, drawn from its wire format: rich text blocks with mention chips, emphasis,
// spoilers, links and emoji, code blocks, then the embeds (image and video links, the invite
// card, up to three link cards). Links open only through the safe-link rule; a tap on a user
// mention asks the owner to show the user.
Column {
    id: root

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
    property bool isDm: false
    property real fontPx: 14
    property color textColor: "#DCDDDE"
    property var revealedSpoilers: []

    signal userTapped(string userId)

    readonly property var rendered: MessageViews.render(text, {
        csBaseUrl: csBaseUrl, mentions: mentions, currentUserId: currentUserId,
        selfHeldRoleIds: selfHeldRoleIds, serverId: serverId, memberNames: memberNames,
        fontPx: fontPx, revealedSpoilers: revealedSpoilers })
    readonly property var linkCards: linkPreviewsEnabled && embeds.length > 0 ? MessageViews.linkCards(text, embeds) : []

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
        } else if (link.startsWith("user:")) {
            root.userTapped(link.substring(5))
        } else {
            MessageViews.openLink(link)
        }
    }

    spacing: 0

    Repeater {
        model: root.rendered.blocks
        delegate: Loader {
            width: root.width
            sourceComponent: modelData.kind === "code" ? codeBlock : textBlock
            property var block: modelData
        }
    }

    Component {
        id: textBlock
        Text {
            objectName: "messageText"
            width: parent ? parent.width : 0
            text: "<div style=\"white-space:pre-wrap\">" + block.html + "</div>"
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            color: root.textColor
            font.family: Theme.fontFamily
            font.pixelSize: root.fontPx
            lineHeight: 1.15
            onLinkActivated: link => root.activate(link)
            HoverHandler {
                cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
            ToolTipArea {
                link: parent.hoveredLink
            }
        }
    }
    Component {
        id: codeBlock
        CodeBlock {
            width: parent ? parent.width : 0
            language: block.language
            code: block.code
            html: block.html
        }
    }

    Repeater {
        model: root.rendered.embeds
        delegate: Loader {
            sourceComponent: modelData.kind === "image" ? imageEmbed : videoCard
            property var embed: modelData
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

    Loader {
        active: root.rendered.inviteCode.length > 0
        sourceComponent: InviteEmbed { code: root.rendered.inviteCode; maximumWidth: root.width }
    }

    Repeater {
        model: root.linkCards
        delegate: LinkEmbedCard { embed: modelData; isDm: root.isDm; maximumWidth: root.width }
    }

    // The address of a hovered link as it will go out (hosts in their ASCII form).
    component ToolTipArea: Item {
        property string link
        anchors.fill: parent
        visible: link.length > 0 && !link.startsWith("spoiler:") && !link.startsWith("user:")
        Rectangle {
            visible: parent.visible
            y: -height - 4
            width: tip.implicitWidth + 12
            height: tip.implicitHeight + 6
            radius: 4
            color: "#111214"
            Text {
                id: tip
                anchors.centerIn: parent
                text: parent.parent.visible ? MessageViews.displayUrl(parent.parent.link) : ""
                textFormat: Text.PlainText
                color: "#DCDDDE"
                font.pixelSize: 11
            }
        }
    }
}
