pragma Singleton
import QtQuick
import CorvidHall.Ui
import CorvidHall.Widgets

// Picking a picture and cropping it (the user's avatar, a server icon, a per-server avatar):
//
//   ImagePicking.showImagePickerAndCrop(view, function(bytes) { … }, qsTr("Change avatar"))
//
// A sheet offers the gallery (the file dialog) and the camera; the chosen image opens in the
// crop page, and the callback receives the cropped bytes. Nothing further happens when the
// sheet, the dialog or the crop page is left, or when `context` is gone meanwhile.
QtObject {
    id: picking
    readonly property LoggingCategory _log: LoggingCategory { name: "corvidhall.ui" }

    // Made from its own file on the first pick.
    property Component fileDialog: null

    function showImagePickerAndCrop(context, callback, title) {
        Ui.showAppModalBottomSheet(context, Qt.resolvedUrl("ImagePickSheet.qml"), { title: title })
            .then(function(source) {
                if (!source || !context)
                    return
                if (source === "camera") {
                    // The desktop's picker has no camera to take a picture with.
                    Ui.showAppSnackBar(qsTr("No camera is available on this computer"))
                    return
                }
                pickFile(context, callback)
            })
    }

    function pickFile(context, callback) {
        if (!fileDialog)
            fileDialog = Qt.createComponent("ImageFileDialog.qml")
        const dialog = fileDialog.createObject(picking)
        if (!dialog) {
            console.warn(_log, "ImagePicking: cannot open the file dialog:", fileDialog.errorString())
            return
        }
        dialog.accepted.connect(function() {
            const file = dialog.selectedFile
            dialog.destroy()
            if (!context)
                return
            const read = ImageFiles.readImage(file)
            if (read.error) {
                Ui.showAppSnackBar(read.error, undefined, "error")
                return
            }
            crop(context, callback, read.bytes)
        })
        dialog.rejected.connect(function() { dialog.destroy() })
        dialog.open()
    }

    function crop(context, callback, bytes) {
        Ui.pushFullscreenModal(Qt.resolvedUrl("AvatarCropScreen.qml"), { imageBytes: bytes })
            .then(function(cropped) {
                if (cropped && context)
                    callback(cropped)
            })
    }
}
