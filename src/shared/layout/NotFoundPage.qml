import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Router

// Shown for a location that matches no route, and when the router cannot settle on one.
Item {
    id: notFound
    objectName: "notFoundPage"

    property string path
    // "notFound", or "redirectLimit" when the redirects of a navigation did not come to an end.
    property string reason: "notFound"

    Column {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, notFound.width - 32)
        spacing: 12

        Label {
            objectName: "notFoundTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 20
            textFormat: Text.PlainText
            text: notFound.reason === "redirectLimit" ? qsTr("This page could not be opened")
                                                      : qsTr("Page not found")
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, notFound.width - 32)
            elide: Text.ElideMiddle
            opacity: 0.6
            textFormat: Text.PlainText
            text: notFound.path
        }
        AppButton {
            objectName: "notFoundHome"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Home")
            enabled: Navigation.router !== null
            onClicked: Navigation.router.go("/")
        }
    }
}
