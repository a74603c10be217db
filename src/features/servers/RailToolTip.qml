import QtQuick
import CorvidHall.Widgets

// The tooltip of a rail icon, beside the rail and level with the icon (the area it is placed in).
// Shown while `shown` holds, after `delay`. Its popup is made the first time it shows: the rail
// has one per icon, and a first frame shows none of them.
FirstUseLoader {
    id: place
    property bool shown: false
    property int delay: 0
    property string text: ""

    wanted: shown
    source: "RailToolTipPopup.qml"
    onLoaded: {
        item.target = place.parent
        item.delay = Qt.binding(function() { return place.delay })
        item.text = Qt.binding(function() { return place.text })
        item.shown = Qt.binding(function() { return place.shown })
    }
}
