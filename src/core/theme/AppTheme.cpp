#include "core/theme/AppTheme.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace ch {

namespace {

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
    if (!known.isEmpty())
        return known;
    const QString family = preferredFontInstalled() ? QString::fromLatin1(preferredFontFamily)
                                                    : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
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
}

} // namespace ch
