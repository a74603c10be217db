pragma Singleton
import QtQuick
import CorvidHall.Ui

// Opening the soundboard's views from anywhere:
//
//   SoundboardDialogs.showSoundboardPanel(channelId, serverId)          // play into the channel
//   SoundboardDialogs.showSoundboardPicker(currentId, onPick, onReset, serverId)
//   SoundboardDialogs.showSoundUploadSheet("server", serverId, maxFileBytes).then(reload)
//   SoundboardDialogs.showSoundEditDialog(sound, serverId, onSaved)      // "" edits an own sound
//   SoundboardDialogs.showKeyCaptureDialog(soundName, binding, onSave, onClear)
QtObject {
    function showSoundboardPanel(channelId, serverId) {
        return Ui.showAppDialog(Qt.resolvedUrl("SoundboardPanel.qml"),
                                { serverId: serverId, channelId: channelId, picking: false }, "transparent")
    }

    // The choice reaches the caller only through onPick (a sound) or onReset.
    function showSoundboardPicker(currentSoundId, onPick, onReset, serverId) {
        const result = Ui.showAppDialog(Qt.resolvedUrl("SoundboardPanel.qml"), {
            serverId: serverId, picking: true, currentSoundId: currentSoundId || "", hasReset: !!onReset
        })
        result.then(function(choice) {
            if (choice && choice.reset && onReset)
                onReset()
            else if (choice && choice.sound && onPick)
                onPick(choice.sound)
        })
        return result
    }

    // Finishes when the sheet closes, whether or not a sound was made.
    function showSoundUploadSheet(ownerType, serverId, maxFileBytes) {
        return Ui.showSettingsOverlay(Qt.resolvedUrl("SoundUploadSheet.qml"), qsTr("Upload Sound"), {
            ownerType: ownerType, serverId: serverId || "", maxFileBytes: maxFileBytes || 0
        })
    }

    function showSoundEditDialog(sound, serverId, onSaved) {
        const result = Ui.showAppDialog(Qt.resolvedUrl("SoundEditDialog.qml"), { sound: sound, serverId: serverId || "" })
        result.then(function(saved) {
            if (saved === true && onSaved)
                onSaved()
        })
        return result
    }

    // onSave gets the binding in its JSON form; closing any other way calls neither.
    function showKeyCaptureDialog(soundName, currentBinding, onSave, onClear) {
        const result = Ui.showAppDialog(Qt.resolvedUrl("KeyCaptureDialog.qml"),
                                        { soundName: soundName, currentBinding: currentBinding || null })
        result.then(function(choice) {
            if (choice && choice.save && onSave)
                onSave(choice.save)
            else if (choice && choice.clear && onClear)
                onClear()
        })
        return result
    }
}
