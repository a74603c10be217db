import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// The per-server profile, shown in the settings overlay: the profile tab (name and avatar on
// this server) and the server's whisper groups.
Item {
    id: modal
    objectName: "serverProfileDialog"

    property string serverId
    property string selected: "profile"

    implicitWidth: 760
    implicitHeight: 520

    Column {
        id: nav
        width: 200
        padding: 12
        spacing: 4
        Repeater {
            model: [
                { id: "profile", label: qsTr("Profile"), icon: Icons.user },
                { id: "whisper", label: qsTr("Whisper"), icon: Icons.headset }
            ]
            ItemDelegate {
                required property var modelData
                objectName: "profileCategory_" + modelData.id
                width: 176
                height: 40
                highlighted: modal.selected === modelData.id
                background: Rectangle {
                    radius: Theme.brSm
                    color: parent.highlighted ? Theme.selection : parent.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                }
                contentItem: Row {
                    spacing: 10
                    Icon { anchors.verticalCenter: parent.verticalCenter; codePoint: parent.parent.modelData.icon; size: 18; color: Theme.text }
                    Label { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: parent.parent.modelData.label; color: Theme.text }
                }
                onClicked: modal.selected = modelData.id
            }
        }
    }

    Loader {
        anchors.left: nav.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        sourceComponent: modal.selected === "whisper" ? whisperTab : profileTab
    }

    // The whisper groups come with voice (loaded by address: this feature does not link voice);
    // should the panel be missing the tab says so rather than staying blank.
    Component {
        id: whisperTab
        Loader {
            id: whisperPanel
            source: "qrc:/CorvidHall/VoiceWhisper/WhisperGroupsPanel.qml"
            onLoaded: item.serverId = modal.serverId
            EmptyState {
                objectName: "whisperPlaceholder"
                anchors.fill: parent
                visible: whisperPanel.status === Loader.Error
                codePoint: Icons.headset
                title: qsTr("Whisper")
                subtitle: qsTr("These settings arrive in a later version")
            }
        }
    }

    Component {
        id: profileTab
        Item {
            id: tab
            ServerProfileModel {
                id: profile
                serverId: modal.serverId
                onResetDone: nameField.text = ""
            }
            // Centred in the page, with at least 24 px on either side when narrow.
            Column {
                objectName: "serverProfileColumn"
                x: Math.round((tab.width - width) / 2)
                y: 24
                width: Math.max(0, Math.min(420, tab.width - 48))
                spacing: 12

                Item {
                    width: parent.width
                    height: 80
                    MemberAvatar {
                        id: avatar
                        anchors.horizontalCenter: parent.horizontalCenter
                        serverId: modal.serverId
                        userId: profile.userId
                        size: 80
                        showPresence: true
                    }
                    // Over the presence dot's corner, covering it whole rather than leaving a rim.
                    RoundButton {
                        objectName: "uploadAvatarButton"
                        x: avatar.x + avatar.width - width + 2
                        y: avatar.height - height + 2
                        width: 30
                        height: 30
                        // Material's insets would draw the circle smaller than the dot it covers.
                        topInset: 0
                        bottomInset: 0
                        leftInset: 0
                        rightInset: 0
                        padding: 0
                        enabled: !profile.busy
                        background: Rectangle { radius: 15; color: "#7C4DFF" }
                        contentItem: Icon { codePoint: Icons.camera; size: 16; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        onClicked: ImagePicking.showImagePickerAndCrop(tab, function(bytes) {
                            if (tab)
                                profile.uploadAvatar(bytes)
                        }, qsTr("Server Avatar"))
                    }
                }
                Label { text: qsTr("Display name on this server"); color: Theme.muted }
                AppTextField {
                    id: nameField
                    objectName: "serverNameField"
                    width: parent.width
                    enabled: !profile.busy
                    placeholderText: profile.nameHint
                    Component.onCompleted: text = profile.currentName
                }
                Item {
                    width: parent.width
                    height: 40
                    AppTextButton {
                        objectName: "resetToGlobalButton"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: !profile.busy
                        text: qsTr("Reset to global")
                        onClicked: profile.resetToGlobal()
                    }
                    AppButton {
                        objectName: "saveProfileButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: !profile.busy
                        color: profile.saved ? "#00E676" : "#7C4DFF"
                        text: profile.busy ? "" : profile.saved ? "✓ Saved" : qsTr("Save")
                        onClicked: profile.save(nameField.text)
                        BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; running: profile.busy; visible: running }
                    }
                }
                Label {
                    objectName: "profileStatus"
                    visible: profile.status.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: profile.status
                    color: Theme.muted
                    font.pixelSize: 12
                }
            }
        }
    }
}
