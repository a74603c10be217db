import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// The input field: filled with 0xFF14171E, corners 12, no visible outline at rest and a 2 px
// ring in the accent colour while it has the focus (in the error colour while `hasError`).
// With a `label` the field is the outlined, labelled kind: the label sits inside the empty
// field and moves above the text once the field has the focus or holds text, so it never
// disappears while typing. Controls declared inside (a show/hide button) sit at its right end;
// give their width in `trailingWidth`.
TextField {
    id: control

    property string label
    property bool hasError: false
    property real trailingWidth: 0
    readonly property bool labelRaised: activeFocus || length > 0 || preeditText.length > 0

    color: Theme.text
    placeholderTextColor: Theme.inputHintColor
    font: Theme.font
    leftPadding: 16
    rightPadding: 16 + trailingWidth
    topPadding: label.length > 0 ? 26 : 14
    bottomPadding: label.length > 0 ? 8 : 14
    topInset: 0
    bottomInset: 0
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary
    Material.accent: Theme.primary
    Accessible.name: label.length > 0 ? label : placeholderText

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: control.label.length > 0 ? 56 : 48
        color: Theme.inputFillColor
        radius: Theme.inputRadius
        border.width: control.activeFocus || control.hasError ? 2 : 0
        border.color: control.hasError ? Theme.error : Theme.primary
        opacity: control.enabled ? 1 : 0.6
    }

    Text {
        id: floatingLabel
        objectName: "fieldLabel"
        visible: control.label.length > 0
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        y: control.labelRaised ? 8 : (control.height - height) / 2
        text: control.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: control.labelRaised ? 12 : 14
        color: control.hasError ? Theme.error : control.activeFocus ? Theme.primary : Theme.inputHintColor
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on font.pixelSize { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
}
