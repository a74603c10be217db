import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A card: surface colour, no elevation, corners 12. Its content sets its own padding.
Pane {
    padding: 0
    background: Rectangle {
        color: Theme.cardColor
        radius: Theme.cardRadius
    }
}
