import QtQuick.Dialogs

// The composer's file dialog, in its own file: the dialog module is needed only once a person
// attaches a file.
FileDialog {
    fileMode: FileDialog.OpenFiles
    title: qsTr("Attach file")
}
