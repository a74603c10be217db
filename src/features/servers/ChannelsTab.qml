import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Channels
import CorvidHall.Servers

// The server's channel tree: drag channels within and between categories or out to the top,
// drag whole categories among the top-level entries; create, rename and delete from the top bar
// and the row menus.
Item {
    id: tab
    objectName: "channelsTab"

    property string serverId
    // The drag under way: {channelId, categoryId, sourceCategoryId, name}.
    property var payload: null
    readonly property bool dragging: payload !== null

    ChannelsTabModel { id: tree; serverId: tab.serverId }
    // The category and channel actions the sidebar offers too.
    ChannelListModel { id: actions; serverId: tab.serverId }

    // The chip follows the pointer itself, with the pointer at its grip.
    function moveChip(area, mouse) {
        const at = area.mapToItem(tab, mouse.x, mouse.y)
        chip.x = at.x - chip.Drag.hotSpot.x
        chip.y = at.y - chip.Drag.hotSpot.y
    }
    function startDrag(p, area, mouse) {
        payload = p
        moveChip(area, mouse)
    }
    function endDrag(area) {
        if (!dragging)
            return
        chip.Drag.drop()
        payload = null
    }

    function showCreateTypeMenu(anchor, categoryId, globalPos) {
        const items = [
            { text: qsTr("Text"), value: "text", iconName: "hash" },
            { text: qsTr("Voice"), value: "voice", iconName: "volume" },
            { text: qsTr("Forum"), value: "forum", iconName: "messagesSquare" },
            { text: qsTr("Board"), value: "board", iconName: "layoutGrid" },
            { text: qsTr("Separator"), value: "separator", iconName: "separatorHorizontal" }
        ]
        Ui.showAppMenu(tab, items, { globalPosition: globalPos }).then(function(value) {
            if (!value || !anchor)
                return
            if (value === "separator") {
                Ui.showAppDialog(Qt.resolvedUrl("TextPromptDialog.qml"), {
                    title: qsTr("New Separator"), hint: qsTr("Label text (optional)"), confirmText: qsTr("Create")
                }).then(function(result) {
                    if (result && result.ok === true && anchor)
                        tree.createSeparator(result.text, categoryId)
                })
            } else {
                ChannelDialogs.showCreateChannelDialog(tab.serverId, value, categoryId)
            }
        })
    }
    function belowLeft(item) { return item.mapToGlobal(0, item.height) }

    function showCategoryMenu(anchor, category, globalPos) {
        const items = [
            { text: qsTr("New Channel"), value: "add", iconName: "plus" },
            { text: qsTr("Rename"), value: "rename", iconName: "pencil" },
            { text: qsTr("Delete"), value: "delete", iconName: "trash2", color: "#ED4245" }
        ]
        Ui.showAppMenu(tab, items, { globalPosition: globalPos }).then(function(value) {
            if (!value || !anchor)
                return
            if (value === "add") {
                showCreateTypeMenu(anchor, category.categoryId, globalPos)
            } else if (value === "rename") {
                Ui.showAppDialog(Qt.resolvedUrl("TextPromptDialog.qml"), {
                    title: qsTr("Edit Category Name"), initialText: category.name, confirmText: qsTr("Save")
                }).then(function(result) {
                    if (result && result.ok === true && anchor)
                        actions.renameCategory(category.categoryId, result.text)
                })
            } else if (value === "delete") {
                Ui.showAppDialog("qrc:/CorvidHall/Channels/ConfirmDeleteDialog.qml", {
                    title: qsTr("Delete Category"),
                    body: qsTr("Delete category \"%1\"? Channels inside will become uncategorized.").arg(category.name)
                }).then(function(ok) {
                    if (ok === true && anchor)
                        actions.deleteCategory(category.categoryId)
                })
            }
        })
    }

    function showChannelMenu(anchor, channel, globalPos) {
        const separator = channel.type === "separator"
        const items = separator ? [] : [{ text: qsTr("Rename"), value: "rename", iconName: "pencil" }]
        items.push({ text: qsTr("Delete"), value: "delete", iconName: "trash2", color: "#ED4245" })
        Ui.showAppMenu(tab, items, { globalPosition: globalPos }).then(function(value) {
            if (!value || !anchor)
                return
            if (value === "rename") {
                const full = actions.channelOf(channel.channelId)
                if (full)
                    ChannelDialogs.showEditChannelDialog(full)
            } else if (value === "delete") {
                Ui.showAppDialog("qrc:/CorvidHall/Channels/ConfirmDeleteDialog.qml", {
                    title: qsTr("Delete Channel"),
                    body: qsTr("Delete #%1? This cannot be undone.").arg(channel.name)
                }).then(function(ok) {
                    if (ok === true && anchor)
                        actions.deleteChannel(channel.channelId)
                })
            }
        })
    }

    // A place to drop between rows: thin at rest, taller while dragging, open with the
    // placeholder while an acceptable drag hovers it.
    component Gap: DropArea {
        id: gap
        property int index
        property string categoryId: ""   // "" for a top gap
        readonly property bool accepts: tab.dragging && (categoryId === "" || tab.payload.channelId !== "")
        readonly property bool open: containsDrag && accepts
        width: parent ? parent.width : 0
        height: open ? 44 : tab.dragging ? 8 : 4
        Behavior on height { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
        onDropped: function(drop) {
            if (!accepts)
                return
            const p = tab.payload
            if (categoryId === "")
                tree.dropOnGap(p.channelId, p.sourceCategoryId, p.categoryId, index)
            else
                tree.dropOnInnerGap(p.channelId, p.sourceCategoryId, categoryId, index)
        }
        Rectangle {
            visible: gap.open
            anchors.fill: parent
            anchors.leftMargin: gap.categoryId === "" ? 0 : 24
            radius: 4
            color: Qt.rgba(0.23, 0.65, 0.36, 0.1)
            border.width: 2
            border.color: "#3BA55D"
        }
    }

    component ChannelRow: Rectangle {
        id: row
        property var channel
        readonly property bool separator: channel.type === "separator"
        objectName: "ch_" + channel.channelId
        width: parent ? parent.width : 0
        height: 40
        radius: 6
        color: Theme.surfaceRaised
        opacity: tab.dragging && tab.payload.channelId === channel.channelId ? 0.3 : 1
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: row.channel.inCategory ? 28 : 12
            anchors.rightMargin: 4
            spacing: 8
            Icon {
                codePoint: row.separator ? Icons.separatorHorizontal
                         : row.channel.type === "voice" ? Icons.volume
                         : row.channel.type === "announcement" ? Icons.megaphone
                         : row.channel.type === "forum" ? Icons.messagesSquare
                         : row.channel.type === "board" ? Icons.layoutGrid : Icons.hash
                size: 16
                color: Theme.muted
            }
            Label {
                visible: !row.separator
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.channel.name
                color: Theme.text
                elide: Text.ElideRight
            }
            RowLayout {
                visible: row.separator
                Layout.fillWidth: true
                spacing: 8
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.muted }
                Label {
                    visible: row.channel.name !== "\u2500"
                    textFormat: Text.PlainText
                    text: row.channel.name
                    color: Theme.muted
                    font.pixelSize: 11
                    font.letterSpacing: 0.4
                }
                Rectangle { visible: row.channel.name !== "\u2500"; Layout.fillWidth: true; height: 1; color: Theme.muted }
            }
            AppIconButton {
                visible: !row.separator
                objectName: "perm_" + row.channel.channelId
                codePoint: Icons.shield
                toolTip: qsTr("Channel Permissions")
                onClicked: ChannelDialogs.showOverrideEditorDialog("channel", tab.serverId, row.channel.channelId,
                                                                   qsTr("Channel Permissions"), row.channel.type,
                                                                   row.channel.permissionsVersion)
            }
            Icon { codePoint: Icons.gripVertical; size: 16; color: Theme.muted }
            AppIconButton {
                id: more
                objectName: "more_" + row.channel.channelId
                codePoint: Icons.ellipsisVertical
                toolTip: qsTr("More")
                onClicked: tab.showChannelMenu(row, row.channel, tab.belowLeft(more))
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            z: -1
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            pressAndHoldInterval: 90
            onPressAndHold: function(mouse) {
                if (mouse.button === Qt.LeftButton)
                    tab.startDrag({ channelId: row.channel.channelId, categoryId: "",
                                    sourceCategoryId: row.channel.inCategory ? row.parentCategoryId : "",
                                    name: row.channel.name }, area, mouse)
            }
            onPositionChanged: function(mouse) { if (tab.dragging) tab.moveChip(area, mouse) }
            onReleased: tab.endDrag(area)
            onCanceled: tab.endDrag(area)
            onClicked: function(mouse) {
                if (mouse.button === Qt.RightButton)
                    tab.showChannelMenu(row, row.channel, area.mapToGlobal(mouse.x, mouse.y))
            }
        }
        property string parentCategoryId: ""
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: qsTr("Channels")
                color: Theme.muted
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            AppIconButton {
                id: newChannel
                objectName: "newChannelButton"
                codePoint: Icons.plus
                toolTip: qsTr("New Channel")
                onClicked: tab.showCreateTypeMenu(newChannel, "", tab.belowLeft(newChannel))
            }
            AppIconButton {
                objectName: "newCategoryButton"
                codePoint: Icons.folderPlus
                toolTip: qsTr("New Category")
                onClicked: Ui.showAppDialog(Qt.resolvedUrl("TextPromptDialog.qml"), {
                    title: qsTr("New Category"), hint: qsTr("Edit Category Name"), confirmText: qsTr("Create")
                }).then(function(result) {
                    if (result && result.ok === true && tab)
                        tree.createCategory(result.text)
                })
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: tree.loading
            running: visible
        }
        Flickable {
            id: scroller
            visible: !tree.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: nodes.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: !tab.dragging
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: nodes
                width: scroller.width - 12
                Repeater {
                    model: tree.tree
                    delegate: Column {
                        id: node
                        required property var modelData
                        required property int index
                        width: nodes.width
                        Gap { index: node.index }
                        Loader {
                            width: parent.width
                            sourceComponent: node.modelData.kind === "channel" ? topChannel : categoryNode
                            property var nodeData: node.modelData
                        }
                    }
                }
                Gap { objectName: "lastTopGap"; index: tree.tree.length }
            }
        }
    }

    Component {
        id: topChannel
        ChannelRow { channel: nodeData.channel }
    }
    Component {
        id: categoryNode
        Column {
            id: cat
            readonly property var category: nodeData.category
            readonly property var channels: nodeData.channels
            DropArea {
                id: header
                objectName: "cat_" + cat.category.categoryId
                width: cat.width
                height: 40
                readonly property bool hovered: containsDrag && tab.dragging && tab.payload.channelId !== ""
                onDropped: if (tab.dragging && tab.payload.channelId !== "") tree.dropOnHeader(tab.payload.channelId, cat.category.categoryId)
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: Theme.surfaceRaised
                    border.width: header.hovered ? 1.5 : 0
                    border.color: "#3BA55D"
                    opacity: tab.dragging && tab.payload.categoryId === cat.category.categoryId ? 0.3 : 1
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 4
                        spacing: 8
                        Icon { codePoint: Icons.folder; size: 16; color: Theme.muted }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: cat.category.name.toUpperCase()
                            color: Theme.muted
                            font.pixelSize: 12
                            font.letterSpacing: 0.6
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        Icon { codePoint: Icons.gripVertical; size: 16; color: Theme.muted }
                        AppIconButton {
                            id: catMore
                            objectName: "catMore_" + cat.category.categoryId
                            codePoint: Icons.ellipsisVertical
                            toolTip: qsTr("More")
                            onClicked: tab.showCategoryMenu(header, cat.category, tab.belowLeft(catMore))
                        }
                    }
                    MouseArea {
                        id: catArea
                        anchors.fill: parent
                        z: -1
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        pressAndHoldInterval: 90
                        onPressAndHold: function(mouse) {
                            if (mouse.button === Qt.LeftButton)
                                tab.startDrag({ channelId: "", categoryId: cat.category.categoryId, sourceCategoryId: "",
                                                name: cat.category.name }, catArea, mouse)
                        }
                        onPositionChanged: function(mouse) { if (tab.dragging) tab.moveChip(catArea, mouse) }
                        onReleased: tab.endDrag(catArea)
                        onCanceled: tab.endDrag(catArea)
                        onClicked: function(mouse) {
                            if (mouse.button === Qt.RightButton)
                                tab.showCategoryMenu(header, cat.category, catArea.mapToGlobal(mouse.x, mouse.y))
                        }
                    }
                }
            }
            Repeater {
                model: cat.channels
                delegate: Column {
                    id: inner
                    required property var modelData
                    required property int index
                    width: cat.width
                    Gap { index: inner.index; categoryId: cat.category.categoryId }
                    ChannelRow { channel: inner.modelData; parentCategoryId: cat.category.categoryId }
                }
            }
            Gap { index: cat.channels.length; categoryId: cat.category.categoryId }
        }
    }

    // The raised chip under the pointer while dragging.
    Rectangle {
        id: chip
        visible: tab.dragging
        z: 100
        width: chipRow.implicitWidth + 24
        height: 32
        radius: 6
        color: Theme.popupMenuColor
        border.color: Theme.border
        Drag.active: tab.dragging
        Drag.hotSpot.x: 12
        Drag.hotSpot.y: height / 2
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Icon { codePoint: Icons.gripVertical; size: 14; color: Theme.muted }
            Label { textFormat: Text.PlainText; text: tab.payload ? tab.payload.name : ""; color: Theme.text }
        }
    }
}
