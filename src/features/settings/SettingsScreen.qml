import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Settings
import CorvidHall.SoundboardWidgets

// The user's own settings: nine categories in the settings shell, from the account to the
// speaker overlay, with the about, update and sign-out entries under the rail. The page of
// "/settings" and the content of the "User Settings" overlay; every new one starts at "account".
// While nobody is signed in it shows only a progress indicator.
Item {
    id: screen
    objectName: "settingsScreen"

    property string selectedId: "account"
    // The fields of the account panel live as long as the screen, across category changes.
    property string displayNameText: account.initialDisplayName
    property string currentPasswordText
    property string newPasswordText
    property string confirmPasswordText
    // Shown in the settings overlay (which the update check and the sign-out close).
    property bool inOverlay: false
    // The overlay's title, in the language of the moment.
    readonly property string overlayTitle: qsTr("User Settings")

    readonly property AccountSettingsModel account: accountModel

    readonly property var categories: [
        { id: "account", icon: Icons.user, label: qsTr("Account") },
        { id: "voiceAudio", icon: Icons.headset, label: qsTr("Voice & Audio") },
        { id: "notifications", icon: Icons.bell, label: qsTr("Notifications") },
        { id: "languageRegion", icon: Icons.globe, label: qsTr("Language & Region") },
        { id: "security", icon: Icons.shield, label: qsTr("Security") },
        { id: "dataRights", icon: Icons.download, label: qsTr("Your data") },
        { id: "privacy", icon: Icons.lock, label: qsTr("Privacy") },
        { id: "soundboard", icon: Icons.eighthNote, label: qsTr("Soundboard") },
        { id: "overlay", icon: Icons.layers3, label: qsTr("Speaker overlay") }
    ]

    Component.onCompleted: {
        const route = ViewRoute.result()
        inOverlay = route !== null && route.kind === "settings"
    }

    AccountSettingsModel {
        id: accountModel
        onPasswordChanged: {
            screen.currentPasswordText = ""
            screen.newPasswordText = ""
            screen.confirmPasswordText = ""
        }
        onLoggedOut: {
            if (screen.inOverlay)
                ViewRoute.close()
        }
    }

    BusyIndicator {
        objectName: "settingsProgress"
        anchors.centerIn: parent
        visible: !accountModel.signedIn
        running: visible
    }

    SettingsShell {
        anchors.fill: parent
        visible: accountModel.signedIn
        categories: screen.categories
        selectedId: screen.selectedId
        onSelect: function(id) { screen.selectedId = id }
        panelBuilder: function(id) {
            if (id === "soundboard")
                return soundboardPanel
            if (id === "overlay")
                return overlayPanel
            if (id === "dataRights")
                return dataRightsPanel
            return scrollingPanel
        }
        footer: railFooter
    }

    Component {
        id: soundboardPanel
        SoundboardSettingsCategory {}
    }
    Component {
        id: overlayPanel
        OverlayPanel {}
    }
    Component {
        id: dataRightsPanel
        DataRightsScreen {}
    }

    // Every other category: its sections in a column that scrolls, inset by 24.
    Component {
        id: scrollingPanel
        Flickable {
            id: flick
            objectName: "settingsScrollingPanel"
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Loader {
                id: sections
                x: 24
                y: 24
                width: flick.width - 48
                sourceComponent: {
                    switch (screen.selectedId) {
                    case "account": return accountSection
                    case "security": return securitySection
                    case "voiceAudio": return voiceSection
                    case "notifications": return notificationsSection
                    case "languageRegion": return regionSection
                    case "privacy": return privacySection
                    default: return null
                    }
                }
            }
        }
    }

    Component {
        id: accountSection
        AccountPanel { host: screen }
    }
    Component {
        id: securitySection
        Column {
            objectName: "securitySection"
            spacing: 16
            SectionHeading { text: qsTr("Security") }
            ItemDelegate {
                objectName: "sessionsEntry"
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                background: Rectangle {
                    color: parent.hovered ? Theme.surfaceRaised : Theme.cardColor
                    radius: Theme.brMd
                }
                onClicked: Ui.pushFullscreenModal(Qt.resolvedUrl("SessionsScreen.qml"))
                contentItem: RowLayout {
                    spacing: 16
                    Icon { codePoint: Icons.monitorSmartphone; size: 22; color: Theme.primary }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Label { text: qsTr("Sessions"); font: Theme.bodyLarge.font; color: Theme.text }
                        Label {
                            width: parent.width
                            text: qsTr("Manage active sessions on your devices")
                            font: Theme.bodySmall.font
                            color: Theme.bodySmall.color
                            wrapMode: Text.Wrap
                        }
                    }
                    Icon { codePoint: Icons.chevronRight; size: 18 }
                }
            }
        }
    }
    Component {
        id: voiceSection
        VoiceAudioPanel {}
    }
    Component {
        id: notificationsSection
        NotificationsPanel {}
    }
    Component {
        id: regionSection
        LanguageRegionPanel {}
    }
    Component {
        id: privacySection
        PrivacyPanel {}
    }

    // Under the rail: about, the update check (not in a sandboxed package) and sign-out.
    Component {
        id: railFooter
        Column {
            id: footerColumn
            property bool extended: true
            bottomPadding: 12
            topPadding: 8

            component FooterEntry: ItemDelegate {
                id: entry
                property int codePoint
                property color tone: Theme.textSmall
                x: 8
                width: footerColumn.width - 16
                height: 40
                Accessible.name: text
                background: Rectangle {
                    radius: Theme.brSm
                    color: entry.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                }
                contentItem: Item {
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: footerColumn.extended ? 12 : (parent.width - width) / 2
                        spacing: 12
                        Icon { anchors.verticalCenter: parent.verticalCenter; codePoint: entry.codePoint; size: 18; color: entry.tone }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: footerColumn.extended
                            textFormat: Text.PlainText
                            text: entry.text
                            font: Theme.bodyMedium.font
                            color: entry.tone
                        }
                    }
                }
            }

            Rectangle { x: 8; width: parent.width - 16; height: 1; color: Theme.border }
            Item { width: 1; height: 8 }
            FooterEntry {
                objectName: "aboutEntry"
                codePoint: Icons.info
                text: qsTr("About CorvidHall")
                onClicked: Ui.showAppDialog(aboutDialog, { version: accountModel.aboutVersion() })
            }
            FooterEntry {
                objectName: "updateEntry"
                visible: accountModel.updateCheckOffered
                codePoint: Icons.arrowDownToLine
                text: qsTr("Check for updates")
                onClicked: {
                    // The overlay gives way to the snack bars; the settings page stays.
                    if (screen.inOverlay)
                        ViewRoute.close()
                    accountModel.checkForUpdates()
                }
            }
            FooterEntry {
                objectName: "logoutEntry"
                codePoint: Icons.logOut
                tone: Theme.error
                text: qsTr("Logout")
                onClicked: accountModel.logout()
            }
        }
    }

    Component {
        id: aboutDialog
        AppDialog {
            id: about
            property string version
            objectName: "aboutDialog"
            title: "CorvidHall"
            Column {
                width: 320
                spacing: 8
                Label { textFormat: Text.PlainText; objectName: "aboutVersion"; text: about.version; font: Theme.bodyMedium.font; color: Theme.text }
                Label {
                    width: parent.width
                    text: qsTr("© CorvidHall. All rights reserved.")
                    font: Theme.bodySmall.font
                    color: Theme.bodySmall.color
                    wrapMode: Text.Wrap
                }
            }
            actions: [
                AppTextButton { text: qsTr("Close"); onClicked: ViewRoute.close() }
            ]
        }
    }
}
