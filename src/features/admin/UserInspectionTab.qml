import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Admin

// Everything one user wrote, by direct-message conversation and by server channel, with the
// moderation model's summary on request. It only reads.
Item {
    id: tab
    objectName: "userInspectionTab"
    readonly property UserInspectionModel model: inspection
    UserInspectionModel { id: inspection; language: Qt.uiLanguage }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            AppTextField {
                id: query
                objectName: "inspectionQuery"
                Layout.fillWidth: true
                placeholderText: qsTr("Handle or user ID")
                onTextEdited: inspection.suggest(text)
                onAccepted: { suggestions.close(); inspection.review(text) }
                Popup {
                    id: suggestions
                    y: query.height + 2
                    width: Math.min(480, query.width)
                    height: Math.min(320, suggestionList.contentHeight + 8)
                    visible: inspection.suggestions.length > 0 && query.activeFocus
                    padding: 4
                    background: Rectangle { color: "#262B36"; radius: 6 }
                    ListView {
                        id: suggestionList
                        anchors.fill: parent
                        clip: true
                        model: inspection.suggestions
                        delegate: ItemDelegate {
                            required property var modelData
                            width: suggestionList.width
                            contentItem: Column {
                                Label { text: modelData.handle; textFormat: Text.PlainText; font.bold: true; color: "#DCDDDE" }
                                Label { visible: modelData.email.length > 0; text: modelData.email; textFormat: Text.PlainText; color: "#72767D"; font.pixelSize: 11 }
                            }
                            onClicked: {
                                query.text = modelData.handle
                                suggestions.close()
                                inspection.review(modelData.handle)
                            }
                        }
                    }
                }
            }
            AppButton {
                objectName: "reviewButton"
                text: qsTr("Review")
                enabled: !inspection.loading
                onClicked: inspection.review(query.text)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator { anchors.centerIn: parent; visible: inspection.loading; running: visible }
            Label {
                anchors.centerIn: parent
                visible: !inspection.loading && inspection.error.length > 0
                text: inspection.error
                textFormat: Text.PlainText
                color: "#ED4245"
            }
            Label {
                anchors.centerIn: parent
                visible: !inspection.loading && inspection.error.length === 0 && !inspection.hasContent
                text: qsTr("Enter a handle or user ID to review all their content.")
                textFormat: Text.PlainText
                color: Theme.muted
            }
            Flickable {
                id: scroller
                anchors.fill: parent
                visible: !inspection.loading && inspection.error.length === 0 && inspection.hasContent
                clip: true
                contentHeight: body.implicitHeight + 24
                ScrollBar.vertical: ScrollBar {}
                ColumnLayout {
                    id: body
                    x: 12
                    y: 12
                    width: scroller.width - 24
                    spacing: 8

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 48
                        radius: 6
                        color: "#171A21"
                        RowLayout {
                            anchors { fill: parent; margins: 8 }
                            spacing: 8
                            Icon { codePoint: Icons.userSearch; size: 18; color: "#B9BBBE" }
                            Label { Layout.fillWidth: true; text: inspection.content.title || ""; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 16; font.weight: Font.DemiBold; elide: Text.ElideRight }
                            Label { text: inspection.content.total || ""; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                            AppButton {
                                objectName: "summaryButton"
                                text: qsTr("AI summary")
                                enabled: !inspection.summarising
                                busy: inspection.summarising
                                onClicked: inspection.summarize()
                            }
                        }
                    }
                    Rectangle {
                        objectName: "summaryBox"
                        visible: inspection.summary.text !== undefined
                        Layout.fillWidth: true
                        implicitHeight: summaryColumn.implicitHeight + 24
                        radius: 6
                        color: "#171A21"
                        border.color: Qt.rgba(0.486, 0.302, 1, 0.4)
                        Column {
                            id: summaryColumn
                            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                            spacing: 4
                            Label { text: qsTr("AI summary"); textFormat: Text.PlainText; font.bold: true; font.pixelSize: 11; color: "#7C4DFF" }
                            Label {
                                width: parent.width
                                text: inspection.summary.text || ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 12
                                color: inspection.summary.available ? "#DCDDDE" : "#72767D"
                            }
                        }
                    }
                    Label {
                        visible: (inspection.content.unreachable || "").length > 0
                        text: inspection.content.unreachable || ""
                        textFormat: Text.PlainText
                        color: "#FFB74D"
                        font.pixelSize: 11
                    }
                    SectionHeader { visible: (inspection.content.dmGroups || []).length > 0; text: qsTr("Direct messages") }
                    Repeater {
                        model: inspection.content.dmGroups || []
                        delegate: ContentGroup { required property var modelData; group: modelData; Layout.fillWidth: true }
                    }
                    Repeater {
                        model: inspection.content.clusters || []
                        delegate: ColumnLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 8
                            SectionHeader { text: qsTr("Server") + " · " + modelData.key }
                            Repeater {
                                model: modelData.groups
                                delegate: ContentGroup { required property var modelData; group: modelData; Layout.fillWidth: true }
                            }
                        }
                    }
                }
            }
        }
    }

    component SectionHeader: Label {
        Layout.topMargin: 12
        textFormat: Text.PlainText
        font.capitalization: Font.AllUppercase
        font.bold: true
        font.pixelSize: 11
        color: "#72767D"
    }

    component ContentGroup: Rectangle {
        id: group
        property var group: ({})
        property bool open: false
        implicitHeight: groupColumn.implicitHeight + 16
        radius: 6
        color: "#171A21"
        ColumnLayout {
            id: groupColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Icon { codePoint: group.open ? Icons.chevronDown : Icons.chevronRight; size: 14; color: Theme.muted }
                Label {
                    Layout.fillWidth: true
                    text: group.group.title || ""
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 12
                    font.strikeout: group.group.deleted === true
                    color: group.group.deleted ? "#72767D" : "#DCDDDE"
                    elide: Text.ElideRight
                }
                AdminBadge { visible: group.group.deleted === true; text: qsTr("deleted"); tint: "#ED4245" }
                Label { text: String(group.group.count || 0); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                TapHandler { onTapped: group.open = !group.open }
            }
            Repeater {
                model: group.open ? (group.group.messages || []) : []
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 2
                    Rectangle { Layout.fillWidth: true; height: 1; color: "#262B36" }
                    RowLayout {
                        spacing: 4
                        Label { text: modelData.time + (modelData.edited ? " · " + qsTr("edited") : ""); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                        AdminBadge { visible: modelData.deleted; text: qsTr("deleted"); tint: "#ED4245" }
                    }
                    InspectorText {
                        Layout.fillWidth: true
                        visible: modelData.content.length > 0
                        text: modelData.content
                        textColor: modelData.deleted ? "#72767D" : "#B9BBBE"
                    }
                    Repeater {
                        model: modelData.attachments
                        delegate: InspectorAttachmentView { required property var modelData; chip: modelData }
                    }
                }
            }
        }
    }
}
