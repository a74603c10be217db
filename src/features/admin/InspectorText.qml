import QtQuick
import CorvidHall.MessageViews

// Reported or retained message text in the wire format, drawn from escaped input, without link
// cards and without fetching the images, videos or invites it links to.
MessageContent {
    property string inspectedServerId
    serverId: inspectedServerId
    linkPreviewsEnabled: false
    inlineMediaEnabled: false
    fontPx: 12
    textColor: "#B9BBBE"
}
