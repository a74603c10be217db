import QtQuick
import Qt5Compat.GraphicalEffects
import CorvidHall.Theme
import CorvidHall.Chat

// The reveal after a send whose emoji rolled a rarity: a full-window layer that takes every tap,
// a reel that races through the tiers and settles on the best roll, then the badge with the
// rolled emoji, confetti and the win sound. A tap ends it at once; `done` follows exactly once.
// Made over the window by the chat screen; removes itself when done.
Item {
    id: root
    objectName: "raritySpinReveal"

    // From RarityReveal.pick().
    property var roll: ({})
    property bool soundEnabled: false
    readonly property int tier: roll.tier || 0
    property bool landed: false
    property bool finished: false
    property real spin: 0
    property real tease: 0
    readonly property int shownTier: RarityReveal.displayTier(tier, spin, tease)
    signal done()

    function fireDone() {
        if (finished)
            return
        finished = true
        spinAnimation.stop()
        teaseAnimation.stop()
        holdTimer.stop()
        done()
        destroy()
    }

    function land() {
        if (soundEnabled && tier > 0)
            RarityReveal.playWinSound()
        landed = true
        confetti.start()
        holdTimer.start()
    }

    anchors.fill: parent
    z: 10000

    Component.onCompleted: {
        if (RarityReveal.reducedMotion) {
            landed = true
            holdTimer.start()
            return
        }
        if (soundEnabled)
            RarityReveal.playSpinSound()
        spinAnimation.start()
    }

    NumberAnimation {
        id: spinAnimation
        target: root
        property: "spin"
        from: 0
        to: 1
        duration: root.roll.spinMs || 700
        easing.type: Easing.InQuad
        onFinished: if (!root.finished) teaseAnimation.start()
    }
    NumberAnimation {
        id: teaseAnimation
        target: root
        property: "tease"
        from: 0
        to: 1
        duration: 280
        easing.type: Easing.OutQuad
        onFinished: if (!root.finished) root.land()
    }
    Timer {
        id: holdTimer
        interval: root.roll.holdMs || 600
        onTriggered: root.fireDone()
    }

    // Takes every tap, so nothing below can be touched while the reveal shows.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onPressed: mouse => mouse.accepted = true
        onClicked: root.fireDone()
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: stage
        anchors.centerIn: parent
        width: 260
        height: 200

        Card {
            id: reel
            objectName: "spinColumn"
            visible: !root.landed
            anchors.centerIn: parent
            tier: root.shownTier
            width: 200
            height: 56
            Row {
                anchors.centerIn: parent
                spacing: 8
                Icon { anchors.verticalCenter: parent.verticalCenter; codePoint: Icons.gem; size: 28; color: RarityReveal.tierColor(root.shownTier) }
                Text {
                    objectName: "spinTierName"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: RarityReveal.tierName(root.shownTier)
                    font.pixelSize: 16
                    font.weight: 600
                    color: RarityReveal.tierColor(root.shownTier)
                }
            }
        }

        Card {
            id: badge
            objectName: "landingBadge"
            visible: root.landed
            anchors.centerIn: parent
            tier: root.tier
            bordered: true
            scale: root.roll.badgeScale || 1
            width: Math.max(160, badgeColumn.implicitWidth + 40)
            height: badgeColumn.implicitHeight + 28
            Column {
                id: badgeColumn
                anchors.centerIn: parent
                spacing: 4
                Icon { anchors.horizontalCenter: parent.horizontalCenter; codePoint: Icons.gem; size: 32; color: RarityReveal.tierColor(root.tier) }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    textFormat: Text.PlainText
                    text: RarityReveal.tierName(root.tier)
                    font.pixelSize: 16
                    font.weight: 600
                    color: RarityReveal.tierColor(root.tier)
                }
                Text {
                    objectName: "landingEmoji"
                    anchors.horizontalCenter: parent.horizontalCenter
                    readonly property bool hasGrapheme: (root.roll.grapheme || "").length > 0
                    text: hasGrapheme ? root.roll.grapheme : ":" + (root.roll.name || "") + ":"
                    textFormat: Text.PlainText
                    font.pixelSize: hasGrapheme ? 32 : 12
                    font.weight: hasGrapheme ? 600 : 400
                    color: hasGrapheme ? "#DCDDDE" : "#72767D"
                }
            }
        }
    }

    // An explosive burst from the top centre of the stage: each piece flies out at its own angle
    // and force, slowed by drag and pulled down by gravity, fading at the end of its 2.8 s.
    Item {
        id: confetti
        objectName: "confetti"
        readonly property int count: root.roll.particles || 0
        property real t: 0
        x: stage.x + stage.width / 2
        y: stage.y
        visible: t > 0 && count > 0
        function start() { if (count > 0) burst.start() }
        NumberAnimation { id: burst; target: confetti; property: "t"; from: 0; to: 2.8; duration: 2800 }
        Repeater {
            model: confetti.visible ? confetti.count : 0
            delegate: Rectangle {
                readonly property real angle: Math.random() * Math.PI * 2
                readonly property real force: 5 + Math.random() * 15
                // Frames of 60 per second: drag 0.05 per frame, gravity 0.3 px per frame².
                readonly property real frames: confetti.t * 60
                readonly property real slowed: (1 - Math.pow(0.95, frames)) / 0.05
                x: Math.cos(angle) * force * slowed - width / 2
                y: Math.sin(angle) * force * slowed + 0.3 / 0.05 * (frames - slowed) - height / 2
                width: 20 + Math.random() * 10
                height: width / 2
                rotation: frames * (index % 2 ? 6 : -6)
                opacity: Math.max(0, 1 - Math.max(0, confetti.t - 2.2) / 0.6)
                color: ["#7C4DFF", "#FFB74D", "#29B6F6", "#7C4DFF"][index % 4]
                radius: 2
            }
        }
    }

    // A reveal card: dark, rounded, with the glow of its tier (none for Standard).
    component Card: Item {
        id: card
        property int tier: 0
        property bool bordered: false
        default property alias content: face.data
        Repeater {
            model: ({ 1: [["#B300E676", 5], ["#5500E676", 12]],
                      2: [["#C229B6F6", 6], ["#6629B6F6", 15]],
                      3: [["#CC7C4DFF", 7], ["#707C4DFF", 18]],
                      4: [["#E6FFB74D", 8], ["#99FFB74D", 20], ["#40FFB74D", 34]] })[card.tier] || []
            delegate: RectangularGlow {
                anchors.fill: parent
                glowRadius: modelData[1]
                spread: 0
                cornerRadius: Theme.brMd + glowRadius
                color: modelData[0]
            }
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: Theme.brMd
            color: "#262B36"
            border.width: card.bordered ? 2 : 0
            border.color: RarityReveal.tierColor(card.tier)
        }
    }
}
