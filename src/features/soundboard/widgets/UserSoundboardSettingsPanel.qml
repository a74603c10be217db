import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.SoundboardWidgets

// The soundboard category of the user's settings, in one scrolling list: the own sounds, the
// soundboard preferences, the account-wide and the per-server join sounds, and for the selected
// server its automatic triggers and keyboard shortcuts. Built anew for every selected server.
Item {
    id: panel
    objectName: "userSoundboardSettings"

    // The selected server; "" when none.
    property string serverId: ""

    UserSoundboardSettingsModel {
        id: board
        serverId: panel.serverId
        Component.onCompleted: load()
    }

    function reload() {
        if (board)
            board.load()
    }

    function pickOwnSound(markedId, onChoice) {
        Ui.showAppModalBottomSheet(null, Qt.resolvedUrl("SoundPickerSheet.qml"),
                                   { sounds: board.mySoundChoices(), markedId: markedId || "" },
                                   { isScrollControlled: true })
            .then(function(choice) {
                if (choice && board)
                    onChoice(choice.soundId)
            })
    }

    BusyIndicator {
        objectName: "soundboardSettingsLoading"
        anchors.centerIn: parent
        running: board.loading
        visible: running
        palette.dark: Theme.primary
    }

    EmptyState {
        objectName: "soundboardSettingsFailed"
        anchors.fill: parent
        visible: !board.loading && board.loadError.length > 0
        codePoint: Icons.alertCircle
        title: qsTr("Failed to load settings")
        subtitle: board.loadError
    }

    Flickable {
        anchors.fill: parent
        visible: !board.loading && board.loadError.length === 0
        contentHeight: body.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 10

            Label {
                objectName: "soundboardSaveError"
                visible: board.saveError.length > 0
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: board.saveError
                color: "#ED4245"
                font.pixelSize: 12
            }

            // ---- own sounds ----
            RowLayout {
                Layout.fillWidth: true
                SectionTitle { Layout.fillWidth: true; text: qsTr("My Sounds") }
                AppTextButton {
                    objectName: "addMySound"
                    text: "+ " + qsTr("Add Sound")
                    onClicked: SoundboardDialogs.showSoundUploadSheet("user", "", 0).then(panel.reload)
                }
            }
            SettingsCard {
                visible: board.mySounds.count > 0
                Repeater {
                    model: board.mySounds
                    delegate: RowItem {
                        required property int index
                        required property string soundId
                        required property string name
                        required property string emoji
                        required property bool isVideo
                        objectName: "mySound_" + soundId
                        divided: index > 0
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 8
                            spacing: 10
                            Emoji { text: emoji }
                            Label {
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: name
                                color: Theme.text
                            }
                            Icon {
                                visible: isVideo
                                codePoint: Icons.video
                                size: 14
                                color: Theme.muted
                                HoverHandler { id: videoHover }
                                ToolTip.visible: videoHover.hovered
                                ToolTip.text: qsTr("Video clip")
                            }
                            AppIconButton {
                                codePoint: Icons.play
                                toolTip: qsTr("Preview (local only)")
                                onClicked: board.preview(soundId)
                            }
                            AppIconButton {
                                codePoint: Icons.pencil
                                toolTip: qsTr("Edit Sound")
                                onClicked: SoundboardDialogs.showSoundEditDialog(board.mySound(soundId), "", panel.reload)
                            }
                            AppIconButton {
                                objectName: "deleteMySound"
                                codePoint: Icons.trash2
                                iconColor: "#ED4245"
                                toolTip: qsTr("Delete Sound")
                                onClicked: Ui.showAppDialog(Qt.resolvedUrl("SoundDeleteDialog.qml")).then(function(ok) {
                                    if (ok === true && board)
                                        board.deleteMySound(soundId)
                                })
                            }
                        }
                    }
                }
            }

            // ---- preferences ----
            SectionTitle { Layout.topMargin: 8; text: qsTr("Global Preferences") }
            SettingsCard {
                SwitchLine {
                    objectName: "receiveAnimations"
                    title: qsTr("Receive super animations")
                    value: board.receiveAnimations
                    onToggled: on => board.setReceiveAnimations(on)
                }
                Divider {}
                SwitchLine {
                    objectName: "showVideos"
                    title: qsTr("Show soundboard videos")
                    subtitle: qsTr("When off, video soundboard clips play as audio only (no picture-in-picture). Also honors your system's reduced-motion setting.")
                    value: board.videosEnabled
                    onToggled: on => board.setVideosEnabled(on)
                }
                Divider {}
                DropdownLine {
                    title: qsTr("Position")
                    value: board.pipPosition
                    items: [
                        { value: "topLeft", text: qsTr("Top left") },
                        { value: "topRight", text: qsTr("Top right") },
                        { value: "bottomLeft", text: qsTr("Bottom left") },
                        { value: "bottomRight", text: qsTr("Bottom right") },
                        { value: "overlay", text: qsTr("Overlay (over speaker)") }
                    ]
                    onChosen: v => board.setPipPosition(v)
                }
                Divider {}
                DropdownLine {
                    title: qsTr("PIP size")
                    value: board.pipSize
                    items: [
                        { value: "small", text: qsTr("Small") },
                        { value: "medium", text: qsTr("Medium") },
                        { value: "large", text: qsTr("Large") }
                    ]
                    onChosen: v => board.setPipSize(v)
                }
            }

            // ---- join sounds ----
            SectionTitle { Layout.topMargin: 8; text: qsTr("Global Join Sound") }
            SettingsCard {
                SwitchLine {
                    objectName: "globalJoinSound"
                    title: qsTr("Play a join sound")
                    value: board.globalEnabled
                    onToggled: on => board.setGlobalEnabled(on)
                }
                Divider {}
                PickerLine {
                    objectName: "globalEntrancePicker"
                    title: qsTr("Entrance sound")
                    valueText: board.globalSoundText.length > 0 ? board.globalSoundText : qsTr("None")
                    onClicked: panel.pickOwnSound(board.globalSoundId, function(id) { board.setGlobalSound(id) })
                }
            }

            SectionTitle { Layout.topMargin: 8; text: qsTr("Per-Server Join Sound") }
            SettingsCard {
                Label {
                    visible: board.servers.count === 0
                    width: parent.width
                    padding: 16
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: qsTr("Join a community to set a per-server join sound.")
                    color: Theme.muted
                }
                Repeater {
                    model: board.servers
                    delegate: RowItem {
                        id: serverRow
                        required property int index
                        required property string serverId
                        required property string name
                        required property string iconThumbUrl
                        required property string iconHash
                        required property string valueText
                        required property bool custom
                        objectName: "serverEntrance_" + serverId
                        divided: index > 0
                        onClicked: SoundboardDialogs.showSoundboardPicker(
                                       board.serverEntranceSoundId(serverId),
                                       function(sound) { if (board && sound) board.setServerSound(serverRow.serverId, sound.soundId) },
                                       function() { if (board) board.resetServerSound(serverRow.serverId) },
                                       serverId)
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            spacing: 12
                            ServerAvatar {
                                size: 28
                                server: ({ serverId: serverRow.serverId, name: serverRow.name,
                                           iconThumbUrl: serverRow.iconThumbUrl, iconHash: serverRow.iconHash })
                            }
                            Label {
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                                text: serverRow.name
                                color: Theme.text
                            }
                            Label {
                                objectName: "serverEntranceValue"
                                Layout.maximumWidth: 200
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: serverRow.valueText
                                color: serverRow.custom ? Theme.primary : Theme.muted
                            }
                        }
                    }
                }
            }

            // ---- the selected server's triggers and shortcuts ----
            SettingsCard {
                visible: panel.serverId.length === 0
                Label {
                    objectName: "openServerHint"
                    width: parent.width
                    padding: 16
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: qsTr("Open a server to set auto-triggers and hotkeys.")
                    color: Theme.muted
                }
            }

            SectionTitle { visible: panel.serverId.length > 0; Layout.topMargin: 8; text: qsTr("Auto-triggers") }
            SettingsCard {
                visible: panel.serverId.length > 0
                Repeater {
                    model: board.triggers
                    delegate: RowItem {
                        id: triggerRow
                        required property int index
                        required property string trigger
                        required property string label
                        required property string soundText
                        required property bool enabled
                        objectName: "trigger_" + trigger
                        divided: index > 0
                        onClicked: panel.pickOwnSound(board.triggerSoundId(trigger),
                                                      function(id) { board.setTriggerSound(triggerRow.trigger, id) })
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 8
                            Column {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    text: triggerRow.label
                                    color: Theme.text
                                }
                                Label {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    text: triggerRow.soundText
                                    color: Theme.muted
                                    font.pixelSize: 12
                                }
                            }
                            AppSwitch {
                                objectName: "triggerSwitch"
                                value: triggerRow.enabled
                                onChangeRequested: v => board.setTriggerEnabled(triggerRow.trigger, v)
                            }
                        }
                    }
                }
            }

            SectionTitle {
                visible: panel.serverId.length > 0 && board.hotkeys.count > 0
                Layout.topMargin: 8
                text: qsTr("Keyboard shortcuts")
            }
            SettingsCard {
                visible: panel.serverId.length > 0 && board.hotkeys.count > 0
                Repeater {
                    model: board.hotkeys
                    delegate: RowItem {
                        id: hotkeyRow
                        required property string soundId
                        required property string name
                        required property string emoji
                        required property string label
                        required property var binding
                        objectName: "hotkey_" + soundId
                        onClicked: SoundboardDialogs.showKeyCaptureDialog(
                                       name, binding,
                                       function(b) { if (board) board.assignHotkey(hotkeyRow.soundId, b) },
                                       function() { if (board) board.clearHotkey(hotkeyRow.soundId) })
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 8
                            spacing: 10
                            Emoji { text: hotkeyRow.emoji }
                            Label {
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: hotkeyRow.name
                                color: Theme.text
                            }
                            Label {
                                objectName: "hotkeyLabel"
                                textFormat: Text.PlainText
                                text: hotkeyRow.label.length > 0 ? hotkeyRow.label : qsTr("Not set")
                                color: hotkeyRow.label.length > 0 ? Theme.primary : Theme.muted
                                font.weight: hotkeyRow.label.length > 0 ? Font.DemiBold : Font.Normal
                            }
                            AppIconButton {
                                objectName: "clearHotkey"
                                visible: hotkeyRow.label.length > 0
                                codePoint: Icons.x
                                toolTip: qsTr("Clear")
                                onClicked: board.clearHotkey(hotkeyRow.soundId)
                            }
                        }
                    }
                }
            }
        }
    }

    component SectionTitle: Label {
        textFormat: Text.PlainText
        font.capitalization: Font.AllUppercase
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.muted
    }
    component Emoji: Label {
        textFormat: Text.PlainText
        font.family: Theme.emojiFontFamily
        font.pixelSize: 22
    }
    component SettingsCard: AppCard {
        default property alias rows: column.data
        Layout.fillWidth: true
        Column {
            id: column
            width: parent.width
        }
    }
    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: Theme.dividerColor
    }
    component RowItem: ItemDelegate {
        property bool divided: false
        width: parent ? parent.width : 0
        height: 52
        Rectangle {
            visible: parent.divided
            width: parent.width
            height: 1
            color: Theme.dividerColor
        }
    }
    component SwitchLine: ItemDelegate {
        id: line
        property string title
        property string subtitle
        property bool value
        signal toggled(bool on)
        width: parent ? parent.width : 0
        onClicked: toggled(!value)
        contentItem: RowLayout {
            Column {
                Layout.fillWidth: true
                spacing: 2
                Label { width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: line.title; color: Theme.text }
                Label {
                    visible: line.subtitle.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: line.subtitle
                    color: Theme.muted
                    font.pixelSize: 12
                }
            }
            AppSwitch { value: line.value; onChangeRequested: v => line.toggled(v) }
        }
    }
    component DropdownLine: ItemDelegate {
        id: drop
        property string title
        property var value
        property var items: []
        signal chosen(var value)
        width: parent ? parent.width : 0
        contentItem: RowLayout {
            Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: drop.title; color: Theme.text }
            AppDropdown {
                Layout.preferredWidth: 220
                value: drop.value
                items: drop.items
                handler: function(v) { if (v !== undefined && v !== null) drop.chosen(v) }
            }
        }
    }
    component PickerLine: ItemDelegate {
        id: picker
        property string title
        property string valueText
        width: parent ? parent.width : 0
        contentItem: RowLayout {
            Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: picker.title; color: Theme.text }
            Label { textFormat: Text.PlainText; text: picker.valueText; color: Theme.muted; elide: Text.ElideRight; Layout.maximumWidth: 240 }
            Icon { codePoint: Icons.chevronRight; size: 16; color: Theme.muted }
        }
    }
}
