import QtQuick.Dialogs
import CorvidHall.Widgets

// The file dialog of picture picking, in its own file: ImagePicking is a singleton, loaded with
// every import of this module, and the dialog module is needed only once a person picks a file.
// It opens in the pictures or home folder.
FileDialog {
    title: qsTr("Choose a picture")
    nameFilters: [qsTr("Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)")]
    currentFolder: FileDialogFolder.start
}
