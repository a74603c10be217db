pragma Singleton
import QtQuick
import CorvidHall.Ui

// Opening the emoji picker and the report sheet from any view:
//
//   ChatSheets.showEmojiPickerOverlay(view, function(text) { … }, { serverId: id, alwaysFullToken: true })
//   ChatSheets.showReportSheet(view, messageId, "cs_message", { entityServerId: sid, entityChannelId: cid })
//       .then(function(submitted) { … })
QtObject {
    // The picked emoji reaches `onPick` after the sheet has closed; closing it otherwise calls
    // nothing. Returns at once.
    function showEmojiPickerOverlay(context, onPick, options) {
        const o = options || {}
        Ui.showAppModalBottomSheet(context, Qt.resolvedUrl("EmojiPickerSheet.qml"),
                                   { serverId: o.serverId || "", alwaysFullToken: o.alwaysFullToken === true },
                                   { isScrollControlled: true })
            .then(function(text) {
                if (text && onPick)
                    onPick(text)
            })
    }

    // The result finishes with true when a report was submitted, else with none.
    function showReportSheet(context, entityId, entityType, options) {
        const o = options || {}
        return Ui.showAppModalBottomSheet(context, Qt.resolvedUrl("ReportSheet.qml"), {
            entityId: entityId,
            entityType: entityType,
            entityServerId: o.entityServerId || "",
            entityChannelId: o.entityChannelId || ""
        }, { isScrollControlled: true })
    }
}
