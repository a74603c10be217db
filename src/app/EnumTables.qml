import QtQml

// Made once while start-up waits for the token store: the first read of an enum of the Qt
// namespace builds that namespace's type data (several milliseconds), which the window's first
// view then finds ready instead of building it in the middle of being made.
QtObject {
    readonly property int buttons: Qt.LeftButton | Qt.RightButton
}
