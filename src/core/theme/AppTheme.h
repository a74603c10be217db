#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace ch {

// The three corner radii that views share (logical pixels, circular corners).
struct AppRadius {
    static constexpr qreal brSm = 8;
    static constexpr qreal brMd = 12;
    static constexpr qreal brPill = 999;
};

// One text style of the theme. A line height of 1 is the font's natural line spacing.
struct TextStyleData {
    qreal size;
    int weight; // CSS scale, the same as QFont::Weight
    qreal letterSpacing;
    qreal lineHeight;
    QRgb color;
};

// The client's one look: a dark Material theme with a violet accent and the Inter type face.
// These constants are the single source of truth; QML reads them through the `Theme`
// singleton (CorvidHall.Theme), so views and C++ never disagree.
struct AppTheme {
    // Palette.
    static constexpr QRgb appBar = 0xFF0F1117;        // app bars, the server rail
    static constexpr QRgb surface = 0xFF171A21;       // cards, sheets, sidebars, settings overlay
    static constexpr QRgb background = 0xFF1E222A;    // page background
    static constexpr QRgb surfaceRaised = 0xFF262B36; // dialogs, popup menus, dividers, borders
    static constexpr QRgb inputFill = 0xFF14171E;     // filled input fields
    static constexpr QRgb primary = 0xFF7C4DFF;       // accent, elevated buttons
    static constexpr QRgb secondary = 0xFF6B3FE6;
    static constexpr QRgb error = 0xFFED4245;
    static constexpr QRgb text = 0xFFDCDDDE;          // text on surfaces, app-bar foreground
    static constexpr QRgb textSmall = 0xFFB9BBBE;     // small body text
    static constexpr QRgb muted = 0xFF72767D;         // hints, labels, muted icons
    static constexpr QRgb success = 0xFF00E676;
    static constexpr QRgb border = surfaceRaised;     // dividers and borders
    static constexpr QRgb selection = 0x2E7C4DFF;     // the chosen or highlighted row: the accent at 18 %

    // The rest of the colour scheme.
    static constexpr QRgb onPrimary = 0xFFFFFFFF;
    static constexpr QRgb onSecondary = 0xFF000000;
    static constexpr QRgb onError = 0xFF000000;
    static constexpr QRgb onSurface = text;
    static constexpr QRgb schemeBackground = 0xFF121212;
    static constexpr QRgb onBackground = 0xFFFFFFFF;

    // Type styles.
    static constexpr TextStyleData displayLarge{32, 700, -0.5, 1.0, text};
    static constexpr TextStyleData headlineMedium{20, 600, 0, 1.0, text};
    static constexpr TextStyleData titleMedium{16, 600, 0, 1.0, text};
    static constexpr TextStyleData bodyLarge{16, 400, 0, 1.375, text};
    static constexpr TextStyleData bodyMedium{14, 400, 0, 1.375, text};
    static constexpr TextStyleData bodySmall{12, 400, 0, 1.0, textSmall};
    static constexpr TextStyleData labelMedium{12, 600, 0.5, 1.0, muted};

    // Components.
    static constexpr QRgb appBarBackground = appBar;
    static constexpr QRgb appBarForeground = text;
    static constexpr qreal appBarElevation = 0;
    static constexpr QRgb dialogBackground = surfaceRaised;
    static constexpr qreal dialogRadius = AppRadius::brMd;
    static constexpr QRgb cardColor = surface;
    static constexpr qreal cardElevation = 0;
    static constexpr qreal cardRadius = AppRadius::brMd;
    static constexpr QRgb bottomSheetBackground = surface;
    static constexpr qreal bottomSheetTopRadius = 12; // bottom corners square
    static constexpr QRgb popupMenuColor = surfaceRaised;
    static constexpr qreal popupMenuRadius = AppRadius::brMd;
    // The divider line inside a popup menu: the general divider colour is the menu's own colour,
    // so the line there is drawn a shade lighter.
    static constexpr QRgb popupMenuDividerColor = 0xFF3A404D;
    static constexpr qreal popupMenuDividerHeight = 16;
    static constexpr QRgb inputFillColor = inputFill;
    static constexpr QRgb inputHintColor = muted;
    static constexpr qreal inputRadius = AppRadius::brMd;
    static constexpr bool inputDense = false;
    static constexpr QRgb buttonBackground = primary;
    static constexpr QRgb buttonForeground = 0xFFFFFFFF;
    static constexpr qreal buttonRadius = AppRadius::brSm;
    static constexpr qreal buttonPaddingHorizontal = 16;
    static constexpr qreal buttonPaddingVertical = 12;
    static constexpr QRgb dividerColor = surfaceRaised;
    static constexpr qreal dividerSpace = 1;
    static constexpr qreal dividerThickness = 1;
    // Barriers behind dialogs (black at 54 %) and behind the settings overlay (black at 70 %).
    static constexpr QRgb barrierColor = 0x8A000000;
    static constexpr QRgb settingsBarrierColor = 0xB3000000;
    // A snack bar without a colour of its own: the inverse of the surface.
    static constexpr QRgb snackBarBackground = text;
    static constexpr QRgb snackBarForeground = surface;

    // The preferred type face, used for every text style.
    static constexpr const char* preferredFontFamily = "Inter";

    // "Inter" when that family is installed, else the platform's general font family.
    // Needs a QGuiApplication.
    static QString fontFamily();
    static bool preferredFontInstalled();
    static QFont font(const TextStyleData& style);

    // The colour emoji face. Every emoji is drawn with it: the text faces hold black outline
    // glyphs for many emoji (a heart, a laughing face) that the font fallback would pick first.
    static constexpr const char* emojiFontFamily = "Noto Color Emoji";
    // A font for emoji at `pixelSize` (the colour emoji face; what it lacks comes from the font
    // fallback). Safe off the GUI thread: emoji pictures are drawn on workers.
    static QFont emojiFont(int pixelSize);

    // Makes Qt Quick Controls' Material style dark with the palette's accent, primary,
    // background and foreground for every window of the process, and the application's palette
    // the same colours (what draws with the palette, such as Qt's own file dialog where the
    // desktop has none, is dark too). Call before the first QML engine (the style reads these
    // settings once).
    static void applyDark();
};

} // namespace ch
