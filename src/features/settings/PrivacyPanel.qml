import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Settings

// The "privacy" category: who may message the user and add them to groups (saved on the
// service, each pick on its own; the dropdowns show the saved values), and the consent to send
// diagnostic reports.
Column {
    id: panel
    objectName: "privacyPanel"

    spacing: 16

    PrivacySettingsModel { id: privacy }

    readonly property var choices: [
        { value: "everyone", text: qsTr("Everyone") },
        { value: "mutual", text: qsTr("Mutual friends") },
        { value: "friends", text: qsTr("Friends only") }
    ]

    SectionHeading { text: qsTr("Privacy") }

    Column {
        width: parent.width
        spacing: 8
        Label { text: qsTr("Who can message me"); font: Theme.bodyMedium.font; color: Theme.text }
        AppDropdown {
            objectName: "dmPrivacyDropdown"
            width: parent.width
            value: privacy.dmPrivacy
            items: panel.choices
            menuColor: Theme.surfaceRaised
            handler: privacy.saving ? null : function(v) { privacy.setDmPrivacy(v) }
            background: Rectangle { color: Theme.inputFillColor; radius: Theme.brSm }
        }
        Label { text: qsTr("Who can add me to groups"); font: Theme.bodyMedium.font; color: Theme.text }
        AppDropdown {
            objectName: "groupPrivacyDropdown"
            width: parent.width
            value: privacy.groupAddPrivacy
            items: panel.choices
            menuColor: Theme.surfaceRaised
            handler: privacy.saving ? null : function(v) { privacy.setGroupAddPrivacy(v) }
            background: Rectangle { color: Theme.inputFillColor; radius: Theme.brSm }
        }
        ProgressBar {
            objectName: "privacySaving"
            width: parent.width
            visible: privacy.saving
            indeterminate: true
            Material.accent: Theme.primary
        }
        Label {
            objectName: "privacyError"
            width: parent.width
            visible: privacy.error.length > 0
            textFormat: Text.PlainText
            text: privacy.error
            color: Theme.error
            font: Theme.bodySmall.font
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        width: parent.width
        height: consent.implicitHeight
        radius: Theme.brMd
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.border
        SwitchRow {
            id: consent
            objectName: "diagnosticsConsentSwitch"
            title: qsTr("Send diagnostic reports")
            subtitle: qsTr("Automatically send crash and error reports (no message content) to help us fix problems. Stored in the EU.")
            value: privacy.diagnosticsConsent
            onChangeRequested: function(value) { privacy.setDiagnosticsConsent(value) }
        }
    }
}
