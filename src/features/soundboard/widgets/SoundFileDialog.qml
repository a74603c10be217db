import QtQuick.Dialogs
import CorvidHall.Widgets

// The file dialog of the upload sheet, in its own file so that the dialog module loads only when
// a person picks a clip.
FileDialog {
    property bool video: false
    title: video ? qsTr("Choose a video clip") : qsTr("Choose a sound")
    nameFilters: video ? [qsTr("Video clips (*.mp4 *.webm *.mov)")] : [qsTr("Sounds (*.mp3 *.ogg *.wav *.flac *.m4a)")]
    currentFolder: FileDialogFolder.start
}
