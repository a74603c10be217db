import QtQuick
import CorvidHall.VoiceWidgets
import CorvidHall.Widgets

// Where the call bar of a running server voice or direct-message call stands: for now the small
// control of the own server voice session, which takes no room while there is none. The control
// is made when the first session starts: most starts show none.
Item {
    objectName: "callBar"
    implicitHeight: voice.item ? voice.item.implicitHeight : 0
    height: implicitHeight

    VoiceCallModel {
        id: call
    }

    FirstUseLoader {
        id: voice
        width: parent.width
        wanted: call.active
        source: "qrc:/CorvidHall/VoiceWidgets/VoiceBar.qml"
    }
}
