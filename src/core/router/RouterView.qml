import QtQuick
import QtQuick.Controls
import CorvidHall.Router

// Shows the router's pages: a root StackView for the top-level pages and the shell page, and,
// inside the shell page, the nested StackView for the shell's children. On every navigation a
// page whose key is unchanged is kept (and receives the new arguments); from the first changed
// key upwards the pages are replaced. Setting `router` also makes it `Navigation.router`.
Item {
    id: view

    property Router router: null
    readonly property StackView rootStack: rootStackView
    // The nested navigator while the shell page is shown, else null.
    property StackView shellStack: null

    property bool _syncing: false
    property bool _syncAgain: false
    property bool _completed: false

    // The first pages are made once the view is complete, not when the router is first bound:
    // by then the window's own bindings (its font above all) have their values, and the pages'
    // texts are laid out once, in the window's font, instead of once more when it arrives.
    onRouterChanged: if (_completed) attach()
    Component.onCompleted: {
        _completed = true
        attach()
    }

    function attach() {
        if (!router)
            return
        Navigation.router = router
        router.start()
        sync()
    }

    // A page that navigates while it is being built asks for another round instead of
    // reshaping the stacks under the running one.
    function sync() {
        if (_syncing) {
            _syncAgain = true
            return
        }
        _syncing = true
        do {
            _syncAgain = false
            syncOnce()
        } while (_syncAgain)
        _syncing = false
    }

    function syncOnce() {
        if (!router || !router.rootPage.key)
            return
        const root = syncStack(rootStackView, [router.rootPage], false)
        if (root && root.hostsShell) {
            syncStack(root.shellStack, router.shellPages, true)
            shellStack = root.shellStack
        } else {
            shellStack = null
        }
    }

    function pageProperties(spec) {
        return {
            routeKey: spec.key,
            pageName: spec.name,
            pageUrl: spec.url,
            placeholder: spec.placeholder,
            hostsShell: spec.shell,
            frameColor: spec.frameColor,
            args: spec.args
        }
    }

    // Makes `stack` hold one page per spec, keeping the bottom pages whose keys are unchanged.
    // Returns the top page.
    function syncStack(stack, specs, immediate) {
        if (specs.length === 0)
            return null
        let keep = 0
        while (keep < specs.length && keep < stack.depth && stack.get(keep).routeKey === specs[keep].key)
            ++keep
        for (let i = 0; i < keep; ++i)
            stack.get(i).update(specs[i].args)
        if (keep === 0) {
            const properties = pageProperties(specs[0])
            if (stack.depth === 0)
                stack.push(pageComponent, properties, StackView.Immediate)
            else if (immediate)
                stack.replace(null, pageComponent, properties, StackView.Immediate)
            else
                stack.replace(null, pageComponent, properties)
            keep = 1
        } else if (stack.depth > keep) {
            if (immediate)
                stack.pop(stack.get(keep - 1), StackView.Immediate)
            else
                stack.pop(stack.get(keep - 1))
        }
        for (let i = keep; i < specs.length; ++i) {
            if (immediate)
                stack.push(pageComponent, pageProperties(specs[i]), StackView.Immediate)
            else
                stack.push(pageComponent, pageProperties(specs[i]))
        }
        return stack.currentItem
    }

    Connections {
        target: view.router
        function onPagesChanged() { view.sync() }
    }

    Component {
        id: pageComponent
        RoutePage {}
    }

    StackView {
        id: rootStackView
        objectName: "routerRootStack"
        anchors.fill: parent
    }
}
