import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Model3d

// The inline viewer of a 3D-model attachment: a fixed frame of at most 480 px with the model
// (or its loading view) in a 4:3 area above the file row; when the model cannot be shown, the
// download card in the same box.
Rectangle {
    id: frame
    property string attachmentId
    property string filename
    property real sizeBytes: 0
    // function(attachmentId) -> download URL (text)
    property var resolveUrl: null
    readonly property alias loader: loader
    readonly property bool fallback: loader.state === Model3dLoader.Fallback

    // The width the owner can give; the frame never grows beyond 480.
    property real maximumWidth: 480

    objectName: "model3d-native-viewer"
    width: Math.min(480, maximumWidth)
    height: column.implicitHeight
    color: "#171A21"
    border.color: "#262B36"
    border.width: 1
    radius: 12
    clip: true

    Model3dLoader {
        id: loader
        attachmentId: frame.attachmentId
        filename: frame.filename
        sizeBytes: frame.sizeBytes
        resolveUrl: frame.resolveUrl
    }
    // The load starts once the owner has given the file and its address resolver, whether it
    // passes them in at creation or sets them afterwards.
    readonly property bool inputsSet: filename.length > 0 && resolveUrl !== null
    property bool started: false
    function startOnce() { if (!started) { started = true; loader.start() } }
    onInputsSetChanged: if (inputsSet) startOnce()
    // A file named at creation without a resolver has no address: it shows its fallback.
    Component.onCompleted: if (filename.length > 0) startOnce()

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }

        Item {
            id: area
            width: parent.width
            height: width / 1.3333333333333333

            Rectangle {
                anchors.fill: parent
                color: "#0F1117"
                visible: loader.state === Model3dLoader.Loading
                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 22
                        height: 22
                        Canvas {
                            id: spinner
                            anchors.fill: parent
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                ctx.strokeStyle = "#7C4DFF"
                                ctx.lineWidth = 2
                                ctx.beginPath()
                                ctx.arc(11, 11, 10, 0, Math.PI * 1.5)
                                ctx.stroke()
                            }
                            RotationAnimator on rotation {
                                from: 0; to: 360; duration: 1000
                                loops: Animation.Infinite
                                running: spinner.visible
                            }
                        }
                    }
                    Text {
                        text: qsTr("Loading 3D preview…")
                        font.pixelSize: 11
                        color: "#72767D"
                    }
                }
            }

            Loader {
                anchors.fill: parent
                active: loader.state === Model3dLoader.Ready
                sourceComponent: Model3dStage {
                    mesh: loader.mesh
                    onDownloadRequested: loader.download()
                }
            }

            // The download card's area: the model glyph and the hint; the whole card is a button.
            Rectangle {
                anchors.fill: parent
                color: "#0F1117"
                visible: frame.fallback
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 24
                    spacing: 8
                    Model3dIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 40
                        kind: "model"
                        color: "#7C4DFF"
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("3D model — download to view")
                        font.pixelSize: 12
                        color: "#72767D"
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: row.implicitHeight + 16
            Row {
                id: row
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                spacing: 8
                Model3dIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 18
                    kind: "model"
                    color: "#7C4DFF"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 18 - downloadButton.width - 16
                    textFormat: Text.PlainText
                    text: frame.filename
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: "#B9BBBE"
                }
                ToolButton {
                    id: downloadButton
                    objectName: "model3dDownloadButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    padding: 8
                    contentItem: Model3dIcon { size: 18; kind: "download"; color: "#B9BBBE" }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Download")
                    onClicked: loader.download()
                }
            }
        }
    }

    // In the card state the whole box reacts to a tap with a ripple.
    ItemDelegate {
        objectName: "model3dDownloadCard"
        anchors.fill: parent
        visible: frame.fallback
        z: 2
        onClicked: loader.download()
    }
}
