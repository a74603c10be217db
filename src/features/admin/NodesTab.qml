import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// The topology of the community-server fleet: clusters with their nodes, nodes outside them,
// and creating, editing, moving and keying them.
Item {
    id: tab
    objectName: "nodesTab"

    readonly property NodesModel model: nodes
    NodesModel {
        id: nodes
        onNodeCreated: function(id) { Ui.showAppDialog(createdDialog, { nodeId: id }) }
    }

    // The shared form: answers the fields' texts for "Save", nothing otherwise.
    function form(title, subtitle, fields, onSave) {
        Ui.showAppDialog(formDialog, { title: title, subtitle: subtitle, fields: fields }).then(function(values) {
            if (values && values.length !== undefined)
                onSave(values)
        })
    }

    BusyIndicator { anchors.centerIn: parent; visible: nodes.loading; running: visible }

    Column {
        objectName: "nodesFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        visible: !nodes.loading && nodes.error.length > 0
        spacing: 10
        Icon { codePoint: Icons.alertCircle; size: 44; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
        Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: qsTr("Failed to load: %1").arg(nodes.error); color: Theme.text }
        AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: nodes.reload() }
    }

    ListView {
        id: list
        objectName: "clusterList"
        anchors { fill: parent; margins: 16 }
        visible: !nodes.loading && nodes.error.length === 0
        clip: true
        spacing: 12
        model: nodes.clusters
        ScrollBar.vertical: ScrollBar {}
        header: Column {
            width: list.width
            spacing: 8
            bottomPadding: 8
            RowLayout {
                width: parent.width
                Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: qsTr("Clusters & Nodes"); color: Theme.text; font.pixelSize: 18; font.weight: Font.DemiBold }
                AppIconButton { codePoint: Icons.refreshCw; toolTip: qsTr("Refresh"); onClicked: nodes.reload() }
                AppButton {
                    objectName: "createCluster"
                    text: qsTr("Create cluster")
                    onClicked: tab.form(qsTr("Create cluster"), "", [
                        { label: qsTr("Name"), hint: "EU-West / Hetzner-FSN", text: "" },
                        { label: qsTr("Ingress URL"), hint: "https://cs-eu-west.example.net", text: "" },
                        { label: qsTr("Region (optional)"), hint: "eu-central", text: "" }],
                        function(v) { nodes.createCluster(v[0], v[1], v[2]) })
                }
            }
            Label { visible: list.count === 0; textFormat: Text.PlainText; text: qsTr("No clusters yet. Create one to add nodes under it."); color: Theme.muted }
        }
        footer: Column {
            width: list.width
            topPadding: 12
            spacing: 4
            visible: nodes.unassigned.length > 0
            Label { textFormat: Text.PlainText; text: qsTr("Unassigned nodes"); color: Theme.muted; font.weight: Font.DemiBold }
            Repeater { model: nodes.unassigned; NodeRow { required property var modelData; node: modelData; width: list.width } }
        }
        delegate: Rectangle {
            id: card
            objectName: "clusterCard"
            required property string clusterId
            required property string name
            required property string ingressUrl
            required property string statusLine
            required property bool deletable
            required property var nodes
            width: list.width
            implicitHeight: body.implicitHeight + 24
            radius: 10
            color: Theme.surface
            border.color: "#262b36"
            ColumnLayout {
                id: body
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Icon { codePoint: Icons.boxes; size: 22; color: "#7c4dff" }
                    Column {
                        Layout.fillWidth: true
                        Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: card.name; color: Theme.text; font.weight: Font.DemiBold }
                        Label { textFormat: Text.PlainText; text: card.clusterId; color: "#72767d"; font.pixelSize: 10 }
                        Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: card.ingressUrl.length > 0 ? card.ingressUrl : qsTr("(no ingress URL set)"); color: card.ingressUrl.length > 0 ? "#b9bbbe" : "#ed4245"; font.pixelSize: 12 }
                        Label { textFormat: Text.PlainText; text: card.statusLine; color: Theme.muted; font.pixelSize: 12 }
                    }
                    AppIconButton { codePoint: Icons.copy; toolTip: qsTr("Copy cluster id"); onClicked: nodes.copy(qsTr("Cluster id"), card.clusterId) }
                    AppIconButton {
                        codePoint: Icons.pencil; toolTip: qsTr("Edit cluster")
                        onClicked: tab.form(qsTr("Edit cluster"), "", [
                            { label: qsTr("Name"), hint: "", text: card.name }, { label: qsTr("Ingress URL"), hint: "", text: card.ingressUrl }],
                            function(v) { nodes.updateCluster(card.clusterId, v[0], v[1]) })
                    }
                    AppIconButton {
                        objectName: "deleteCluster"
                        enabled: card.deletable
                        opacity: card.deletable ? 1 : 0.4
                        codePoint: Icons.trash2; iconColor: card.deletable ? "#ed4245" : "#72767d"
                        toolTip: card.deletable ? qsTr("Delete cluster") : qsTr("Cluster not empty — reassign nodes/guilds first")
                        onClicked: Ui.showAppDialog(confirmDialog, { title: qsTr("Delete cluster \"%1\"?").arg(card.name) }).then(function(yes) {
                            if (yes === true) nodes.deleteCluster(card.clusterId)
                        })
                    }
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: "#262b36" }
                Repeater { model: card.nodes; NodeRow { required property var modelData; node: modelData; Layout.fillWidth: true } }
                AppTextButton {
                    text: qsTr("Add node")
                    onClicked: tab.form(qsTr("Add node to \"%1\"").arg(card.name), "", [{ label: qsTr("Node name"), hint: "cs-eu1-a", text: "" }],
                                        function(v) { nodes.addNode(card.clusterId, v[0]) })
                }
            }
        }
    }

    component NodeRow: RowLayout {
        id: row
        property var node: ({})
        spacing: 10
        Icon { codePoint: Icons.server; color: row.node.up ? "#7c4dff" : "#72767d" }
        Column {
            Layout.fillWidth: true
            Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: row.node.title || ""; color: Theme.text }
            Label { textFormat: Text.PlainText; text: row.node.nodeId || ""; color: "#72767d"; font.pixelSize: 10 }
        }
        Row {
            spacing: 4
            Icon { codePoint: row.node.hasKey ? Icons.lock : Icons.lockOpen; size: 14; color: row.node.hasKey ? "#00e676" : "#72767d"; anchors.verticalCenter: parent.verticalCenter }
            Label { textFormat: Text.PlainText; text: row.node.hasKey ? qsTr("key") : qsTr("no key"); color: row.node.hasKey ? "#00e676" : "#72767d"; font.pixelSize: 12 }
        }
        AppIconButton { codePoint: Icons.copy; iconSize: 14; toolTip: qsTr("Copy node id"); onClicked: nodes.copy("node_id", row.node.nodeId) }
        AppIconButton {
            id: menuButton
            objectName: "nodeMenu"
            codePoint: Icons.ellipsisVertical
            toolTip: qsTr("More")
            onClicked: {
                const items = [{ text: row.node.hasKey ? qsTr("Re-enroll key") : qsTr("Enroll key"), value: "key" },
                               { text: qsTr("Rename"), value: "rename" }, { text: qsTr("Move to cluster…"), value: "move" }]
                Ui.showAppMenu(menuButton, items, { globalPosition: menuButton.mapToItem(null, 0, menuButton.height) }).then(function(choice) {
                    if (choice === "key")
                        tab.form(qsTr("Enroll node key"), qsTr("Paste the node's Ed25519 PUBLIC key (SPKI PEM). The private key stays on the node."),
                                 [{ label: qsTr("Public key PEM"), hint: "", text: "", lines: 5 }],
                                 function(v) { nodes.enrollKey(row.node.nodeId, v[0]) })
                    else if (choice === "rename")
                        tab.form(qsTr("Rename node"), "", [{ label: qsTr("Node name"), hint: "", text: row.node.serverName }],
                                 function(v) { nodes.renameNode(row.node.nodeId, v[0]) })
                    else if (choice === "move")
                        Ui.showAppDialog(moveDialog, { current: row.node.clusterId }).then(function(target) {
                            if (typeof target === "string") nodes.moveNode(row.node.nodeId, target, row.node.clusterId)
                        })
                })
            }
        }
    }

    Component {
        id: formDialog
        AppDialog {
            id: fd
            objectName: "nodesFormDialog"
            property string subtitle
            property var fields: []
            Column {
                width: 520
                spacing: 10
                Label { visible: fd.subtitle.length > 0; width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: fd.subtitle; color: Theme.muted }
                Repeater {
                    id: inputs
                    model: fd.fields
                    Column {
                        required property var modelData
                        property alias value: area.text
                        width: 520
                        spacing: 4
                        Label { textFormat: Text.PlainText; text: modelData.label; color: Theme.muted; font.pixelSize: 12 }
                        ScrollView {
                            width: parent.width
                            height: (modelData.lines || 1) > 1 ? 110 : 40
                            TextArea { id: area; objectName: "formField"; text: modelData.text; placeholderText: modelData.hint; wrapMode: TextEdit.WrapAnywhere; font.family: (modelData.lines || 1) > 1 ? "monospace" : "" }
                        }
                    }
                }
            }
            actions: [
                AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton {
                    objectName: "dialogConfirm"
                    text: qsTr("Save")
                    onClicked: {
                        var values = []
                        for (var i = 0; i < inputs.count; ++i)
                            values.push(inputs.itemAt(i).value)
                        ViewRoute.close(values)
                    }
                }
            ]
        }
    }

    Component {
        id: moveDialog
        AppDialog {
            id: md
            property string current
            property string chosen: current
            title: qsTr("Move node")
            AppDropdown {
                objectName: "moveTarget"
                width: 360
                value: md.chosen
                items: nodes.clusterChoices
                handler: function(v) { md.chosen = v }
            }
            actions: [
                AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(null) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Move"); onClicked: ViewRoute.close(md.chosen) }
            ]
        }
    }

    Component {
        id: confirmDialog
        AppDialog {
            Label { width: 400; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: qsTr("Only allowed when it has no nodes or guilds."); color: Theme.text }
            actions: [
                AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Delete"); color: "#ed4245"; textColor: "white"; onClicked: ViewRoute.close(true) }
            ]
        }
    }

    Component {
        id: createdDialog
        AppDialog {
            id: cd
            property string nodeId
            title: qsTr("Node created")
            Column {
                width: 460
                spacing: 10
                Label { width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText; color: Theme.text
                        text: qsTr("Put this node_id in the CS box config ([qor] node_id) and enroll its public key.") }
                TextEdit { readOnly: true; selectByMouse: true; textFormat: TextEdit.PlainText; text: cd.nodeId; color: Theme.text; font.family: "monospace" }
            }
            actions: [
                AppTextButton { text: qsTr("Copy id"); onClicked: nodes.copy("node_id", cd.nodeId) },
                AppButton { text: qsTr("Done"); onClicked: ViewRoute.close(null) }
            ]
        }
    }
}
