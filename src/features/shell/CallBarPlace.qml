import QtQuick
import CorvidHall.VoiceWidgets
import CorvidHall.Calls
import CorvidHall.Widgets

// Where the call bar stands: the small control of the own server voice session while there is
// one, else the bar of a running direct-message call; no room while there is neither. Each is
// made when its first session starts: most starts show none.
Item {
    objectName: "callBar"
    implicitHeight: voice.item && voice.item.visible ? voice.item.implicitHeight
                    : dmBar.item && dmBar.item.visible ? dmBar.item.implicitHeight : 0
    height: implicitHeight

    VoiceCallModel {
        id: call
    }
    DmCallModel {
        id: dmCall
    }

    FirstUseLoader {
        id: voice
        width: parent.width
        wanted: call.active
        source: "qrc:/CorvidHall/VoiceWidgets/VoiceBar.qml"
    }
    FirstUseLoader {
        id: dmBar
        width: parent.width
        wanted: dmCall.active && !call.active
        visible: !call.active
        source: "qrc:/CorvidHall/Calls/DmVoiceBar.qml"
    }
}
