import QtQuick

// The coloured status dot: a filled circle with a 2 px border of the rail colour.
Rectangle {
    id: dot

    // "online", "idle", "dnd", "offline" or "invisible" (anything else draws as offline).
    property string status: "offline"
    property real diameter: 12

    readonly property color statusColor: status === "online" ? "#00E676"
                                       : status === "idle" ? "#FFB74D"
                                       : status === "dnd" ? "#ED4245" : "#747F8D"

    objectName: "presenceIndicator"
    width: diameter
    height: diameter
    radius: diameter / 2
    color: statusColor
    border.width: 2
    border.color: "#0F1117"
}
