import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Users
import CorvidHall.Dms
import CorvidHall.Calls

// The column of the user's direct messages, most recent first: a header with the
// title, the new-group button and the views of `trailing`; one row per direct message with who
// it is with, the unread count and the selection. A tap makes the conversation the active one at
// once and then calls `selected(dmChannelId)`.
Item {
    id: list
    objectName: "dmList"

    property list<Item> leading
    property list<Item> trailing
    // The direct messages whose group call runs without the user.
    property var inCallIds: calls.ongoingIds
    DmCallModel {
        id: calls
    }
    signal selected(string dmChannelId)

    DmsModel { id: dms }

    Rectangle {
        id: header
        width: parent.width
        height: 48
        color: "transparent"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.dividerColor }
        Row {
            id: leadingRow
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            children: list.leading
        }
        Label {
            objectName: "dmListTitle"
            anchors.left: leadingRow.right
            anchors.leftMargin: leadingRow.width > 0 ? 8 : 0
            anchors.right: newGroup.left
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            leftPadding: leadingRow.width > 0 ? 0 : 4
            text: qsTr("Direct Messages")
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: "#DCDDDE"
            elide: Text.ElideRight
        }
        AppIconButton {
            id: newGroup
            objectName: "newGroupButton"
            anchors.right: trailingRow.left
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 30
            implicitHeight: 30
            codePoint: PeopleIcons.plus
            toolTip: qsTr("New Group")
            onClicked: Ui.showAppModalBottomSheet(list, Qt.resolvedUrl("GroupCreateSheet.qml"), {},
                                                   { isScrollControlled: true, topRadius: 16 })
        }
        Row {
            id: trailingRow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            children: list.trailing
        }
    }

    ListView {
        id: rows
        objectName: "dmRows"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: dms.rows
        delegate: Rectangle {
            id: row
            required property string dmChannelId
            required property string title
            required property bool isGroup
            required property int unread
            required property bool selected
            required property var partner
            required property var others
            objectName: "dmRow_" + dmChannelId
            width: rows.width
            height: 48
            color: selected ? Qt.rgba(0x4F / 255, 0x54 / 255, 0x5C / 255, 0.3)
                                      : (hover.hovered ? Qt.rgba(0x4F / 255, 0x54 / 255, 0x5C / 255, 0.15) : "transparent")
            HoverHandler { id: hover }
            TapHandler {
                onTapped: {
                    dms.select(row.dmChannelId)
                    list.selected(row.dmChannelId)
                }
            }

            Item {
                id: lead
                x: 12
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                // Only the picture of the row's kind is made.
                // A group: the first two others, overlapping.
                Loader {
                    active: row.isGroup
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: Item {
                        width: Math.max(22, Math.min(34, (Math.min(2, row.others.length) - 1) * 12 + 22))
                        height: 22
                        Repeater {
                            model: row.others.slice(0, 2)
                            delegate: UserAvatar {
                                required property var modelData
                                required property int index
                                x: index * 12
                                z: index
                                size: 22
                                user: modelData
                            }
                        }
                    }
                }
                // One to one: the partner with the live presence dot, a user target.
                Loader {
                    active: !row.isGroup && !!row.partner
                    anchors.fill: parent
                    sourceComponent: UserTarget {
                        identity: row.partner
                        IdentityAvatar {
                            identity: row.partner
                            size: 40
                            showPresence: true
                            livePresence: true
                        }
                    }
                }
                Loader {
                    active: !row.isGroup && !row.partner
                    anchors.centerIn: parent
                    sourceComponent: Rectangle {
                        width: 32
                        height: 32
                        radius: 16
                        color: "#7C4DFF"
                        Label { anchors.centerIn: parent; text: "?"; color: "white" }
                    }
                }
            }

            Label {
                objectName: "dmRowTitle"
                anchors.left: lead.right
                anchors.leftMargin: 10
                anchors.right: badges.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.selected ? "white" : "#8E9297"
                font.weight: row.selected ? Font.DemiBold : Font.Normal
            }

            Row {
                id: badges
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Loader {
                    active: list.inCallIds.indexOf(row.dmChannelId) >= 0
                    visible: active
                    sourceComponent: Icon {
                        codePoint: PeopleIcons.phone
                        size: 14
                        color: "#7C4DFF"
                        ToolTip.text: qsTr("In call")
                        ToolTip.visible: inCallHover.hovered
                        HoverHandler { id: inCallHover }
                    }
                }
                Rectangle {
                    objectName: "dmUnreadBadge"
                    visible: row.unread > 0
                    height: 18
                    width: Math.max(18, countLabel.implicitWidth + 10)
                    radius: 9
                    color: "#7C4DFF"
                    Label {
                        id: countLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: String(row.unread)
                        color: "white"
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
