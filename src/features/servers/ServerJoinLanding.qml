import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Servers

// The page an invite link ("/invite/<code>") or a server link ("/join/<handle>") opens, signed
// in or not.
Page {
    id: page
    objectName: "serverJoinLanding"

    property var handle
    property var inviteCode

    readonly property ServerJoinLandingModel model: ServerJoinLandingModel {
        handle: typeof page.handle === "string" ? page.handle : ""
        inviteCode: typeof page.inviteCode === "string" ? page.inviteCode : ""
    }
    readonly property string view: model.view
    readonly property bool showsCard: view === "notAccepting" || view === "accept" || view === "signIn" || view === "member"

    background: Rectangle { color: Theme.background }

    Component.onCompleted: model.start()

    BusyIndicator {
        objectName: "landingLoading"
        anchors.centerIn: parent
        visible: page.view === "loading"
        running: visible
    }

    ColumnLayout {
        objectName: "landingMessage"
        anchors.centerIn: parent
        width: Math.min(440, page.width - 48)
        visible: page.view === "invalid" || page.view === "expired"
        spacing: 16
        Label {
            objectName: "landingMessageText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: page.view === "expired" ? qsTr("This invite has expired or is no longer valid.")
                                          : qsTr("This invite link is invalid.")
            font: Theme.titleMedium.font
            color: Theme.text
        }
        AppTextButton {
            objectName: "landingMessageClose"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Close")
            onClicked: page.model.close()
        }
    }

    ColumnLayout {
        objectName: "landingCard"
        // Placed for a card of usual height rather than centred on its own: an accept error or
        // the download hint appearing grows it downwards and moves no button under the pointer.
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(24, Math.round((page.height - 480) / 2))
        width: Math.min(440, page.width - 48)
        visible: page.showsCard
        spacing: 12

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            Rectangle {
                objectName: "landingInitial"
                anchors.fill: parent
                radius: 16
                color: Theme.primary
                visible: icon.status !== Image.Ready
                Label {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: page.model.serverName.length > 0 ? page.model.serverName.charAt(0).toUpperCase() : "?"
                    color: Theme.onPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 28
                    font.weight: Font.Bold
                }
            }
            Image {
                id: icon
                objectName: "landingIcon"
                anchors.fill: parent
                source: page.model.iconUrl
                sourceSize: Qt.size(128, 128)
                fillMode: Image.PreserveAspectCrop
                visible: status === Image.Ready
            }
        }
        Label {
            objectName: "landingTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: page.model.title
            font: Theme.headlineMedium.font
            color: Theme.text
        }
        Label {
            objectName: "landingCounts"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: page.model.countsText
            color: Theme.muted
            font: Theme.bodyMedium.font
        }
        Label {
            objectName: "landingStateLine"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text.length > 0
            textFormat: Text.PlainText
            text: page.model.stateLine
            color: Theme.text
            font: Theme.bodyMedium.font
        }
        ErrorBox {
            objectName: "landingAcceptError"
            visible: page.model.acceptError.length > 0
            text: page.model.acceptError
        }
        BusyButton {
            objectName: "landingMainAction"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            visible: page.view === "accept" || page.view === "signIn" || page.view === "member"
            text: page.view === "accept" ? qsTr("Accept") : page.view === "signIn" ? qsTr("Log in to join") : qsTr("Open server")
            busy: page.model.accepting
            enabled: !page.model.accepting
            onClicked: page.view === "accept" ? page.model.accept()
                       : page.view === "signIn" ? page.model.loginToJoin() : page.model.openServer()
        }
        Button {
            id: openInApp
            objectName: "landingOpenInApp"
            Layout.fillWidth: true
            visible: page.view === "accept" || page.view === "signIn"
            text: qsTr("Open in app")
            flat: true
            topInset: 0
            bottomInset: 0
            onClicked: page.model.openInApp()
            contentItem: Text {
                textFormat: Text.PlainText
                text: openInApp.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: 44
                radius: Theme.buttonRadius
                color: openInApp.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : "transparent"
                border.width: 1
                border.color: Theme.primary
            }
        }
        Button {
            id: deny
            objectName: "landingDeny"
            Layout.fillWidth: true
            visible: page.view === "accept"
            enabled: !page.model.accepting
            text: qsTr("Deny")
            flat: true
            topInset: 0
            bottomInset: 0
            onClicked: page.model.close()
            contentItem: Text {
                textFormat: Text.PlainText
                text: deny.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.error
                opacity: deny.enabled ? 1 : 0.38
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: 44
                radius: Theme.buttonRadius
                color: deny.hovered ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.08) : "transparent"
                border.width: 1
                border.color: Theme.error
                opacity: deny.enabled ? 1 : 0.38
            }
        }
        AppTextButton {
            objectName: "landingClose"
            Layout.alignment: Qt.AlignHCenter
            visible: page.view === "notAccepting"
            text: qsTr("Close")
            onClicked: page.model.close()
        }
        ColumnLayout {
            objectName: "landingDownloadHint"
            Layout.fillWidth: true
            visible: page.model.downloadHintShown && (page.view === "accept" || page.view === "signIn")
            spacing: 2
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Opening the app…")
                color: Theme.muted
                font: Theme.bodySmall.font
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Don't have it yet?")
                color: Theme.muted
                font: Theme.bodySmall.font
            }
            AppTextButton {
                objectName: "landingDownload"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Download for desktop")
                onClicked: page.model.openDownloadPage()
            }
        }
    }
}
