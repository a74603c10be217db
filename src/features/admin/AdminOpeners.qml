pragma Singleton
import QtQuick
import CorvidHall.Ui

// The full-screen inspectors every console tool opens: a channel's or direct-message channel's
// history, and one server's structure.
QtObject {
    function openChannelHistory(serverId, channelId, anchorId) {
        return Ui.pushFullscreenModal("qrc:/CorvidHall/Admin/HistoryInspector.qml",
                                      { serverId: serverId, channelId: channelId, anchorId: anchorId || "" })
    }
    function openDmHistory(dmChannelId, anchorId) {
        return Ui.pushFullscreenModal("qrc:/CorvidHall/Admin/HistoryInspector.qml",
                                      { dmChannelId: dmChannelId, anchorId: anchorId || "" })
    }
    function openServerBrowser(serverId) {
        return Ui.pushFullscreenModal("qrc:/CorvidHall/Admin/ServerBrowser.qml", { serverId: serverId })
    }
}
