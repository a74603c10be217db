import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The two-pane frame of settings-like views: a rail of categories on the left (icons and labels
// from a width of 720, icons only below), an optional footer under it, a 1 px divider and the
// panel of the selected category. The caller owns the selection: picking a category only calls
// `select`, and a selected id that matches no category highlights the first one while
// `panelBuilder` still receives the unmatched id.
//
//   SettingsShell {
//       categories: [{ id: "account", icon: Icons.user, label: qsTr("Account") }, …]
//       selectedId: page.selected
//       onSelect: function(id) { page.selected = id }
//       panelBuilder: function(id) { return accountPanel }   // a Component (or a URL)
//       footer: footerComponent                              // gets `extended`
//   }
Item {
    id: shell
    objectName: "settingsShell"

    property var categories: []
    property string selectedId
    property var panelBuilder: null
    property Component footer: null

    signal select(string id)

    readonly property bool extended: width >= 720
    readonly property int selectedIndex: {
        for (let i = 0; i < categories.length; ++i) {
            if (categories[i].id === selectedId)
                return i
        }
        return 0
    }

    Item {
        id: railColumn
        objectName: "settingsRail"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: shell.extended ? Math.max(200, railList.contentWidthNeeded) : 72

        ListView {
            id: railList
            // The widest label with its icon and paddings.
            property real contentWidthNeeded: 0
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footerLoader.top }
            anchors.topMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: shell.categories
            spacing: 2
            delegate: AbstractButton {
                id: destination
                required property var modelData
                required property int index
                readonly property bool selected: index === shell.selectedIndex
                objectName: "settingsCategory_" + modelData.id
                x: 8
                width: railList.width - 16
                height: 44
                hoverEnabled: true
                Accessible.name: modelData.label
                Accessible.role: Accessible.PageTab
                ToolTip.visible: !shell.extended && hovered
                ToolTip.text: modelData.label
                ToolTip.delay: 400
                onClicked: shell.select(modelData.id)

                background: Rectangle {
                    radius: Theme.brSm
                    color: destination.selected ? Theme.selection
                         : destination.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                }
                contentItem: Item {
                    Row {
                        id: destinationRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: shell.extended ? 12 : (parent.width - width) / 2
                        spacing: 12
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: destination.modelData.icon
                            size: 20
                            color: destination.selected ? Theme.primary : Theme.textSmall
                        }
                        Label {
                            objectName: "settingsCategoryLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: shell.extended
                            textFormat: Text.PlainText
                            text: destination.modelData.label
                            font: Theme.bodyMedium.font
                            color: destination.selected ? Theme.text : Theme.textSmall
                            onImplicitWidthChanged: railList.contentWidthNeeded = Math.max(railList.contentWidthNeeded, implicitWidth + 20 + 12 + 24 + 16)
                            Component.onCompleted: railList.contentWidthNeeded = Math.max(railList.contentWidthNeeded, implicitWidth + 20 + 12 + 24 + 16)
                        }
                    }
                }
            }
        }

        Loader {
            id: footerLoader
            objectName: "settingsRailFooter"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            sourceComponent: shell.footer
            onLoaded: item.extended = Qt.binding(function() { return shell.extended })
        }
    }

    Rectangle {
        id: divider
        anchors { left: railColumn.right; top: parent.top; bottom: parent.bottom }
        width: 1
        color: Theme.border
    }

    Loader {
        id: panel
        objectName: "settingsPanel"
        anchors { left: divider.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        readonly property var built: typeof shell.panelBuilder === "function" ? shell.panelBuilder(shell.selectedId) : null
        sourceComponent: built instanceof Component ? built : undefined
        source: built && !(built instanceof Component) ? built : ""
    }
}
