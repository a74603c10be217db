import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets

// The floating offer to restart into a downloaded update, centred 12 px below the top edge.
// It shows while one of the updater's three flags is set and it has not been closed; closed, it
// stays away for the life of this view (the root keeps it for the whole run). Its texts are the
// same in every language.
Item {
    id: banner

    // The updater's flags: a desktop update is ready, the checker found one, a sandboxed-package
    // update is ready.
    property bool desktopUpdateReady: false
    property bool updateAvailable: false
    property bool flatpakUpdateReady: false
    property bool dismissed: false

    // "Neu laden": the updater restarts into the staged update.
    signal applyUpdateRequested()
    signal applyFlatpakUpdateRequested()

    readonly property bool shown: (desktopUpdateReady || updateAvailable || flatpakUpdateReady) && !dismissed

    anchors.fill: parent

    function reload() {
        if (flatpakUpdateReady)
            applyFlatpakUpdateRequested()
        else if (!AppBuildInfo.inFlatpak)
            applyUpdateRequested()
    }

    // The banner is made when it shows: most runs never show it, and its icons and button would
    // otherwise load their fonts and types at start-up.
    Loader {
        anchors.fill: boxLoader
        active: boxLoader.active
        source: "UpdateBannerGlow.qml"
        onLoaded: item.boxRadius = Qt.binding(function() { return boxLoader.item ? boxLoader.item.radius : 8 })
    }

    Loader {
        id: boxLoader
        active: banner.shown
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        sourceComponent: Component {
            Rectangle {
                id: box
                objectName: "updateBanner"
                width: row.implicitWidth + 24
                height: row.implicitHeight + 16
                radius: 8
                color: "#171A21"
                border.width: 1
                border.color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.5)

                Row {
                    id: row
                    anchors.centerIn: parent
                    spacing: 10

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: Icons.arrowDownToLine
                        size: 15
                        color: "#7C4DFF"
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Update available")
                        color: Theme.text
                    }
                    Button {
                        objectName: "updateReload"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Reload")
                        flat: true
                        topInset: 0
                        bottomInset: 0
                        padding: 6
                        leftPadding: 10
                        rightPadding: 10
                        font.weight: Font.DemiBold
                        font.capitalization: Font.MixedCase
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: parent.text
                            font: parent.font
                            color: "white"
                        }
                        background: Rectangle {
                            radius: 6
                            color: parent.hovered ? Qt.lighter("#7C4DFF", 1.1) : "#7C4DFF"
                        }
                        onClicked: banner.reload()
                    }
                    AppIconButton {
                        objectName: "updateClose"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 28
                        implicitHeight: 28
                        codePoint: Icons.x
                        iconSize: 16
                        onClicked: banner.dismissed = true
                    }
                }
            }
        }
    }
}
