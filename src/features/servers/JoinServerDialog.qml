import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// Finds a community server by its handle and joins it.
DialogFrame {
    id: dialog
    objectName: "joinServerDialog"

    readonly property JoinServerDialogModel model: JoinServerDialogModel {
        onCloseRequested: dialog.ViewRoute.close()
    }

    title: qsTr("Join a Server")

    Label {
        Layout.fillWidth: true
        text: qsTr("Enter a handle to find and join a community.")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.muted
        font: Theme.bodyMedium.font
    }
    FieldCaption { text: qsTr("SERVER HANDLE") }
    AppTextField {
        id: handleField
        objectName: "joinHandleField"
        Layout.fillWidth: true
        placeholderText: qsTr("e.g. gaming-zone")
        focus: true
        onAccepted: dialog.model.lookUp(text)
    }
    ErrorBox {
        objectName: "joinError"
        visible: dialog.model.errorText.length > 0
        text: dialog.model.errorText
    }
    Rectangle {
        objectName: "joinResultCard"
        Layout.fillWidth: true
        visible: dialog.model.hasResult
        implicitHeight: card.implicitHeight + 24
        radius: Theme.cardRadius
        color: Theme.surfaceRaised

        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    radius: 12
                    color: Theme.primary
                    Label {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: dialog.model.resultName.length > 0 ? dialog.model.resultName.charAt(0).toUpperCase() : ""
                        color: Theme.onPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.Bold
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "joinResultName"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: dialog.model.resultName
                        elide: Text.ElideRight
                        font: Theme.titleMedium.font
                        color: Theme.text
                    }
                    Label {
                        objectName: "joinResultHandle"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: "@" + dialog.model.resultHandle
                        elide: Text.ElideRight
                        color: Theme.muted
                        font: Theme.bodySmall.font
                    }
                }
            }
            RowLayout {
                objectName: "joinOfflineWarning"
                visible: dialog.model.resultOffline
                spacing: 6
                Icon { codePoint: Icons.triangleAlert; size: 16; color: "#FFB74D" }
                Label {
                    Layout.fillWidth: true
                    text: "Server offline but you can join"
                    color: "#FFB74D"
                    wrapMode: Text.Wrap
                    font: Theme.bodySmall.font
                }
            }
        }
    }

    actions: [
        AppTextButton {
            objectName: "joinCancel"
            text: qsTr("Cancel")
            onClicked: dialog.ViewRoute.close()
        },
        BusyButton {
            objectName: "joinMainButton"
            text: dialog.model.hasResult ? qsTr("Join Server") : qsTr("Look Up")
            color: dialog.model.hasResult ? Theme.success : Theme.primary
            busy: dialog.model.hasResult ? dialog.model.joining : dialog.model.lookingUp
            enabled: dialog.model.hasResult ? !dialog.model.joining && !dialog.model.alreadyJoined
                                            : !dialog.model.lookingUp
            onClicked: dialog.model.hasResult ? dialog.model.join() : dialog.model.lookUp(handleField.text)
        }
    ]
}
