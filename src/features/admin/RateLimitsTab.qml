import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Admin

// The addresses the global service blocks after too many sign-in or password-reset attempts,
// and lifting the blocks of one address.
Item {
    id: tab
    objectName: "rateLimitsTab"

    readonly property RateLimitsModel model: limits
    RateLimitsModel { id: limits }

    function confirmUnblock(ip) {
        Ui.showAppDialog(unblockDialog, { ip: ip }).then(function(yes) {
            if (yes === true)
                limits.unblock(ip)
        })
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: limits.loading
        running: visible
    }

    Column {
        objectName: "rateLimitsError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        visible: limits.error.length > 0
        spacing: 12
        Icon { codePoint: Icons.alertCircle; size: 48; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
        Label {
            width: parent.width
            text: limits.error
            textFormat: Text.PlainText
            color: Theme.muted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: limits.reload() }
    }

    Column {
        objectName: "rateLimitsEmpty"
        anchors.centerIn: parent
        visible: !limits.loading && limits.error.length === 0 && limits.count === 0
        spacing: 12
        Icon { codePoint: Icons.circleCheckBig; size: 56; color: "#00e676"; anchors.horizontalCenter: parent.horizontalCenter }
        Label { textFormat: Text.PlainText; text: qsTr("No rate-limited IPs"); color: Theme.text; font.pixelSize: 16; font.weight: Font.DemiBold; anchors.horizontalCenter: parent.horizontalCenter }
        Label { textFormat: Text.PlainText; text: qsTr("All clear — no active blocks."); color: Theme.muted; anchors.horizontalCenter: parent.horizontalCenter }
        OutlinedRefresh { anchors.horizontalCenter: parent.horizontalCenter; onClicked: limits.reload() }
    }

    ColumnLayout {
        anchors { fill: parent; margins: 16 }
        visible: limits.count > 0
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                objectName: "rateLimitsHeader"
                Layout.fillWidth: true
                text: qsTr("%1 blocked").arg(limits.count)
                color: Theme.text
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            OutlinedRefresh { onClicked: limits.reload() }
        }
        ListView {
            id: list
            objectName: "rateLimitsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: limits.blocks
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: tile
                objectName: "rateLimitTile"
                required property int index
                required property string ip
                required property string label
                required property string color
                required property string line
                width: list.width
                height: 64
                Rectangle { visible: tile.index > 0; width: parent.width; height: 1; color: "#262b36" }
                RowLayout {
                    anchors { fill: parent; leftMargin: 4; rightMargin: 4 }
                    spacing: 12
                    // A column of its own, so the addresses line up whatever the label's length.
                    Item {
                        implicitWidth: 168
                        implicitHeight: 22
                    Rectangle {
                        readonly property color tint: tile.color
                        width: badge.implicitWidth + 14
                        height: 22
                        radius: 4
                        color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
                        Label {
                            id: badge
                            anchors.centerIn: parent
                            text: tile.label
                            textFormat: Text.PlainText
                            color: parent.tint
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "rateLimitIp"
                            text: tile.ip
                            textFormat: Text.PlainText
                            color: Theme.text
                            font.family: "monospace"
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Label { textFormat: Text.PlainText; text: tile.line; color: Theme.muted; font.pixelSize: 12 }
                    }
                    AppIconButton {
                        objectName: "unblockButton"
                        codePoint: Icons.lockOpen
                        iconColor: "#00e676"
                        toolTip: qsTr("Unblock")
                        onClicked: tab.confirmUnblock(tile.ip)
                    }
                }
            }
        }
    }

    component OutlinedRefresh: Button {
        flat: true
        text: qsTr("Refresh")
        icon.source: ""
        contentItem: Row {
            spacing: 6
            Icon { codePoint: Icons.refreshCw; size: 16; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
            Label { textFormat: Text.PlainText; text: qsTr("Refresh"); color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
        }
        background: Rectangle { radius: Theme.brSm; color: "transparent"; border.color: Theme.primary; border.width: 1 }
    }

    Component {
        id: unblockDialog
        AppDialog {
            id: dialog
            objectName: "unblockDialog"
            property string ip
            title: qsTr("Unblock IP")
            Label {
                width: 400
                textFormat: Text.PlainText
                text: qsTr("Remove rate limit for %1?").arg(dialog.ip)
                color: Theme.text
                wrapMode: Text.Wrap
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Unblock"); color: "#00e676"; textColor: "#0f1117"; onClicked: ViewRoute.close(true) }
            ]
        }
    }
}
