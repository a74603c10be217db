import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// The vanity slug of one server: typed, checked, saved; a protected name is set only after the
// operator confirms it.
ColumnLayout {
    id: field
    property string serverId
    property string slug
    spacing: 4

    VanitySlugModel {
        id: vanity
        serverId: field.serverId
        currentSlug: field.slug
        onReservedAsked: function(slug) {
            Ui.showAppDialog(reservedDialog, { slug: slug }).then(function(yes) {
                if (yes === true)
                    vanity.save(true)
            })
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label { textFormat: Text.PlainText; text: qsTr("Vanity slug") + ":"; color: Theme.muted; font.pixelSize: 12 }
        AppTextField {
            id: input
            objectName: "vanityField"
            Layout.fillWidth: true
            Layout.maximumWidth: 320
            placeholderText: qsTr("none set — e.g. superserver")
            enabled: !vanity.saving
            text: vanity.text
            onTextEdited: vanity.text = text
            onAccepted: vanity.save(false)
        }
        BusyIndicator { visible: vanity.saving; running: visible; implicitWidth: 24; implicitHeight: 24 }
        AppIconButton {
            objectName: "vanitySave"
            visible: !vanity.saving
            codePoint: Icons.save
            iconColor: Theme.primary
            toolTip: qsTr("Save (empty = clear)")
            onClicked: vanity.save(false)
        }
    }
    Label {
        objectName: "vanityError"
        visible: vanity.error.length > 0
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: vanity.error
        color: "#ed4245"
        font.pixelSize: 12
    }

    Component {
        id: reservedDialog
        AppDialog {
            id: d
            objectName: "reservedDialog"
            property string slug
            title: qsTr("Protected name")
            Label { width: 400; wrapMode: Text.Wrap; textFormat: Text.PlainText; color: Theme.text
                    text: qsTr("\"%1\" is a protected name. Assign it anyway?").arg(d.slug) }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); textColor: Theme.muted; onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Set anyway"); onClicked: ViewRoute.close(true) }
            ]
        }
    }
}
