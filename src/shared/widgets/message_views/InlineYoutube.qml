import QtQuick

// The inline player of a YouTube video. Playing needs a stream resolver for the video service,
// which this build does not have (and the service cannot be reached from every network), so the
// view shows that the video cannot be loaded in its 16:9 box.
Rectangle {
    id: root
    property string videoId
    readonly property bool failed: true

    color: "#0F1117"
    radius: 8
    Text {
        anchors.centerIn: parent
        text: qsTr("Could not load this video")
        color: "#B9BBBE"
        font.pixelSize: 12
    }
}
