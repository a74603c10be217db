import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.MessageViews

// The card of an invite link: the invited server with its member counts and a button to join it,
// or to open it when the user is a member already. Nothing while the preview loads or when the
// code is unknown.
Item {
    id: root
    property string code
    property real maximumWidth: 400

    InvitePreviewSource {
        id: source
        code: root.code
        onJoinFailed: text => Ui.showAppSnackBar(text, undefined, "error")
    }

    visible: source.shown
    width: source.shown ? Math.min(400, maximumWidth) : 0
    height: source.shown ? card.height + 8 : 0

    Rectangle {
        id: card
        y: 8
        width: parent.width
        height: 64
        radius: 4
        color: Theme.surface
        border.color: Theme.border
        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 8
                color: "#7C4DFF"
                clip: true
                Text {
                    anchors.centerIn: parent
                    visible: icon.status !== Image.Ready
                    text: source.serverName.length > 0 ? String.fromCodePoint(source.serverName.codePointAt(0)).toUpperCase() : "?"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Image {
                    id: icon
                    anchors.fill: parent
                    source: source.iconUrl.startsWith("http") ? source.iconUrl : ""
                    sourceSize: Qt.size(80, 80)
                    fillMode: Image.PreserveAspectCrop
                }
            }
            Column {
                width: card.width - 40 - 12 - 12 - action.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    width: parent.width
                    text: source.serverName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.text
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: source.onlineCount >= 0
                          ? qsTr("%1 members · %2 online").arg(source.memberCount).arg(source.onlineCount)
                          : qsTr("%1 members").arg(source.memberCount)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#B9BBBE"
                    font.pixelSize: 11
                }
            }
            Item {
                id: action
                width: source.alreadyMember || source.accepting ? button.width : 140
                height: 40
                Button {
                    id: button
                    objectName: "inviteAction"
                    visible: source.alreadyMember || source.accepting
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !source.joining
                    text: source.joining ? "" : source.alreadyMember ? qsTr("Open server") : qsTr("Join now")
                    font.pixelSize: 12
                    font.bold: true
                    highlighted: true
                    BusyIndicator { anchors.centerIn: parent; width: 16; height: 16; visible: source.joining; running: visible }
                    onClicked: source.alreadyMember ? source.open() : source.join()
                }
                Text {
                    visible: !button.visible
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("%1 isn't accepting new members right now.").arg(source.serverName)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignRight
                    color: "#72767D"
                    font.pixelSize: 11
                }
            }
        }
    }
}
