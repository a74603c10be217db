import QtQuick

// One page of a navigator's stack. It carries the route's identity (routeKey) and builds the
// page from its URL with the route's arguments as properties; update() gives a kept page the
// arguments of the next location. The shell page also gets the nested navigator as `child`.
Item {
    id: routePage
    LoggingCategory { id: routerLog; name: "corvidhall.router" }

    // Set once, when the page is created.
    property string routeKey
    property string pageName
    property url pageUrl
    property bool placeholder: false
    property bool hostsShell: false
    property color frameColor: "transparent"
    property var args: ({})

    // The page built from pageUrl, and the nested navigator when this is the shell page.
    property Item page: null
    property Item shellStack: null

    function update(nextArgs) {
        args = nextArgs
        if (!page)
            return
        if (placeholder) {
            page.args = nextArgs
            return
        }
        for (const name in nextArgs) {
            if (name in page)
                page[name] = nextArgs[name]
        }
    }

    Rectangle {
        anchors.fill: parent
        color: routePage.frameColor
        visible: routePage.frameColor.a > 0
    }

    Component.onCompleted: {
        const properties = placeholder ? { pageName: pageName, args: args } : Object.assign({}, args)
        if (hostsShell) {
            // By its file, so that a start on a page outside the shell does not compile it.
            shellStack = Qt.createComponent("ShellStack.qml").createObject(routePage)
            properties.child = shellStack
        }
        const component = Qt.createComponent(pageUrl)
        if (component.status !== Component.Ready) {
            console.warn(routerLog, "[ROUTER] page " + pageName + " cannot be built: " + component.errorString())
            return
        }
        page = component.createObject(routePage, properties)
        if (page)
            page.anchors.fill = routePage
    }
}
