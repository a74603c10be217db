import QtQuick
import CorvidHall.Router
import CorvidHall.Servers

// The page of a server's settings location. After the server is deleted there is nothing left
// to show: the page leaves for home rather than closing whatever lies under it.
ServerSettingsView {
    onClosed: if (Navigation.router) Navigation.router.go("/")
}
