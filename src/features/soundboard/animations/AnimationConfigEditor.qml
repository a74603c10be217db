import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.SoundboardAnimations

// The editable options of one animation: its particle glyph and its caption, as the type offers
// them. It keeps no config of its own: each change hands a new config to `changed`, and the
// caller sets `config` again. Empty (no height) for types without options.
Column {
    id: editor
    objectName: "animationConfigEditor"

    property string animationType
    property string emoji
    property var config: ({})
    signal changed(var config)

    readonly property var fields: SoundboardAnimations.fieldsOf(animationType)
    readonly property string defaultText: String(SoundboardAnimations.defaultOf(animationType, "text") || "")
    readonly property string initialText: typeof config.text === "string" ? config.text : defaultText
    readonly property string shownSprite: typeof config.sprite === "string" && config.sprite.length > 0 ? config.sprite
                                         : String(SoundboardAnimations.defaultOf(animationType, "sprite") || editor.emoji)

    width: parent ? parent.width : implicitWidth
    spacing: 12
    visible: fields.length > 0

    function set(key, value) {
        editor.changed(SoundboardAnimations.withField(editor.config, key, value))
    }

    Row {
        objectName: "spriteRow"
        visible: editor.fields.indexOf("sprite") >= 0
        spacing: 12
        Label {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: qsTr("Particle")
            color: Theme.text
        }
        Button {
            objectName: "spriteButton"
            flat: true
            implicitWidth: 56
            implicitHeight: 48
            contentItem: Text {
                textFormat: Text.PlainText
                text: editor.shownSprite
                font.pixelSize: 28
                font.family: Theme.emojiFontFamily
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.text
            }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: Theme.border
            }
            onClicked: ChatSheets.showEmojiPickerOverlay(editor, function(text) { editor.set("sprite", text) })
        }
    }

    AppTextField {
        id: caption
        objectName: "captionField"
        visible: editor.fields.indexOf("text") >= 0
        width: parent.width
        label: qsTr("Caption")
        maximumLength: 80
        // Follows a new initial value only while the user has not typed something else.
        property string lastInitial
        Component.onCompleted: {
            text = editor.initialText
            lastInitial = editor.initialText
        }
        Connections {
            target: editor
            function onInitialTextChanged() {
                if (caption.text === caption.lastInitial)
                    caption.text = editor.initialText
                caption.lastInitial = editor.initialText
            }
        }
        onTextEdited: editor.set("text", text)
    }
    Label {
        objectName: "captionCounter"
        visible: caption.visible
        anchors.right: parent.right
        textFormat: Text.PlainText
        text: caption.length + "/80"
        color: Theme.textSmall
        font.pixelSize: 11
    }
}
