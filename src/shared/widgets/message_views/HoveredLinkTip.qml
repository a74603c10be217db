pragma Singleton
import QtQuick
import CorvidHall.MessageViews

// The address of the hovered link as it will go out (hosts in their ASCII form), over the text
// that holds it. One link is hovered at a time, so one maker serves every message text, and the
// tip is made only while a link is hovered.
QtObject {
    id: tips

    // The tip on screen, a child of the text it is over (gone with it).
    property Item tip: null

    // The hovered link of `text` is now `link`: "" (or a spoiler) takes the text's tip away.
    function follow(text, link) {
        const shown = link.length > 0 && !link.startsWith("spoiler:")
        if (tip && tip.parent === text && shown) {
            tip.link = link
            return
        }
        if (tip && (tip.parent === text || shown)) {
            tip.destroy()
            tip = null
        }
        if (shown)
            tip = tipComponent.createObject(text, { link: link })
    }

    readonly property Component tipComponent: Component {
        Item {
            id: shownTip
            objectName: "linkTip"
            property string link
            Rectangle {
                y: -height - 4
                width: address.implicitWidth + 12
                height: address.implicitHeight + 6
                radius: 4
                color: "#111214"
                Text {
                    id: address
                    anchors.centerIn: parent
                    text: MessageViews.displayUrl(shownTip.link)
                    textFormat: Text.PlainText
                    color: "#DCDDDE"
                    font.pixelSize: 11
                }
            }
        }
    }
}
