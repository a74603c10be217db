import QtQuick

// A Loader whose item is made from its own file the first time it is wanted and kept from then
// on: start-up loads neither the item nor its types while nothing shows it, and once shown it keeps
// its state. `active` follows `wanted` until the item exists.
Loader {
    property bool wanted: false
    property bool _made: false

    active: _made || wanted
    onLoaded: _made = true
}
