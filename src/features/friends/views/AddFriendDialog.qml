import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Users
import CorvidHall.Friends

// Sends a friend request to a person known by their full handle and tells the outcome inside the
// dialog. Its texts are English in both languages.
AppDialog {
    id: dialog
    objectName: "addFriendDialog"
    title: "Add Friend"
    implicitWidth: 440

    // "", "success", "notFound" or "error".
    property string result: ""
    property string errorText: ""
    property bool loading: false
    property string lastHandle: ""

    FriendsModel { id: friends }

    function search() {
        const handle = field.text.trim().toLowerCase()
        if (handle.length === 0)
            return
        loading = true
        result = ""
        lastHandle = handle
        friends.addFriendByHandle(handle, function(outcome) {
            loading = false
            result = outcome.result
            errorText = outcome.message
            if (outcome.result === "success")
                field.text = ""
        })
    }

    ColumnLayout {
        width: 392
        spacing: 8
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "You can add friends with their CorvidHall handle."
            color: "#B9BBBE"
        }
        Label {
            text: "USER HANDLE"
            font.pixelSize: 11
            font.weight: Font.Bold
            color: "#8E9297"
        }
        AppTextField {
            id: field
            objectName: "addFriendField"
            Layout.fillWidth: true
            placeholderText: "Enter full handle (e.g. jackdaw#0003)"
            focus: true
            Component.onCompleted: forceActiveFocus()
            onAccepted: dialog.search()
        }
        Label {
            objectName: "addFriendNote"
            text: "Must include the #number"
            font.pixelSize: 11
            // Red once a searched handle lacked the number, unless that search found the person.
            color: dialog.result !== "success" && dialog.lastHandle.length > 0 && dialog.lastHandle.indexOf("#") < 0
                   ? "#ED4245" : "#8E9297"
        }
        Rectangle {
            objectName: "addFriendSuccess"
            visible: dialog.result === "success"
            Layout.fillWidth: true
            height: 40
            radius: 6
            color: Qt.rgba(0, 0xE6 / 255, 0x76 / 255, 0.15)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                spacing: 8
                Icon { codePoint: PeopleIcons.check; color: "#00E676" }
                Label {
                    objectName: "addFriendSuccessText"
                    textFormat: Text.PlainText
                    text: "Friend request sent to " + dialog.lastHandle + "!"
                    color: "#00E676"
                }
            }
        }
        Label {
            objectName: "addFriendNotFound"
            visible: dialog.result === "notFound"
            text: "No user found with that handle"
            color: "#ED4245"
        }
        Label {
            objectName: "addFriendError"
            visible: dialog.result === "error"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: dialog.errorText.length > 0 ? dialog.errorText : "Could not send the friend request — please try again"
            color: "#ED4245"
        }
    }

    actions: [
        AppTextButton {
            objectName: "addFriendDismiss"
            text: dialog.result === "success" ? "Done" : "Cancel"
            onClicked: ViewRoute.close(undefined)
        },
        AppButton {
            objectName: "addFriendSearch"
            visible: dialog.result !== "success"
            enabled: !dialog.loading
            color: "#7C4DFF"
            text: dialog.loading ? "" : "Search"
            onClicked: dialog.search()
            BusyIndicator {
                anchors.centerIn: parent
                width: 20; height: 20
                visible: dialog.loading
                running: visible
            }
        }
    ]
}
