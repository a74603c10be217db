import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Channels

// Creates one channel of a type, optionally in a category.
AppDialog {
    id: dialog

    property alias serverId: create.serverId
    property alias type: create.type
    property alias categoryId: create.categoryId

    CreateChannelModel {
        id: create
        onCreated: ViewRoute.close(true)
    }

    title: create.title

    Column {
        width: 360
        spacing: 8
        Label { text: qsTr("Channel Name"); color: Theme.muted }
        AppTextField {
            id: nameField
            objectName: "channelNameField"
            width: parent.width
            enabled: !create.submitting
            placeholderText: create.isVoice ? "voice-chat" : "general"
            Component.onCompleted: forceActiveFocus()
            onAccepted: create.submit(nameField.text, limitField.text)
        }
        Label { visible: create.isVoice; text: qsTr("Max Users (0 = unlimited)"); color: Theme.muted }
        AppTextField {
            id: limitField
            objectName: "channelLimitField"
            visible: create.isVoice
            width: parent.width
            enabled: !create.submitting
            text: "0"
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 0; top: 99999 }
        }
        Label {
            objectName: "createChannelError"
            visible: create.error.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: create.error
            color: "#ED4245"
        }
    }

    actions: [
        AppTextButton { text: qsTr("Cancel"); enabled: !create.submitting; onClicked: ViewRoute.close(false) },
        AppButton {
            objectName: "createChannelSubmit"
            text: create.submitting ? "" : qsTr("Create")
            enabled: !create.submitting
            onClicked: create.submit(nameField.text, limitField.text)
            BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; running: create.submitting; visible: running }
        }
    ]
}
