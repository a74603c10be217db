import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Renames a category: closes with { save: true, name } or false.
AppDialog {
    property string name
    title: qsTr("Edit Category Name")
    AppTextField {
        id: field
        objectName: "categoryNameField"
        width: 320
        text: name
        Component.onCompleted: forceActiveFocus()
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "categoryNameSave"; text: qsTr("Save"); onClicked: ViewRoute.close({ save: true, name: field.text }) }
    ]
}
