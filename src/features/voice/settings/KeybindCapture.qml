import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.VoiceSettings

// The row with which the user assigns a key to a voice action: the caption, a button that shows
// the binding and, once pressed, takes the next key (modifiers may be held first), and a clear
// button. The control never changes its own binding: it reports through changedTo() and the
// caller passes the new one back.
FocusScope {
    id: control

    property string label: ""
    // The binding in its JSON form, or null.
    property var binding: null
    property string unboundLabel: qsTr("Unbound")
    property string capturingLabel: qsTr("Press a key…")
    property bool capturing: false

    // A binding in its JSON form, or null to clear it.
    signal changedTo(var binding)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    onActiveFocusChanged: if (!activeFocus) capturing = false

    Keys.onPressed: (event) => {
        if (!capturing) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (event.isAutoRepeat)
            return
        const next = KeybindKeys.bindingFromKey(event.key, event.modifiers, event.nativeScanCode)
        if (next === null || next === undefined)
            return // a modifier: capturing goes on
        capturing = false
        control.focus = false
        changedTo(next)
    }
    Keys.onReleased: (event) => { event.accepted = capturing }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: control.label
            elide: Text.ElideRight
            color: Theme.text
        }
        AppTextButton {
            objectName: "keybind_capture_button"
            focusPolicy: Qt.NoFocus
            text: control.capturing ? control.capturingLabel
                                    : (control.binding ? KeybindKeys.labelOf(control.binding) : control.unboundLabel)
            textColor: Theme.primary
            onClicked: {
                control.capturing = true
                control.forceActiveFocus()
            }
        }
        CloseButton {
            objectName: "keybind_clear"
            iconSize: 16
            implicitWidth: 32
            implicitHeight: 32
            focusPolicy: Qt.NoFocus
            enabled: control.binding !== null && control.binding !== undefined
            onClicked: control.changedTo(null)
        }
    }
}
