import QtQuick
import QtQuick.Controls

// The shell route's nested navigator: its pages come and go without a transition.
StackView {
    objectName: "routerShellStack"
    pushEnter: Transition {}
    pushExit: Transition {}
    popEnter: Transition {}
    popExit: Transition {}
    replaceEnter: Transition {}
    replaceExit: Transition {}
}
