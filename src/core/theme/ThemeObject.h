/*
 * Exposes the theme constants to QML as read-only properties of one object. Each property names a
 * static getter that converts the matching C++ constant when it is read: colours through
 * QColor::fromRgba, type styles into TextStyle, numbers unchanged. The object keeps no theme data
 * of its own, so C++ can call the getters without an instance. The properties are CONSTANT and
 * have no change signal, so bindings would not follow a value that changed while the client runs.
 * A new constant needs both a property and a getter here before QML can see it.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Only pointers to the engines appear below, so declaring the classes is enough and the engine
// headers stay out of every file that includes this one.
class QQmlEngine;
class QJSEngine;

#include "core/theme/AppTheme.h"
#include "core/theme/IconFont.h"
#include "core/theme/TextStyle.h"

namespace ch {

// The `Theme` singleton of CorvidHall.Theme: every constant of AppTheme and AppRadius, read
// from C++ so that QML and C++ share one set of values. Colours are `color`, radii and sizes
// `real`, type styles `textStyle` values (size, weight, letterSpacing, lineHeight, color, font).
class ThemeObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    // "Inter" when installed, else the platform's general family.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(bool preferredFontInstalled READ preferredFontInstalled CONSTANT)
    // The family of the icon font (see Icon).
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    // The colour emoji face: the family of every text that shows emoji.
    Q_PROPERTY(QString emojiFontFamily READ emojiFontFamily CONSTANT)
    // The font for ordinary text (body medium), for a window's `font`.
    Q_PROPERTY(QFont font READ font CONSTANT)
    Q_PROPERTY(QColor appBar READ appBar CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor surfaceRaised READ surfaceRaised CONSTANT)
    Q_PROPERTY(QColor inputFill READ inputFill CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor textSmall READ textSmall CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor selection READ selection CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor schemeBackground READ schemeBackground CONSTANT)
    Q_PROPERTY(QColor onBackground READ onBackground CONSTANT)
    Q_PROPERTY(QColor appBarBackground READ appBarBackground CONSTANT)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground CONSTANT)
    Q_PROPERTY(QColor dialogBackground READ dialogBackground CONSTANT)
    Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)
    Q_PROPERTY(QColor bottomSheetBackground READ bottomSheetBackground CONSTANT)
    Q_PROPERTY(QColor popupMenuColor READ popupMenuColor CONSTANT)
    Q_PROPERTY(QColor popupMenuDividerColor READ popupMenuDividerColor CONSTANT)
    Q_PROPERTY(qreal popupMenuDividerHeight READ popupMenuDividerHeight CONSTANT)
    Q_PROPERTY(QColor inputFillColor READ inputFillColor CONSTANT)
    Q_PROPERTY(QColor inputHintColor READ inputHintColor CONSTANT)
    Q_PROPERTY(QColor buttonBackground READ buttonBackground CONSTANT)
    Q_PROPERTY(QColor buttonForeground READ buttonForeground CONSTANT)
    Q_PROPERTY(QColor dividerColor READ dividerColor CONSTANT)
    Q_PROPERTY(QColor barrierColor READ barrierColor CONSTANT)
    Q_PROPERTY(QColor settingsBarrierColor READ settingsBarrierColor CONSTANT)
    Q_PROPERTY(QColor snackBarBackground READ snackBarBackground CONSTANT)
    Q_PROPERTY(QColor snackBarForeground READ snackBarForeground CONSTANT)
    Q_PROPERTY(qreal brSm READ brSm CONSTANT)
    Q_PROPERTY(qreal brMd READ brMd CONSTANT)
    Q_PROPERTY(qreal brPill READ brPill CONSTANT)
    Q_PROPERTY(qreal appBarElevation READ appBarElevation CONSTANT)
    Q_PROPERTY(qreal dialogRadius READ dialogRadius CONSTANT)
    Q_PROPERTY(qreal cardElevation READ cardElevation CONSTANT)
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(qreal bottomSheetTopRadius READ bottomSheetTopRadius CONSTANT)
    Q_PROPERTY(qreal popupMenuRadius READ popupMenuRadius CONSTANT)
    Q_PROPERTY(qreal inputRadius READ inputRadius CONSTANT)
    Q_PROPERTY(qreal buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(qreal buttonPaddingHorizontal READ buttonPaddingHorizontal CONSTANT)
    Q_PROPERTY(qreal buttonPaddingVertical READ buttonPaddingVertical CONSTANT)
    Q_PROPERTY(qreal dividerSpace READ dividerSpace CONSTANT)
    Q_PROPERTY(qreal dividerThickness READ dividerThickness CONSTANT)
    Q_PROPERTY(bool inputDense READ inputDense CONSTANT)
    Q_PROPERTY(ch::TextStyle displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(ch::TextStyle headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(ch::TextStyle titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(ch::TextStyle bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(ch::TextStyle bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(ch::TextStyle bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(ch::TextStyle labelMedium READ labelMedium CONSTANT)

public:
    using QObject::QObject;

    // Made by the engine the first time its QML reads Theme; from then on the engine's tool tips
    // get the client's look (ToolTipTheming).
    static ThemeObject* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // Puts the client's look on a tool tip made in place (AppToolTip).
    Q_INVOKABLE bool styleToolTip(QObject* tip) const;

    static QString fontFamily() { return AppTheme::fontFamily(); }
    // Asks the font database on each call; unlike fontFamily(), no answer is kept.
    static bool preferredFontInstalled() { return AppTheme::preferredFontInstalled(); }
    // The ch:: is needed: without it the name would find this member first, and the getter would
    // call itself without end.
    static QString iconFontFamily() { return ch::iconFontFamily(); }
    // Gives the name whether or not such a family is installed; nothing is looked up here.
    static QString emojiFontFamily() { return QString::fromLatin1(AppTheme::emojiFontFamily); }
    // Body medium gives 14 pixels at weight 400. Its line height of 1.375 is not part of the font,
    // so text that only takes this font gets natural line spacing.
    static QFont font() { return AppTheme::font(AppTheme::bodyMedium); }
    // The constants are laid out as 0xAARRGGBB: 0xFF0F1117 is alpha 255, red 15, green 17, blue
    // 23. fromRgba() keeps the alpha byte, which QColor's constructor from a QRgb would ignore,
    // making the translucent colours below opaque.
    static QColor appBar() { return QColor::fromRgba(AppTheme::appBar); }
    static QColor surface() { return QColor::fromRgba(AppTheme::surface); }
    static QColor background() { return QColor::fromRgba(AppTheme::background); }
    // Border, divider, dialog and popup menu colours are all defined as this one, so changing it
    // moves them together, and a border drawn on a dialog does not stand out from it.
    static QColor surfaceRaised() { return QColor::fromRgba(AppTheme::surfaceRaised); }
    static QColor inputFill() { return QColor::fromRgba(AppTheme::inputFill); }
    // The button background follows this colour, and applyDark() uses it for the Material accent,
    // highlights and links. The selection tint repeats the same RGB digits as a literal, so it has
    // to be changed by hand along with the accent.
    static QColor primary() { return QColor::fromRgba(AppTheme::primary); }
    static QColor secondary() { return QColor::fromRgba(AppTheme::secondary); }
    static QColor error() { return QColor::fromRgba(AppTheme::error); }
    // Also the source of onSurface, the app bar foreground and the snack bar background.
    static QColor text() { return QColor::fromRgba(AppTheme::text); }
    static QColor textSmall() { return QColor::fromRgba(AppTheme::textSmall); }
    // Input hints use this colour too, and applyDark() gives it to placeholder and disabled text.
    static QColor muted() { return QColor::fromRgba(AppTheme::muted); }
    static QColor success() { return QColor::fromRgba(AppTheme::success); }
    static QColor border() { return QColor::fromRgba(AppTheme::border); }
    // Translucent, so what shows depends on what lies beneath. The alpha 0x2E is 46 of 255, about
    // 0.18: over surface, red goes from 23 towards 124 and ends near 41.
    static QColor selection() { return QColor::fromRgba(AppTheme::selection); }
    static QColor onPrimary() { return QColor::fromRgba(AppTheme::onPrimary); }
    // Black, while onPrimary is white: the two are not interchangeable.
    static QColor onSecondary() { return QColor::fromRgba(AppTheme::onSecondary); }
    static QColor onError() { return QColor::fromRgba(AppTheme::onError); }
    static QColor onSurface() { return QColor::fromRgba(AppTheme::onSurface); }
    // 0xFF121212, a different and darker colour than background (0xFF1E222A). The page background
    // that applyDark() hands to Qt is background, not this one.
    static QColor schemeBackground() { return QColor::fromRgba(AppTheme::schemeBackground); }
    static QColor onBackground() { return QColor::fromRgba(AppTheme::onBackground); }
    // From here on the colours are named by component. Most are aliases of palette entries, so a
    // single component can be recoloured in AppTheme without touching the palette or the views
    // that read the name.
    static QColor appBarBackground() { return QColor::fromRgba(AppTheme::appBarBackground); }
    static QColor appBarForeground() { return QColor::fromRgba(AppTheme::appBarForeground); }
    static QColor dialogBackground() { return QColor::fromRgba(AppTheme::dialogBackground); }
    static QColor cardColor() { return QColor::fromRgba(AppTheme::cardColor); }
    static QColor bottomSheetBackground() { return QColor::fromRgba(AppTheme::bottomSheetBackground); }
    static QColor popupMenuColor() { return QColor::fromRgba(AppTheme::popupMenuColor); }
    static QColor inputFillColor() { return QColor::fromRgba(AppTheme::inputFillColor); }
    static QColor inputHintColor() { return QColor::fromRgba(AppTheme::inputHintColor); }
    static QColor buttonBackground() { return QColor::fromRgba(AppTheme::buttonBackground); }
    // Written as white in its own right rather than as an alias of onPrimary, so a change to
    // onPrimary does not reach button text.
    static QColor buttonForeground() { return QColor::fromRgba(AppTheme::buttonForeground); }
    // Has to differ from popupMenuColor to be visible: red is 58 here against 38 in the menu,
    // while dividerColor would equal the menu exactly.
    static QColor popupMenuDividerColor() { return QColor::fromRgba(AppTheme::popupMenuDividerColor); }
    static qreal popupMenuDividerHeight() { return AppTheme::popupMenuDividerHeight; }
    static QColor dividerColor() { return QColor::fromRgba(AppTheme::dividerColor); }
    // Alpha 0x8A is 138 of 255, so about 46 % of what lies behind shows through: a red of 30 in
    // the page background drops to about 14. The settings barrier, at 179 of 255, lets only about
    // 30 % through.
    static QColor barrierColor() { return QColor::fromRgba(AppTheme::barrierColor); }
    static QColor settingsBarrierColor() { return QColor::fromRgba(AppTheme::settingsBarrierColor); }
    // Background and foreground are the text and surface colours swapped, so the bar is light with
    // dark writing; changing either palette entry changes the snack bar as well.
    static QColor snackBarBackground() { return QColor::fromRgba(AppTheme::snackBarBackground); }
    static QColor snackBarForeground() { return QColor::fromRgba(AppTheme::snackBarForeground); }
    static qreal brSm() { return AppRadius::brSm; }
    static qreal brMd() { return AppRadius::brMd; }
    // Meant to exceed half the height of the item it rounds. Qt Quick's Rectangle limits a radius
    // to half its shorter side, so an item 40 high and wider than that gets ends of radius 20.
    static qreal brPill() { return AppRadius::brPill; }
    static qreal appBarElevation() { return AppTheme::appBarElevation; }
    // Dialogs, cards, popup menus and input fields all take brMd, 12, so they change together.
    static qreal dialogRadius() { return AppTheme::dialogRadius; }
    static qreal cardElevation() { return AppTheme::cardElevation; }
    static qreal cardRadius() { return AppTheme::cardRadius; }
    // A literal 12 that equals brMd today but does not follow it.
    static qreal bottomSheetTopRadius() { return AppTheme::bottomSheetTopRadius; }
    static qreal popupMenuRadius() { return AppTheme::popupMenuRadius; }
    static qreal inputRadius() { return AppTheme::inputRadius; }
    // Buttons take the smaller brSm, 8.
    static qreal buttonRadius() { return AppTheme::buttonRadius; }
    static qreal buttonPaddingHorizontal() { return AppTheme::buttonPaddingHorizontal; }
    static qreal buttonPaddingVertical() { return AppTheme::buttonPaddingVertical; }
    static qreal dividerSpace() { return AppTheme::dividerSpace; }
    static qreal dividerThickness() { return AppTheme::dividerThickness; }
    static bool inputDense() { return AppTheme::inputDense; }
    // Each read returns a fresh TextStyle by value, and its font is built only when the font
    // property is read. This is the one style with tightened letters, at -0.5 pixels.
    static TextStyle displayLarge() { return TextStyle(AppTheme::displayLarge); }
    static TextStyle headlineMedium() { return TextStyle(AppTheme::headlineMedium); }
    static TextStyle titleMedium() { return TextStyle(AppTheme::titleMedium); }
    // The two larger body styles have a line height of 1.375; the other styles use 1, the font's
    // natural spacing.
    static TextStyle bodyLarge() { return TextStyle(AppTheme::bodyLarge); }
    static TextStyle bodyMedium() { return TextStyle(AppTheme::bodyMedium); }
    static TextStyle bodySmall() { return TextStyle(AppTheme::bodySmall); }
    // The same 12 pixels as bodySmall, but set apart by weight 600, letters spaced 0.5 pixels
    // wider and the muted colour.
    static TextStyle labelMedium() { return TextStyle(AppTheme::labelMedium); }
};

} // namespace ch
