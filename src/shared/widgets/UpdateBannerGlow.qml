import QtQuick
import Qt5Compat.GraphicalEffects

// The update banner's shadow, in its own file so that the compatibility module it needs is loaded
// only once the banner shows.
RectangularGlow {
    property real boxRadius: 8
    glowRadius: 10
    spread: 0.1
    color: Qt.rgba(0, 0, 0, 0.45)
    cornerRadius: boxRadius + glowRadius
}
