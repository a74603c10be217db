import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Settings

// The "languageRegion" category: the language and the display time zone. Both apply at once.
Column {
    id: panel
    objectName: "languageRegionPanel"

    spacing: 16

    RegionSettingsModel { id: region }

    component SelectorBox: Rectangle {
        id: box
        property int codePoint
        property string text
        default property alias control: slot.data
        width: parent ? parent.width : implicitWidth
        height: 64
        radius: Theme.brMd
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.border
        RowLayout {
            anchors { fill: parent; leftMargin: 16; rightMargin: 8 }
            spacing: 12
            Icon { codePoint: box.codePoint; size: 20; color: Theme.primary }
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: box.text
                font: Theme.bodyMedium.font
                color: Theme.text
                elide: Text.ElideRight
            }
            Item {
                id: slot
                Layout.preferredWidth: Math.min(280, box.width * 0.5)
                Layout.fillHeight: true
            }
        }
    }

    SectionHeading { text: qsTr("Language") }
    SelectorBox {
        codePoint: Icons.globe
        text: qsTr("Choose your preferred language")
        AppDropdown {
            objectName: "languageDropdown"
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            // A chosen language the client has no texts for shows the language it runs in.
            value: region.language.length > 0 ? region.language : Qt.uiLanguage
            items: region.languages
            menuColor: Theme.surfaceRaised
            handler: function(code) { region.setLanguage(code) }
        }
    }

    SectionHeading { text: qsTr("Timezone") }
    SelectorBox {
        codePoint: Icons.clock
        text: qsTr("Choose your preferred timezone")
        AppDropdown {
            objectName: "timezoneDropdown"
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            value: region.timezone
            // A stored zone outside the table shows in the device's zone, as the hint says.
            hint: qsTr("Device default")
            items: [{ value: "", text: qsTr("Device default") }].concat(region.timezones)
            menuColor: Theme.surfaceRaised
            handler: function(id) { region.setTimezone(id) }
        }
    }
}
