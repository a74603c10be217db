import QtQuick
import Qt5Compat.GraphicalEffects
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.MessageViews

// Everything the speaker overlay draws: the entries in one of three styles, a "+N" pill for those
// beyond the visible limit, and a soundboard clip above them, centred over the entry of the one
// who played it. Nothing stretches: the natural size is what the window is sized to.
Item {
    id: row

    // [{userId, name, avatarUrl, state}] in display order.
    property var entries: []
    // "avatarOnly", "avatarAndName" or "nameOnly".
    property string style: "avatarOnly"
    property real fontScale: 1
    property real avatarScale: 1
    property bool bottomUp: false
    property int maxVisible: 8
    // {userId, path, durationMs, width, height, displayWidth} or null.
    property var videoCue: null
    signal videoDone(string userId, string path)

    readonly property var visibleEntries: entries.slice(0, Math.max(0, maxVisible))
    readonly property int hiddenCount: entries.length - visibleEntries.length
    readonly property bool hasContent: entries.length > 0
    readonly property color nameColor: "#DCDDDE"
    readonly property color pillColor: Theme.popupMenuColor

    // The clip's width and box, and where it sits over its speaker's entry.
    readonly property real clipWidth: Math.max(1, Math.min(720, videoCue && videoCue.displayWidth ? videoCue.displayWidth : 260))
    readonly property real clipAspect: videoCue && videoCue.width >= 1 && videoCue.height >= 1
                                       ? videoCue.width / videoCue.height : 16 / 9
    property real anchorCentre: -1

    implicitWidth: !hasContent && !videoCue ? 0 : strip.implicitWidth
    implicitHeight: !hasContent && !videoCue ? 0 : strip.implicitHeight

    onVideoCueChanged: { anchorCentre = -1; Qt.callLater(measure) }
    onEntriesChanged: Qt.callLater(measure)
    onMaxVisibleChanged: Qt.callLater(measure)
    onStyleChanged: Qt.callLater(measure)

    // The entry of the clip's user, when it is shown (not hidden behind the pill).
    function measure() {
        if (!videoCue) { anchorCentre = -1; return }
        for (let i = 0; i < entryRepeater.count; ++i) {
            const item = entryRepeater.itemAt(i)
            if (item && item.entry && item.entry.userId === videoCue.userId) {
                // The entry itself, without the gap after it.
                const shown = item.shownEntry
                const p = shown.mapToItem(row, 0, 0)
                anchorCentre = p.x + shown.width / 2
                return
            }
        }
        anchorCentre = -1
    }

    Column {
        id: strip
        spacing: 0

        Item {
            id: clipHolder
            visible: !!row.videoCue
            implicitWidth: visible ? clipBox.x + clipBox.width : 0
            implicitHeight: visible ? clipBox.height + (row.hasContent ? 4 : 0) : 0
            Rectangle {
                id: clipBox
                objectName: row.videoCue ? "overlay_video_" + row.videoCue.userId + "_" + row.videoCue.path : ""
                x: row.anchorCentre < 0 ? 0 : Math.max(0, row.anchorCentre - row.clipWidth / 2)
                width: row.clipWidth
                height: row.clipWidth / row.clipAspect
                radius: Theme.brMd
                color: "black"
                clip: true

                // A new player for every new clip; the same clip again keeps its playback.
                Loader {
                    id: playerLoader
                    anchors.fill: parent
                    active: false
                    readonly property string cueKey: row.videoCue ? row.videoCue.userId + "\n" + row.videoCue.path : ""
                    onCueKeyChanged: { active = false; active = cueKey !== "" }
                    sourceComponent: MpvVideoItem {
                        readonly property var cue: row.videoCue
                        // Done at the end of playback, or when the file cannot be opened.
                        readonly property bool finished: failed || (ready && !playing && durationMs > 0
                                                                    && positionMs >= durationMs - 250)
                        property bool reported: false
                        localFile: true
                        autoPlay: true
                        source: cue ? cue.path : ""
                        onFinishedChanged: if (finished && !reported && cue) { reported = true; row.videoDone(cue.userId, cue.path) }
                    }
                }
            }
        }

        // The frame: 4 pixels of room on every side.
        Item {
            id: frame
            visible: row.hasContent
            implicitWidth: visible ? layout.implicitWidth + 8 : 0
            implicitHeight: visible ? layout.implicitHeight + 8 : 0

            Grid {
                id: layout
                x: 4
                y: 4
                columns: row.style === "avatarOnly" ? -1 : 1
                rows: row.style === "avatarOnly" ? 1 : -1
                verticalItemAlignment: Grid.AlignVCenter

                Repeater {
                    id: entryRepeater
                    model: row.cells
                    delegate: Item {
                        id: cell
                        required property var modelData
                        readonly property var entry: modelData.entry
                        readonly property bool horizontal: row.style === "avatarOnly"
                        readonly property Item shownEntry: content
                        implicitWidth: content.implicitWidth + (horizontal && entry ? 4 : 0)
                        implicitHeight: content.implicitHeight + (!horizontal && entry ? 4 : 0)
                        width: implicitWidth
                        height: implicitHeight
                        opacity: !entry || entry.state === "speaking" ? 1 : 0.4
                        Loader {
                            id: content
                            // The gap is above an entry in a bottom-up column, below it otherwise.
                            y: !cell.horizontal && row.bottomUp && cell.entry ? 4 : 0
                            readonly property var entry: cell.entry
                            sourceComponent: !cell.entry ? overflowPill
                                           : row.style === "avatarOnly" ? avatarOnlyEntry
                                           : row.style === "avatarAndName" ? avatarNameEntry : nameChipEntry
                        }
                    }
                }
            }
        }
    }

    // The laid-out cells: the entries then the pill, both reversed for a bottom-up column (the
    // first entry lowest, the pill on top; avatars ignore the direction).
    readonly property var cells: {
        const list = visibleEntries.map(e => ({ entry: e }))
        if (hiddenCount > 0)
            list.push({ entry: null })
        return style !== "avatarOnly" && bottomUp ? list.reverse() : list
    }

    Component {
        id: overflowPill
        Rectangle {
            objectName: "overlay_overflow_pill"
            implicitWidth: pillText.implicitWidth + 16
            implicitHeight: pillText.implicitHeight + 8
            radius: Theme.brPill
            color: row.pillColor
            Text {
                id: pillText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: "+" + row.hiddenCount
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.muted
            }
        }
    }
    Component {
        id: avatarOnlyEntry
        OverlayAvatar { entry: parent.entry; size: 40 * row.avatarScale }
    }
    Component {
        id: avatarNameEntry
        Row {
            spacing: 4
            OverlayAvatar { anchors.verticalCenter: parent.verticalCenter; entry: parent.parent.entry; size: 32 * row.avatarScale }
            Text {
                objectName: "overlay_name_" + parent.parent.entry.userId
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: parent.parent.entry.name
                font.family: Theme.fontFamily
                font.pixelSize: 11 * row.fontScale
                color: row.nameColor
            }
        }
    }
    Component {
        id: nameChipEntry
        Rectangle {
            readonly property var entry: parent.entry
            objectName: "overlay_name_chip_" + entry.userId
            implicitWidth: chip.implicitWidth + 16
            implicitHeight: chip.implicitHeight + 8
            radius: Theme.brPill
            color: row.pillColor
            Row {
                id: chip
                x: 8
                y: 4
                spacing: 4
                Rectangle {
                    objectName: "overlay_dot_" + entry.userId
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: entry.state === "speaking" ? "#00E676" : Theme.muted
                }
                Text {
                    objectName: "overlay_name_" + entry.userId
                    textFormat: Text.PlainText
                    text: entry.name
                    font.family: Theme.fontFamily
                    font.pixelSize: 11 * row.fontScale
                    color: row.nameColor
                }
            }
        }
    }
}
