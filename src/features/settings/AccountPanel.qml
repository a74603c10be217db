import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Settings

// The "account" category: the avatar (a click picks, crops and uploads a new one), the display
// name and handle with "Save Changes", and the password change with its strength meter. Its
// texts are English in both languages; the typed values live in the settings screen.
Column {
    id: panel
    objectName: "accountPanel"

    property Item host
    readonly property AccountSettingsModel model: host.account
    readonly property var strength: model.passwordStrength(host.newPasswordText)
    readonly property color strengthColor: strength.level === 0 ? Theme.error : strength.level === 1 ? "#FFB74D" : Theme.success

    spacing: 16

    SectionHeading { text: qsTr("My Account") }

    Item {
        width: parent.width
        height: 96
        AbstractButton {
            id: avatarButton
            objectName: "avatarButton"
            anchors.centerIn: parent
            width: 96
            height: 96
            hoverEnabled: true
            Accessible.name: qsTr("Change Avatar")
            onClicked: {
                if (panel.model.uploadingAvatar)
                    return
                ImagePicking.showImagePickerAndCrop(panel, function(bytes) { panel.model.uploadAvatar(bytes) }, qsTr("Change Avatar"))
            }
            UserAvatar {
                anchors.fill: parent
                user: panel.model.user
                size: 96
            }
            // The upload: a dark disc with its progress.
            Rectangle {
                objectName: "avatarUploadCover"
                anchors.fill: parent
                radius: width / 2
                color: "#80000000"
                visible: panel.model.uploadingAvatar
                BusyIndicator {
                    objectName: "avatarUploadIndeterminate"
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    visible: panel.model.bytesTotal < 1
                    running: visible
                }
                ProgressRing {
                    objectName: "avatarUploadProgress"
                    anchors.centerIn: parent
                    visible: panel.model.bytesTotal >= 1
                    value: panel.model.bytesTotal >= 1 ? panel.model.bytesSent / panel.model.bytesTotal : 0
                }
            }
            Rectangle {
                objectName: "avatarBadge"
                visible: !panel.model.uploadingAvatar
                width: 30
                height: 30
                radius: 15
                anchors { right: parent.right; bottom: parent.bottom }
                color: Theme.primary
                border.width: 3
                border.color: Theme.surface
                Icon { anchors.centerIn: parent; codePoint: Icons.camera; size: 14; color: "white" }
            }
        }
    }

    Column {
        width: parent.width
        spacing: 6
        FieldLabel { text: qsTr("Display Name") }
        AppTextField {
            objectName: "displayNameField"
            width: parent.width
            placeholderText: qsTr("Enter your display name")
            text: panel.host.displayNameText
            onTextEdited: panel.host.displayNameText = text
            onAccepted: panel.model.saveProfile(text)
        }
    }

    Column {
        width: parent.width
        spacing: 6
        FieldLabel { text: qsTr("Handle") }
        Label {
            objectName: "handleText"
            textFormat: Text.PlainText
            text: "@" + panel.model.handle
            font: Theme.bodyLarge.font
            color: Theme.textSmall
        }
    }

    NoticeBox { objectName: "profileError"; text: panel.model.profileError }

    AppButton {
        objectName: "saveProfileButton"
        width: parent.width
        text: panel.model.savingProfile ? "" : qsTr("Save Changes")
        enabled: !panel.model.savingProfile
        onClicked: panel.model.saveProfile(panel.host.displayNameText)
        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: panel.model.savingProfile; running: visible }
    }

    Rectangle { width: parent.width; height: 1; color: Theme.border }

    SectionHeading { text: qsTr("Change Password") }

    PasswordField {
        objectName: "currentPasswordField"
        label: qsTr("Current Password")
        hint: qsTr("Enter current password")
        text: panel.host.currentPasswordText
        onEdited: function(value) { panel.host.currentPasswordText = value }
    }

    Column {
        width: parent.width
        spacing: 6
        PasswordField {
            objectName: "newPasswordField"
            label: qsTr("New Password")
            hint: qsTr("Enter new password")
            text: panel.host.newPasswordText
            onEdited: function(value) { panel.host.newPasswordText = value }
        }
        // The meter only informs.
        Column {
            objectName: "strengthMeter"
            width: parent.width
            spacing: 4
            visible: panel.host.newPasswordText.length > 0
            Rectangle {
                width: parent.width
                height: 4
                radius: 2
                color: Theme.border
                Rectangle {
                    objectName: "strengthBar"
                    width: parent.width * panel.strength.score
                    height: parent.height
                    radius: 2
                    color: panel.strengthColor
                }
            }
            Label {
                objectName: "strengthLevel"
                textFormat: Text.PlainText
                text: panel.strength.name
                color: panel.strengthColor
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }

    PasswordField {
        objectName: "confirmPasswordField"
        label: qsTr("Confirm New Password")
        hint: qsTr("Re-enter new password")
        text: panel.host.confirmPasswordText
        error: panel.host.confirmPasswordText.length > 0 && panel.host.confirmPasswordText !== panel.host.newPasswordText
               ? qsTr("Passwords do not match") : ""
        onEdited: function(value) { panel.host.confirmPasswordText = value }
    }

    NoticeBox { objectName: "passwordError"; text: panel.model.passwordError }
    NoticeBox { objectName: "passwordSuccess"; text: panel.model.passwordSuccess; success: true }

    AppButton {
        objectName: "changePasswordButton"
        width: parent.width
        text: panel.model.changingPassword ? "" : qsTr("Change Password")
        enabled: !panel.model.changingPassword
        onClicked: panel.model.changePassword(panel.host.currentPasswordText, panel.host.newPasswordText,
                                              panel.host.confirmPasswordText)
        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: panel.model.changingPassword; running: visible }
    }
}
