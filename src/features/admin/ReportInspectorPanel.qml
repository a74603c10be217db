import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Admin

// The reported thing as the service sees it now: a user, a server, a message with the messages
// around it, an attachment with its preview, a forum post or comment, or a notice that it is
// gone. Every request goes through the reports model.
ColumnLayout {
    id: panel
    objectName: "reportInspectorPanel"
    required property ReportsModel model
    readonly property var ins: model.inspector
    readonly property var ctx: model.context

    property bool showContext: false
    property bool actionsExpanded: false
    property bool historyExpanded: false
    property string previewUrl: ""
    property bool loadingPreview: false
    property bool previewAsked: false
    property bool downloadAsked: false

    spacing: 8

    Connections {
        target: panel.model
        function onPreviewReady(attachmentId, url) {
            if (attachmentId !== panel.ins.attachmentId)
                return
            if (panel.downloadAsked) {
                panel.downloadAsked = false
                if (url.length > 0)
                    InspectorLinks.openDownload(url)
                return
            }
            panel.loadingPreview = false
            panel.previewUrl = url
        }
    }

    Label { text: qsTr("Inspector"); textFormat: Text.PlainText; font.weight: Font.Bold; color: Theme.text }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        AdminBadge { text: panel.ins.category || "" }
        Label {
            objectName: "inspectorReporter"
            textFormat: Text.StyledText
            color: Theme.muted
            font.pixelSize: 12
            text: (panel.ins.reporter || "").length === 0 ? qsTr("Reported anonymously")
                  : qsTr("Reported by") + " <b>" + String(panel.ins.reporter).replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
        }
        Item { Layout.fillWidth: true }
        Label { text: panel.ins.reportTime || ""; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 20
        radius: 6
        color: "#1E222A"
        ColumnLayout {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
            spacing: 6

            // ---- user
            ColumnLayout {
                visible: panel.ins.kind === "user"
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    spacing: 8
                    Label { text: panel.ins.title || ""; textFormat: Text.PlainText; color: Theme.text; font.weight: Font.DemiBold }
                    AdminBadge { visible: panel.ins.banned === true; text: qsTr("BANNED"); tint: "#ED4245" }
                }
                Label { text: qsTr("Registered: %1").arg(panel.ins.registered || ""); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                Row {
                    spacing: 8
                    CountBadge { count: panel.ins.againstCount || 0; phrase: panel.ins.againstText || "" }
                    CountBadge { count: panel.ins.filedCount || 0; phrase: panel.ins.filedText || "" }
                }
                Foldable {
                    visible: (panel.ins.actions || []).length > 0
                    title: qsTr("Recent actions")
                    expanded: panel.actionsExpanded
                    onToggled: panel.actionsExpanded = !panel.actionsExpanded
                }
                Repeater {
                    model: panel.actionsExpanded ? (panel.ins.actions || []) : []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Label { Layout.fillWidth: true; text: modelData.event; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 12 }
                        Label { text: modelData.when; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    }
                }
            }

            // ---- server
            ColumnLayout {
                visible: panel.ins.kind === "guild"
                Layout.fillWidth: true
                spacing: 6
                Label { text: panel.ins.title || ""; textFormat: Text.PlainText; color: Theme.text; font.weight: Font.DemiBold }
                Label { text: qsTr("Owner: @%1").arg(panel.ins.owner || ""); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                Label { text: panel.ins.members || ""; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                Label { text: qsTr("Created: %1").arg(panel.ins.created || ""); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                Foldable {
                    visible: (panel.ins.history || []).length > 0
                    title: qsTr("Report history")
                    expanded: panel.historyExpanded
                    onToggled: panel.historyExpanded = !panel.historyExpanded
                }
                Repeater {
                    model: panel.historyExpanded ? (panel.ins.history || []) : []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Label {
                            Layout.fillWidth: true
                            text: modelData.text
                            textFormat: Text.PlainText
                            color: modelData.reportId.length > 0 ? "#7C4DFF" : Theme.text
                            font.pixelSize: 12
                            TapHandler { enabled: modelData.reportId.length > 0; onTapped: panel.model.open(modelData.reportId) }
                        }
                        AdminBadge { text: modelData.status }
                    }
                }
            }

            // ---- message, forum post, forum comment
            ColumnLayout {
                visible: panel.ins.kind === "message" || panel.ins.kind === "forum_post" || panel.ins.kind === "forum_comment"
                Layout.fillWidth: true
                spacing: 6
                Label {
                    visible: panel.ins.kind === "forum_post"
                    text: panel.ins.title || ""
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.weight: Font.DemiBold
                }
                Label {
                    visible: panel.ins.kind === "forum_comment"
                    text: qsTr("Comment on: %1").arg(panel.ins.title || "")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.italic: true
                }
                RowLayout {
                    spacing: 8
                    Label { text: panel.ins.author || ""; textFormat: Text.PlainText; color: Theme.text; font.weight: Font.Bold }
                    Label { text: panel.ins.time || ""; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    AdminBadge { visible: panel.ins.deleted === true; text: qsTr("deleted"); tint: "#ED4245" }
                    AdminBadge { visible: panel.ins.edited === true; text: qsTr("edited") }
                }
                Label {
                    visible: panel.ins.deleted === true
                    text: qsTr("Message deleted")
                    textFormat: Text.PlainText
                    font.italic: true
                    color: Theme.muted
                }
                InspectorText {
                    objectName: "inspectedContent"
                    Layout.fillWidth: true
                    visible: panel.ins.deleted !== true && (panel.ins.content || "").length > 0
                    text: visible ? panel.ins.content : ""
                }
                Label {
                    visible: (panel.ins.content || "").length === 0 && panel.ins.kind !== "message"
                    text: panel.ins.kind === "forum_post" ? qsTr("(no body)") : qsTr("(no content)")
                    textFormat: Text.PlainText
                    color: Theme.muted
                }
                Flow {
                    visible: (panel.ins.attachments || []).length > 0
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: panel.ins.attachments || []
                        delegate: Rectangle {
                            required property var modelData
                            readonly property color tint: modelData.scanColor
                            width: chipRow.implicitWidth + 14
                            height: 26
                            radius: 4
                            color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
                            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 4
                                Icon { codePoint: Icons.paperclip; size: 14; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                                Label { text: modelData.filename; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 12 }
                            }
                        }
                    }
                }
            }

            // ---- attachment
            ColumnLayout {
                visible: panel.ins.kind === "attachment"
                Layout.fillWidth: true
                spacing: 6
                Label { text: panel.ins.filename || ""; textFormat: Text.PlainText; color: Theme.text; font.weight: Font.Bold }
                Row {
                    spacing: 8
                    AdminBadge { text: panel.ins.typeAndSize || "" }
                    AdminBadge { text: panel.ins.scan || ""; tint: panel.ins.scanColor || "#72767D" }
                }
                Rectangle {
                    visible: panel.ins.csam === true
                    Layout.fillWidth: true
                    implicitHeight: csamText.implicitHeight + 16
                    radius: 4
                    color: Qt.rgba(0.929, 0.259, 0.271, 0.15)
                    border.color: "#ED4245"
                    Label {
                        id: csamText
                        anchors { fill: parent; margins: 8 }
                        text: qsTr("⚠ CSAM report — review with caution")
                        textFormat: Text.PlainText
                        color: "#ED4245"
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                }
                AppButton {
                    objectName: "loadPreviewButton"
                    visible: panel.ins.previewable === true && panel.previewUrl.length === 0
                    enabled: !panel.loadingPreview
                    busy: panel.loadingPreview
                    text: qsTr("Load preview")
                    onClicked: {
                        panel.loadingPreview = true
                        panel.model.requestPreview(panel.ins.attachmentId)
                    }
                }
                Label {
                    visible: panel.previewUrl.length > 0 && panel.ins.isVideo === true
                    text: qsTr("(Video preview not supported — use Download)")
                    textFormat: Text.PlainText
                    color: Theme.muted
                }
                InspectorImage {
                    id: attachmentPreview
                    objectName: "attachmentPreview"
                    visible: panel.previewUrl.length > 0 && panel.ins.isVideo !== true && !failed
                    source: visible || failed ? panel.previewUrl : ""
                    maxWidth: body.width
                    maxHeight: 480
                }
                Label {
                    objectName: "previewFailed"
                    visible: panel.previewUrl.length > 0 && panel.ins.isVideo !== true && attachmentPreview.failed
                    text: qsTr("Failed to load preview")
                    textFormat: Text.PlainText
                    color: "#ED4245"
                }
                AppButton {
                    objectName: "downloadButton"
                    visible: panel.ins.previewable !== true
                    text: qsTr("Download")
                    onClicked: {
                        panel.downloadAsked = true
                        panel.model.requestPreview(panel.ins.attachmentId)
                    }
                }
            }

            // ---- unavailable
            Label {
                objectName: "inspectorUnavailable"
                visible: panel.ins.kind === "unavailable"
                Layout.fillWidth: true
                text: qsTr("Content unavailable (server unreachable or content removed)")
                textFormat: Text.PlainText
                color: Theme.muted
                wrapMode: Text.Wrap
            }
        }
    }

    // ---- context around a reported message
    ColumnLayout {
        visible: panel.ins.kind === "message"
        Layout.fillWidth: true
        spacing: 4
        AppTextButton {
            objectName: "showContextButton"
            visible: !panel.showContext
            text: qsTr("Show context (±20)")
            onClicked: {
                panel.showContext = true
                panel.model.loadContext("", "")
            }
        }
        BusyIndicator {
            visible: panel.showContext && panel.ctx.rows === undefined && panel.model.contextLoading
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }
        AppTextButton {
            visible: panel.showContext && (panel.ctx.beforeCursor || "").length > 0
            enabled: !panel.model.contextLoading
            text: qsTr("Load earlier")
            onClicked: panel.model.loadContext(panel.ctx.beforeCursor, "before")
        }
        Repeater {
            model: panel.showContext ? (panel.ctx.rows || []) : []
            delegate: Rectangle {
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: ctxColumn.implicitHeight + 12
                color: modelData.anchor ? Qt.rgba(0.486, 0.302, 1, 0.08) : "#1E222A"
                Rectangle { visible: modelData.anchor; width: 2; height: parent.height; color: "#7C4DFF" }
                ColumnLayout {
                    id: ctxColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6; leftMargin: 10 }
                    spacing: 2
                    RowLayout {
                        spacing: 6
                        Label { text: modelData.author; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 12; font.weight: Font.DemiBold }
                        Label { text: modelData.time; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                        AdminBadge { visible: modelData.deleted; text: qsTr("deleted"); tint: "#ED4245" }
                    }
                    Label {
                        visible: modelData.deleted
                        text: qsTr("Message deleted")
                        textFormat: Text.PlainText
                        font.italic: true
                        color: Theme.muted
                        font.pixelSize: 12
                    }
                    InspectorText { Layout.fillWidth: true; visible: !modelData.deleted && modelData.content.length > 0; text: visible ? modelData.content : "" }
                }
            }
        }
        AppTextButton {
            visible: panel.showContext && (panel.ctx.afterCursor || "").length > 0
            enabled: !panel.model.contextLoading
            text: qsTr("Load later")
            onClicked: panel.model.loadContext(panel.ctx.afterCursor, "after")
        }
        BusyIndicator {
            visible: panel.showContext && panel.ctx.rows !== undefined && panel.model.contextLoading
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }
    }

    component CountBadge: Rectangle {
        property int count
        property string phrase
        implicitWidth: countRow.implicitWidth + 14
        implicitHeight: 24
        radius: 4
        color: "#171A21"
        Row {
            id: countRow
            anchors.centerIn: parent
            spacing: 4
            Label { text: String(parent.parent.count); textFormat: Text.PlainText; color: Theme.text; font.bold: true; font.pixelSize: 12 }
            Label { text: parent.parent.phrase; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
        }
    }

    component Foldable: RowLayout {
        property string title
        property bool expanded
        signal toggled()
        spacing: 4
        Icon { codePoint: parent.expanded ? Icons.chevronDown : Icons.chevronRight; size: 14; color: Theme.muted }
        Label { text: parent.title; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 12; font.weight: Font.DemiBold }
        TapHandler { onTapped: parent.toggled() }
    }
}
