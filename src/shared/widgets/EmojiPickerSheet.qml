import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.MessageViews

// The emoji picker sheet: a search field over either the browse view (this server's emoji, the
// other servers' sections, the catalogue with its tabs and skin tones) or the search view (the
// matching custom emoji and catalogue emoji). Closes with the picked emoji's text.
Item {
    id: sheet
    objectName: "emojiPickerSheet"

    property alias serverId: picker.serverId
    property alias alwaysFullToken: picker.alwaysFullToken
    readonly property EmojiPickerModel model: picker
    readonly property string emojiFont: Theme.emojiFontFamily

    implicitHeight: 340

    function pick(text) { ViewRoute.close(text) }

    EmojiPickerModel { id: picker }

    TextField {
        id: field
        objectName: "emojiSearch"
        x: 12
        y: 8
        width: parent.width - 24
        height: 40
        leftPadding: 36
        rightPadding: 36
        placeholderText: qsTr("Search emoji…")
        placeholderTextColor: Theme.inputHintColor
        color: Theme.text
        focus: true
        background: Rectangle { radius: 8; color: Theme.inputFillColor }
        onTextChanged: picker.query = text
        Icon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.search
            size: 16
        }
        CloseButton {
            objectName: "emojiSearchClear"
            visible: field.text.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            iconSize: 14
            toolTip: qsTr("Clear")
            onClicked: field.clear()
        }
    }

    Item {
        id: content
        anchors.top: field.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // ---- browse view ----
        Column {
            id: browse
            objectName: "emojiBrowse"
            visible: picker.query.length === 0
            anchors.fill: parent

            // The custom sections scroll on their own once they would squeeze the catalogue.
            Flickable {
                id: customArea
                objectName: "emojiCustomSections"
                width: parent.width
                height: Math.min(contentHeight, 124)
                contentHeight: customColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Column {
                    id: customColumn
                    width: customArea.width
                    BusyIndicator {
                        visible: picker.loading
                        running: visible
                        width: 20
                        height: 20
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    Loader {
                        width: parent.width
                        active: !picker.loading && picker.ownEmoji.length > 0
                        visible: active
                        sourceComponent: Section { title: qsTr("Server Emoji"); emoji: picker.ownEmoji; strip: true }
                    }
                    Repeater {
                        model: picker.loading ? [] : picker.otherSections
                        Section { width: customColumn.width; title: modelData.title; emoji: modelData.emoji; strip: true }
                    }
                }
            }

            // The catalogue: tabs, grid, skin tones.
            Item {
                id: catalogue
                width: parent.width
                height: Math.max(0, browse.height - y)
                property int tab: 0
                property var shown: {
                    picker.recents; picker.skinTone
                    return picker.categoryEmoji(tab)
                }

                Row {
                    id: tabs
                    objectName: "emojiTabs"
                    width: parent.width
                    height: 46
                    Repeater {
                        model: picker.categories
                        Item {
                            objectName: "emojiTab" + index
                            width: tabs.width / picker.categories.length
                            height: tabs.height
                            Icon {
                                anchors.centerIn: parent
                                codePoint: Icons[modelData.icon]
                                size: 18
                                color: catalogue.tab === index ? "#7C4DFF" : Theme.muted
                            }
                            Rectangle {
                                visible: catalogue.tab === index
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 2
                                color: "#7C4DFF"
                            }
                            HoverHandler { id: tabHover }
                            ToolTip.visible: tabHover.hovered
                            ToolTip.text: modelData.name
                            ToolTip.delay: 500
                            TapHandler { onTapped: catalogue.tab = index }
                        }
                    }
                }
                GridView {
                    id: grid
                    objectName: "emojiGrid"
                    anchors.top: tabs.bottom
                    anchors.bottom: toneBar.top
                    width: parent.width
                    clip: true
                    cellWidth: width / 8
                    cellHeight: 40
                    model: catalogue.shown
                    ScrollBar.vertical: ScrollBar {}
                    delegate: EmojiCell {
                        width: grid.cellWidth
                        height: grid.cellHeight
                        emoji: modelData.text
                        name: modelData.name
                        onChosen: {
                            picker.rememberRecent(modelData.text)
                            sheet.pick(modelData.text)
                        }
                    }
                    Label {
                        anchors.centerIn: parent
                        visible: catalogue.tab === 0 && grid.count === 0
                        text: qsTr("No Recents")
                        color: Theme.muted
                    }
                }
                Row {
                    id: toneBar
                    objectName: "emojiTones"
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    height: 32
                    spacing: 2
                    Repeater {
                        model: ["\u{1F44B}", "\u{1F44B}\u{1F3FB}", "\u{1F44B}\u{1F3FC}", "\u{1F44B}\u{1F3FD}", "\u{1F44B}\u{1F3FE}", "\u{1F44B}\u{1F3FF}"]
                        Rectangle {
                            objectName: "emojiTone" + index
                            width: 28
                            height: 28
                            radius: 14
                            y: 2
                            color: picker.skinTone === index ? "#337C4DFF" : "transparent"
                            Text {
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: modelData
                                font.family: sheet.emojiFont
                                font.pixelSize: 16
                            }
                            TapHandler { onTapped: picker.skinTone = index }
                        }
                    }
                }
            }
        }

        // ---- search view ----
        Flickable {
            id: search
            objectName: "emojiSearchView"
            visible: picker.query.length > 0
            anchors.fill: parent
            clip: true
            contentHeight: results.implicitHeight
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: results
                width: search.width

                Loader {
                    width: parent.width
                    active: picker.ownEmoji.length > 0
                    visible: active
                    sourceComponent: Section { title: qsTr("Server Emoji"); emoji: picker.ownEmoji; strip: false }
                }
                Repeater {
                    model: picker.otherSections
                    Section { width: results.width; title: modelData.title; emoji: modelData.emoji; strip: false }
                }
                BusyIndicator {
                    visible: picker.searching
                    running: visible
                    width: 20
                    height: 20
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Column {
                    width: parent.width
                    visible: !picker.searching && picker.unicodeResults.length > 0
                    Heading { text: qsTr("Emoji") }
                    Grid {
                        id: unicodeGrid
                        objectName: "emojiUnicodeResults"
                        columns: 8
                        x: 8
                        Repeater {
                            model: picker.unicodeResults
                            EmojiCell {
                                width: (results.width - 16) / 8
                                height: 40
                                emoji: modelData.text
                                name: modelData.name
                                onChosen: sheet.pick(modelData.text)
                            }
                        }
                    }
                }
                Label {
                    objectName: "emojiNothingFound"
                    width: parent.width
                    topPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    visible: !picker.searching && !picker.searchPending && picker.unicodeResults.length === 0
                             && picker.ownEmoji.length === 0 && picker.otherSections.length === 0
                    text: qsTr("No emoji found")
                    color: Theme.muted
                }
            }
        }
    }

    component Heading: Label {
        leftPadding: 12
        topPadding: 6
        bottomPadding: 4
        width: parent ? parent.width : 0
        elide: Text.ElideRight
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        color: Theme.muted
    }

    // A server's custom emoji under its heading: a strip 44 high, or a grid of 8 columns.
    component Section: Column {
        id: section
        property string title
        property var emoji: []
        property bool strip: true
        width: parent ? parent.width : 0
        Heading { text: section.title }
        ListView {
            visible: section.strip
            x: 8
            width: section.width - 16
            height: 44
            orientation: ListView.Horizontal
            clip: true
            spacing: 4
            model: section.strip ? section.emoji : []
            delegate: CustomThumb { width: 40; height: 44; emoji: modelData }
        }
        Grid {
            visible: !section.strip
            x: 8
            columns: 8
            spacing: 4
            Repeater {
                model: section.strip ? [] : section.emoji
                CustomThumb {
                    width: (section.width - 16 - 7 * 4) / 8
                    height: width
                    emoji: modelData
                }
            }
        }
        Rectangle { width: section.width; height: 1; color: Theme.dividerColor }
    }

    component CustomThumb: Item {
        id: thumbItem
        property var emoji
        objectName: "customEmoji_" + (emoji ? emoji.name : "")
        CustomEmojiInline {
            anchors.centerIn: parent
            name: thumbItem.emoji ? thumbItem.emoji.name : ""
            url: thumbItem.emoji ? thumbItem.emoji.url : ""
            side: 28
        }
        HoverHandler { id: thumbHover }
        ToolTip.visible: thumbHover.hovered
        ToolTip.text: thumbItem.emoji ? thumbItem.emoji.tooltip : ""
        ToolTip.delay: 400
        TapHandler { onTapped: sheet.pick(picker.customPickText(thumbItem.emoji.emojiId)) }
    }

    component EmojiCell: Item {
        id: cell
        property string emoji
        property string name
        signal chosen()
        objectName: "emoji_" + name
        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 6
            color: cellHover.hovered ? Theme.surfaceRaised : "transparent"
        }
        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: cell.emoji
            font.family: sheet.emojiFont
            font.pixelSize: 24
        }
        HoverHandler { id: cellHover }
        ToolTip.visible: cellHover.hovered && cell.name.length > 0
        ToolTip.text: cell.name
        ToolTip.delay: 400
        TapHandler { onTapped: cell.chosen() }
    }
}
