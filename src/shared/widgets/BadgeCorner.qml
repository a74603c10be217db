pragma Singleton
import QtQuick

// The places that may lie in the build badge's corner: the message composer's place registers
// itself here (in a chat that reaches the window's right edge its field and buttons lie in the
// corner), so that the badge follows them instead of searching the window's items.
QtObject {
    // Items; one destroyed without removing itself reads as null and is skipped.
    property var places: []

    function add(item) {
        if (places.indexOf(item) < 0)
            places = places.filter(p => p !== null).concat([item])
    }
    function remove(item) {
        places = places.filter(p => p !== item && p !== null)
    }
}
