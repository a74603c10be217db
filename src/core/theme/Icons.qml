pragma Singleton
import QtQml

// The code points of the Lucide icons the views use (lucide-static 1.62.0, named as in its
// codepoints.json). Code points move between releases of the font: when it is updated, check
// each picture against its name here.
QtObject {
    readonly property int alertCircle: 57463
    readonly property int arrowDownToLine: 58453
    readonly property int atSign: 57422
    readonly property int bell: 57433
    readonly property int camera: 57444
    readonly property int check: 57452
    readonly property int chevronRight: 57455
    readonly property int circleCheckBig: 57468
    readonly property int circleX: 57476
    readonly property int clock: 57479
    readonly property int crop: 57515
    readonly property int download: 57522
    readonly property int eighthNote: 58186
    readonly property int eye: 57530
    readonly property int eyeOff: 57531
    readonly property int globe: 57576
    readonly property int hash: 57583
    readonly property int headset: 58813
    readonly property int hourglass: 58006
    readonly property int house: 57589
    readonly property int image: 57590
    readonly property int inbox: 57591
    readonly property int info: 57593
    readonly property int layers3: 58665
    readonly property int lock: 57611
    readonly property int mapPin: 57617
    readonly property int logOut: 57614
    readonly property int mail: 57615
    readonly property int mailCheck: 58209
    readonly property int messageCircle: 57622
    readonly property int monitor: 57629
    readonly property int monitorSmartphone: 58274
    readonly property int plus: 57661
    readonly property int refreshCw: 57669
    readonly property int shield: 57688
    readonly property int smartphone: 57699
    readonly property int triangleAlert: 57747
    readonly property int user: 57759
    readonly property int userX: 57763
    readonly property int users: 57764
    readonly property int volume2: 57771
    readonly property int x: 57778
    readonly property int zoomIn: 57782
}
