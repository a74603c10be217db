import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// Who may use @everyone, @online and each role's mention; a change that restricts a rule asks
// first, and one save sends the whole set.
Item {
    id: tab
    objectName: "mentionsTab"
    property string serverId

    MentionsTabModel { id: rules; serverId: tab.serverId }
    Component.onCompleted: rules.load()

    function chooseMode(key, mode) {
        if (!rules.isTightening(key, mode)) {
            rules.setMode(key, mode)
            return
        }
        Ui.showAppDialog(Qt.resolvedUrl("TightenDialog.qml")).then(function(ok) {
            if (ok === true && tab)
                rules.setMode(key, mode)
        })
    }

    BusyIndicator { anchors.centerIn: parent; running: rules.loading; visible: running }
    Column {
        anchors.centerIn: parent
        visible: !rules.loading && rules.loadFailed
        spacing: 8
        Label {
            objectName: "mentionsLoadFailed"
            textFormat: Text.PlainText
            text: qsTr("Failed to load mention permissions.")
            color: Theme.error
        }
        AppTextButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Retry")
            onClicked: rules.load()
        }
    }

    Flickable {
        anchors.fill: parent
        visible: !rules.loading && !rules.loadFailed
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            x: 24; y: 24
            width: Math.max(0, Math.min(640, parent.width - 48))
            spacing: 12
            Label {
                textFormat: Text.PlainText
                text: qsTr("Mention Permissions")
                font: Theme.headlineMedium.font
                color: Theme.headlineMedium.color
            }
            Label {
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTr("Control who can use @everyone, @online, and role mentions in this server.")
                color: Theme.muted
            }
            Repeater {
                model: rules.rows
                delegate: Column {
                    id: ruleRow
                    required property var modelData
                    objectName: "mentionRow_" + modelData.key
                    width: column.width
                    spacing: 8
                    RowLayout {
                        width: parent.width
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: ruleRow.modelData.label
                            font.weight: Font.DemiBold
                            color: ruleRow.modelData.color !== "" ? ruleRow.modelData.color : Theme.text
                            elide: Text.ElideRight
                        }
                        AppDropdown {
                            objectName: "mode_" + ruleRow.modelData.key
                            value: ruleRow.modelData.mode
                            items: [{ value: "everyone", text: qsTr("Everyone") },
                                    { value: "roles", text: qsTr("Specific roles") },
                                    { value: "admins", text: qsTr("Admins only") }]
                            handler: function(v) { tab.chooseMode(ruleRow.modelData.key, v) }
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        visible: ruleRow.modelData.mode === "roles" && rules.roles.length > 0
                        Repeater {
                            model: rules.roles
                            delegate: AbstractButton {
                                id: chip
                                required property var modelData
                                readonly property bool selected: ruleRow.modelData.actors.indexOf(modelData.roleId) >= 0
                                implicitHeight: 28
                                implicitWidth: chipText.implicitWidth + 20
                                onClicked: rules.setActor(ruleRow.modelData.key, modelData.roleId, !selected)
                                background: Rectangle {
                                    radius: 14
                                    color: Theme.surfaceRaised
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 14
                                        color: chip.modelData.color !== "" ? chip.modelData.color : Theme.primary
                                        opacity: chip.selected ? 0.35 : 0
                                        Behavior on opacity { NumberAnimation { duration: 120 } }
                                    }
                                }
                                contentItem: Label {
                                    id: chipText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    textFormat: Text.PlainText
                                    text: chip.modelData.name
                                    font.pixelSize: 12
                                    font.weight: chip.selected ? Font.DemiBold : Font.Normal
                                    color: Theme.text
                                }
                            }
                        }
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.dividerColor }
                }
            }
            Item {
                width: parent.width
                height: saveButton.implicitHeight
                BusyButton {
                    id: saveButton
                    objectName: "mentionsSave"
                    anchors.right: parent.right
                    text: qsTr("Save")
                    busy: rules.saving
                    enabled: !rules.saving
                    onClicked: rules.save()
                }
            }
        }
    }
}
