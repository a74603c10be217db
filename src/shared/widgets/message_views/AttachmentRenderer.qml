import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.MessageViews

// One attachment of a message: a chip while the server scans it or when it refused it, else the
// view of its kind (voice player, image, video, audio player, 3D model card, file chip). The
// download address comes from AttachmentUrl; with `reportable` a right click on an available
// attachment offers "Report attachment".
Item {
    id: root
    // A MessageAttachment as a map (attachmentId, filename, contentType, sizeBytes, status,
    // kind, durationMs, waveformPeaks).
    property var attachment
    property bool isDm: false
    property bool reportable: false
    // The window's width, for the media sizes.
    property real windowWidth: 1200
    signal reportRequested()

    readonly property string status: attachment.status
    readonly property string view: status === "scanning" || status === "pending" ? "scanning"
        : status === "rejected_malware" || status === "blocked" ? "blocked"
        : status === "rejected_type" ? "rejectedType"
        : status === "failed" ? "failed"
        : attachment.kind === "voice" ? "voice"
        : attachment.contentType.startsWith("image/") ? "image"
        : attachment.contentType.startsWith("video/") ? "video"
        : attachment.contentType.startsWith("audio/") ? "audio"
        : /\.(stl|obj|3mf)$/i.test(attachment.filename) ? "model" : "file"
    readonly property bool available: ["scanning", "blocked", "rejectedType", "failed"].indexOf(view) < 0

    readonly property Item shown: playerLoader.item ? playerLoader.item : loader.item
    implicitWidth: shown ? shown.width : 0
    implicitHeight: shown ? shown.height : 0
    width: implicitWidth
    height: implicitHeight

    AttachmentUrl {
        id: urlSource
        attachmentId: root.attachment.attachmentId
        isDm: root.isDm
    }

    Loader {
        id: loader
        active: sourceComponent !== null
        sourceComponent: ({ scanning: scanningChip, blocked: blockedChip, rejectedType: rejectedChip,
                            failed: failedChip, image: imageView, model: modelCard, file: fileChip })[root.view] || null
    }
    // The players are made from their own files: a page whose messages hold none loads none of
    // their types.
    // The attachment and its address go in as initial properties: a player asks for its
    // address when it is completed, which is before onLoaded runs.
    Loader {
        id: playerLoader
        readonly property string file: ({ voice: "VoiceMessagePlayer.qml", audio: "AudioAttachmentPlayer.qml",
                                          video: "NativeVideo.qml" })[root.view] || ""
        function load() {
            if (file.length > 0)
                setSource(file, { attachment: root.attachment, address: urlSource })
            else
                setSource("")
        }
        onFileChanged: load()
        Component.onCompleted: load()
        onLoaded: {
            item.attachment = Qt.binding(function() { return root.attachment })
            item.address = urlSource
            if (root.view === "audio")
                item.windowWidth = Qt.binding(function() { return root.windowWidth })
            if (root.view === "video") {
                item.objectName = "attachmentVideo"
                item.width = Qt.binding(function() { return Math.max(260, Math.min(560, root.windowWidth * 0.55)) })
                item.height = Qt.binding(function() { return item.width * 9 / 16 })
            }
        }
    }

    TapHandler {
        enabled: root.reportable && root.available
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            const result = Ui.showAppMenu(root, [{ text: qsTr("Report attachment"), value: "report" }],
                                          { color: "#171A21", globalPosition: root.mapToItem(null, point.position) })
            result.finished.connect(value => { if (value === "report") root.reportRequested() })
        }
    }

    component StatusChip: Rectangle {
        property color tone
        property string label
        property int glyph: Icons.shieldAlert
        width: chipRow.implicitWidth + 20
        height: 32
        radius: 8
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
        border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Icon { codePoint: glyph; size: 14; color: tone; anchors.verticalCenter: parent.verticalCenter }
            Text { textFormat: Text.PlainText; text: label; color: tone; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Component {
        id: scanningChip
        Rectangle {
            objectName: "attachmentScanning"
            width: 200
            height: 60
            radius: 8
            color: Theme.surface
            Row {
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator { width: 16; height: 16; running: true; anchors.verticalCenter: parent.verticalCenter }
                Text { text: qsTr("Scanning…"); color: "#72767D"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
    Component {
        id: blockedChip
        StatusChip { objectName: "attachmentBlocked"; tone: "#ED4245"; label: qsTr("Blocked by safety scan"); glyph: Icons.triangleAlert }
    }
    Component {
        id: rejectedChip
        StatusChip { objectName: "attachmentRejected"; tone: "#FFB74D"; label: qsTr("Unsupported file type"); glyph: Icons.circleX }
    }
    Component {
        id: failedChip
        StatusChip { objectName: "attachmentFailed"; tone: "#ED4245"; label: qsTr("Couldn't process this voice message"); glyph: Icons.alertCircle }
    }

    Component {
        id: imageView
        // The picture at the width of the window's share, its height following its shape; a
        // w x 180 box while it loads. A very tall picture is fitted into a box as tall as the
        // largest width, so that one row never outgrows the screen.
        Item {
            id: imageBox
            objectName: "attachmentImage"
            readonly property real boxWidth: Math.max(220, Math.min(520, root.windowWidth * 0.55))
            readonly property bool shown: picture.status === Image.Ready && picture.implicitWidth > 0
            readonly property real fitHeight: shown ? boxWidth * picture.implicitHeight / picture.implicitWidth : 180
            readonly property bool failed: urlSource.failed || picture.status === Image.Error
            width: failed ? 48 : (shown && fitHeight > 520 ? 520 * picture.implicitWidth / picture.implicitHeight : boxWidth)
            height: failed ? 48 : Math.min(520, fitHeight)
            Component.onCompleted: urlSource.resolve()
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Theme.surface
                visible: !imageBox.shown
                BusyIndicator { anchors.centerIn: parent; running: !imageBox.failed && (urlSource.busy || picture.status === Image.Loading); visible: running }
                Icon { objectName: "brokenImage"; anchors.centerIn: parent; visible: imageBox.failed; codePoint: Icons.imageOff; size: 28; color: "#72767D" }
            }
            Image {
                id: picture
                anchors.fill: parent
                source: urlSource.url
                sourceSize.width: 1040
                sourceSize.height: 1040
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: imageBox.shown
                layer.enabled: imageBox.shown
                layer.effect: OpacityMask {
                    maskSource: Rectangle { width: picture.width; height: picture.height; radius: 8 }
                }
                TapHandler {
                    onTapped: Ui.showAppDialog(lightbox, { source: urlSource.url }, "#DE000000")
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
    Component {
        id: lightbox
        // The dialog frame sizes itself to its content's implicit size: the page asks for the
        // whole window but the dialog's margins.
        Item {
            id: box
            objectName: "imageLightbox"
            property url source
            signal close()
            implicitWidth: Math.max(0, (Window.window ? Window.window.width : 800) - 48)
            implicitHeight: Math.max(0, (Window.window ? Window.window.height : 600) - 48)
            Image {
                objectName: "lightboxImage"
                anchors.fill: parent
                anchors.margins: 32
                source: box.source
                sourceSize.width: 2400
                sourceSize.height: 2400
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            TapHandler { onTapped: Ui.popRoot() }
        }
    }

    Component {
        id: modelCard
        Item {
            id: card
            objectName: "attachmentModel"
            property bool showPreview: false
            width: showPreview ? (viewer.item ? viewer.item.width : 360) : 360
            height: showPreview ? (viewer.item ? viewer.item.height : 64) : 64
            // The viewer and its module are made from their own files on the first preview,
            // once the address is known (or known to be missing: the viewer then shows its
            // download card). The attachment goes in at creation, so the viewer loads at once.
            Loader {
                id: viewer
                objectName: "model3dPreview"
                readonly property bool ready: card.showPreview && (urlSource.url.length > 0 || urlSource.failed)
                onReadyChanged: {
                    if (ready)
                        setSource("qrc:/CorvidHall/Model3d/Model3dViewer.qml", {
                            attachmentId: root.attachment.attachmentId,
                            filename: root.attachment.filename,
                            sizeBytes: root.attachment.sizeBytes,
                            resolveUrl: function(id) { return urlSource.url }
                        })
                }
            }
            FileRow {
                visible: !card.showPreview
                glyph: Icons.box
                actionText: qsTr("Preview")
                onAction: { card.showPreview = true; urlSource.resolve() }
            }
        }
    }
    Component {
        id: fileChip
        FileRow { objectName: "attachmentFile"; badge: true }
    }

    // A dark card with the name and size of the file, an optional text action and the download.
    component FileRow: Rectangle {
        id: row
        property int glyph: 0
        property bool badge: false
        property string actionText
        signal action()
        width: 360
        height: 64
        radius: 8
        color: Theme.surface
        border.color: Theme.border
        function download() {
            downloadOpener.enabled = true
            urlSource.resolve()
        }
        // A file chip downloads on a tap anywhere on it (the 3D card only from its button); none
        // is taken while a download is asked for.
        TapHandler {
            enabled: row.badge && !urlSource.busy
            onTapped: row.download()
        }
        HoverHandler { enabled: row.badge; cursorShape: Qt.PointingHandCursor }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 10
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: row.badge ? badgeIcon : plainIcon
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 40 - 10 - 24 - (actionButton.active ? actionButton.width + 10 : 0) - 40
                Text {
                    width: parent.width
                    text: MessageViews.nameText(root.attachment.filename)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.text
                    font.pixelSize: 13
                }
                Text {
                    text: MessageViews.sizeText(root.attachment.sizeBytes)
                    textFormat: Text.PlainText
                    color: "#72767D"
                    font.pixelSize: 11
                }
            }
            // Made only for files that have an action: a list shows many files.
            Loader {
                id: actionButton
                active: row.actionText.length > 0
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Button {
                    objectName: "fileRowAction"
                    flat: true
                    text: row.actionText
                    Material.foreground: "#7C4DFF"
                    onClicked: row.action()
                }
            }
            // A plain icon with a hover circle: a tool button per file costs a whole control.
            Rectangle {
                objectName: "downloadAttachment"
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 16
                enabled: !urlSource.busy
                opacity: enabled ? 1 : 0.4
                color: downloadHover.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                Icon { anchors.centerIn: parent; codePoint: Icons.download; size: 16 }
                HoverHandler { id: downloadHover; cursorShape: Qt.PointingHandCursor }
                TapHandler {
                    enabled: !row.badge
                    onTapped: row.download()
                }
                ToolTip.visible: downloadHover.hovered
                ToolTip.text: qsTr("Download")
            }
        }
        Component { id: badgeIcon; FileTypeIcon { mimeType: root.attachment.contentType; filename: root.attachment.filename; size: 40 } }
        Component { id: plainIcon; Icon { codePoint: row.glyph; size: 28; color: "#7C4DFF" } }
    }

    // A download opens the fresh address in the browser, which saves the file.
    Connections {
        id: downloadOpener
        enabled: false
        target: urlSource
        function onResolved(url) { downloadOpener.enabled = false; MessageViews.openLink(url) }
        function onFailedToResolve(error) { downloadOpener.enabled = false }
    }
}
