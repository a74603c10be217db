import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Settings
import CorvidHall.VoiceSettings
import CorvidHall.VoiceWidgets

// The "voiceAudio" category: devices, input mode, the microphone test, processing, sounds, the
// bitrate limit, the screen-share codec and the hotkeys. Every control shows the stored voice
// settings and writes one field; closing the panel ends a running test.
Column {
    id: panel
    objectName: "voiceAudioPanel"

    spacing: 12

    property alias model: voice

    VoiceSettingsPanelModel {
        id: voice
        onLevel: (value) => meter.level = value
    }

    function deviceItems(devices) {
        return [{ value: "", text: qsTr("System default") }].concat(devices.map(function(d) {
            return { value: d.id, text: d.label }
        }))
    }
    function codecLabel(name) {
        switch (name) {
        case "auto": return qsTr("Auto (browser default)")
        case "h264": return qsTr("H.264 (hardware if available)")
        case "vp8": return qsTr("VP8 (software, CPU)")
        case "vp9": return qsTr("VP9 (software, CPU)")
        case "av1": return qsTr("AV1 (software/hardware)")
        default: return name
        }
    }

    component Hint: Label {
        width: parent ? parent.width : implicitWidth
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.muted
    }
    component Choice: RadioButton {
        property string value
        property string current
        width: parent ? parent.width : implicitWidth
        checked: value === current
        Material.accent: Theme.primary
    }

    // English in both languages.
    SectionHeading { text: qsTranslate("SettingsVoicePanel", "Voice & Audio") }

    FieldLabel { text: qsTr("Input device") }
    AppDropdown {
        objectName: "inputDeviceDropdown"
        width: parent.width
        isExpanded: true
        value: voice.inputDeviceId
        items: panel.deviceItems(voice.inputDevices)
        hint: voice.inputDeviceId
        handler: function(id) { voice.setInputDevice(id) }
    }

    FieldLabel { text: qsTr("Output device") }
    AppDropdown {
        objectName: "outputDeviceDropdown"
        width: parent.width
        isExpanded: true
        value: voice.outputDeviceId
        items: panel.deviceItems(voice.outputDevices)
        hint: voice.outputDeviceId
        handler: function(id) { voice.setOutputDevice(id) }
    }

    FieldLabel { text: qsTr("Input mode") }
    Column {
        width: parent.width
        Choice {
            objectName: "inputmode_voiceActivity"
            text: qsTr("Voice activity")
            value: "voiceActivity"
            current: voice.pushToTalk ? "pushToTalk" : "voiceActivity"
            onClicked: voice.setPushToTalk(false)
        }
        Choice {
            objectName: "inputmode_pushToTalk"
            text: qsTr("Push to talk")
            value: "pushToTalk"
            current: voice.pushToTalk ? "pushToTalk" : "voiceActivity"
            onClicked: voice.setPushToTalk(true)
        }
    }

    FieldLabel { visible: !voice.pushToTalk; text: qsTr("Input sensitivity") }
    Slider {
        objectName: "sensitivitySlider"
        visible: !voice.pushToTalk
        width: parent.width
        from: 0
        to: 1
        value: voice.sensitivity
        Material.accent: Theme.primary
        onMoved: voice.setSensitivity(value)
    }
    KeybindCapture {
        objectName: "pttKeyCapture"
        visible: voice.pushToTalk
        width: parent.width
        label: qsTr("Push-to-talk key")
        binding: voice.pttKey
        onChangedTo: (b) => voice.setKey("ptt", b)
    }

    Button {
        objectName: "micTestButton"
        flat: true
        Material.foreground: Theme.primary
        font.capitalization: Font.MixedCase
        text: (voice.testing ? "\u25A0  " : "\u25B6  ") + (voice.testing ? qsTr("Stop test") : qsTr("Test mic"))
        background: Rectangle {
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Theme.primary
        }
        onClicked: voice.toggleTest()
    }
    MicMeterBar {
        id: meter
        objectName: "micMeterBar"
        visible: voice.testing
        width: parent.width
        threshold: voice.sensitivity
        Connections {
            target: voice
            function onTestChanged() { if (!voice.testing) meter.level = 0 }
        }
    }
    Hint { visible: voice.testing; text: qsTr("Use headphones to avoid echo") }
    Label {
        objectName: "micTestFailed"
        visible: voice.testFailed
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        text: qsTr("Couldn't start mic test")
        color: "#ED4245"
    }

    FieldLabel { text: qsTr("Noise suppression") }
    Column {
        width: parent.width
        Repeater {
            model: [
                { value: "off", text: qsTr("Off") },
                { value: "standard", text: qsTr("Standard") },
                { value: "deepfilternet", text: qsTr("AI noise cancellation (DeepFilterNet)") }
            ]
            Choice {
                required property var modelData
                objectName: "noisefilter_" + modelData.value
                text: modelData.text
                value: modelData.value
                current: voice.noiseFilter
                onClicked: voice.setNoiseFilter(modelData.value)
            }
        }
    }

    SwitchRow {
        objectName: "echoCancellationSwitch"
        title: qsTr("Echo cancellation")
        value: voice.echoCancellation
        onChangeRequested: (v) => voice.setSwitch("echoCancellation", v)
    }
    SwitchRow {
        objectName: "autoGainControlSwitch"
        title: qsTr("Automatic gain control")
        value: voice.autoGainControl
        onChangeRequested: (v) => voice.setSwitch("autoGainControl", v)
    }
    SwitchRow {
        objectName: "joinLeaveSoundsSwitch"
        title: qsTr("Join / leave sounds")
        value: voice.joinLeaveSounds
        onChangeRequested: (v) => voice.setSwitch("joinLeaveSounds", v)
    }
    SwitchRow {
        objectName: "selfActionSoundsSwitch"
        title: qsTr("My mute / deafen sounds")
        value: voice.selfActionSounds
        onChangeRequested: (v) => voice.setSwitch("selfActionSounds", v)
    }

    FieldLabel { text: qsTr("Limit my bitrate (low-bandwidth)") }
    AppDropdown {
        objectName: "bitrate_clamp"
        width: parent.width
        isExpanded: true
        value: voice.selectedBitrate
        items: [{ value: 0, text: qsTr("Channel default") }].concat(voice.bitrateSteps.map(function(n) {
            return { value: n, text: qsTr("%1 kbps").arg(n) }
        }))
        handler: function(n) { voice.setBitrate(n) }
    }

    FieldLabel { text: qsTr("Screen share codec / encoder") }
    AppDropdown {
        objectName: "screenshare_codec"
        width: parent.width
        isExpanded: true
        value: voice.selectedCodec
        items: voice.codecs.map(function(c) { return { value: c, text: panel.codecLabel(c) } })
        handler: function(c) { voice.setCodec(c) }
    }

    KeybindCapture {
        objectName: "muteMicKeyCapture"
        width: parent.width
        label: qsTr("Mute microphone")
        binding: voice.muteMicKey
        onChangedTo: (b) => voice.setKey("muteMic", b)
    }
    KeybindCapture {
        objectName: "muteHeadsetKeyCapture"
        width: parent.width
        label: qsTr("Deafen")
        binding: voice.muteHeadsetKey
        onChangedTo: (b) => voice.setKey("muteHeadset", b)
    }
    Hint { text: qsTr("Hotkeys work while CorvidHall is focused; OS-wide is desktop-only.") }
}
