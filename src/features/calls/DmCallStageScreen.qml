import QtQuick
import CorvidHall.Ui
import CorvidHall.Calls

// The call stage as a full-window page: closed by its close button, and by itself when the
// call ends.
DmCallStage {
    id: screen
    objectName: "dmCallStageScreen"
    onClose: Ui.popRoot()

    DmCallModel {
        id: watched
    }
    Connections {
        target: watched
        function onChanged() {
            if (!watched.active)
                Ui.popRoot()
        }
    }
}
