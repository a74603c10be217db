pragma Singleton
import QtQml

// The Lucide code points of the people views (the glyphs the theme's Icons does not list). The
// user actions' glyphs are looked up in C++ (userActionIconCodePoint), where their menu is made.
QtObject {
    readonly property int arrowLeft: 57416
    readonly property int atSign: 57422
    readonly property int ban: 57425
    readonly property int circleHelp: 57474
    readonly property int copy: 57502
    readonly property int crown: 57814
    readonly property int flag: 57553
    readonly property int gavel: 57568
    readonly property int hash: 57583
    readonly property int idCard: 58903
    readonly property int lockOpen: 57612
    readonly property int logOut: 57614
    readonly property int megaphone: 57909
    readonly property int messageCircle: 57622
    readonly property int messageSquare: 57623
    readonly property int phone: 57651
    readonly property int plus: 57661
    readonly property int search: 57681
    readonly property int send: 57682
    readonly property int settings: 57684
    readonly property int share: 57686
    readonly property int shield: 57688
    readonly property int check: 57452
    readonly property int user: 57759
    readonly property int userCheck: 57760
    readonly property int userMinus: 57761
    readonly property int userPlus: 57762
    readonly property int userX: 57763
    readonly property int users: 57764
    readonly property int volumeX: 57772
    readonly property int x: 57778
}
