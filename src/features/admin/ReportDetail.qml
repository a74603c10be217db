import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// One report in full: its rows, the inspection of what was reported, the escalations filed,
// and while it is open for handling the status actions with notes and the escalation to an
// outside authority (asked for first: it cannot be taken back).
Item {
    id: detailView
    objectName: "reportDetail"
    required property ReportsModel model
    readonly property var d: model.detail
    readonly property bool loaded: d.reportId !== undefined

    // Another report opened: its notes start empty; a new copy of the same report keeps them.
    property string shownId: ""
    onDChanged: {
        if (loaded && d.reportId !== shownId) {
            shownId = d.reportId
            notes.text = ""
        }
    }

    function confirmEscalation(authority, label) {
        Ui.showAppDialog(escalateDialog, { authorityLabel: label }).then(function(yes) {
            if (yes === true)
                detailView.model.escalate(authority)
        })
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 52
            color: "#171A21"
            RowLayout {
                anchors { fill: parent; leftMargin: 4; rightMargin: 12 }
                spacing: 8
                AppIconButton {
                    objectName: "reportBack"
                    codePoint: Icons.arrowLeft
                    toolTip: qsTr("Back")
                    onClicked: detailView.model.close()
                }
                Label {
                    Layout.fillWidth: true
                    text: detailView.loaded ? detailView.d.title : ""
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                AdminBadge {
                    objectName: "reportStatusBadge"
                    visible: detailView.loaded
                    text: detailView.d.statusLabel || ""
                    tint: detailView.d.statusColor || "#72767D"
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator { anchors.centerIn: parent; visible: !detailView.loaded; running: visible }

            Flickable {
                id: scroller
                anchors.fill: parent
                visible: detailView.loaded
                clip: true
                contentHeight: content.implicitHeight + 24
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: content
                    x: 12
                    y: 12
                    width: scroller.width - 24
                    spacing: 4

                    Repeater {
                        model: detailView.d.rows || []
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.bottomMargin: 4
                            spacing: 0
                            Label {
                                Layout.preferredWidth: 120
                                Layout.alignment: Qt.AlignTop
                                text: modelData.label
                                textFormat: Text.PlainText
                                color: "#72767D"
                                font.pixelSize: 11
                            }
                            TextEdit {
                                Layout.fillWidth: true
                                text: modelData.value
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                color: "#B9BBBE"
                                font.pixelSize: 12
                            }
                        }
                    }

                    Item { implicitHeight: 12 }
                    BusyIndicator {
                        visible: detailView.model.inspectorLoading
                        running: visible
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 16
                        Layout.bottomMargin: 16
                    }
                    Loader {
                        objectName: "inspectorHost"
                        Layout.fillWidth: true
                        active: !detailView.model.inspectorLoading && detailView.model.inspector.kind !== undefined
                        visible: active
                        sourceComponent: ReportInspectorPanel { model: detailView.model }
                    }

                    ColumnLayout {
                        visible: (detailView.d.escalations || []).length > 0
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        spacing: 4
                        Label { text: qsTr("Escalations"); textFormat: Text.PlainText; font.bold: true; color: "#B9BBBE"; font.pixelSize: 12 }
                        Repeater {
                            model: detailView.d.escalations || []
                            delegate: Rectangle {
                                required property string modelData
                                Layout.fillWidth: true
                                implicitHeight: escText.implicitHeight + 16
                                radius: 4
                                color: "#1E222A"
                                Label {
                                    id: escText
                                    anchors { fill: parent; margins: 8 }
                                    text: modelData
                                    textFormat: Text.PlainText
                                    color: "#72767D"
                                    font.pixelSize: 11
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }

                    ColumnLayout {
                        objectName: "reportActions"
                        visible: detailView.d.open === true
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        spacing: 8
                        Rectangle { Layout.fillWidth: true; height: 1; color: "#0F1117" }
                        Label { Layout.topMargin: 4; text: qsTr("Action"); textFormat: Text.PlainText; font.bold: true; color: Theme.text }
                        AppTextField {
                            id: notes
                            objectName: "reportNotes"
                            Layout.fillWidth: true
                            placeholderText: qsTr("Notes (optional)")
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            AppButton {
                                objectName: "markUnderReview"
                                visible: detailView.d.pending === true
                                enabled: !detailView.model.actionRunning
                                color: "#7C4DFF"
                                textColor: "#FFFFFF"
                                text: qsTr("Mark Under Review")
                                onClicked: detailView.model.act("under_review", notes.text)
                            }
                            AppButton {
                                objectName: "resolveReport"
                                enabled: !detailView.model.actionRunning
                                color: "#00E676"
                                textColor: "#FFFFFF"
                                text: qsTr("Resolve")
                                onClicked: detailView.model.act("resolved", notes.text)
                            }
                            AppButton {
                                objectName: "dismissReport"
                                enabled: !detailView.model.actionRunning
                                color: "#72767D"
                                textColor: "#FFFFFF"
                                text: qsTr("Dismiss")
                                onClicked: detailView.model.act("dismissed", notes.text)
                            }
                        }
                        Label { Layout.topMargin: 4; text: qsTr("Escalate"); textFormat: Text.PlainText; font.bold: true; color: Theme.text }
                        Row {
                            spacing: 8
                            AppButton {
                                objectName: "escalateBka"
                                enabled: !detailView.model.escalationRunning
                                color: "#ED4245"
                                textColor: "#FFFFFF"
                                text: qsTr("BKA")
                                onClicked: detailView.confirmEscalation("bka", qsTr("BKA"))
                            }
                            AppButton {
                                objectName: "escalateIwf"
                                enabled: !detailView.model.escalationRunning
                                color: "#ED4245"
                                textColor: "#FFFFFF"
                                text: qsTr("IWF")
                                onClicked: detailView.confirmEscalation("iwf", qsTr("IWF"))
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: escalateDialog
        AppDialog {
            objectName: "escalateDialog"
            property string authorityLabel
            title: qsTr("Escalate to %1?").arg(authorityLabel)
            Label {
                width: 420
                text: qsTr("This report and the reported content go to %1. An escalation cannot be withdrawn.").arg(authorityLabel)
                textFormat: Text.PlainText
                color: Theme.text
                wrapMode: Text.Wrap
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; color: "#ED4245"; textColor: "#FFFFFF"; text: qsTr("Escalate"); onClicked: ViewRoute.close(true) }
            ]
        }
    }
}
