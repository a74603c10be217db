import QtQuick.Dialogs
import CorvidHall.Widgets

// The composer's file dialog, in its own file: the dialog module is needed only once a person
// attaches a file. The desktop's own dialog where the platform has one; it opens in the
// pictures or home folder.
FileDialog {
    fileMode: FileDialog.OpenFiles
    title: qsTr("Attach file")
    currentFolder: FileDialogFolder.start
}
