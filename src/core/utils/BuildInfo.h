#pragma once

#include <QString>

// The facts of this build: the window title, the deep links, the build badge and the error
// reports read them from here.
struct BuildInfo {
    static QString appName();            // "CorvidHall"
    static QString appNameWithBuild();   // the window title: the app name, no build suffix
    static QString deepLinkScheme();     // "corvidhall"
    static QString version();            // "1.0.659+659"
    static QString buildNumber();        // "659"
    static QString branch();             // "master"
    static QString commit();             // the full 40-digit commit id
    static QString fullDisplayString();  // version " • " branch "@" short commit
    static QString applicationTitle();   // "CorvidHall · " + fullDisplayString
};
