import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.MessageViews
import CorvidHall.Widgets
import CorvidHall.Composer

// The one message input of the application. It owns no conversation data: the screen hands it
// what it shows (the message edited or replied to, the pending uploads, rights, limits, emoji,
// the mention source) and hears what it produces through its signals. `controller` is the
// text controller of the input (custom emoji and mention chips), made by the screen. `model`
// is the screen's composer model: it decides what Enter and the send button do, which of an
// edited message's attachments stay, holds the gamble toggle, and sets the unsent text aside
// during an edit and as the conversation's draft; this view only shows and asks.
Item {
    id: composer
    objectName: "messageComposer"

    property string hintName
    // The whole hint, when the screen words it itself (else "Message" and hintName).
    property string hintText
    property var controller
    property var editingMessage: ({})
    property var replyingTo: ({})
    property var authorNames: ({})
    property var pendingAttachments: []
    property QtObject model: null
    property bool canWrite: true
    property bool canAttach: true
    property var allEmoji
    property string serverId
    property string emojiBaseUrl
    property bool voiceMessagesEnabled: false
    // The voice message bar, made by the screen: it records and sends by itself and stands in
    // place of the input row until it says it is finished (`finished(sent)`).
    property Component voiceBar
    readonly property bool voiceRecordingAvailable: !!voiceBar
    property int maxVoiceMs: 60000
    // The longest message the service takes, in characters: the input holds no more.
    property int maxLength: 4000
    property bool showGamble: true
    // function(query, done): calls done(candidates) once it knows them; asked only while
    // `mentionsEnabled` (off in one-to-one direct messages).
    property var mentionCandidates: null
    property bool mentionsEnabled: false
    property bool includeRoleMentions: true
    // The pending-upload tray, made by the screen over its own list.
    property Component tray
    // Where the voice message bar stands instead of the input row while `voiceMode` is on.
    property bool voiceMode: false
    readonly property alias voicePlace: voicePlace
    readonly property alias input: input

    signal cancelEdit()
    signal cancelReply()
    signal addFiles(var files)
    // Arrow Up in an empty input: the screen starts editing the user's last message.
    signal editLastRequested()

    readonly property bool isEditing: !!editingMessage && editingMessage.messageId !== undefined
    readonly property bool isReplying: !!replyingTo && replyingTo.messageId !== undefined
    readonly property bool voiceEnabled: voiceMessagesEnabled && voiceRecordingAvailable && !isEditing
    readonly property bool gamble: !!model && model.gamble
    readonly property var keptAttachments: !!model && isEditing ? model.keptAttachments : []
    readonly property bool canSend: !!model && model.canSend

    property bool programmatic: false
    property string lastText

    implicitHeight: column.implicitHeight + 16

    // The picker lists this server's emoji first; its choice goes in at the caret.
    function openEmojiPicker() {
        ChatSheets.showEmojiPickerOverlay(composer, text => insertPickedEmoji(text), { serverId: serverId })
    }

    function startVoiceMessage() {
        if (!voiceBar || voiceMode)
            return
        const bar = voiceBar.createObject(voicePlace, { maxMs: maxVoiceMs })
        if (!bar)
            return
        bar.width = Qt.binding(() => voicePlace.width)
        voiceMode = true
        bar.finished.connect(function() {
            voiceMode = false
            bar.destroy()
            input.forceActiveFocus()
        })
    }

    // Pastes as much of the clipboard (or the X11 selection) as fits, and says what did not.
    function paste(selection) {
        const from = Math.min(input.selectionStart, input.selectionEnd)
        const to = Math.max(input.selectionStart, input.selectionEnd)
        let left = 0
        change(() => {
            const done = controller.pasteWithin(from, to, maxLength, selection)
            left = done.left
            return done.caret
        })
        typedChange()
        if (left > 0)
            Ui.showAppSnackBar(qsTr("Messages can have at most %1 characters: %2 characters of the pasted text did not fit and are still on the clipboard.")
                               .arg(Number(maxLength).toLocaleString(Qt.locale(), "f", 0))
                               .arg(Number(left).toLocaleString(Qt.locale(), "f", 0)), undefined, "error")
    }

    function insertPickedEmoji(text) {
        change(() => controller.insertPicked(text, input.cursorPosition))
        input.forceActiveFocus()
    }

    // Runs a change of the controller that the user did not type: no typing notice and no
    // suggestions; the caret goes where the change says.
    function change(operation) {
        programmatic = true
        const caret = operation()
        programmatic = false
        lastText = input.text
        if (caret !== undefined && caret >= 0)
            input.cursorPosition = caret
    }

    function typedChange() {
        if (model)
            model.textEdited()
        Qt.callLater(updateSuggestions)
    }

    function updateSuggestions() {
        if (!input)
            return
        const text = input.text
        suggestions.updateEmoji(text, input.cursorPosition)
        suggestions.updateMention(text, input.cursorPosition, mentionsEnabled && !!mentionCandidates)
    }

    function hideSuggestions() {
        suggestions.hideEmoji()
        suggestions.hideMention()
    }

    function acceptEmoji(row) {
        if (!row || row.name === undefined)
            return
        const colon = suggestions.emojiColonIndex
        if (row.custom)
            change(() => controller.insertEmojiById(row.id, input.cursorPosition, colon))
        else
            change(() => controller.replaceText(colon, input.cursorPosition, row.emoji))
        suggestions.hideEmoji()
        input.forceActiveFocus()
    }

    function acceptMention(candidate) {
        if (!candidate || candidate.disabled)
            return
        const start = suggestions.mentionStart
        if (start < 0 || start > input.length) {
            suggestions.hideMention()
            return
        }
        change(() => controller.insertMention(start, input.cursorPosition, candidate.token, candidate.label,
                                              candidate.type === "role" ? candidate.color : -1))
        suggestions.hideMention()
        input.forceActiveFocus()
    }

    function submit() {
        hideSuggestions()
        change(() => { if (model) model.submit() })
    }

    function syncEditing() {
        if (!model)
            return
        let replaced = false
        change(() => { replaced = model.followEditing(); return replaced ? input.length : -1 })
        if (replaced && model.isEditing)
            input.forceActiveFocus()
    }

    onEditingMessageChanged: syncEditing()
    Component.onCompleted: {
        if (controller)
            controller.textDocument = input.textDocument
        lastText = input.text
        if (model)
            change(() => model.restoreDraft() ? input.length : -1)
        syncEditing()
    }
    Component.onDestruction: {
        hideSuggestions()
        if (model)
            model.saveDraft()
    }

    ComposerSuggestions {
        id: suggestions
        emojis: composer.allEmoji
        emojiBaseUrl: composer.emojiBaseUrl
        onMentionRequested: (query, seq) => {
            const source = composer.mentionCandidates
            if (source)
                source(query, candidates => suggestions.setMentionResults(seq, candidates, composer.includeRoleMentions))
        }
    }

    onAllEmojiChanged: if (controller) controller.updateConfigFrom(emojiBaseUrl, allEmoji)
    onEmojiBaseUrlChanged: if (controller) controller.updateConfigFrom(emojiBaseUrl, allEmoji)
    onControllerChanged: if (controller) controller.updateConfigFrom(emojiBaseUrl, allEmoji)

    // The file dialog (and the dialog module) is made on the first attach.
    FirstUseLoader {
        id: fileDialog
        objectName: "attachFileDialogPlace"
        source: "AttachFileDialog.qml"
        function open() {
            wanted = true
            item.open()
        }
    }
    Connections {
        target: fileDialog.item
        function onAccepted() {
            if (fileDialog.item.selectedFiles.length > 0)
                composer.addFiles(fileDialog.item.selectedFiles)
        }
    }

    // No right to write: a notice instead of the whole composer (an edit still shows it all).
    Row {
        objectName: "noPermissionNotice"
        visible: !composer.canWrite && !composer.isEditing
        x: 16
        y: 8
        height: 44
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.lock
            size: 16
            color: Theme.muted
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: composer.width - 56
            text: qsTr("You don't have permission to send messages in this channel.")
            color: Theme.muted
            elide: Text.ElideRight
        }
    }

    Column {
        id: column
        visible: composer.canWrite || composer.isEditing
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 6

        // Edit mode.
        Rectangle {
            objectName: "editHeader"
            visible: composer.isEditing
            width: parent.width
            height: 32
            radius: Theme.brSm
            color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.10)
            Icon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.pencil
                size: 14
                color: "#7C4DFF"
            }
            Label {
                x: 32
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 72
                text: qsTr("Editing message  ·  ESC to cancel")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text
                font.pixelSize: 12
            }
            AppIconButton {
                objectName: "cancelEditButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 28
                implicitHeight: 28
                iconSize: 14
                codePoint: Icons.x
                onClicked: composer.cancelEdit()
            }
        }

        // Reply target.
        Rectangle {
            objectName: "replyHeader"
            visible: composer.isReplying
            width: parent.width
            height: 32
            radius: Theme.brSm
            color: Theme.surfaceRaised
            Icon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.reply
                size: 14
                color: Theme.muted
            }
            Label {
                objectName: "replyHeaderText"
                x: 32
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 72
                text: composer.isReplying && !!composer.model ? composer.model.replyHeaderText : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.muted
                font.pixelSize: 12
            }
            AppIconButton {
                objectName: "cancelReplyButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 28
                implicitHeight: 28
                iconSize: 14
                codePoint: Icons.x
                onClicked: composer.cancelReply()
            }
        }

        // The edited message's own attachments; a tap on the cross drops one from the edit.
        ListView {
            objectName: "existingAttachments"
            visible: composer.keptAttachments.length > 0
            width: parent.width
            height: visible ? 72 : 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: composer.keptAttachments
            delegate: Item {
                required property var modelData
                width: 64
                height: 72
                Rectangle {
                    y: 4
                    width: 64
                    height: 64
                    radius: Theme.brSm
                    color: Theme.surfaceRaised
                    border.color: Theme.border
                    FileTypeIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 8
                        size: 32
                        mimeType: modelData.contentType
                        filename: modelData.fileName
                    }
                    Text {
                        y: 46
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.fileName.length > 14 ? modelData.fileName.slice(0, 11) + "..." : modelData.fileName
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.pixelSize: 9
                    }
                }
                Rectangle {
                    objectName: "removeExistingAttachment"
                    x: 52
                    y: 0
                    width: 16
                    height: 16
                    radius: 8
                    color: "#ED4245"
                    Icon {
                        anchors.centerIn: parent
                        codePoint: Icons.x
                        size: 10
                        color: "white"
                    }
                    TapHandler {
                        onTapped: {
                            composer.model.removeExistingAttachment(modelData.id)
                            input.forceActiveFocus()
                        }
                    }
                }
            }
        }

        Loader {
            width: parent.width
            sourceComponent: composer.tray
        }

        Item {
            id: voicePlace
            objectName: "voicePlace"
            visible: composer.voiceMode
            width: parent.width
            height: visible ? childrenRect.height : 0
        }

        Row {
            id: inputRow
            visible: !composer.voiceMode
            width: parent.width
            spacing: 2

            Rectangle {
                id: inputFrame
                width: parent.width - buttons.width - 8
                height: Math.max(44, Math.min(input.implicitHeight, 240))
                anchors.bottom: parent.bottom
                radius: Theme.brSm
                color: composer.isEditing ? Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.08) : Theme.inputFill
                border.width: composer.isEditing ? (input.activeFocus ? 1.5 : 1) : 0
                border.color: "#7C4DFF"

                ScrollView {
                    id: scroller
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                    TextArea {
                        id: input
                        objectName: "message_input"
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        selectByMouse: true
                        persistentSelection: true
                        background: null
                        topPadding: 12
                        bottomPadding: 12
                        leftPadding: 10
                        rightPadding: 8
                        font.pixelSize: 14
                        color: Theme.text
                        placeholderTextColor: Theme.inputHintColor
                        placeholderText: composer.isEditing ? qsTr("Edit message…")
                                         : composer.hintText.length > 0 ? composer.hintText
                                         : qsTr("Message %1").arg(MessageViews.withShortcodes(composer.hintName))
                        Component.onCompleted: if (composer.controller) composer.controller.textDocument = textDocument

                        onTextChanged: {
                            if (composer.programmatic)
                                return
                            if (length > composer.maxLength) {
                                const caret = cursorPosition
                                composer.change(() => composer.controller.cutTo(composer.maxLength, caret))
                            }
                            const t = text
                            if (t === composer.lastText)
                                return
                            composer.lastText = t
                            composer.typedChange()
                        }

                        // A middle click pastes the X11 selection: through the same limit.
                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.MiddleButton
                            cursorShape: Qt.IBeamCursor
                            onClicked: mouse => {
                                input.forceActiveFocus()
                                input.cursorPosition = input.positionAt(mouse.x, mouse.y)
                                composer.paste(true)
                            }
                        }

                        Keys.onPressed: event => {
                            // The input never takes more than a message can hold: a paste of
                            // megabytes would freeze the window while it is laid out.
                            if (event.matches(StandardKey.Paste)) {
                                composer.paste(false)
                                event.accepted = true
                                return
                            }
                            const shift = (event.modifiers & Qt.ShiftModifier) !== 0
                            const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                            if (event.isAutoRepeat) {
                                // A held Enter neither sends again nor fills the input with lines.
                                event.accepted = enter && !shift
                                return
                            }
                            if (event.key === Qt.Key_Escape) {
                                if (suggestions.emojiShown)
                                    suggestions.hideEmoji()
                                else if (suggestions.mentionShown)
                                    suggestions.hideMention()
                                else if (composer.isEditing)
                                    composer.cancelEdit()
                                else
                                    return
                                event.accepted = true
                            } else if ((event.key === Qt.Key_Down || event.key === Qt.Key_Up) && suggestions.emojiShown) {
                                suggestions.moveSelection(event.key === Qt.Key_Down ? 1 : -1)
                                event.accepted = true
                            } else if ((event.key === Qt.Key_Tab || (enter && !shift)) && suggestions.emojiShown) {
                                composer.acceptEmoji(suggestions.selectedEmoji())
                                event.accepted = true
                            } else if ((event.key === Qt.Key_Down || event.key === Qt.Key_Up) && suggestions.mentionShown) {
                                suggestions.moveMentionSelection(event.key === Qt.Key_Down ? 1 : -1)
                                event.accepted = true
                            } else if ((event.key === Qt.Key_Tab || (enter && !shift)) && suggestions.mentionShown
                                       && suggestions.selectedMention().id !== undefined) {
                                composer.acceptMention(suggestions.selectedMention())
                                event.accepted = true
                            } else if (enter && !shift) {
                                composer.submit()
                                event.accepted = true
                            } else if (event.key === Qt.Key_Up && input.length === 0 && !composer.isEditing) {
                                composer.editLastRequested()
                                event.accepted = true
                            }
                        }
                    }
                }

                EmojiSuggestionList {
                    parent: inputFrame
                    x: 8
                    y: -height - 4
                    width: Math.min(300, composer.Window.width > 0 ? composer.Window.width : 300)
                    visible: suggestions.emojiShown
                    rows: suggestions.emojiRows
                    customCount: suggestions.customCount
                    selected: suggestions.selected
                    onChosen: row => composer.acceptEmoji(row)
                }
                MentionSuggestionList {
                    parent: inputFrame
                    x: 8
                    y: -height - 4
                    width: Math.min(300, composer.Window.width > 0 ? composer.Window.width : 300)
                    visible: suggestions.mentionShown && !suggestions.emojiShown
                    rows: suggestions.mentionRows
                    selected: suggestions.mentionSelected
                    onChosen: candidate => composer.acceptMention(candidate)
                }
            }

            Item { width: 6; height: 1 }

            Row {
                id: buttons
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                spacing: 0
                AppIconButton {
                    objectName: "attach_button"
                    visible: composer.canAttach
                    enabled: !!composer.model && composer.model.canAttachMore
                    codePoint: Icons.paperclip
                    toolTip: enabled ? qsTr("Attach file") : qsTr("Maximum 10 attachments")
                    // A disabled button still explains itself.
                    hoverEnabled: true
                    onClicked: fileDialog.open()
                }
                AppIconButton {
                    objectName: "emoji_button"
                    codePoint: Icons.smile
                    toolTip: qsTr("Emoji")
                    onClicked: composer.openEmojiPicker()
                }
                AppIconButton {
                    objectName: "gamble_toggle"
                    visible: composer.showGamble && !composer.isEditing
                    codePoint: Icons.dices
                    iconColor: composer.gamble ? "#FFB74D" : Theme.muted
                    toolTip: composer.gamble ? qsTr("Guaranteed rarity — ON") : qsTr("Gamble: force rarity roll")
                    onClicked: if (composer.model) composer.model.gamble = !composer.gamble
                }
                AppIconButton {
                    objectName: "voice_mic_button"
                    visible: !composer.canSend && composer.voiceEnabled && !composer.voiceMode
                    codePoint: Icons.mic
                    toolTip: qsTr("Record voice message")
                    onClicked: composer.startVoiceMessage()
                }
                AppIconButton {
                    objectName: "send_button"
                    visible: !(!composer.canSend && composer.voiceEnabled && !composer.voiceMode)
                    enabled: composer.canSend
                    codePoint: composer.isEditing ? Icons.save : Icons.sendHorizontal
                    iconColor: composer.canSend ? "#7C4DFF" : Theme.muted
                    toolTip: composer.isEditing ? qsTr("Save") : qsTr("Send")
                    onClicked: composer.submit()
                }
            }
        }

        // Near the limit the input says how much of it is used.
        Label {
            objectName: "lengthCounter"
            visible: !composer.voiceMode && input.length >= composer.maxLength - 500
            width: inputFrame.width
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 11
            color: input.length >= composer.maxLength ? "#ED4245" : Theme.muted
            textFormat: Text.PlainText
            text: qsTr("%1 / %2").arg(Number(input.length).toLocaleString(Qt.locale(), "f", 0))
                                 .arg(Number(composer.maxLength).toLocaleString(Qt.locale(), "f", 0))
        }
    }
}
