import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Users
import CorvidHall.Dms

// The members of a group and its management: add, remove, rename, switch who may
// manage it, and leave (the owner hands it on or deletes it). Every change goes to the service at
// once; the sheet then reloads the list and redraws from it.
Pane {
    id: sheet
    objectName: "groupMemberSheet"

    property string dmChannelId
    property bool busy: false

    readonly property var channel: dms.revision >= 0 ? dms.channel(dmChannelId) : ({})
    readonly property bool known: channel && channel.dmChannelId !== undefined
    readonly property bool isOwner: known && channel.viewerIsOwner
    readonly property bool open: known && channel.manageMode === "open"
    readonly property bool mayManage: isOwner || open

    // A share of the window, not of the sheet's content area, which takes its height from this.
    implicitHeight: known ? (Window.window ? Window.window.height : 600) * 0.6 : 200
    padding: 16
    background: Item {}

    DmsModel {
        id: dms
        property int revision: 0
        onChanged: revision++
    }
    DmMembersModel {
        id: memberRows
        dmChannelId: sheet.dmChannelId
        grouped: false
    }

    function run(operation) {
        busy = true
        operation(function(error) {
            busy = false
            if (error && error.length > 0)
                Ui.showAppSnackBar(error, undefined, "error")
        })
    }

    function addMember() {
        Ui.showAppDialog(Qt.resolvedUrl("TextInputDialog.qml"), {
            title: qsTr("Add Member"),
            hint: qsTr("Enter full handle (e.g. %1)").arg("jackdaw#0003"),
            okText: qsTr("Add Member"),
            requireText: true
        }).then(function(text) {
            if (text === undefined || text === null || text.length === 0)
                return
            run(done => dms.addMember(dmChannelId, text, done))
        })
    }

    function renameGroup() {
        Ui.showAppDialog(Qt.resolvedUrl("TextInputDialog.qml"), {
            title: qsTr("Rename Group"),
            hint: qsTr("Group name"),
            text: channel.name ? channel.name : "",
            okText: qsTr("Save")
        }).then(function(text) {
            if (text === undefined || text === null)
                return
            run(done => dms.rename(dmChannelId, text, done))
        })
    }

    function leaveGroup() {
        if (!isOwner) {
            Ui.showAppDialog("qrc:/CorvidHall/Users/UserActionConfirmDialog.qml", {
                title: qsTr("Leave Group"),
                message: qsTr("Are you sure you want to leave this group?"),
                confirmText: qsTr("Leave Group"),
                destructive: true
            }).then(function(yes) {
                if (yes === true)
                    leaveWith("", false)
            })
            return
        }
        const candidates = channel.members.filter(m => m.role !== "owner")
        Ui.showAppDialog(Qt.resolvedUrl("OwnerLeaveDialog.qml"), { candidates: candidates }).then(function(choice) {
            if (!choice)
                return
            leaveWith(choice.transferTo ? choice.transferTo : "", choice.delete === true)
        })
    }

    function leaveWith(transferTo, deleteGroup) {
        busy = true
        const id = dmChannelId
        dms.leave(id, transferTo, deleteGroup, function(error) {
            busy = false
            if (error && error.length > 0) {
                Ui.showAppSnackBar(error, undefined, "error")
                return
            }
            dms.deselect()
            ViewRoute.close(undefined)
        })
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !sheet.known
        running: visible
    }

    ColumnLayout {
        anchors.fill: parent
        visible: sheet.known
        spacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 36; height: 4; radius: 2
            color: "#4F545C"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Members")
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: "#DCDDDE"
        }
        ListView {
            id: members
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: memberRows.rows
            delegate: Item {
                id: memberRow
                required property string userId
                required property string displayName
                required property string globalHandle
                required property bool isOwner
                required property bool isSelf
                objectName: "groupMember_" + userId
                width: members.width
                height: 48
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 4
                    Row {
                        spacing: 6
                        Label { textFormat: Text.PlainText; text: memberRow.displayName; color: "#DCDDDE" }
                        Rectangle {
                            visible: memberRow.isOwner
                            width: ownerLabel.implicitWidth + 8
                            height: 16
                            radius: 4
                            color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.2)
                            Label {
                                id: ownerLabel
                                anchors.centerIn: parent
                                text: qsTr("Owner")
                                font.pixelSize: 10
                                font.weight: Font.Bold
                                color: "#7C4DFF"
                            }
                        }
                    }
                    Label { textFormat: Text.PlainText; text: memberRow.globalHandle; color: "#8E9297"; font.pixelSize: 11 }
                }
                AppIconButton {
                    objectName: "groupRemove_" + memberRow.userId
                    visible: sheet.isOwner && !memberRow.isSelf && !memberRow.isOwner
                    enabled: !sheet.busy
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: PeopleIcons.userMinus
                    iconColor: "#ED4245"
                    toolTip: qsTr("Remove")
                    onClicked: sheet.run(done => dms.removeMember(sheet.dmChannelId, memberRow.userId, done))
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }
        AppTextButton {
            objectName: "groupAddMember"
            visible: sheet.mayManage
            enabled: !sheet.busy
            text: qsTr("Add Member")
            onClicked: sheet.addMember()
        }
        AppTextButton {
            objectName: "groupRename"
            visible: sheet.mayManage
            enabled: !sheet.busy
            text: qsTr("Rename Group")
            onClicked: sheet.renameGroup()
        }
        AppTextButton {
            objectName: "groupManageMode"
            visible: sheet.isOwner
            enabled: !sheet.busy
            text: sheet.open ? qsTr("Owner Only") : qsTr("Open")
            onClicked: sheet.run(done => dms.setManageMode(sheet.dmChannelId, sheet.open ? "owner" : "open", done))
        }
        AppTextButton {
            objectName: "groupLeave"
            enabled: !sheet.busy
            text: qsTr("Leave Group")
            textColor: "#ED4245"
            onClicked: sheet.leaveGroup()
        }
    }
}
