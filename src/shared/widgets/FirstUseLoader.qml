import QtQuick

// A Loader whose item is made from its own file the first time it is wanted and kept from then
// on: start-up loads neither the item nor its types while nothing shows it, and once shown it keeps
// its state.
Loader {
    property bool wanted: false

    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: if (wanted) active = true
}
