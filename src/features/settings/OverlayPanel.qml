import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Settings
import CorvidHall.VoiceOverlay

// The "overlay" category: the speaker overlay's switch and every field of its configuration,
// with a preview of twelve sample speakers on the real overlay that follows each change at once.
// Where the desktop cannot show the overlay the switch is off and disabled, with nothing else.
Flickable {
    id: panel
    objectName: "overlayPanel"

    property alias model: overlay

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    OverlaySettingsPanelModel { id: overlay }

    function scaleText(v) { return v.toFixed(1) + "×" }

    component Caption: FieldLabel {}
    component ValueRow: Item {
        id: valueRow
        property string caption
        property string valueText
        width: parent ? parent.width : implicitWidth
        implicitHeight: Math.max(captionLabel.implicitHeight, valueLabel.implicitHeight)
        Label {
            id: captionLabel
            anchors.left: parent.left
            textFormat: Text.PlainText
            text: valueRow.caption
            font: Theme.bodyMedium.font
            color: Theme.text
        }
        Label {
            id: valueLabel
            anchors.right: parent.right
            anchors.verticalCenter: captionLabel.verticalCenter
            textFormat: Text.PlainText
            text: valueRow.valueText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.muted
        }
    }
    component StepSlider: Slider {
        width: parent ? parent.width : implicitWidth
        Material.accent: Theme.primary
    }

    Column {
        id: column
        x: 24
        y: 24
        width: panel.width - 48
        spacing: 12

        SectionHeading { text: qsTr("Speaker overlay") }

        SwitchRow {
            objectName: "overlaySwitch"
            title: qsTr("Speaker overlay")
            subtitle: overlay.supported ? qsTr("Shows who's talking as a small always-on-top overlay")
                                        : qsTr("Not available on GNOME Wayland — try an Xorg session")
            value: overlay.supported && overlay.overlayEnabled
            enabled: overlay.supported
            onChangeRequested: (on) => overlay.setOverlayEnabled(on)
        }

        Column {
            id: controls
            objectName: "overlayControls"
            visible: overlay.supported && overlay.overlayEnabled
            width: parent.width
            spacing: 12

            Caption { text: qsTr("Display") }
            AppDropdown {
                objectName: "overlay_variant"
                width: parent.width
                isExpanded: true
                value: overlay.variant
                items: [{ value: "speakersOnly", text: qsTr("Speakers only") },
                        { value: "allWithHighlight", text: qsTr("Everyone, speakers highlighted") },
                        { value: "speakersPlusRecent", text: qsTr("Speakers + recently active") }]
                handler: function(v) { if (v) overlay.setVariant(v) }
            }

            Caption { text: qsTr("Style") }
            AppDropdown {
                objectName: "overlay_style"
                width: parent.width
                isExpanded: true
                value: overlay.overlayStyle
                items: [{ value: "avatarOnly", text: qsTr("Avatars only") },
                        { value: "avatarAndName", text: qsTr("Avatars + names") },
                        { value: "nameOnly", text: qsTr("Names only") }]
                handler: function(v) { if (v) overlay.setOverlayStyle(v) }
            }

            Caption { visible: overlay.variant === "speakersPlusRecent"; text: qsTr("Recent window") }
            AppDropdown {
                objectName: "overlay_recent_window"
                visible: overlay.variant === "speakersPlusRecent"
                width: parent.width
                isExpanded: true
                value: overlay.recentWindow
                items: [30, 15, 5].map(s => ({ value: s, text: s + "s" }))
                handler: function(v) { if (v) overlay.setRecentWindow(v) }
            }

            ValueRow { caption: qsTr("Font size"); valueText: panel.scaleText(overlay.fontScale) }
            StepSlider {
                objectName: "overlay_font_scale"
                from: 0.7; to: 1.6; stepSize: 0.1
                value: overlay.fontScale
                onMoved: overlay.setFontScale(value)
            }

            ValueRow { caption: qsTr("Avatar size"); valueText: panel.scaleText(overlay.avatarScale) }
            StepSlider {
                objectName: "overlay_avatar_scale"
                from: 0.7; to: 1.8; stepSize: 0.1
                value: overlay.avatarScale
                onMoved: overlay.setAvatarScale(value)
            }

            ValueRow { caption: qsTr("Max shown"); valueText: String(overlay.maxVisible) }
            StepSlider {
                objectName: "overlay_max_visible"
                from: 3; to: 12; stepSize: 1
                value: overlay.maxVisible
                onMoved: overlay.setMaxVisible(value)
            }

            Caption { text: qsTr("Stack direction") }
            AppDropdown {
                objectName: "overlay_stack_direction"
                width: parent.width
                isExpanded: true
                value: overlay.stackDirection
                items: [{ value: "topDown", text: qsTr("Top to bottom") },
                        { value: "bottomUp", text: qsTr("Bottom to top") }]
                handler: function(v) { if (v) overlay.setStackDirection(v) }
            }

            ValueRow { caption: qsTr("X position"); valueText: String(Math.round(overlay.posLeft)) }
            StepSlider {
                objectName: "overlay_pos_x"
                from: 0; to: 3840; stepSize: 1
                value: Math.max(0, Math.min(3840, overlay.posLeft))
                onMoved: overlay.setPositionX(value)
            }

            ValueRow { caption: qsTr("Y position"); valueText: String(Math.round(overlay.posTop)) }
            StepSlider {
                objectName: "overlay_pos_y"
                from: 0; to: 2160; stepSize: 1
                value: Math.max(0, Math.min(2160, overlay.posTop))
                onMoved: overlay.setPositionY(value)
            }

            Caption { visible: overlay.monitorCount > 1; text: qsTr("Monitor") }
            AppDropdown {
                objectName: "overlay_monitor"
                visible: overlay.monitorCount > 1
                width: parent.width
                isExpanded: true
                value: overlay.shownMonitor
                items: Array.from({ length: overlay.monitorCount }, (_, i) => ({ value: i, text: qsTr("Monitor %1").arg(i + 1) }))
                handler: function(v) { if (v !== null && v !== undefined) overlay.setMonitor(v) }
            }

            Button {
                objectName: "overlay_preview_button"
                flat: false
                highlighted: false
                Material.background: "transparent"
                Material.foreground: Theme.primary
                icon.source: ""
                font.family: Theme.fontFamily
                font.capitalization: Font.MixedCase
                leftPadding: 12
                rightPadding: 16
                contentItem: Row {
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: overlay.previewShown ? Icons.eyeOff : Icons.eye
                        color: Theme.primary
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: overlay.previewShown ? qsTr("Hide preview") : qsTr("Show preview")
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.primary
                    }
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: Theme.buttonRadius
                    color: "transparent"
                    border.color: Theme.primary
                    border.width: 1
                }
                onClicked: overlay.togglePreview()
            }
        }
    }
}
