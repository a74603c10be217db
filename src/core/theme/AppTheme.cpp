/*
 * Resolves the theme's fonts and pushes its dark colours into Qt. The text family is looked up
 * once and then shared by every text style's font, while applyDark() feeds the same palette
 * constants first to the Material style through environment variables and then to the
 * application's QPalette.
 */
#include "core/theme/AppTheme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

namespace ch {

namespace {

// HexRgb leaves out the alpha byte, so 0xFF7C4DFF becomes "#7c4dff".
QByteArray hexOf(QRgb rgba)
{
    return QColor::fromRgba(rgba).name(QColor::HexRgb).toLatin1();
}

} // namespace

bool AppTheme::preferredFontInstalled()
{
    return QFontDatabase::hasFamily(QString::fromLatin1(preferredFontFamily));
}

QString AppTheme::fontFamily()
{
    // Every text style's font asks for the family, and asking the font database goes through
    // fontconfig each time: a screenful of list rows paid milliseconds for it. The installed
    // families do not change while the client runs, so the answer is kept once there is a
    // font database to ask.
    static QString known;
    // An empty string means that no answer has been kept yet.
    if (!known.isEmpty())
        return known;
    const QString family = preferredFontInstalled() ? QString::fromLatin1(preferredFontFamily)
                                                    : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Without an application the answer is returned but not kept, so a later call asks again.
    if (qGuiApp)
        known = family;
    return family;
}

QFont AppTheme::emojiFont(int pixelSize)
{
    QFont font(QString::fromLatin1(emojiFontFamily));
    font.setPixelSize(pixelSize);
    return font;
}

QFont AppTheme::font(const TextStyleData& style)
{
    QFont font(fontFamily());
    // Pixel sizes are whole numbers, so a fractional style size is rounded to the nearest one.
    font.setPixelSize(qRound(style.size));
    font.setWeight(QFont::Weight(style.weight));
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

void AppTheme::applyDark()
{
    qputenv("QT_QUICK_CONTROLS_MATERIAL_THEME", "Dark");
    qputenv("QT_QUICK_CONTROLS_MATERIAL_ACCENT", hexOf(primary));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_PRIMARY", hexOf(primary));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_BACKGROUND", hexOf(background));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_FOREGROUND", hexOf(text));
    // The variables above are set in any case; the palette needs a QGuiApplication, so a process
    // with a plain QCoreApplication, or none yet, stops here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const auto c = [](QRgb rgba) { return QColor::fromRgba(rgba); };
    QPalette p;
    p.setColor(QPalette::Window, c(background));
    p.setColor(QPalette::WindowText, c(text));
    p.setColor(QPalette::Base, c(inputFill));
    p.setColor(QPalette::AlternateBase, c(surface));
    p.setColor(QPalette::Text, c(text));
    p.setColor(QPalette::PlaceholderText, c(muted));
    p.setColor(QPalette::Button, c(surfaceRaised));
    p.setColor(QPalette::ButtonText, c(text));
    p.setColor(QPalette::BrightText, c(onPrimary));
    p.setColor(QPalette::Highlight, c(primary));
    p.setColor(QPalette::HighlightedText, c(onPrimary));
    p.setColor(QPalette::Link, c(primary));
    p.setColor(QPalette::ToolTipBase, c(appBar));
    p.setColor(QPalette::ToolTipText, c(text));
    p.setColor(QPalette::Light, c(surfaceRaised));
    p.setColor(QPalette::Midlight, c(surfaceRaised));
    p.setColor(QPalette::Mid, c(border));
    p.setColor(QPalette::Dark, c(appBar));
    p.setColor(QPalette::Shadow, QColor(Qt::black));
    // setColor() without a group fills the active, inactive and disabled groups alike, so the
    // muted disabled text has to be set after the general colours or they would overwrite it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c(muted));
    QGuiApplication::setPalette(p);
}

} // namespace ch
