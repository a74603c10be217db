import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Admin

// The global service's log of operator actions, 50 entries a page; each entry can unfold its
// details. Every visit starts from the first page.
Item {
    id: tab
    objectName: "auditTab"

    readonly property AuditLogModel model: audit
    AuditLogModel { id: audit; language: Qt.uiLanguage }

    BusyIndicator {
        anchors.centerIn: parent
        visible: audit.loading
        running: visible
    }

    EmptyState {
        objectName: "auditError"
        anchors.fill: parent
        visible: audit.failed
        codePoint: Icons.alertCircle
        title: qsTr("Failed to load audit logs")
        AppButton {
            objectName: "auditRetry"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height / 2 - 100 }
            text: qsTr("Retry")
            onClicked: audit.refresh()
        }
    }

    EmptyState {
        objectName: "auditEmpty"
        anchors.fill: parent
        visible: !audit.loading && !audit.failed && audit.entries.count === 0
        codePoint: Icons.scrollText
        title: qsTr("No audit log entries yet")
        AppButton {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height / 2 - 100 }
            text: qsTr("Refresh")
            onClicked: audit.refresh()
        }
    }

    ListView {
        id: list
        objectName: "auditList"
        anchors { fill: parent; margins: 16 }
        visible: audit.entries.count > 0
        clip: true
        spacing: 10
        model: audit.entries
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -64) audit.refresh()
        ScrollBar.vertical: ScrollBar {}
        delegate: AuditEntryCard { width: list.width - 12 }
        footer: Item {
            width: list.width
            height: audit.canLoadMore ? 64 : 0
            BusyIndicator {
                anchors.centerIn: parent
                visible: audit.canLoadMore && audit.loadingMore
                running: visible
            }
            AppButton {
                objectName: "auditLoadMore"
                anchors.centerIn: parent
                visible: audit.canLoadMore && !audit.loadingMore
                text: qsTr("Load More")
                onClicked: audit.loadMore()
            }
        }
    }
}
