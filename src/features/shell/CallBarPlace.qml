import QtQuick

// Where the call bar of a running server voice or direct-message call stands. No call can run
// yet in this client, so it takes no room.
Item {
    objectName: "callBar"
    height: 0
}
