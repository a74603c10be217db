import QtQuick
import CorvidHall.VoiceWidgets

// Where the call bar of a running server voice or direct-message call stands: for now the small
// control of the own server voice session, which takes no room while there is none.
Item {
    objectName: "callBar"
    implicitHeight: voice.implicitHeight
    height: implicitHeight

    VoiceControls {
        id: voice
        width: parent.width
    }
}
