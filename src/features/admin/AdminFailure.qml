import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A tool's load failure while it holds nothing: a red icon, the title, the failure text when
// given, and "Retry".
Column {
    id: failure
    property string title
    property string text
    signal retry()
    width: Math.min(parent ? parent.width - 48 : 480, 520)
    spacing: 10
    Icon { codePoint: Icons.alertCircle; size: 48; color: "#ED4245"; anchors.horizontalCenter: parent.horizontalCenter }
    Label {
        visible: failure.title.length > 0
        width: parent.width
        text: failure.title
        textFormat: Text.PlainText
        color: Theme.text
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Label {
        visible: failure.text.length > 0
        width: parent.width
        text: failure.text
        textFormat: Text.PlainText
        color: Theme.muted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: failure.retry() }
}
