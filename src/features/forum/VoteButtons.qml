import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// Up, the score, down; the user's own vote in the primary colour. The same vote again withdraws it.
Row {
    property int score: 0
    property int myVote: 0
    signal vote(int value)
    spacing: 2
    AppIconButton {
        objectName: "upvote"
        codePoint: Icons.arrowBigUp
        iconColor: parent.myVote > 0 ? Theme.primary : Theme.muted
        toolTip: qsTr("Upvote")
        onClicked: parent.vote(1)
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.score
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: parent.myVote !== 0 ? Theme.primary : Theme.muted
    }
    AppIconButton {
        objectName: "downvote"
        codePoint: Icons.arrowBigDown
        iconColor: parent.myVote < 0 ? Theme.primary : Theme.muted
        toolTip: qsTr("Downvote")
        onClicked: parent.vote(-1)
    }
}
