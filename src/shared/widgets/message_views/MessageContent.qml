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
    // The inline reference drawn for each user mention, made with userId, name, serverId,
    // color and fontPx; without one, user mentions are plain chips.
    property Component userRefDelegate: null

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
        } else {
            MessageViews.openLink(link)
        }
    }

    spacing: 0

    Repeater {
        model: root.rendered.blocks
        delegate: Loader {
            width: root.width
            sourceComponent: modelData.kind === "code" ? codeBlock
                           : modelData.userRefs.length > 0 && root.userRefDelegate ? userRefBlock : textBlock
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
    // A text block with user mentions: the markup keeps their room, and the references are laid
    // over it at the places the text layout gives (found again whenever the layout changes).
    Component {
        id: userRefBlock
        TextEdit {
            id: edit
            objectName: "messageText"
            property var places: []
            function place() {
                const plain = getText(0, length)
                const images = []
                for (let i = 0; i < plain.length; ++i)
                    if (plain.charCodeAt(i) === 0xFFFC)
                        images.push(i)
                places = block.userRefs.map(r => images[r.imageIndex] === undefined ? null : positionToRectangle(images[r.imageIndex]))
            }
            width: parent ? parent.width : 0
            text: "<div style=\"white-space:pre-wrap;line-height:115%\">" + block.html + "</div>"
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            color: root.textColor
            font.family: Theme.fontFamily
            font.pixelSize: root.fontPx
            onLinkActivated: link => root.activate(link)
            onContentHeightChanged: Qt.callLater(place)
            onWidthChanged: Qt.callLater(place)
            Component.onCompleted: place()
            HoverHandler {
                cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
            }
            ToolTipArea {
                link: parent.hoveredLink
            }
            Repeater {
                model: block.userRefs
                delegate: Loader {
                    objectName: "mentionUserRef"
                    readonly property var at: edit.places[index] || null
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
        visible: link.length > 0 && !link.startsWith("spoiler:")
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
