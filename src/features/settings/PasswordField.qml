import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A labelled password field whose eye button shows or hides the text; hidden at first.
Column {
    id: field

    property string label
    property string hint
    property string text
    property string error
    property bool hidden: true
    signal edited(string value)

    width: parent ? parent.width : implicitWidth
    spacing: 6

    FieldLabel { text: field.label }
    AppTextField {
        objectName: "input"
        width: parent.width
        placeholderText: field.hint
        text: field.text
        hasError: field.error.length > 0
        trailingWidth: 36
        echoMode: field.hidden ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onTextEdited: field.edited(text)
        AppIconButton {
            objectName: "eye"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            focusPolicy: Qt.NoFocus
            codePoint: field.hidden ? Icons.eyeOff : Icons.eye
            toolTip: field.hidden ? qsTr("Show password") : qsTr("Hide password")
            onClicked: field.hidden = !field.hidden
        }
    }
    Label {
        objectName: "fieldError"
        visible: field.error.length > 0
        textFormat: Text.PlainText
        text: field.error
        color: Theme.error
        font: Theme.bodySmall.font
    }
}
