import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Admin

// The health of each component of the global service, in the answer's order, and the result of
// a self-test. Loads once when created.
Column {
    id: strip
    objectName: "serviceStatusStrip"
    spacing: 12

    readonly property ServiceStatusModel model: status
    ServiceStatusModel { id: status }

    Label { textFormat: Text.PlainText; text: qsTr("Service status"); color: Theme.text; font.pixelSize: 16; font.weight: Font.DemiBold }

    BusyIndicator {
        objectName: "statusSpinner"
        visible: status.loading
        running: visible
        width: 28
        height: 28
    }

    Row {
        objectName: "statusUnavailable"
        visible: !status.loading && status.failed
        spacing: 8
        Icon { codePoint: Icons.alertCircle; size: 18; color: "#ed4245"; anchors.verticalCenter: parent.verticalCenter }
        Label { textFormat: Text.PlainText; text: qsTr("Status unavailable"); color: "#ed4245"; anchors.verticalCenter: parent.verticalCenter }
    }

    Flow {
        objectName: "statusPills"
        width: parent.width
        visible: !status.loading && !status.failed
        spacing: 12
        Repeater {
            model: status.pills
            delegate: Rectangle {
                required property var modelData
                objectName: "servicePill"
                readonly property color tint: modelData.healthy ? "#00e676" : "#ed4245"
                width: pillRow.implicitWidth + 20
                height: 30
                radius: 15
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
                border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6
                    Icon {
                        codePoint: modelData.healthy ? Icons.check : Icons.alertCircle
                        size: 14
                        color: parent.parent.tint
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        text: modelData.name
                        textFormat: Text.PlainText
                        color: parent.parent.tint
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    Row {
        objectName: "selfTestLine"
        visible: !status.loading && !status.failed && status.hasSelfTest
        spacing: 8
        Icon {
            codePoint: status.selfTestSuccess ? Icons.circleCheckBig : Icons.alertCircle
            size: 18
            color: status.selfTestSuccess ? "#00e676" : "#ed4245"
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            textFormat: Text.PlainText
            objectName: "selfTestText"
            text: qsTr("Self-test: %1/%2 passing").arg(status.passedCount).arg(status.testCount)
            color: Theme.text
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
