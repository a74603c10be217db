import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Settings

// The "Your data" category: the user's export and erasure requests with their status, filing a
// new one (the password typed again, for an erasure the handle too) and downloading a finished
// export in the browser.
Flickable {
    id: page
    objectName: "dataRightsScreen"

    readonly property DataRightsModel model: rights

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    DataRightsModel { id: rights }
    // The kind of the request being filed, for the button that shows its progress.
    property string submittedKind

    function request(kind) {
        const handle = rights.handle
        // The typed handle guards the erasure: without a signed-in user there is nothing to ask.
        if (kind === "erasure" && handle.length === 0)
            return
        Ui.showAppDialog(reauthDialog, { kind: kind, handle: handle }).then(function(password) {
            if (typeof password === "string" && page && !rights.submitting) {
                page.submittedKind = kind
                rights.submit(kind, password)
            }
        })
    }

    Column {
        id: column
        x: 24
        y: 24
        width: page.width - 48
        spacing: 16

        SectionHeading { text: qsTr("Your data") }
        Label {
            width: parent.width
            text: qsTr("Request a copy of your data (a downloadable archive), or permanently delete your account. Both are reviewed before they run.")
            font: Theme.bodyMedium.font
            color: Theme.textSmall
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 12
            // While a request is filed both buttons take no presses and the one that filed it
            // shows its progress.
            BusyButton {
                id: exportButton
                objectName: "requestExportButton"
                text: qsTr("Request data export")
                enabled: !rights.submitting
                busy: rights.submitting && page.submittedKind === "export"
                onClicked: page.request("export")
            }
            AppTextButton {
                objectName: "requestErasureButton"
                // As tall as the export button, so that both labels stand on one line.
                height: exportButton.height
                text: qsTr("Delete my account & data")
                textColor: Theme.error
                enabled: !rights.submitting && rights.handle.length > 0
                onClicked: page.request("erasure")
                BusyIndicator {
                    objectName: "requestErasureBusy"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.right
                    width: 20
                    height: 20
                    running: rights.submitting && page.submittedKind === "erasure"
                    visible: running
                }
            }
        }
        Label {
            objectName: "openRequestNotice"
            width: parent.width
            visible: rights.hasOpenRequest
            text: qsTr("You have a request in progress — you can submit another once it finishes.")
            font: Theme.bodySmall.font
            color: Theme.textSmall
            wrapMode: Text.Wrap
        }

        Label { text: qsTr("Your requests"); font: Theme.titleMedium.font; color: Theme.text }

        BusyIndicator { objectName: "requestsLoading"; visible: rights.loading; running: visible }
        Label {
            objectName: "requestsError"
            width: parent.width
            visible: !rights.loading && rights.error.length > 0
            textFormat: Text.PlainText
            text: rights.error
            color: Theme.error
            font: Theme.bodyMedium.font
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "requestsEmpty"
            visible: !rights.loading && rights.error.length === 0 && rights.requests.length === 0
            text: qsTr("No data requests yet")
            font: Theme.bodyMedium.font
            color: Theme.muted
        }
        Repeater {
            objectName: "requestRows"
            model: !rights.loading && rights.error.length === 0 ? rights.requests : []
            Rectangle {
                id: row
                required property var modelData
                objectName: "request_" + modelData.requestId
                width: column.width
                implicitHeight: rowLayout.implicitHeight + 24
                radius: Theme.brMd
                color: Theme.cardColor
                RowLayout {
                    id: rowLayout
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 12 }
                    spacing: 12
                    Icon {
                        codePoint: row.modelData.isExport ? Icons.download : Icons.userX
                        size: 22
                        color: row.modelData.isExport ? Theme.primary : Theme.error
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            textFormat: Text.PlainText
                            text: row.modelData.isExport ? qsTr("Data export") : qsTr("Account erasure")
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: rights.formatTime(row.modelData.requestedAt, Qt.uiLanguage, rights.timezone)
                            font: Theme.bodySmall.font
                            color: Theme.bodySmall.color
                        }
                        Label {
                            width: parent.width
                            visible: row.modelData.reviewNote.length > 0
                            textFormat: Text.PlainText
                            text: row.modelData.reviewNote
                            font: Theme.bodySmall.font
                            color: Theme.textSmall
                            wrapMode: Text.Wrap
                        }
                    }
                    Rectangle {
                        objectName: "statusChip"
                        readonly property color tone: row.modelData.chipColor
                        implicitWidth: chipText.implicitWidth + 16
                        implicitHeight: chipText.implicitHeight + 6
                        radius: Theme.brPill
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.2)
                        Label {
                            id: chipText
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: row.modelData.status
                            color: parent.tone
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                    AppTextButton {
                        objectName: "downloadButton"
                        visible: row.modelData.downloadable
                        text: qsTr("Download")
                        onClicked: rights.download(row.modelData.requestId)
                    }
                }
            }
        }
    }

    Component {
        id: reauthDialog
        ReauthDialog {}
    }
}
