import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Settings

// The soundboard category: the preferences that apply on every server.
Column {
    id: panel
    objectName: "soundboardPreferencesPanel"
    width: parent ? parent.width : implicitWidth
    spacing: 12

    SoundboardPreferencesModel {
        id: prefs
    }

    SectionHeading { text: qsTr("Global Preferences") }

    Rectangle {
        width: parent.width
        height: receive.implicitHeight
        radius: Theme.brMd
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.border
        SwitchRow {
            id: receive
            objectName: "receiveAnimationsSwitch"
            title: qsTr("Receive super animations")
            value: prefs.receiveAnimations
            onChangeRequested: function(value) { prefs.setReceiveAnimations(value) }
        }
    }
}
