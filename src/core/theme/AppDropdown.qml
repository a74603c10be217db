import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import CorvidHall.Theme

// The dropdown of settings, admin and server views. It shows `value` among `items` and hands
// the chosen value to `handler`; it never changes `value` itself (the caller does, or the old
// value stays shown). Without a handler the dropdown is disabled.
//
//   AppDropdown {
//       value: settings.quality
//       items: [{ value: "low", text: qsTr("Low") }, { value: "high", text: qsTr("High") }]
//       handler: function(v) { settings.quality = v }
//       menuColor: Theme.surfaceRaised
//   }
//
// `items` holds { value, text } objects or plain values (shown as their text).
ComboBox {
    id: control

    property var value
    property var items: []
    // Called with the chosen item's value; null disables the dropdown.
    property var handler: null
    // Fills the width a layout offers instead of taking the widest item's width.
    property bool isExpanded: false
    // Shown while `value` is none of the items' values.
    property string hint: ""
    property color menuColor: Theme.surfaceRaised
    property bool isDense: false
    // The text style of the shown value and of the items.
    property textStyle style: Theme.bodyMedium

    readonly property var entries: (items || []).map(function(item) {
        return (item !== null && typeof item === "object" && "value" in item)
            ? { value: item.value, text: item.text !== undefined ? String(item.text) : String(item.value) }
            : { value: item, text: String(item) }
    })
    readonly property int selectedIndex: {
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].value === value)
                return i
        }
        return -1
    }

    enabled: typeof handler === "function"
    model: entries
    textRole: "text"
    valueRole: "value"
    currentIndex: selectedIndex
    displayText: selectedIndex < 0 ? hint : entries[selectedIndex].text
    font: style.font
    Layout.fillWidth: isExpanded
    implicitHeight: isDense ? 36 : 48
    topInset: 0
    bottomInset: 0
    Material.foreground: style.color

    onActivated: function(index) {
        const chosen = entries[index].value
        // Stay controlled: show the caller's value until it changes.
        currentIndex = Qt.binding(function() { return control.selectedIndex })
        if (typeof handler === "function")
            handler(chosen)
    }

    contentItem: Text {
        leftPadding: 12
        rightPadding: control.indicator ? control.indicator.width + 4 : 12
        textFormat: Text.PlainText
        text: control.displayText
        font: control.font
        color: control.selectedIndex < 0 ? Theme.muted : control.style.color
        opacity: control.enabled ? 1 : 0.38
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // Hover and keyboard focus as on the house's other buttons.
    background: Rectangle {
        implicitWidth: 120
        radius: Theme.brSm
        color: Qt.rgba(1, 1, 1, control.enabled && (control.hovered || control.pressed) ? 0.06 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.primary
    }

    // The row under the pointer or the arrow keys (the current one when the list opens) takes
    // the house's selection colour, not Material's grey highlight and ripple.
    delegate: MenuItem {
        id: entry
        required property var modelData
        required property int index
        objectName: "dropdownEntry_" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData.text
        font: control.font
        highlighted: control.highlightedIndex === index
        // The pointer highlights its row whatever the platform's hover default.
        hoverEnabled: true
        height: control.isDense ? 36 : 48
        background: Rectangle {
            color: entry.down ? Qt.rgba(Theme.selection.r, Theme.selection.g, Theme.selection.b, 0.3)
                              : entry.highlighted ? Theme.selection : "transparent"
        }
    }

    // Raised above the page or dialog it opens on, which often has the same colour.
    popup.background: RaisedSurface {
        implicitWidth: 120
        color: control.menuColor
    }
}
