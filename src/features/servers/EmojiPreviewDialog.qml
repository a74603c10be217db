import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// The server's cut-out beside the uploaded picture: closes with true (keep) or false (discard).
AppDialog {
    id: dialog
    property string url
    property var before
    title: qsTr("Background removed — keep it?")
    Row {
        width: 360
        spacing: 24
        Repeater {
            model: [{ label: qsTr("Before"), after: false }, { label: qsTr("After"), after: true }]
            delegate: Column {
                required property var modelData
                spacing: 6
                Label { textFormat: Text.PlainText; text: modelData.label; color: Theme.muted }
                Rectangle {
                    width: 120; height: 120; radius: 8
                    clip: true
                    color: "#1E2026"
                    // A checkerboard under the cut-out shows its transparent parts.
                    Grid {
                        visible: modelData.after
                        anchors.fill: parent
                        columns: 12
                        Repeater {
                            model: 144
                            Rectangle { required property int index; width: 10; height: 10; color: (Math.floor(index / 12) + index) % 2 ? "#2B2D33" : "#3A3C43" }
                        }
                    }
                    Image {
                        id: shown
                        anchors.fill: parent
                        anchors.margins: 8
                        fillMode: Image.PreserveAspectFit
                        source: modelData.after ? (/^https?:\/\//.test(dialog.url) ? dialog.url : "") : EmojisTabModel.pngDataUrl(dialog.before)
                    }
                    BusyIndicator { anchors.centerIn: parent; visible: modelData.after && shown.status === Image.Loading; running: visible }
                }
            }
        }
    }
    actions: [
        AppTextButton { objectName: "cutoutDiscard"; text: qsTr("Discard"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "cutoutKeep"; text: qsTr("Use cutout"); onClicked: ViewRoute.close(true) }
    ]
}
