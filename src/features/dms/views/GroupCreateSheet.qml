import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Router
import CorvidHall.Widgets
import CorvidHall.Users
import CorvidHall.Dms

// The sheet that makes a group direct message: at least two friends and an optional
// name. On success the group is loaded, selected, made the active conversation and the app goes
// home, where the friends screen shows it.
Pane {
    id: sheet
    objectName: "groupCreateSheet"

    property var selectedIds: []
    property bool creating: false

    // A share of the window: the sheet takes its height from this, so it cannot come from the
    // sheet's own content area (that loop gave a sheet of no height).
    implicitHeight: (Window.window ? Window.window.height : 600) * 0.7
    padding: 16
    background: Item {}

    DmsModel { id: dms }

    function toggle(userId, on) {
        const next = selectedIds.filter(id => id !== userId)
        if (on)
            next.push(userId)
        selectedIds = next
    }

    function create() {
        if (selectedIds.length < 2 || creating)
            return
        creating = true
        dms.createGroup(selectedIds, nameField.text, function(result) {
            if (!sheet)
                return
            creating = false
            if (result.error.length > 0) {
                Ui.showAppSnackBar(result.error, undefined, "error")
                return
            }
            ViewRoute.close(result.dmChannelId)
            if (Navigation.router)
                Navigation.router.go("/")
        })
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 36; height: 4; radius: 2
            color: "#4F545C"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("New Group")
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: "#DCDDDE"
        }
        AppTextField {
            id: nameField
            objectName: "groupNameField"
            Layout.fillWidth: true
            placeholderText: qsTr("Group name (optional)")
        }
        Label {
            text: qsTr("Add People")
            font.weight: Font.DemiBold
            color: "#B9BBBE"
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: dms.friendsLoading && dms.friends.count === 0
                running: visible
            }
            Label {
                anchors.centerIn: parent
                visible: !dms.friendsLoading && dms.friends.count === 0
                text: qsTr("No friends yet")
                color: "#8E9297"
            }
            ListView {
                id: friendList
                anchors.fill: parent
                clip: true
                model: dms.friends
                delegate: CheckDelegate {
                    id: friendRow
                    required property string userId
                    required property string displayName
                    required property string globalHandle
                    objectName: "groupFriend_" + userId
                    width: friendList.width
                    text: displayName
                    checked: sheet.selectedIds.indexOf(userId) >= 0
                    onToggled: sheet.toggle(userId, checked)
                    contentItem: Column {
                        leftPadding: 4
                        Label { textFormat: Text.PlainText; text: friendRow.displayName; color: "#DCDDDE" }
                        Label { textFormat: Text.PlainText; text: friendRow.globalHandle; color: "#8E9297"; font.pixelSize: 11 }
                    }
                }
            }
        }
        Label {
            objectName: "groupCreateHint"
            visible: sheet.selectedIds.length < 2
            text: qsTr("Select at least 2 people")
            color: "#8E9297"
        }
        AppButton {
            objectName: "groupCreateButton"
            Layout.fillWidth: true
            enabled: sheet.selectedIds.length >= 2 && !sheet.creating
            color: "#7C4DFF"
            text: sheet.creating ? "" : qsTr("Create Group")
            onClicked: sheet.create()
            BusyIndicator {
                anchors.centerIn: parent
                width: 20; height: 20
                visible: sheet.creating
                running: visible
            }
        }
    }
}
