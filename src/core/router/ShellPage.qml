import QtQuick

// The frame of every page inside the shell route: for now a plain frame around the nested
// navigator (`child`), which shows the page of the matched child route.
Item {
    id: shell

    // The location's path, without its query.
    property string location
    property Item child: null

    Item {
        id: content
        objectName: "shellContent"
        anchors.fill: parent
    }

    function attachChild() {
        if (!child)
            return
        child.parent = content
        child.anchors.fill = content
    }

    onChildChanged: attachChild()
    Component.onCompleted: attachChild()
}
