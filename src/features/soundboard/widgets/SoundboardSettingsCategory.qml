import QtQuick
import CorvidHall.SoundboardWidgets

// The soundboard category of the user's settings: the panel for the selected server, made anew
// (and loaded again) whenever another server is selected.
Item {
    id: category
    objectName: "soundboardSettingsCategory"

    SelectedServerId { id: selected }

    Loader {
        id: loader
        anchors.fill: parent
        property string key: ""
        function rebuild() {
            key = selected.serverId.length > 0 ? selected.serverId : "global"
            sourceComponent = null
            sourceComponent = panelComponent
        }
        Component.onCompleted: rebuild()
        Connections {
            target: selected
            function onServerIdChanged() { loader.rebuild() }
        }
    }

    Component {
        id: panelComponent
        UserSoundboardSettingsPanel { serverId: selected.serverId }
    }
}
