import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Settings

// The "notifications" category: one rounded box of switches, then the message sound (while
// message sounds are on) and the ringtone. Picking a sound plays it once; leaving the panel
// ends the preview.
Column {
    id: panel
    objectName: "notificationsPanel"

    spacing: 16

    NotificationSettingsModel { id: settings }

    // English in both languages.
    SectionHeading { text: qsTr("Notifications") }

    Rectangle {
        width: parent.width
        height: switches.implicitHeight
        radius: Theme.brMd
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.border

        Column {
            id: switches
            width: parent.width
            topPadding: 4
            bottomPadding: 4
            Repeater {
                model: [
                    { key: "soundEnabled", title: qsTr("Message sounds"),
                      subtitle: qsTr("Play a sound when you receive a direct message") },
                    { key: "backgroundServiceEnabled", title: qsTr("Background notifications"),
                      subtitle: qsTr("Keep receiving notifications when the app is closed. Uses a little more battery.") },
                    { key: "messagePreview", title: qsTr("Show message preview"),
                      subtitle: qsTr("Show sender and message text. Off shows only \"New message\".") },
                    { key: "categoryMentions", title: qsTr("Mentions"), subtitle: "" },
                    { key: "categoryDms", title: qsTr("Direct messages"), subtitle: "" },
                    { key: "categoryFriends", title: qsTr("Friend requests"), subtitle: "" },
                    { key: "rarityRevealSoundEnabled", title: qsTr("Emoji roll reveal sound"),
                      subtitle: qsTr("Play sounds when an emoji roll result is revealed") },
                    { key: "rarityEffects", title: qsTr("Emoji rarity effects"),
                      subtitle: qsTr("When off, your messages use base emoji and no rarity animations appear for you or others.") },
                    { key: "linkPreviews", title: qsTr("Link previews"),
                      subtitle: qsTr("Show a preview card for links you and others post in chat and DMs.") }
                ]
                SwitchRow {
                    required property var modelData
                    objectName: "switch_" + modelData.key
                    title: modelData.title
                    subtitle: modelData.subtitle
                    value: settings[modelData.key]
                    onChangeRequested: function(value) { settings.setSwitch(modelData.key, value) }
                }
            }
        }
    }

    Column {
        objectName: "notif_sound_choice_list"
        width: parent.width
        spacing: 4
        visible: settings.soundEnabled
        Label {
            text: qsTr("SOUND")
            font: Theme.labelMedium.font
            color: Theme.labelMedium.color
        }
        SoundChoiceList {
            sounds: settings.messageSounds
            onPicked: function(name) { settings.pickSound(name, false) }
        }
    }

    Column {
        width: parent.width
        spacing: 4
        Label { text: qsTr("Call ringtone"); font: Theme.bodyLarge.font; color: Theme.text }
        Label {
            text: qsTr("Sound played for incoming calls")
            font: Theme.bodySmall.font
            color: Theme.bodySmall.color
        }
        SoundChoiceList {
            objectName: "ringtone_sound_choice_list"
            sounds: settings.ringtones
            onPicked: function(name) { settings.pickSound(name, true) }
        }
    }
}
