import QtQuick
import CorvidHall.Widgets

// Opens the emoji picker for its owner and hands the pick back as a signal, for views that hold
// one in place (the composer):
//
//   EmojiPicker { id: emojiPicker; serverId: chat.serverId; onPicked: text => insert(text) }
//   … emojiPicker.open()
//
// `text` is the Unicode emoji itself, ":name:" for this server's custom emoji, or "<:name:id>"
// for another server's (and for every custom emoji with alwaysFullToken).
Item {
    id: opener
    property string serverId
    property bool alwaysFullToken: false
    signal picked(string text)

    function open() {
        ChatSheets.showEmojiPickerOverlay(opener, function(text) { opener.picked(text) },
                                          { serverId: opener.serverId, alwaysFullToken: opener.alwaysFullToken })
    }
}
