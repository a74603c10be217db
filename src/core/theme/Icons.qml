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
    readonly property int users: 57764
    readonly property int volume2: 57771
    readonly property int x: 57778
    readonly property int zoomIn: 57782
    readonly property int reply: 57898
    readonly property int forward: 57897
    readonly property int smilePlus: 58113
    readonly property int pencil: 57849
    readonly property int trash2: 57742
    readonly property int copy: 57502
    readonly property int languages: 57598
    readonly property int flag: 57553
    readonly property int play: 57660
    readonly property int pause: 57646
    readonly property int volume: 57769
    readonly property int volume1: 57770
    readonly property int volumeX: 57772
    readonly property int file: 57536
    readonly property int fileText: 57548
    readonly property int fileArchive: 58125
    readonly property int fileCode: 57539
    readonly property int fileSpreadsheet: 58150
    readonly property int presentation: 58542
    readonly property int fileAudio: 58138
    readonly property int box: 57441
    readonly property int disc: 57519
    readonly property int binary: 57842
    readonly property int imageOff: 57792
    readonly property int checkCheck: 58254
    readonly property int phone: 57651
    readonly property int phoneMissed: 57655
    readonly property int sparkles: 58386
    readonly property int cornerDownRight: 57506
    readonly property int paperclip: 57645
    readonly property int video: 57765
    readonly property int ellipsis: 57526
    readonly property int gem: 57922
    readonly property int squareTerminal: 57866
    readonly property int megaphone: 57909
}
