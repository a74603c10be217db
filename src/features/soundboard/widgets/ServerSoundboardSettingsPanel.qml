import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.SoundboardWidgets

// The soundboard tab of a server's settings: its switches and limits, and the server's sounds
// with preview, edit and delete, and a way to add one.
Item {
    id: panel
    objectName: "serverSoundboardSettings"

    property string serverId

    ServerSoundboardSettingsModel {
        id: settings
        serverId: panel.serverId
    }

    Label {
        id: header
        x: 24
        y: 20
        textFormat: Text.PlainText
        text: qsTr("Soundboard")
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: Theme.text
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: settings.loading
        visible: running
        palette.dark: Theme.primary
    }

    EmptyState {
        anchors.fill: parent
        visible: !settings.loading && settings.loadError.length > 0
        codePoint: Icons.alertCircle
        title: qsTr("Failed to load settings")
        subtitle: settings.loadError
    }

    Flickable {
        anchors { top: header.bottom; topMargin: 12; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !settings.loading && settings.loadError.length === 0
        contentHeight: body.implicitHeight + 24
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 24
            width: parent.width - 48
            spacing: 10

            Label {
                objectName: "actionError"
                visible: settings.actionError.length > 0
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: settings.actionError
                color: "#ED4245"
                font.pixelSize: 12
            }

            SectionTitle { text: qsTr("Soundboard Settings") }
            AppCard {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    SwitchLine {
                        objectName: "enabledSwitch"
                        title: qsTr("Soundboard enabled")
                        value: settings.enabled
                        onToggled: on => settings.setEnabled(on)
                    }
                    Divider {}
                    SliderLine {
                        objectName: "playsSlider"
                        title: qsTr("Max plays per 10s")
                        valueText: settings.playsText
                        from: 1
                        to: 20
                        stepSize: 1
                        position: settings.playsPosition
                        onDragged: v => settings.dragPlays(v)
                        onReleased: v => settings.releasePlays(v)
                    }
                    Divider {}
                    SliderLine {
                        objectName: "bytesSlider"
                        title: qsTr("Max upload size")
                        valueText: settings.bytesText
                        from: 65536
                        to: 10485760
                        stepSize: 65536
                        position: settings.bytesPosition
                        onDragged: v => settings.dragBytes(v)
                        onReleased: v => settings.releaseBytes(v)
                    }
                    Divider {}
                    SwitchLine {
                        title: qsTr("Entrance sounds")
                        value: settings.entranceSoundsEnabled
                        onToggled: on => settings.setEntranceSoundsEnabled(on)
                    }
                    Divider {}
                    SwitchLine {
                        title: qsTr("Super animations")
                        value: settings.superAnimationsEnabled
                        onToggled: on => settings.setSuperAnimationsEnabled(on)
                    }
                    Divider {}
                    FixedLine { title: qsTr("Max sounds"); valueText: settings.maxSoundsText }
                    Divider {}
                    FixedLine { title: qsTr("Max sound duration"); valueText: settings.maxDurationText }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                SectionTitle { Layout.fillWidth: true; text: qsTr("Server Sounds") }
                AppTextButton {
                    objectName: "addSound"
                    text: "+ " + qsTr("Add Sound")
                    onClicked: SoundboardDialogs.showSoundUploadSheet("server", panel.serverId, settings.maxFileBytes)
                                   .then(function() { if (settings) settings.load() })
                }
            }

            AppCard {
                visible: settings.sounds.count > 0
                Layout.fillWidth: true
                Column {
                    width: parent.width
                    Repeater {
                        model: settings.sounds
                        delegate: Item {
                            required property int index
                            required property string soundId
                            required property string name
                            required property string emoji
                            required property bool isVideo
                            required property bool deleting
                            width: parent.width
                            height: 52
                            Rectangle {
                                visible: index > 0
                                width: parent.width
                                height: 1
                                color: Theme.dividerColor
                            }
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 16
                                anchors.rightMargin: 8
                                spacing: 10
                                Label {
                                    textFormat: Text.PlainText
                                    text: emoji
                                    font.family: Theme.emojiFontFamily
                                    font.pixelSize: 24
                                }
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
                                BusyIndicator {
                                    visible: deleting
                                    running: deleting
                                    implicitWidth: 24
                                    implicitHeight: 24
                                    palette.dark: "#ED4245"
                                }
                                AppIconButton {
                                    visible: !deleting
                                    codePoint: Icons.play
                                    toolTip: qsTr("Preview sound")
                                    onClicked: settings.preview(soundId)
                                }
                                AppIconButton {
                                    visible: !deleting
                                    codePoint: Icons.pencil
                                    toolTip: qsTr("Edit sound")
                                    onClicked: SoundboardDialogs.showSoundEditDialog(settings.sound(soundId), panel.serverId,
                                                                                     function() { if (settings) settings.load() })
                                }
                                AppIconButton {
                                    objectName: "deleteSound"
                                    visible: !deleting
                                    codePoint: Icons.trash2
                                    iconColor: "#ED4245"
                                    toolTip: qsTr("Delete sound")
                                    onClicked: Ui.showAppDialog(Qt.resolvedUrl("SoundDeleteDialog.qml")).then(function(ok) {
                                        if (ok === true && settings)
                                            settings.deleteSound(soundId)
                                    })
                                }
                            }
                        }
                    }
                }
            }

            EmptyState {
                visible: settings.sounds.count === 0
                Layout.fillWidth: true
                Layout.preferredHeight: 200
                codePoint: Icons.eighthNote
                title: qsTr("No server sounds yet")
                subtitle: qsTr("Sounds uploaded to this server will appear here.")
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
    component Divider: Rectangle {
        Layout.fillWidth: true
        height: 1
        color: Theme.dividerColor
    }
    component SwitchLine: ItemDelegate {
        id: line
        property string title
        property bool value
        signal toggled(bool on)
        Layout.fillWidth: true
        onClicked: toggled(!value)
        contentItem: RowLayout {
            Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: line.title; color: Theme.text }
            AppSwitch { value: line.value; onChangeRequested: v => line.toggled(v) }
        }
    }
    component FixedLine: ItemDelegate {
        id: fixed
        property string title
        property string valueText
        Layout.fillWidth: true
        enabled: false
        contentItem: RowLayout {
            Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: fixed.title; color: Theme.text }
            Label { textFormat: Text.PlainText; text: fixed.valueText; color: Theme.muted }
        }
    }
    component SliderLine: ColumnLayout {
        id: sliderLine
        property string title
        property string valueText
        property real from
        property real to
        property real stepSize
        property real position
        signal dragged(real value)
        signal released(real value)
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 10
        Layout.bottomMargin: 6
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: sliderLine.title; color: Theme.text }
            Label { textFormat: Text.PlainText; text: sliderLine.valueText; color: Theme.muted }
        }
        Slider {
            Layout.fillWidth: true
            from: sliderLine.from
            to: sliderLine.to
            stepSize: sliderLine.stepSize
            snapMode: Slider.SnapAlways
            value: sliderLine.position
            onMoved: sliderLine.dragged(value)
            onPressedChanged: if (!pressed) sliderLine.released(value)
        }
    }
}
