import QtQuick
import CorvidHall.Widgets

// A folder's first members (those the user still has, at most four) as 16 px icons in two
// columns.
Grid {
    property var servers: []
    columns: 2
    spacing: 2
    Repeater {
        model: parent.servers
        ServerAvatar {
            required property var modelData
            server: modelData
            size: 16
            superellipse: true
        }
    }
}
